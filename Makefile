# SPDX-License-Identifier: MIT
# The README's commands. Each one installs what is missing first (scripts/setup).
BUILD    ?= build
SANITIZE ?= build-sanitize
CLANG    ?= build-clang
RELEASE  ?= build-release
PACKAGE  ?= build-package
PREFIX   ?= /usr/local
JOBS     ?= $(shell nproc)

CTEST_FLAGS ?= --output-on-failure

# Warnings fail these builds; a developer's own configure chooses for itself.
STRICT = -DCMAKE_COMPILE_WARNING_AS_ERROR=ON

# Leaks that the libraries under Qt keep until exit are not ours (cmake/lsan.supp); undefined
# behaviour already ends the program (-fno-sanitize-recover), the stack says where.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1 \
                LSAN_OPTIONS=suppressions=$(CURDIR)/cmake/lsan.supp \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all setup configure build test test-sanitize test-clang run bench install package clean

all: build

setup:
	@scripts/setup

# The benchmark programs are built with the tests (not run), so that a change cannot leave them
# broken until the next make bench. The tests find make package's output for lintian there.
configure: setup
	cmake -S . -B $(BUILD) -G Ninja $(STRICT) -DCORVANE_BENCH=ON \
	  -DCORVANE_PACKAGE_DIR=$(abspath $(PACKAGE))
build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The package is a release build of its own; it is made first so that the suite checks it.
test: build package
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest $(CTEST_FLAGS) -j $(JOBS)

# The whole suite built with the address and undefined-behaviour sanitizers, in its own folder.
# Checked code runs several times slower, so one test may take longer than in the plain build.
test-sanitize: setup
	cmake -S . -B $(SANITIZE) -G Ninja $(STRICT) -DCORVANE_SANITIZE=ON -DCORVANE_TEST_TIMEOUT=60
	cmake --build $(SANITIZE) -j $(JOBS)
	cd $(SANITIZE) && QT_QPA_PLATFORM=offscreen $(SANITIZER_ENV) \
	  ctest $(CTEST_FLAGS) -j $(JOBS)

# The whole suite built with clang, in its own folder: the other compiler finds other faults.
test-clang:
	@scripts/setup clang
	CXX=clang++ cmake -S . -B $(CLANG) -G Ninja $(STRICT) -DCORVANE_BENCH=ON
	cmake --build $(CLANG) -j $(JOBS)
	cd $(CLANG) && QT_QPA_PLATFORM=offscreen ctest $(CTEST_FLAGS) -j $(JOBS)

# ARGS="map.txt" opens a map at start; without it the example island, so there is a map to see.
# Only the editor and what it loads (its translations) are built, not the tests.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target corvane
	$(BUILD)/corvane $(or $(ARGS),examples/island.map)

bench: setup
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF -DCORVANE_BENCH=ON
	cmake --build $(RELEASE) -j $(JOBS)
	cmake --build $(RELEASE) --target run-bench

# The programs (stripped), desktop entry, metainfo, file type, icons, manual pages and licence
# under PREFIX (DESTDIR is honoured).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# A Debian package of the same files, from a release build of its own without the tests.
package: setup
	cmake -S . -B $(PACKAGE) -G Ninja $(STRICT) -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(PACKAGE) -j $(JOBS)
	cd $(PACKAGE) && cpack -G DEB
	@ls $(PACKAGE)/corvane_*.deb

clean:
	rm -rf $(BUILD) $(SANITIZE) $(CLANG) $(RELEASE) $(PACKAGE)
