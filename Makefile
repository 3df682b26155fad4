# The two commands of the README, and the few around them.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
PACKAGE_BUILD ?= $(BUILD)-package

.PHONY: run test bench build install uninstall package setup setup-test configure clean

run: build
	./$(BUILD)/molventarik

test: setup-test
	cmake -S . -B $(BUILD) -DMOLVENTARIK_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: setup-test
	cmake -S . -B $(BUILD) -DMOLVENTARIK_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target molventarik molventarik_bench measure-audio
	./$(BUILD)/bench/molventarik_bench
	./$(BUILD)/bench/measure-audio
	bench/measure-window.sh ./$(BUILD)/molventarik
	bench/measure-terminal.sh ./$(BUILD)/molventarik

build: setup
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS) --target molventarik

# Into $(DESTDIR)$(PREFIX): the binary in games/, the manual page, the desktop entry, the icons.
install: setup
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS) --target molventarik molventarik_manual
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Removes from $(DESTDIR)$(PREFIX) the files that `make install` puts there.
uninstall:
	@staging=$$(mktemp -d) && \
	DESTDIR=$$staging cmake --install $(BUILD) --prefix "$(PREFIX)" >/dev/null && \
	(cd $$staging && find . -type f -printf '/%P\n') | while read -r file; do \
		rm -fv "$(DESTDIR)$$file"; \
	done; \
	rm -rf $$staging

# The Debian package, from a build of its own so that no test or benchmark goes into it.
package: setup
	cmake -S . -B $(PACKAGE_BUILD) -DMOLVENTARIK_TESTS=OFF -DMOLVENTARIK_BENCH=OFF
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

setup:
	@tools/setup.sh build

setup-test:
	@tools/setup.sh test

clean:
	rm -rf $(BUILD) $(PACKAGE_BUILD)
