#!/usr/bin/env python3
"""Lists the production .cpp files that define members of a class declared in another file.

    list-slice-files.py [repository root]

A class whose members are spread over files without a header of their own is hard to find
one's way in: its reader cannot tell from the names where a member lives. Each line names the
file, whether it has a header of its own, and the classes with the header that declares them;
the last line counts them. A class declared in the .cpp itself (a private part) or in the
file's own header does not count. The reading is the class-size check's lexical one
(tests/layering/check_class_sizes.py).
"""

import os
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "layering"))
from check_class_sizes import CLASS_HEAD, MEMBER_DEFINITION, stripped  # noqa: E402

# The production folders: the libraries and the tools, not the tests or the benchmarks.
FOLDERS = ("errors", "domain", "fingerprints", "sorting", "persistence", "importing", "exporting", "data",
           "application", "editing_session", "ui_system", "ui", "local_logging", "tools")


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as source:
        return stripped(source.read())


def main():
    declared_in = {}
    sources = []
    for folder in FOLDERS:
        for directory, _, names in os.walk(os.path.join(ROOT, folder)):
            for name in sorted(names):
                path = os.path.relpath(os.path.join(directory, name), ROOT)
                if name.endswith(".h"):
                    for head in CLASS_HEAD.finditer(read(path)):
                        declared_in.setdefault(head.group(1), set()).add(path)
                elif name.endswith(".cpp"):
                    sources.append(path)
    found = 0
    for path in sorted(sources):
        text = read(path)
        own_header = path[:-len(".cpp")] + ".h"
        local = {head.group(1) for head in CLASS_HEAD.finditer(text)}
        classes = sorted({name for name in MEMBER_DEFINITION.findall(text)
                          if name in declared_in and own_header not in declared_in[name] and name not in local})
        if not classes:
            continue
        found += 1
        header = "own header" if os.path.exists(os.path.join(ROOT, own_header)) else "no header"
        where = ", ".join(f"{name} ({' '.join(sorted(declared_in[name]))})" for name in classes)
        print(f"{path}\t{header}\t{where}")
    print(f"{found} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
