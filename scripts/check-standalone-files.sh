#!/usr/bin/env bash
# Every file that the build compiles in a unity batch must also compile on its own: it
# includes what it uses and leans on no batch-mate. This checks each such file alone, with
# its batch's own command from compile_commands.json and -fsyntax-only (no code is made),
# after a build (the precompiled headers must exist). Files that the build compiles alone
# already are not checked again. Prints every file that does not stand alone, with the
# compiler's first errors, and fails then.
#
# Only what the batch could hide is checked. The first file of a batch compiled with nothing
# before it, exactly as it would alone, so the build has checked it. A later file is checked
# again only when its batch changed since it last passed: the build folder keeps a stamp per
# file (standalone-check-stamps.json) over the command and the content of every file that the
# batch and its precompiled header read, as Ninja recorded them. A batch Ninja recorded no
# reads for is checked whole.
set -euo pipefail
REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$(cd "${1:-${ZORVEK_BUILD_DIR:-$REPO_ROOT/build}}" && pwd)"
ninja -C "$BUILD_DIR" -t deps > "$BUILD_DIR/standalone-check-reads.txt" || : > "$BUILD_DIR/standalone-check-reads.txt"
python3 - "$BUILD_DIR" "${ZORVEK_CHECK_JOBS:-$(nproc)}" <<'PY'
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

build_dir, jobs = sys.argv[1], int(sys.argv[2])
database = os.path.join(build_dir, "compile_commands.json")
reads_listing = os.path.join(build_dir, "standalone-check-reads.txt")
stamps_path = os.path.join(build_dir, "standalone-check-stamps.json")
INCLUDE = re.compile(r'^#include "(.*)"$')
READS_OF = re.compile(r"^(\S.*): #deps \d+")


def option_value(words, option):
    return next((words[i + 1] for i, word in enumerate(words[:-1]) if word == option), None)


def alone_command(words, entry, source):
    command, skip = [], False
    for word in words:
        if skip:
            skip = False
            continue
        if word in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if word in ("-c", "-MD", "-MMD") or word == entry["file"]:
            continue
        command.append(word)
    return command + ["-fsyntax-only", source]


# What each object's compile read, as `ninja -t deps` lists it: "object: #deps N, ..." and
# then one indented path a line, relative to the build folder.
reads, current = {}, None
with open(reads_listing, encoding="utf-8") as listing:
    for line in listing:
        found = READS_OF.match(line)
        if found:
            current = reads.setdefault(os.path.normpath(os.path.join(build_dir, found.group(1))), [])
        elif line.startswith("    ") and current is not None:
            current.append(os.path.normpath(os.path.join(build_dir, line.strip())))
        else:
            current = None

digests = {}


def digest_of(path):
    if path not in digests:
        try:
            with open(path, "rb") as content:
                digests[path] = hashlib.sha256(content.read()).hexdigest()
        except OSError:
            digests[path] = "absent"
    return digests[path]


def batch_reads(words, directory):
    """The digest of everything the batch's compile read, or None when Ninja recorded nothing."""
    read = reads.get(os.path.normpath(os.path.join(directory, option_value(words, "-o") or "")))
    if not read:
        return None
    paths = set(read)
    header = option_value(words, "-include")
    if header:
        precompiled = reads.get(os.path.normpath(os.path.join(directory, header + ".gch")))
        if not precompiled:
            return None
        paths.update(precompiled)
    whole = hashlib.sha256()
    for path in sorted(paths):
        whole.update(f"{path}\0{digest_of(path)}\n".encode())
    return whole.hexdigest()


try:
    with open(stamps_path, encoding="utf-8") as kept:
        stamps = json.load(kept)
except (OSError, ValueError):
    stamps = {}

checks, first_in_batch, unchanged, passed = [], 0, 0, {}
with open(database, encoding="utf-8") as listing:
    for entry in json.load(listing):
        if "/Unity/unity_" not in entry["file"]:
            continue
        with open(entry["file"], encoding="utf-8") as batch:
            sources = [found.group(1) for found in map(INCLUDE.match, map(str.strip, batch)) if found]
        words = shlex.split(entry["command"])
        read = batch_reads(words, entry["directory"])
        first_in_batch += min(1, len(sources))
        for source in sources[1:]:
            # A file may be built by more than one target, each with its own batch and command.
            key = f'{entry["file"]} {source}'
            command = alone_command(words, entry, source)
            stamp = None
            if read is not None:
                stamp = hashlib.sha256(json.dumps([command, read]).encode()).hexdigest()
                if stamps.get(key) == stamp:
                    unchanged += 1
                    passed[key] = stamp
                    continue
            checks.append((entry["directory"], source, key, command, stamp))


def check(item):
    directory, source, key, command, stamp = item
    run = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    return source, key, stamp, run.returncode, run.stderr


failures = 0
with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
    for source, key, stamp, code, errors in pool.map(check, checks):
        if code != 0:
            failures += 1
            print(f"nem fordul magában: {source}", flush=True)
            for line in [line for line in errors.splitlines() if "error" in line][:3]:
                print(f"    {line}", flush=True)
        elif stamp is not None:
            passed[key] = stamp

# Written whole and then moved into place, so that a stopped check leaves the old stamps.
with open(stamps_path + ".new", "w", encoding="utf-8") as written:
    json.dump(passed, written, indent=0, sort_keys=True)
os.replace(stamps_path + ".new", stamps_path)
print(f"{len(checks)} fájl önállóan ellenőrizve, {failures} nem fordul magában "
      f"({first_in_batch} kötegelső fájlt a köteg fordítása ellenőrzött, "
      f"{unchanged} fájl kötege nem változott)")
sys.exit(1 if failures else 0)
PY
