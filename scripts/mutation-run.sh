#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Seeded one-line faults against the tests (scripts/mutation.py), for one or
# more seeds, on the last commit of this branch, never on the working tree.
#   MUTATE=<mutate.py> scripts/mutation-run.sh WORKDIR SEED [SEED...]
# WORKDIR/clone gets a clone of HEAD (or is brought to it) with two builds of
# the test programs: build, optimised without link-time optimisation so a
# fault rebuilds quickly, and build-sanitize, Debug with AddressSanitizer and
# UndefinedBehaviorSanitizer as `make sanitize` has it. Both must pass
# without a fault before any seed runs. Each seed then runs in a copy,
# WORKDIR/seed-N, and leaves mutants.json, its results and its report in
# WORKDIR/results-N. Run as root, the copies run side by side, each seen at
# the clone's own path in a mount namespace of its own (the build trees hold
# absolute paths); otherwise the seeds run one after another in the clone.
# Everything runs under nice -n 10. Not part of `make test`: a seed takes
# an hour or more.
set -euo pipefail

if [[ $# -lt 2 || -z "${MUTATE:-}" ]]; then
    sed -n '2,4p' "$0" >&2
    exit 2
fi
work=$(realpath -m "$1")
shift
seeds=("$@")
here=$(cd "$(dirname "$0")" && pwd)
repo=$(git -C "$here" rev-parse --show-toplevel)
head=$(git -C "$repo" rev-parse HEAD)
clone=$work/clone
MUTATE=$(realpath "$MUTATE")
export MUTATE

mkdir -p "$work"
if [[ -d $clone/.git ]]; then
    git -C "$clone" fetch -q "$repo" "$head"
else
    git clone -q "$repo" "$clone"
fi
git -C "$clone" checkout -q --detach "$head"

# The examples' option builds the model viewer's and the adapters' tests.
common=(-DVIEWER_BUILD_VIEWER=ON -DVIEWER_BUILD_EXAMPLES=ON -DVIEWER_BENCH=OFF -DVIEWER_PYTHON=OFF
    -DBUILD_TESTING=ON
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST)
# Without link-time optimisation GCC warns of a mismatched free in the
# allocation test's own operator delete, which it inlines into gtest's code:
# warnings stay warnings in this build.
cmake -S "$clone" -B "$clone/build" "${common[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" \
    -DVIEWER_WERROR=OFF >/dev/null
cmake -S "$clone" -B "$clone/build-sanitize" "${common[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DVIEWER_SANITIZE=ON >/dev/null

export MUT_ROOT=$clone MUT_BUILD=$clone/build MUT_SANITIZE_BUILD=$clone/build-sanitize
# MUT_SKIP_BASELINE=1 goes straight to the seeds, for a clone already checked
# at this commit.
if [[ -z "${MUT_SKIP_BASELINE:-}" ]]; then
    MUT_KEEP=$work nice -n 10 python3 "$here/mutation.py" baseline
fi

# The environment of one seed's run: the seed and where its results go.
run_env() {
    mkdir -p "$work/results-$1"
    echo MUT_SEED="$1" MUT_KEEP="$work/results-$1"
}

if [[ ${#seeds[@]} -gt 1 && $(id -u) -eq 0 ]] && unshare -m true 2>/dev/null; then
    pids=()
    for seed in "${seeds[@]}"; do
        rm -rf "$work/seed-$seed"
        cp -a "$clone" "$work/seed-$seed"
        unshare -m sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' sh \
            "$work/seed-$seed" "$clone" env $(run_env "$seed") nice -n 10 \
            python3 "$here/mutation.py" run >"$work/results-$seed/log" 2>&1 &
        pids+=($!)
    done
    status=0
    for pid in "${pids[@]}"; do
        wait "$pid" || status=1
    done
else
    status=0
    for seed in "${seeds[@]}"; do
        env $(run_env "$seed") nice -n 10 python3 "$here/mutation.py" run \
            >"$work/results-$seed/log" 2>&1 || status=1
    done
fi
for seed in "${seeds[@]}"; do
    echo "== seed $seed (log: $work/results-$seed/log)"
    sed -n '/^seed /,$p' "$work/results-$seed/log"
done
exit $status
