#!/usr/bin/env python3
"""Checks that every #include respects the layer table in scripts/layers.txt.

Prints file:line for each include of a folder its row does not allow, and each include circle
between sdk folders, and exits with 1 when it found any. Python 3 standard library only.
    scripts/check_layers.py [--table FILE] [--root DIR]
"""
import argparse
import os
import re
import sys

SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc')
# Where an include written without a folder that holds it is looked for, after the including
# file's own folder and its own top folder: the include directories the targets export.
INCLUDE_ROOTS = ('sdk', 'host', 'morphcell', 'tools', 'portico', 'portico/service')
QUOTED = re.compile(r'\s*#\s*include\s+"([^"]+)"')
# Qt's headers are class names (<QString>) or module folders (<QtCore/QString>).
QT = re.compile(r'\s*#\s*include\s+<(Q[A-Z]\w*|Qt\w*(/\w+)?)>')


def read_table(path):
    """Answers {folder: set of folders it may include}."""
    table = {}
    with open(path, encoding='utf-8') as fh:
        for number, line in enumerate(fh, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            folder, sep, allowed = line.partition(':')
            if not sep or not folder.strip():
                sys.exit(f'{path}:{number}: expected "folder: allowed folders"')
            table[folder.strip()] = set(allowed.split())
    return table


def row_of(table, relpath):
    """The row a file belongs to: the longest folder with a row that contains it."""
    parts = relpath.split('/')[:-1]
    for n in range(len(parts), 0, -1):
        folder = '/'.join(parts[:n])
        if folder in table:
            return folder
    return None


def allows(table, row, target_row):
    allowed = table[row]
    if '*' in allowed or target_row == row:
        return True
    in_sdk = target_row == 'sdk' or target_row.startswith('sdk/')
    return target_row in allowed or (in_sdk and 'sdk' in allowed)


def resolve(root, relpath, included):
    """The included file's path relative to root, or None for a file outside the tree."""
    here = os.path.dirname(relpath)
    own_top = relpath.split('/')[0]
    for base in (here, own_top) + INCLUDE_ROOTS:
        candidate = os.path.normpath(os.path.join(base, included))
        if not candidate.startswith('..') and os.path.isfile(os.path.join(root, candidate)):
            return candidate.replace(os.sep, '/')
    return None


def sources(root, table):
    tops = sorted({row.split('/')[0] for row in table})
    for top in tops:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, '/')


def find_circles(edges):
    """Answers the groups of sdk folders that include each other in a circle (strongly connected
    components of more than one folder), each sorted."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(edges.get(node, {})):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return sorted(groups)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--root', default=os.path.dirname(here))
    parser.add_argument('--table', default=os.path.join(here, 'layers.txt'))
    args = parser.parse_args()
    root = args.root
    table = read_table(args.table)
    problems = []

    # Every sdk folder must have its place in the table.
    sdk = os.path.join(root, 'sdk')
    for name in sorted(os.listdir(sdk)) if os.path.isdir(sdk) else []:
        if os.path.isdir(os.path.join(sdk, name)) and f'sdk/{name}' not in table:
            problems.append(f'sdk/{name}: the folder has no row in {os.path.relpath(args.table, root)}')

    edges = {}
    for relpath in sources(root, table):
        row = row_of(table, relpath)
        if row is None or '*' in table[row]:
            continue
        with open(os.path.join(root, relpath), encoding='utf-8', errors='replace') as fh:
            for number, line in enumerate(fh, 1):
                quoted = QUOTED.match(line)
                if quoted:
                    target = resolve(root, relpath, quoted.group(1))
                    target_row = row_of(table, target) if target else None
                    if target_row is None:
                        continue
                    if not allows(table, row, target_row):
                        problems.append(f'{relpath}:{number}: {row} may not include {target_row} '
                                        f'("{quoted.group(1)}")')
                    if row.startswith('sdk/') and target_row.startswith('sdk/') and row != target_row:
                        edges.setdefault(row, {}).setdefault(target_row, f'{relpath}:{number}')
                elif QT.match(line) and not allows(table, row, 'qt'):
                    problems.append(f'{relpath}:{number}: {row} may not include Qt ({line.strip()})')

    for group in find_circles(edges):
        # The includes against the table close the circle; when the table itself allows one, every
        # include of the circle is shown.
        inside = [(a, b) for a in group for b in sorted(edges[a]) if b in group]
        against = [(a, b) for a, b in inside if not allows(table, a, b)]
        problems.append(f'include circle among {", ".join(group)}:' +
                        ''.join(f'\n    {edges[a][b]}: {a} includes {b}' for a, b in against or inside))

    for problem in problems:
        print(problem)
    if problems:
        print(f'check_layers: {len(problems)} problem(s); the table is {os.path.relpath(args.table, root)}')
        return 1
    print(f'check_layers: every include respects {os.path.relpath(args.table, root)}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
