#!/usr/bin/env bash
# The compile step of a unity batch (a generated Unity/unity_N_cxx.cxx that includes a few
# files of one target). It runs the command as given; when the batch does not compile as one
# (two of its files define a file-local helper of the same name, or one leans on what a
# batch-mate included), each of its files is compiled on its own with the same command and
# the objects are joined into the batch's object, so that no file can break the build of
# another. A file that does not compile on its own fails the step with its own error.
# With --check-alone N (N: how many words of launchers, such as ccache, come before the
# compiler), each file of a batch that compiled as one, but the first, is then compiled alone
# with -fsyntax-only and the batch's flags: a file that leans on what a batch-mate declared or
# included fails the step, named. The first file was compiled with nothing before it, and the
# files of a batch that compiled file by file were each compiled alone already. As a step of
# the batch, the check runs beside the rest of the build and again only when Ninja compiles the
# batch again, that is when something the batch reads changed.
# Usage: unity_batch_compile.sh [--check-alone N] <compile command...>
set -uo pipefail

launcher_words=-1
if [[ "${1:-}" == --check-alone ]]; then
  launcher_words="$2"
  shift 2
fi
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
mapfile -t files < <(sed -n 's/^#include "\(.*\)"$/\1/p' "$batch")
if "$@" 2>"$errors"; then
  cat "$errors" >&2
  if ((launcher_words < 0 || ${#files[@]} < 2)); then
    exit 0
  fi
  # The compiler's own command, without the launchers and without what names the batch's
  # object and dependency file.
  alone=()
  for ((i = launcher_words; i < ${#args[@]}; ++i)); do
    case "$i" in
      "$source_index" | "$object_index" | "$depfile_index" | "$deptarget_index") continue ;;
    esac
    case "${args[i]}" in
      -c | -o | -MD | -MMD | -MF | -MT) continue ;;
    esac
    alone+=("${args[i]}")
  done
  failed=0
  for ((n = 1; n < ${#files[@]}; ++n)); do
    if ! "${alone[@]}" -fsyntax-only "${files[n]}" 2>"$errors"; then
      echo "error: ${files[n]} does not compile on its own, only after its batch-mates in $batch:" >&2
      cat "$errors" >&2
      failed=1
    fi
  done
  if ((failed)); then
    # No object, so that the next build compiles and checks the batch again.
    rm -f "$object"
  fi
  exit "$failed"
fi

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
