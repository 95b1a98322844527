#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""One seed of one-line faults, against every test program of each module,
first in a plain optimised build and then, for the faults that build let
through, in a build with AddressSanitizer and UndefinedBehaviorSanitizer,
where a read past the end of an array fails where a test reaches it.

  MUTATE=<mutate.py> MUT_ROOT=<a clone, built twice> MUT_SEED=<n> \\
  MUT_BUILD=<its plain build> MUT_SANITIZE_BUILD=<its sanitizer build> \\
  MUT_KEEP=<a folder for the results> python3 scripts/mutation.py baseline|run

mutate.py samples and applies the faults (read its header); this program
gives it the test programs it does not know of and runs each as CTest and
`make sanitize` would (with the same environment). `baseline` builds both
and fails when a test program fails without any fault; `run` samples the
seed's faults, runs them and reports the two builds' results together, by
file and by module. MUT_UNTIL and MUT_SANITIZE_UNTIL (seconds since the
epoch) end either build's part early and report what was tried.
scripts/mutation-run.sh prepares the clone and its builds.
"""
import importlib.util
import json
import os
import signal
import subprocess
import sys
import time

spec = importlib.util.spec_from_file_location("mutate", os.environ["MUTATE"])
mutate = importlib.util.module_from_spec(spec)
spec.loader.exec_module(mutate)

PLAIN_BUILD = mutate.BUILD
SANITIZE_BUILD = os.environ["MUT_SANITIZE_BUILD"]
KEEP = mutate.KEEP

# test program -> (path in the build, runs on a virtual X server, environment)
PROGRAMS = {
    "xform_test": ("tests/xform/xform_test", False, {}),
    "camera_test": ("tests/camera/camera_test", False, {}),
    "camera_allocation_test": ("tests/camera/camera_allocation_test", False, {}),
    "toolkit_core_test": ("tests/toolkit_core/toolkit_core_test", False, {}),
    "toolkit_fltk_keys_test": ("tests/toolkit_fltk/toolkit_fltk_keys_test", False, {}),
    "toolkit_fltk_scale_test": ("tests/toolkit_fltk/toolkit_fltk_scale_test", False, {}),
    "toolkit_fltk_widgets_test": ("tests/toolkit_fltk/toolkit_fltk_widgets_test", True, {}),
    "toolkit_fltk_focus_test": ("tests/toolkit_fltk/toolkit_fltk_focus_test", True, {}),
    "toolkit_fltk_backend_test": ("tests/toolkit_fltk/toolkit_fltk_backend_test", True, {}),
    "toolkit_fltk_no_glx_test": ("tests/toolkit_fltk/toolkit_fltk_no_glx_test", True,
                                 {"XVFB_NO_GLX": "1"}),
    "app_handlers_test": ("tests/app/app_handlers_test", True, {}),
    "viewer_e2e_test": ("tests/e2e/viewer_e2e_test", True, {"XVFB_SCREEN": "3840x2400x24"}),
    "model_viewer_parts": ("tests/model_viewer/model_viewer_parts", False, {}),
    "model_viewer_test": ("tests/model_viewer/model_viewer_test", True, {}),
    "adapter_glfw_test": ("tests/adapters/adapter_glfw_test", True, {}),
    "adapter_sdl2_test": ("tests/adapters/adapter_sdl2_test", False, {}),
    "adapter_qt_scale1_test": ("tests/adapters/adapter_qt_scale1_test", True,
                               {"QT_QPA_PLATFORM": "xcb", "QT_SCALE_FACTOR": "1"}),
    "adapter_qt_scale2_test": ("tests/adapters/adapter_qt_scale2_test", True,
                               {"QT_QPA_PLATFORM": "xcb", "QT_SCALE_FACTOR": "2"}),
    "camera_gl_test": ("tests/camera/camera_gl_test", True, {}),
    "adapter_input_test": ("tests/adapters/adapter_input_test", False, {}),
}
# test program -> (the variable that names the program it drives, the
# program's target, its path in the build): CTest runs these tests against
# an install; here they drive the program of the build under test, rebuilt
# with them for each fault.
PROGRAMS_UNDER_TEST = {
    "model_viewer_test": ("MODEL_VIEWER", "model_viewer", "apps/model_viewer/model_viewer"),
}
# As `make sanitize` runs the tests.
SANITIZER_ENV = {
    "ASAN_OPTIONS": "detect_leaks=1",
    "LP_NUM_THREADS": "4",
    "LSAN_OPTIONS": "suppressions=" + os.path.join(mutate.ROOT, "scripts/lsan.supp") +
                    ":print_suppressions=0",
    "UBSAN_OPTIONS": "print_stacktrace=1",
}
# Seconds a program may take in the plain build; the sanitizer build gets
# three times as long.
TIMEOUT = {"viewer_e2e_test": 180, "app_handlers_test": 60, "toolkit_fltk_backend_test": 90,
           "toolkit_fltk_widgets_test": 60, "toolkit_fltk_focus_test": 60,
           "model_viewer_test": 150}

# Each module's programs, the quick ones first: a fault stops at the first
# program that fails.
MODULES = {
    "camera": ["camera_test", "camera_allocation_test"],
    "xform": ["xform_test", "camera_test"],
    "toolkit core": ["toolkit_core_test"],
    "FLTK backend": ["toolkit_fltk_keys_test", "toolkit_fltk_scale_test",
                     "toolkit_fltk_widgets_test", "toolkit_fltk_focus_test",
                     "toolkit_fltk_backend_test", "toolkit_fltk_no_glx_test"],
    "app": ["app_handlers_test", "viewer_e2e_test"],
    "model viewer": ["model_viewer_parts", "model_viewer_test"],
    "GLFW adapter": ["adapter_glfw_test"],
    "SDL2 adapter": ["adapter_sdl2_test"],
    "Qt adapter": ["adapter_qt_scale2_test", "adapter_qt_scale1_test"],
    "adapters": ["adapter_input_test", "adapter_sdl2_test", "adapter_glfw_test",
                 "adapter_qt_scale2_test"],
}
# Programs a file's faults run after its module's, as mutate.py lists them:
# the matrices and the lens loaded into a real OpenGL context beside
# glFrustum, glOrtho and gluLookAt.
EXTRA_PROGRAMS = {
    "camera/output/matrices.cpp": ["camera_gl_test"],
    "camera/controls/lens.cpp": ["camera_gl_test"],
}

# Files mutate.py lists at the places they had before the camera library was
# split by its seam: each is sampled where it is now.
MOVED = {
    **{f"camera/{n}.cpp": f"camera/classic/{n}.cpp"
       for n in ("records", "framing", "motions", "mouse", "steps")},
    **{f"camera/{n}.cpp": f"camera/controls/{n}.cpp"
       for n in ("limits", "orbit_style", "motion_by", "inertia", "touch", "lens",
                 "reset_from", "resize_policy")},
    **{f"camera/{n}.cpp": f"camera/output/{n}.cpp" for n in ("matrices", "views")},
}

# Files mutate.py does not list, added since, with the number of faults each
# is given: each is sampled against its module's programs.
ADDED = {
    "apps/model_viewer/texture_paths.cpp": 8,
    "apps/model_viewer/settings.cpp": 6,
    "apps/model_viewer/animation.cpp": 10,
    "apps/model_viewer/file_views.cpp": 5,
    "apps/model_viewer/mesh_files.cpp": 10,
    "apps/model_viewer/coarse_mesh.cpp": 4,
    "apps/model_viewer/large_stack.cpp": 3,
    "camera/numeric.h": 4,
    "camera/controls/bindings.cpp": 12,
    "camera/controls/presets.cpp": 4,
    "camera/controls/pivot.cpp": 5,
    "camera/classic/models.cpp": 8,
    "camera/classic/registry.cpp": 5,
    "camera/controls/events.cpp": 6,
    "adapters/camera_qt.cpp": 8,
    "adapters/adapter_input.h": 3,
    "apps/model_viewer/materials.cpp": 6,
    "apps/model_viewer/studio.cpp": 4,
}


# Branches of the preprocessor these builds do not compile, by the line
# that opens their group: "first" the branch that line opens, "else" the
# branch after its #else. A fault there changes neither build, so no test
# here can see it, and it is not sampled. The browser's branch of the GLFW
# adapter is compiled by emscripten alone (its test, web_minimal_test, runs
# a build of its own in Chromium, minutes a fault); the others are the
# fallbacks for a C++ library without floating-point std::to_chars and for
# SDL before 2.26, older than this machine's.
NOT_COMPILED = {
    "adapters/camera_glfw.c": {"#ifdef __EMSCRIPTEN__": "first"},
    "adapters/camera_sdl2.c": {"#if SDL_VERSION_ATLEAST(2, 26, 0)": "else"},
    "camera/output/views.cpp": {"#if !defined(__cpp_lib_to_chars)": "first",
                                "#if defined(__cpp_lib_to_chars)": "else"},
}


def uncompiled_lines(path):
    """The numbers of the lines of `path` in a branch NOT_COMPILED names."""
    skipped_branch = NOT_COMPILED.get(path, {})
    groups = []  # per open #if group: [the branch not compiled, the branch we are in]
    skipped = set()
    with open(os.path.join(mutate.ROOT, path)) as source:
        for number, line in enumerate(source, 1):
            directive = " ".join(line.replace("# ", "#", 1).split())
            if directive.startswith("#if"):
                groups.append([skipped_branch.get(directive), "first"])
            elif directive.startswith(("#else", "#elif")) and groups:
                groups[-1][1] = "else" if directive.startswith("#else") else "elif"
            elif directive.startswith("#endif") and groups:
                groups.pop()
            elif any(branch == not_compiled for not_compiled, branch in groups):
                skipped.add(number)
    return skipped


def compiled_candidates(candidates):
    """mutate.py's candidates of a file without those in uncompiled lines."""
    def of(path):
        text, found = candidates(path)
        skipped = uncompiled_lines(path)
        return text, [c for c in found if c["line"] not in skipped]
    return of


