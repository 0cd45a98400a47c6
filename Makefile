# make run   - install what is missing, build, start the program
# make test  - install what is missing, then build and run every test: the
#              unit and end-to-end tests (build), the unit tests again under
#              AddressSanitizer and UBSan (build-asan), and the WebAssembly
#              build's tests under node and its page in Chromium, Firefox
#              ESR and WebKitGTK (build-web). The three builds run side by
#              side, then their tests; each part's output is shown whole
#              when it ends.
# make unit-test, asan-test, web-test, browser-test - one part of make test
# make web   - build the core, quillmark-chart and the page's module for
#              WebAssembly into build-web (emscripten)
# make browser-test - the page end to end in Chromium, Firefox ESR and
#              WebKitGTK (part of make test; QUILLMARK_ENGINES=webkit,... for some)
# make bench-page - the page's first chart, redraw and size in Chromium
# make differential - the whole comparison of the WebAssembly build with the
#              native one (10,000 chart cases; make test runs 1,000)
# make bench - build and run the benchmarks
# make bench-web - the render natively and under node side by side
# make fuzz  - run every fuzz target for FUZZ_SECONDS seconds (default 60)
# make lint  - format check of every C++ file, clang-tidy on the ones changed
#              since LINT_BASE (default origin/main or main; "all": every file),
#              and no shell pipe into a reader that may stop early
# make package    - build the Debian package quillmark_<version>-1_<arch>.deb
# make fresh-test - on a fresh minimal Debian (debootstrap) that also has a
#                   desktop's fonts and programs, `make test` and
#                   `make package`; then the package installed on a second
#                   fresh root and started as a user
#
# CI (.ci/run) runs `make lint` here and `make fresh-test`, whose `make test`
# is the only one.

JOBS        ?= $(shell nproc)
BUILD       := build
ASAN_BUILD  := build-asan
FUZZ_BUILD  := build-fuzz
WEB_BUILD   := build-web
FUZZ_SECONDS ?= 60
LINT_BASE   ?=
# The build and the sanitized build fail on any warning of the project's code.
TEST_FLAGS  := -DQUILLMARK_WERROR=ON
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Debian's emscripten runs its JavaScript optimizer with node and Debian's
# acorn from /usr/share/nodejs, where Debian's node looks for modules and
# nodesource's node does not.
WEB_ENV     := NODE_PATH=/usr/share/nodejs
# A step's start and its length in seconds, printed around it.
STAGE       := bash $(CURDIR)/scripts/stage

.PHONY: all deps web-deps configure build run test unit-test asan-build asan-test web web-test browser-test differential bench bench-web bench-page fuzz lint package fresh-test clean

all: build

deps:
	$(STAGE) deps bash scripts/install-deps

# After deps, never beside it: two apt-get runs at once would fight over
# apt's lock.
web-deps: deps
	$(STAGE) web-deps bash scripts/install-deps web

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(TEST_FLAGS) -DQUILLMARK_BENCH=ON

build: configure
	$(STAGE) build cmake --build $(BUILD) -j $(JOBS)

run: build
	bash scripts/run

unit-test: build
	$(STAGE) unit-test ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Only the unit tests are built with the sanitizers: the end-to-end scripts
# drive the real program for minutes, and the window's unit tests cover it.
asan-build: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) $(TEST_FLAGS) -DQUILLMARK_SANITIZE=ON -DQUILLMARK_WITH_QT=ON
	$(STAGE) asan-build cmake --build $(ASAN_BUILD) -j $(JOBS) --target unit_tests

asan-test: asan-build
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  $(STAGE) asan-test ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The page's build tool and the browser tests' driver, at the versions the
# lock file gives.
web/node_modules/.package-lock.json: web/package.json web/package-lock.json | web-deps
	cd web && $(STAGE) npm-ci npm ci --no-audit --no-fund

web: web-deps web/node_modules/.package-lock.json
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=Release $(TEST_FLAGS) -DQUILLMARK_WITH_QT=OFF
	$(WEB_ENV) $(STAGE) web cmake --build $(WEB_BUILD) -j $(JOBS)

# The unit tests under node, then a tenth of the comparison with the native
# build.
web-test: build web
	$(STAGE) web-test ctest --test-dir $(WEB_BUILD) --output-on-failure -j $(JOBS)
	$(STAGE) differential bash scripts/differential $(BUILD) $(WEB_BUILD) 1000

differential: build web
	bash scripts/differential $(BUILD) $(WEB_BUILD) 10000

# The page, opened from file:// in Chromium, Firefox ESR and WebKitGTK (each
# on a private Xvfb), typed into, also through a real input method, pasted
# into, copied from, reloaded and served over HTTP, and held against
# quillmark-chart and the window. One engine after the other, each a stage.
browser-test: build web
	bash scripts/browser-test

# The three builds side by side, then their tests side by side, then the
# browser tests. The builds keep both cores busy; the end-to-end and browser
# tests mostly wait on windows, and a window starved of the CPU by a build,
# or by a browser engine, can miss their time limits (a paste from
# LibreOffice Calc into the window once failed while the browser tests ran
# beside it). Each part's output is shown whole when it ends.
test: web-deps
	$(MAKE) --no-print-directory -j 3 --output-sync=target build asan-build web
	$(MAKE) --no-print-directory -j 3 --output-sync=target unit-test asan-test web-test
	$(MAKE) --no-print-directory browser-test

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	bash scripts/bench $(BUILD)

bench-web: build web
	cmake --build $(BUILD) -j $(JOBS) --target chart_bench
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target web_render
	bash bench/web_render.sh $(BUILD) $(WEB_BUILD)

bench-page: web
	node bench/web_page.mjs

fuzz:
	bash scripts/install-deps fuzz
	CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) $(CMAKE_FLAGS) -DQUILLMARK_FUZZ=ON -DQUILLMARK_WITH_QT=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	bash scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

lint: configure
	bash scripts/install-deps lint
	bash scripts/check-pipes
	JOBS=$(JOBS) $(STAGE) lint bash scripts/lint $(BUILD) $(LINT_BASE)

package: build
	bash scripts/install-deps package
	$(STAGE) package bash scripts/package $(BUILD)

fresh-test:
	bash scripts/install-deps fresh
	bash scripts/fresh-test

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD) $(FUZZ_BUILD)
