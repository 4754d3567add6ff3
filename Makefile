# SPDX-License-Identifier: GPL-3.0-or-later
# magcalc: build, run, test and benchmark. Every target installs missing packages first.
BUILD ?= build
GENERATOR ?= Ninja
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all deps configure build program run test bench install package screenshots clean fuzz check-sanitize test-debian13 format-check

all: build

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G $(GENERATOR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only what the program needs (its pictures and browser module come with it), not the tests
# and benchmarks that make build adds.
program: configure
	@cmake --build $(BUILD) -j $(JOBS) --target magcalc

run: program
	./$(BUILD)/magcalc

# The desktop tests (label "desktop") start real X servers, window managers, a Wayland
# compositor and the accessibility bus: their packages are a group of their own. They wait on
# real servers, whose pace a loaded machine stretches: one that fails runs once more, with its
# servers started afresh, and the run ends by naming every test that passed only on its second
# try. Every other test runs once (tools/ctest-all.sh). The package's files are checked with
# Debian's own checkers (the lint group); the tests of the format check need clang-format.
CTEST_ALL = bash $(CURDIR)/tools/ctest-all.sh $(JOBS)
test: build
	@bash tools/install-deps.sh desktop lint format
	cd $(BUILD) && export QT_QPA_PLATFORM=offscreen && $(CTEST_ALL)

# The layout of every C++ file git tracks against .clang-format (tools/format-check.sh).
format-check:
	@bash tools/install-deps.sh format
	@bash tools/format-check.sh

bench:
	@bash tools/install-deps.sh bench
	@cmake -S . -B $(BUILD) -G $(GENERATOR) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@cmake --build $(BUILD) --target run-bench

PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cd $(BUILD) && cpack -G DEB

# Pictures of the windows for the README (offscreen, into docs/).
screenshots: build
	@cmake --build $(BUILD) --target magcalc_screenshots
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ./magcalc_screenshots $(CURDIR)/docs

clean:
	rm -rf $(BUILD)

# Fuzzing the number-text rules and the formula module (clang's libFuzzer, address and
# undefined-behaviour sanitizers): a bounded run from the seeds in fuzz/corpus. New inputs go
# to $(FUZZ_BUILD)/corpus, a failing input to $(FUZZ_BUILD)/crash-*.
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME ?= 60
# The clang this Debian release ships (14 on Debian 12, 19 on Debian 13).
CLANG_VERSION ?= $(shell bash tools/clang-version.sh)
fuzz:
	@bash tools/install-deps.sh fuzz
	@cmake -S . -B $(FUZZ_BUILD) -G $(GENERATOR) -DCMAKE_CXX_COMPILER=clang++-$(CLANG_VERSION) \
	  -DMAGCALC_FUZZ=ON -DMAGCALC_NUMERIC_ONLY=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target magcalc_number_fuzz
	@mkdir -p $(FUZZ_BUILD)/corpus
	./$(FUZZ_BUILD)/fuzz/magcalc_number_fuzz -max_total_time=$(FUZZ_TIME) -timeout=10 -rss_limit_mb=4096 \
	  -print_final_stats=1 -dict=fuzz/number_text.dict -artifact_prefix=$(FUZZ_BUILD)/ \
	  $(FUZZ_BUILD)/corpus fuzz/corpus

# The whole build and test suite under the address and undefined-behaviour sanitizers.
# Qt WebEngine's own code frees some objects through a pointer of another size class
# (new-delete-type-mismatch, inside libQt6WebEngineCore): that one check is off. Leaks of
# system libraries are suppressed by name in tools/lsan.supp. On Wayland, Qt's platform loads
# no GPU buffer integration here (the windows draw into shared memory in any case): Mesa's
# EGL would load its driver, which keeps a block for the life of the process and is unloaded
# at the end, a leak whose report names no library to suppress it by.
ASAN_BUILD ?= build-asan
SANITIZER_ENV = ASAN_OPTIONS=new_delete_type_mismatch=0:detect_leaks=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none
check-sanitize: deps
	@cmake -S . -B $(ASAN_BUILD) -G $(GENERATOR) -DMAGCALC_SANITIZE=address,undefined -DMAGCALC_BENCH=OFF \
	  $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@bash tools/install-deps.sh desktop format
	cd $(ASAN_BUILD) && export QT_QPA_PLATFORM=offscreen $(SANITIZER_ENV) && $(CTEST_ALL)

# Windows: cross-built with mingw-w64 against a Qt for Windows that is built once per machine
# from Debian's source and kept outside the clone; the zip lands in $(WINDOWS_BUILD). The
# tests run under wine. See tools/windows.sh.
WINDOWS_BUILD ?= build-windows
.PHONY: windows test-windows
windows:
	@bash tools/windows.sh build $(WINDOWS_BUILD) $(JOBS)
test-windows:
	@bash tools/windows.sh test $(WINDOWS_BUILD) $(JOBS)

# Debian 13 (Qt 6.8), in a Debian 13 root kept in the cache folder (made on the first run):
# make test on a fresh clone of the commit, then the start-up ratio. Needs root
# (or sudo). DEBIAN13_REF=branch-or-commit and DEBIAN13_REPO=path test another commit.
DEBIAN13_REPO ?= .
DEBIAN13_REF ?= HEAD
test-debian13:
	JOBS=$(JOBS) bash tools/test-debian13.sh --repo $(DEBIAN13_REPO) $(DEBIAN13_REF)