ADAPTER_MODULES = {"adapters/camera_glfw.c": "GLFW adapter", "adapters/camera_sdl2.c": "SDL2 adapter",
                   "adapters/camera_qt.cpp": "Qt adapter"}


def module_of(path):
    if path.startswith("adapters/"):
        return ADAPTER_MODULES.get(path, "adapters")
    if path.startswith("apps/model_viewer/"):
        return "model viewer"
    if path.startswith("camera/"):
        return "camera"
    if path.startswith("xform/"):
        return "xform"
    if path.startswith("toolkit/core/"):
        return "toolkit core"
    if path.startswith("toolkit/fltk/"):
        return "FLTK backend"
    return "app"


def run_test(name, timeout):
    rel, display, env = PROGRAMS[name]
    build = mutate.BUILD
    exe = os.path.join(build, rel)
    cmd = [mutate.XVFB, exe] if display else [exe]
    if name in PROGRAMS_UNDER_TEST:
        variable, _, program = PROGRAMS_UNDER_TEST[name]
        env = {**env, variable: os.path.join(build, program)}
    if build == SANITIZE_BUILD:
        timeout *= 3
        env = {**env, **SANITIZER_ENV}
    t0 = time.time()
    p = subprocess.Popen(cmd, cwd=os.path.dirname(exe), stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, start_new_session=True,
                         env={**os.environ, **env})
    try:
        out, _ = p.communicate(timeout=timeout)
        rc = p.returncode
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGTERM)  # the group holds the test and its own Xvfb
        try:
            out, _ = p.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, signal.SIGKILL)
            out, _ = p.communicate()
        rc = "timeout"
    out = out.decode(errors="replace")
    failed = mutate.re.findall(r"\[  FAILED  \] (\S+\.\S+)", out)
    return rc, sorted(set(failed)), time.time() - t0, out


