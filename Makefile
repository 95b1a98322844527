# SPDX-License-Identifier: MIT
# The user's commands. Each installs the Debian packages that are missing,
# configures and builds before it does its work.
#   make run       start the viewer (no display: a picture of its window as PNG)
#   make test      build and run every test with CTest, then check the formatting
#   make sanitize  every test again under AddressSanitizer and UBSan
#   make tsan      the camera library's threads test under ThreadSanitizer
#   make bench     the benchmarks
#   make bench-compare COMMIT=REV  camera_bench of an earlier commit beside this
#                  tree's, interleaved on one core (scripts/bench-compare.py)
#   make measure   frame cost, drag frames and start-up of the running viewer beside
#                  a floor that draws the same picture, on a virtual X server
#   make fuzz      the fuzz targets, each for FUZZ_SECONDS: the description-file
#                  loader, the camera's view parser, and the camera library
#                  through its public interface (make fuzz-camera: that one alone)
#   make deb       the Debian packages of the camera library and its Python
#                  module, in $(BUILD)-deb, checked by building against them
#                  and by lintian

BUILD      ?= build
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 120
SNAPSHOT   ?= $(CURDIR)/viewer.png

.PHONY: run test sanitize tsan bench bench-compare measure fuzz fuzz-build fuzz-camera deb deps configure build format-check clean

deps:
	@scripts/install-deps.sh

# Every part, whatever an earlier configure of the same folder turned off.
ALL_PARTS = -DVIEWER_BUILD_VIEWER=ON -DVIEWER_BUILD_EXAMPLES=ON -DBUILD_TESTING=ON

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(ALL_PARTS) -DVIEWER_BENCH=ON \
	    -DCMAKE_TARGET_MESSAGES=OFF >/dev/null

# The build says what it compiles and links, nothing more: no line per target
# that is already built (CMAKE_TARGET_MESSAGES above) and none per directory,
# which the inner make would print as a make run by another make does.
CMAKE_BUILD = cmake --build $(BUILD) -j $(JOBS) $(if $(1),--target $(1)) -- --no-print-directory

build: configure
	@$(call CMAKE_BUILD)

# make run builds only what it runs: the viewer, and without a display the
# snapshot tool too.
ifdef DISPLAY
run: configure
	@$(call CMAKE_BUILD,viewer)
	cd data && ../$(BUILD)/app/viewer
else
run: configure
	@$(call CMAKE_BUILD,viewer snapshot)
	@scripts/with-xvfb.sh $(BUILD)/tools/snapshot $(BUILD)/app/viewer data $(SNAPSHOT)
endif

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@scripts/check-format.sh

format-check: deps
	@scripts/check-format.sh

# LP_NUM_THREADS: LeakSanitizer's tracer (GCC 12) crashes on the dynamic TLS
# of a process that ends with a dozen or more llvmpipe threads, which Mesa
# starts one per core; four keep every OpenGL test's leak check working.
# --repeat after-timeout: that tracer also, rarely and under load, never ends
# the leak check of a case that has passed (once in some thousand runs); a
# case that runs out of time runs once more, one that fails does not.
sanitize: deps
	@cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DVIEWER_SANITIZE=ON $(ALL_PARTS) >/dev/null
	@cmake --build $(BUILD)-sanitize -j $(JOBS) -- --no-print-directory
	cd $(BUILD)-sanitize && ASAN_OPTIONS=detect_leaks=1 LP_NUM_THREADS=4 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	    UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) \
	    --repeat after-timeout:2

# ThreadSanitizer cannot share a build with AddressSanitizer: a build of its
# own, of the camera library and its threads test alone.
tsan: deps
	@cmake -S . -B $(BUILD)-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIEWER_THREAD_SANITIZE=ON \
	    -DVIEWER_BUILD_VIEWER=OFF -DVIEWER_BUILD_EXAMPLES=OFF -DVIEWER_BENCH=OFF \
	    -DVIEWER_PYTHON=OFF >/dev/null
	@cmake --build $(BUILD)-tsan -j $(JOBS) --target camera_threads_test -- --no-print-directory
	TSAN_OPTIONS=halt_on_error=1 $(BUILD)-tsan/tests/camera/camera_threads_test

bench: build
	@scripts/install-deps.sh --bench
	@for b in $(BUILD)/bench/*_bench; do $$b; done

COMPARE_CPU ?= $(shell expr $$(nproc) - 1)
bench-compare: deps
	@test -n "$(COMMIT)" || { echo "make bench-compare: say COMMIT=REV"; exit 1; }
	@scripts/bench-compare.py $(COMMIT) --cpu $(COMPARE_CPU) --build $(BUILD) --jobs $(JOBS)

# Builds only what it measures. The frame measurement shows the viewer and
# its floor side by side at 1600x1200, so neither hides the other.
measure: configure
	@$(call CMAKE_BUILD,viewer frame_measure lit_block_window minimal_gl_window startup_measure)
	@XVFB_SCREEN=3456x1280x24 scripts/with-xvfb.sh $(BUILD)/bench/viewer/frame_measure 1600x1200
	@scripts/with-xvfb.sh $(BUILD)/bench/viewer/startup_measure $(BUILD)/app/viewer \
	    $(BUILD)/bench/viewer/lit_block_window $(BUILD)/bench/viewer/minimal_gl_window data

# The fuzz build makes only the fuzz targets: the rest of its tree (the
# installed archives' hidden-symbol step among it) is not what is fuzzed.
fuzz-build:
	@scripts/install-deps.sh --fuzz
	@CXX=clang++ CC=clang cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIEWER_FUZZ=ON >/dev/null
	@cmake --build $(BUILD)-fuzz -j $(JOBS) --target led_fuzz view_fuzz camera_fuzz -- --no-print-directory
	@mkdir -p fuzz/corpus-work fuzz/view-corpus-work fuzz/camera-corpus-work

fuzz: fuzz-build
	$(BUILD)-fuzz/fuzz/led_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=5 \
	    fuzz/corpus-work fuzz/corpus
	$(BUILD)-fuzz/fuzz/view_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=1024 -timeout=5 \
	    fuzz/view-corpus-work fuzz/view-corpus
	@$(MAKE) --no-print-directory fuzz-camera

# The camera library's public interface alone (CI runs it for a minute).
fuzz-camera: fuzz-build
	$(BUILD)-fuzz/fuzz/camera_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=5 \
	    fuzz/camera-corpus-work fuzz/camera-corpus

deb: deps
	@scripts/build-deb.sh $(BUILD)-deb

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-tsan $(BUILD)-fuzz $(BUILD)-deb build-python
