#!/usr/bin/env python3
"""Fails when a class of the libraries is spread over more source files than a reader follows.

    check_class_sizes.py [--counts] <repository root> <layer table> [extra folder ...]

A class's member functions may be defined in at most MOST_SOURCE_FILES .cpp files. How many
members a class has is no measure of it: a class is judged by having one purpose, and a count
held to a limit only moved members into bundles of callbacks. With --counts the check prints
each class's members at its top level, for a reader who looks for the largest. A member is each data
member, member function (declared or defined in the class), signal, slot and nested type;
access specifiers, Q_OBJECT and the other Qt macros, friends, using-declarations,
static_asserts and deleted functions are not. The files read are those of the library folders
of the layer table that the configure step writes from the link lines (so a new library is
held at once) and of the extra folders given.

The reading is lexical: comments, strings and preprocessor lines are taken out, then each
class body is split into its declarations at brace depth one. That is enough for this code
base's style; a class the reading gets wrong shows up as a count that is plainly off.
"""

import collections
import os
import re
import sys

MOST_SOURCE_FILES = 4

ACCESS_LABEL = re.compile(r"^\s*(?:public|private|protected|signals|Q_SIGNALS)?\s*(?:slots|Q_SLOTS)?\s*:$")
LEADING_LABELS = re.compile(r"^(?:(?:public|private|protected|signals|Q_SIGNALS)(?:\s+(?:slots|Q_SLOTS))?\s*:(?!:)\s*)+")
NOT_MEMBERS = ("friend", "using", "static_assert", "Q_PROPERTY", "Q_DISABLE_COPY", "Q_ENUM", "Q_DECLARE")
CLASS_HEAD = re.compile(r"\b(?:class|struct)\s+([A-Z]\w*)\s*(?:final\s*)?(?::[^{;()]*)?\{")
MEMBER_DEFINITION = re.compile(
    r"^(?:[A-Za-z_][^\n;{}()]*?\s)?\b([A-Z]\w*)::(?:~?\w+|operator\W+)\s*\([^;{]*\)[^;{]*\{", re.M)


def stripped(text):
    """The text without comments, string and character contents or preprocessor lines."""
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"'(?:\\.|[^'\\\n])'", "' '", text)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    return re.sub(r"^\s*#[^\n]*", "", text, flags=re.M)


def declarations(text, start):
    """The top-level declarations of the class body that begins at `start`."""
    found = []
    current = ""
    depth = 1
    parentheses = 0
    i = start
    while i < len(text) and depth > 0:
        c = text[i]
        if c == "(":
            parentheses += 1
        elif c == ")":
            parentheses -= 1
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 1 and parentheses == 0:
                following = text[i + 1:].lstrip()
                # A braced initializer inside a constructor's list goes on.
                if following[:1] in (",", "{"):
                    current += "{}"
                    i += 1
                    continue
                if following[:1] == ";":
                    i = text.index(";", i)
                found.append(current)
                current = ""
        elif depth == 1:
            if c == ";" and parentheses == 0:
                found.append(current)
                current = ""
            else:
                current += c
                if c == ":" and not current.endswith("::") and ACCESS_LABEL.match(current.strip()):
                    current = ""
        i += 1
    members = []
    for declaration in found:
        declaration = declaration.replace("Q_OBJECT", "").replace("Q_GADGET", "").strip()
        declaration = LEADING_LABELS.sub("", declaration)
        if not declaration or declaration.startswith(NOT_MEMBERS) or re.search(r"=\s*delete$", declaration):
            continue
        members.append(declaration)
    return members


def source_files(root, folders):
    for folder in folders:
        base = os.path.join(root, folder)
        for directory, _, names in os.walk(base):
            # A sub-folder that is a library of its own is read as its own row.
            if directory != base and os.path.relpath(directory, root) in folders:
                continue
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    yield os.path.join(directory, name)


def main(argv):
    counts = "--counts" in argv
    argv = [arg for arg in argv if arg != "--counts"]
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    root, table = argv[1], argv[2]
    with open(table, encoding="utf-8") as rows:
        folders = [row.split(":", 1)[0] for row in rows if row.strip() and not row.startswith("#") and ":" in row]
    folders = [folder for folder in folders + argv[3:] if os.path.isdir(os.path.join(root, folder))]

    largest = {}
    defined_in = collections.defaultdict(set)
    for path in source_files(root, folders):
        with open(path, encoding="utf-8", errors="replace") as source:
            text = stripped(source.read())
        where = os.path.relpath(path, root)
        if path.endswith(".cpp"):
            for name in MEMBER_DEFINITION.findall(text):
                defined_in[name].add(where)
        for head in CLASS_HEAD.finditer(text):
            count = len(declarations(text, head.end()))
            name = head.group(1)
            if name not in largest or largest[name][0] < count:
                largest[name] = (count, where)

    refused = []
    for name in sorted(largest):
        count, where = largest[name]
        if counts:
            print(f"{name}: {count}")
        files = sorted(defined_in.get(name, ()))
        if len(files) > MOST_SOURCE_FILES:
            refused.append(f"{name} ({where}) is defined in {len(files)} .cpp files, more than "
                           f"{MOST_SOURCE_FILES}: {', '.join(files)}")
    for line in refused:
        print(line)
    if not largest:
        print("no class was read: check the root and the layer table")
        return 1
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