def build_with_programs(build):
    """mutate.py builds the test programs' own targets; a program a test
    drives is built beside it."""
    def build_targets(tests):
        programs = [PROGRAMS_UNDER_TEST[name][1] for name in tests if name in PROGRAMS_UNDER_TEST]
        return build([*tests, *programs])
    return build_targets


def use_build(build):
    mutate.BUILD = build


def check_baseline():
    """Every program passes without a fault, in both builds, or nothing
    that follows means anything."""
    names = sorted({name for tests in [*MODULES.values(), *EXTRA_PROGRAMS.values()]
                    for name in tests})
    for build in (PLAIN_BUILD, SANITIZE_BUILD):
        use_build(build)
        rc, log = mutate.build(names)
        if rc != 0:
            sys.exit(f"mutation: {build} does not build:\n{log[-2000:]}")
        for name in names:
            rc, failed, secs, out = run_test(name, TIMEOUT.get(name, 30))
            if rc != 0:
                print(f"baseline {os.path.basename(build)} {name} failed ({failed}); "
                      "once more, as a loaded machine can make a test miss a deadline", flush=True)
                rc, failed, secs, out = run_test(name, TIMEOUT.get(name, 30))
            if rc != 0:
                sys.exit(f"mutation: {name} fails in {build} without any fault "
                         f"({rc}, {failed}):\n{out[-2000:]}")
            print(f"baseline {os.path.basename(build)} {name} passes ({secs:.0f} s)", flush=True)


