#!/usr/bin/env python3
# The layer check on small made-up trees: what it must refuse (with file:line), what it must let
# through, and include circles between sdk folders.
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'check_layers.py')

TABLE = '''
sdk/low:
sdk/mid: sdk/low
sdk/top: sdk/low sdk/mid
sdk/peer: sdk/low sdk/other   # with the next row, a circle the table itself allows
sdk/other: sdk/peer
sdk: sdk
host: sdk qt
portico: qt
tests: *
'''

# Every case starts from these files; a case adds or replaces files.
BASE = {
    'sdk/low/Low.h': '#pragma once\n#include <string>\n',
    'sdk/mid/Mid.h': '#pragma once\n#include "low/Low.h"\n',
    'sdk/top/Top.h': '#pragma once\n#include "mid/Mid.h"\n#include "low/Low.h"\n',
    'sdk/peer/Peer.h': '#pragma once\n',
    'sdk/other/Other.h': '#pragma once\n',
    'host/Host.h': '#pragma once\n#include "top/Top.h"\n#include <QString>\n',
    'portico/Portico.h': '#pragma once\n#include <QtCore/QObject>\n',
    'tests/AnyTest.cpp': '#include "top/Top.h"\n#include "Host.h"\n#include "Portico.h"\n',
}

# (title, files added or replaced, expected exit code, texts the output must hold)
CASES = [
    ('the base tree passes', {}, 0, ['every include respects']),
    ('an include against the table, with its file and line',
     {'sdk/low/Low.cpp': '// banner\n#include "low/Low.h"\n#include "mid/Mid.h"\n'}, 1,
     ['sdk/low/Low.cpp:3: sdk/low may not include sdk/mid ("mid/Mid.h")']),
    ('an include found beside the including file', {'sdk/low/Low.cpp': '#include "../mid/Mid.h"\n'}, 1,
     ['sdk/low/Low.cpp:1: sdk/low may not include sdk/mid']),
    ('an include found through another folder\'s include root', {'portico/Bad.cpp': '#include "Host.h"\n'}, 1,
     ['portico/Bad.cpp:1: portico may not include host']),
    ('a file at the sdk root may include every sdk folder',
     {'sdk/Classes.cpp': '#include "top/Top.h"\n#include "other/Other.h"\n'}, 0, []),
    ('Qt in an sdk folder', {'sdk/mid/Mid.cpp': '#include <QtCore/QString>\n'}, 1,
     ['sdk/mid/Mid.cpp:1: sdk/mid may not include Qt']),
    ('the standard library and indented includes', {'sdk/mid/Mid.cpp': '  #  include "low/Low.h"\n#include <vector>\n'},
     0, []),
    ('an include in a comment is not an include', {'sdk/low/Low.cpp': '// #include "top/Top.h"\n'}, 0, []),
    ('an sdk folder without a row', {'sdk/new/New.h': '#pragma once\n'}, 1,
     ['sdk/new: the folder has no row']),
    ('a circle closed against the table names the include that closes it',
     {'sdk/low/Low.cpp': '#include "top/Top.h"\n'}, 1,
     ['include circle among sdk/low, sdk/mid, sdk/top:', 'sdk/low/Low.cpp:1: sdk/low includes sdk/top']),
    ('a circle the table allows is still refused',
     {'sdk/peer/Peer.cpp': '#include "other/Other.h"\n', 'sdk/other/Other.cpp': '#include "peer/Peer.h"\n'}, 1,
     ['include circle among sdk/other, sdk/peer:', 'sdk/other/Other.cpp:1: sdk/other includes sdk/peer',
      'sdk/peer/Peer.cpp:1: sdk/peer includes sdk/other']),
]


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), 'w', encoding='utf-8') as fh:
                fh.write(text)
        table = os.path.join(root, 'layers.txt')
        with open(table, 'w', encoding='utf-8') as fh:
            fh.write(TABLE)
        done = subprocess.run([sys.executable, SCRIPT, '--root', root, '--table', table],
                              capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        for title, added, code, texts in CASES:
            with self.subTest(title):
                files = dict(BASE)
                files.update(added)
                answer, output = run_check(files)
                self.assertEqual(answer, code, output)
                for text in texts:
                    self.assertIn(text, output)


if __name__ == '__main__':
    unittest.main()
