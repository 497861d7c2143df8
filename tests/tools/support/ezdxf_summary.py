#!/usr/bin/python3
"""ezdxf as the independent reader of the drawings mcell writes.

Usage: ezdxf_summary.py FILE

Reads FILE with ezdxf, audits it and prints one JSON object:
  auditErrors   the audit's error messages (a clean file has none)
  auditFixes    how many problems the audit fixed
  blocks        names of the blocks that are not layouts, sorted
  insertions    {block name: INSERT entities naming it, in every layout and block}
  modelSpace    {DXF type: count} of the model space entities
  attributes    {block name: [attribute texts of its insertions, in file order]}
Exit status 1 (with the reason on standard error) when the file cannot be read.
"""
import collections
import json
import sys

import ezdxf


def main(path):
    try:
        doc = ezdxf.readfile(path)
    except (IOError, ezdxf.DXFError) as error:
        print(f"{path}: {error}", file=sys.stderr)
        return 1
    auditor = doc.audit()
    insertions = collections.Counter()
    attributes = collections.defaultdict(list)
    for block in doc.blocks:
        for entity in block:
            if entity.dxftype() == "INSERT":
                insertions[entity.dxf.name] += 1
                attributes[entity.dxf.name].extend(attrib.dxf.text for attrib in entity.attribs)
    model_space = collections.Counter(entity.dxftype() for entity in doc.modelspace())
    print(json.dumps({
        "auditErrors": [str(error.message) for error in auditor.errors],
        "auditFixes": len(auditor.fixes),
        "blocks": sorted(block.name for block in doc.blocks if not block.is_any_layout),
        "insertions": dict(insertions),
        "modelSpace": dict(model_space),
        "attributes": dict(attributes),
    }, sort_keys=True))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
