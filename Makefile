# The two commands of the README, and the few around them.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: run test bench build setup setup-test configure clean

run: build
	./$(BUILD)/molventarik

test: setup-test
	cmake -S . -B $(BUILD) -DMOLVENTARIK_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: setup-test
	cmake -S . -B $(BUILD) -DMOLVENTARIK_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target molventarik molventarik_bench
	./$(BUILD)/bench/molventarik_bench

build: setup
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS) --target molventarik

setup:
	@tools/setup.sh build

setup-test:
	@tools/setup.sh test

clean:
	rm -rf $(BUILD)
