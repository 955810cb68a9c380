# The README's commands. Each one installs what is missing first (scripts/setup).
BUILD   ?= build
RELEASE ?= build-release
JOBS    ?= $(shell nproc)

.PHONY: all setup build test run bench clean

all: build

setup:
	@scripts/setup

build: setup
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# ARGS="map.txt" opens a map at start.
run: build
	$(BUILD)/corvane $(ARGS)

bench: setup
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF -DCORVANE_BENCH=ON
	cmake --build $(RELEASE) -j $(JOBS)
	cmake --build $(RELEASE) --target run-bench

clean:
	rm -rf $(BUILD) $(RELEASE)
