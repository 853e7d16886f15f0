#!/usr/bin/env bash
# The compile step of a unity batch (a generated Unity/unity_N_cxx.cxx that includes a few
# files of one target). It runs the command as given; when the batch does not compile as one
# (two of its files define a file-local helper of the same name, or one leans on what a
# batch-mate included), each of its files is compiled on its own with the same command and
# the objects are joined into the batch's object, so that no file can break the build of
# another. A file that does not compile on its own fails the step with its own error.
# Usage: unity_batch_compile.sh <compile command...>
set -uo pipefail

args=("$@")
source_index=-1 object_index=-1 depfile_index=-1 deptarget_index=-1
for ((i = 0; i < ${#args[@]}; ++i)); do
  case "${args[i]}" in
    -c) source_index=$((i + 1)) ;;
    -o) object_index=$((i + 1)) ;;
    -MF) depfile_index=$((i + 1)) ;;
    -MT) deptarget_index=$((i + 1)) ;;
  esac
done
if ((source_index < 0 || object_index < 0)) || [[ "${args[source_index]}" != */Unity/unity_* ]]; then
  exec "$@"
fi

batch="${args[source_index]}"
object="${args[object_index]}"
errors="$(mktemp)"
trap 'rm -f "$errors"' EXIT
if "$@" 2>"$errors"; then
  cat "$errors" >&2
  exit 0
fi

mapfile -t files < <(sed -n 's/^#include "\(.*\)"$/\1/p' "$batch")
if ((${#files[@]} < 2)); then
  cat "$errors" >&2
  exit 1
fi
reason="$(grep -m1 -E 'error:' "$errors" || echo 'the compiler refused it')"
echo "note: $batch does not compile as one batch ($reason); its ${#files[@]} files compile one by one" >&2

parts=()
dependencies=()
for ((n = 0; n < ${#files[@]}; ++n)); do
  part="$object.part$n.o"
  command=("${args[@]}")
  command[source_index]="${files[n]}"
  command[object_index]="$part"
  if ((depfile_index >= 0)); then command[depfile_index]="$part.d"; fi
  if ((deptarget_index >= 0)); then command[deptarget_index]="$part"; fi
  "${command[@]}" || exit 1
  parts+=("$part")
  if ((depfile_index >= 0)); then dependencies+=("$part.d"); fi
done
ld -r -o "$object" "${parts[@]}" || exit 1
if ((depfile_index >= 0)); then
  target="$object"
  if ((deptarget_index >= 0)); then target="${args[deptarget_index]}"; fi
  # One rule for the batch's object: every header that any of its files read.
  {
    printf '%s:' "$target"
    for depfile in "${dependencies[@]}"; do
      sed -e '1s/^[^:]*://' -e 's/\\$//' "$depfile" | tr '\n' ' '
    done
    printf '\n'
  } >"${args[depfile_index]}"
  rm -f "${dependencies[@]}"
fi
rm -f "${parts[@]}"
exit 0
