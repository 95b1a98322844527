#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails, naming the files, when a C or C++ source the repository tracks is not
# formatted as .clang-format says. Run `scripts/check-format.sh --fix` to
# format them in place.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files --cached --others --exclude-standard '*.c' '*.cpp' '*.h')
if [[ "${1:-}" == "--fix" ]]; then
    clang-format -i "${sources[@]}"
    exit 0
fi

unformatted=()
for f in "${sources[@]}"; do
    [[ -f "$f" ]] || continue
    clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
if [[ ${#unformatted[@]} -gt 0 ]]; then
    echo "check-format: not formatted as .clang-format says (run scripts/check-format.sh --fix):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "check-format: ${#sources[@]} files formatted"