def results(name):
    path = os.path.join(KEEP, name)
    if not os.path.exists(path):
        return {}
    return {r["id"]: r for r in map(json.loads, open(path))}


def interleave():
    """Puts each file's first fault before any file's second, and so on, so
    that a run stopped early has tried every file alike."""
    path = os.path.join(KEEP, "mutants.json")
    muts = json.load(open(path))
    order = {f: i for i, f in enumerate(mutate.FILES)}
    muts.sort(key=lambda m: (m["rank"], order[m["file"]]))
    json.dump(muts, open(path, "w"), indent=1)


class OutOfTime(Exception):
    pass


def until(variable):
    """Stops the sampler taking further faults once the time (seconds since
    the epoch) in this variable has passed; what it tried stays reported."""
    deadline = float(os.environ.get(variable, "0"))
    evaluate = mutate.evaluate

    def evaluate_in_time(m, tests, **kwargs):
        if deadline and time.time() > deadline:
            raise OutOfTime
        return evaluate(m, tests, **kwargs)

    mutate.evaluate = evaluate_in_time
    return evaluate


def run():
    use_build(PLAIN_BUILD)
    mutate.RESULTS = "results.jsonl"
    evaluate = until("MUT_UNTIL")
    try:
        mutate.run(set())
    except OutOfTime:
        print("plain build: stopped at MUT_UNTIL", flush=True)
    mutate.evaluate = evaluate
    plain = results("results.jsonl")

    use_build(SANITIZE_BUILD)
    mutate.RESULTS = "results-sanitize.jsonl"
    survivors = {i for i, r in plain.items() if r["status"] == "survived"}
    until("MUT_SANITIZE_UNTIL")
    try:
        if survivors:
            mutate.run(survivors)
    except OutOfTime:
        print("sanitizer build: stopped at MUT_SANITIZE_UNTIL", flush=True)
    sanitized = results("results-sanitize.jsonl")

    combined = []
    for i, r in plain.items():
        s = sanitized.get(i)
        if r["status"] == "survived" and s and s["status"] == "killed":
            r = {**s, "sanitizer": True}
        combined.append(r)
    with open(os.path.join(KEEP, "results-combined.jsonl"), "w") as f:
        for r in combined:
            f.write(json.dumps(r) + "\n")

    mutate.RESULTS = "results-combined.jsonl"
    print(f"seed {mutate.SEED}")
    mutate.report()
    muts = {m["id"]: m for m in json.load(open(os.path.join(KEEP, "mutants.json")))}
    per = {}
    for r in combined:
        if r["status"] in ("killed", "survived"):
            k, n = per.get(module_of(muts[r["id"]]["file"]), (0, 0))
            per[module_of(muts[r["id"]]["file"])] = (k + (r["status"] == "killed"), n + 1)
    for module, (k, n) in sorted(per.items()):
        print(f"module {module:14s} {k:3d}/{n:<3d} caught ({100 * k / n:.0f}%)")
    by_sanitizer = [r["id"] for r in combined if r.get("sanitizer")]
    print("caught only by the sanitizer build:", " ".join(by_sanitizer) or "none")


if __name__ == "__main__":
    mutate.run_test = run_test
    mutate.candidates = compiled_candidates(mutate.candidates)
    mutate.build = build_with_programs(mutate.build)
    mutate.TIMEOUT.update(TIMEOUT)
    mutate.FILES = {MOVED.get(path, path): quota for path, (tests, quota) in mutate.FILES.items()}
    mutate.FILES.update(ADDED)
    mutate.FILES = {path: (MODULES[module_of(path)] + EXTRA_PROGRAMS.get(path, []), quota)
                    for path, quota in mutate.FILES.items()}
    if sys.argv[1:] == ["baseline"]:
        check_baseline()
    elif sys.argv[1:] == ["run"]:
        if not os.path.exists(os.path.join(KEEP, "mutants.json")):
            mutate.generate()
            interleave()
        run()
    else:
        sys.exit(__doc__)
