#!/usr/bin/env bash
# Every file that the build compiles in a unity batch must also compile on its own: it
# includes what it uses and leans on no batch-mate. This checks each such file alone, with
# its batch's own command from compile_commands.json and -fsyntax-only (no code is made),
# after a build (the precompiled headers must exist). Files that the build compiles alone
# already are not checked again. Prints every file that does not stand alone, with the
# compiler's first errors, and fails then.
set -euo pipefail
REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${1:-${ZORVEK_BUILD_DIR:-$REPO_ROOT/build}}"
python3 - "$BUILD_DIR/compile_commands.json" "${ZORVEK_CHECK_JOBS:-$(nproc)}" <<'PY'
import concurrent.futures
import json
import re
import shlex
import subprocess
import sys

database, jobs = sys.argv[1], int(sys.argv[2])
INCLUDE = re.compile(r'^#include "(.*)"$')


def alone_command(entry, source):
    words = shlex.split(entry["command"])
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


checks = []
with open(database, encoding="utf-8") as listing:
    for entry in json.load(listing):
        if "/Unity/unity_" not in entry["file"]:
            continue
        with open(entry["file"], encoding="utf-8") as batch:
            for line in batch:
                found = INCLUDE.match(line.strip())
                if found:
                    checks.append((entry, found.group(1)))


def check(item):
    entry, source = item
    run = subprocess.run(alone_command(entry, source), cwd=entry["directory"], capture_output=True, text=True)
    return source, run.returncode, run.stderr


failures = 0
with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
    for source, code, errors in pool.map(check, checks):
        if code != 0:
            failures += 1
            print(f"nem fordul magában: {source}", flush=True)
            for line in [line for line in errors.splitlines() if "error" in line][:3]:
                print(f"    {line}", flush=True)
print(f"{len(checks)} fájl önállóan ellenőrizve, {failures} nem fordul magában")
sys.exit(1 if failures else 0)
PY
