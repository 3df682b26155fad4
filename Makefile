# The two commands of the README, and the few around them.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
PACKAGE_BUILD ?= $(BUILD)-package

.PHONY: dist web web-run run test check format format-check test-sanitize test-tsan test-clang test-without-window fuzz bench build install uninstall package setup setup-test configure clean

run: build
	./$(BUILD)/molventarik

test: setup-test
	cmake -S . -B $(BUILD) -DMOLVENTARIK_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# Only the in-process tests (CTest's label unit: the console, the game, the hosts' pieces on the
# scripted test host, and the layering), in seconds: for the loop of editing, building and testing.
# The build is configured once; after that `cmake --build` notices a changed CMakeLists.txt itself.
check:
	@grep -qs '^MOLVENTARIK_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt || \
		{ tools/setup.sh test && cmake -S . -B $(BUILD) -DMOLVENTARIK_TESTS=ON; }
	cmake --build $(BUILD) -j $(JOBS) --target molventarik_tests
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS) -L '^unit$$'

# The test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer: any report
# fails the test it comes from. The host scripts are left to `make test`: they drive the real
# binary in a window or a terminal with timeouts that a sanitized binary under load can miss;
# so are the browser's, which play the WebAssembly build, the same in every native build.
SANITIZE_BUILD ?= build-asan
test-sanitize: setup-test
	cmake -S . -B $(SANITIZE_BUILD) -DMOLVENTARIK_TESTS=ON -DMOLVENTARIK_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS) -E '^(host|web)\.'

# The tests of the three threads that meet (the audio callback, the signal watcher, the stdin
# reader) under ThreadSanitizer: the audio sink, the stream and fault tests, and the host scripts
# that pipe standard input into the window and the terminal host.
TSAN_BUILD ?= build-tsan
test-tsan: setup-test
	cmake -S . -B $(TSAN_BUILD) -DMOLVENTARIK_TESTS=ON -DMOLVENTARIK_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(TSAN_BUILD) -j $(JOBS)
	cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1:exitcode=66 ctest --output-on-failure --no-tests=error -j $(JOBS) \
		-R 'StreamingAudioSink|AudioDevice|StreamHost|SoundAfterAPause|host\.(window-input|terminal-input|signals)'

# The whole suite built with clang (a version whose library has std::source_location) as well
# as with GCC. (The browser's tests, which play the WebAssembly build, are left to `make test`.)
CLANG_BUILD ?= build-clang
test-clang: setup-test
	CXX=clang++-19 cmake -S . -B $(CLANG_BUILD) -DMOLVENTARIK_TESTS=ON
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS) -E '^web\.'

# The test suite of a build that leaves the window host out: no SDL video in it. (The browser's
# tests are left to `make test` here too.)
NOWINDOW_BUILD ?= build-nowindow
test-without-window: setup-test
	cmake -S . -B $(NOWINDOW_BUILD) -DMOLVENTARIK_TESTS=ON -DMOLVENTARIK_WINDOW=OFF
	cmake --build $(NOWINDOW_BUILD) -j $(JOBS)
	cd $(NOWINDOW_BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS) -E '^web\.'

# Each fuzz target in turn for FUZZ_SECONDS, from its seed corpus in fuzz/corpus/; the inputs it
# finds on the way are kept in the build directory, and so is any input that fails.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = number-conversion line-editor macro terminal-keys replay
fuzz: setup-test
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOLVENTARIK_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	@for target in $(FUZZ_TARGETS); do \
		corpus=$(FUZZ_BUILD)/corpus/$$target; log=$(FUZZ_BUILD)/fuzz-$$target.log; \
		mkdir -p $$corpus; \
		echo "fuzz-$$target: $(FUZZ_SECONDS) s"; \
		if ! ./$(FUZZ_BUILD)/fuzz/fuzz-$$target -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
			-max_len=512 -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/ $$corpus fuzz/corpus/$$target >$$log 2>&1; then \
			tail -n 60 $$log; echo "fuzz-$$target failed; the input is in $(FUZZ_BUILD)/"; exit 1; \
		fi; \
		grep -E '^(Done|stat::number_of_executed_units)' $$log || { echo "fuzz-$$target ran no input: see $$log"; exit 1; }; \
	done

# The tracked C++ files in the style of .clang-format (those in .clang-format-ignore aside):
# `make format` rewrites them to it, `make format-check` fails on any that differ. Without git
# the files are found by name, and finding none fails (tools/format.sh).
CLANG_FORMAT ?= clang-format-19
format: setup-test
	@CLANG_FORMAT=$(CLANG_FORMAT) tools/format.sh fix
format-check: setup-test
	@CLANG_FORMAT=$(CLANG_FORMAT) tools/format.sh check

bench: setup-test
	cmake -S . -B $(BUILD) -DMOLVENTARIK_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target molventarik molventarik_bench measure-audio web-reference game-facts-files
	bench/table.py $(BUILD)

build: setup
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS) --target $(INSTALL_PARTS)

# Into $(DESTDIR)$(PREFIX): the binary in games/, the manual page, the desktop entry, the
# AppStream metainfo, the icons. A build that is there is installed as it is, so that `sudo make
# install` after the player's own build leaves nothing of root's in it.
# Root in a user's clone with no build there would make one of root's, which the user could
# not build in again: it is refused, with what to do instead.
INSTALL_PARTS = molventarik molventarik_manual molventarik_changelog
install:
	@owner=$$(stat -c %U .); if [ "$$(id -u)" -eq 0 ] && [ "$$owner" != root ] && [ ! -f $(BUILD)/CMakeCache.txt ]; then \
		echo "make install: there is no build in $(BUILD)/, and root would make one in $$owner's folder, where" >&2; \
		echo "$$owner could not build again. As $$owner, run 'make build' first: then 'sudo make install'" >&2; \
		echo "installs that build." >&2; \
		exit 1; fi
	@tools/setup.sh build $(BUILD)
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS) --target $(INSTALL_PARTS)
	@tools/install.sh install "$(BUILD)" "$(PREFIX)" "$(DESTDIR)"

# Removes from $(DESTDIR)$(PREFIX) the files that `make install` puts there, and the folders it
# made that are empty then. Which files those are, the build that installed them tells: without
# it nothing is removed, and make says so (and ends with status 2, as for any failed step).
uninstall:
	@tools/install.sh uninstall "$(BUILD)" "$(PREFIX)" "$(DESTDIR)"

# The Debian package, from a build of its own so that no test or benchmark goes into it.
# It is compiled with the flags Debian builds its own packages with (hardened, fortified), and
# without the compiler's name in the binary. Two packages made from the same commit are the same
# bytes: the files' times are the last commit's (the changelog's where there is no git), and
# no path of the build is left in the binary.
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || dpkg-parsechangelog -l data/changelog -S Timestamp 2>/dev/null)
package:
	@tools/setup.sh build $(PACKAGE_BUILD)
	cmake -S . -B $(PACKAGE_BUILD) -DMOLVENTARIK_TESTS=OFF -DMOLVENTARIK_BENCH=OFF \
		-DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS) -fno-ident -ffile-prefix-map=$(abspath $(PACKAGE_BUILD))=build" \
		-DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) cpack -G DEB

# The game for a browser: a static site in $(WEB_BUILD)/site/ that any plain file server can serve.
WEB_BUILD ?= build-web
web: setup-web
	cmake -S . -B $(WEB_BUILD) -DCMAKE_TOOLCHAIN_FILE=host/web/toolchain.cmake
	cmake --build $(WEB_BUILD) -j $(JOBS) --target site

# Serves the site on this machine only, on a free port, and says where.
web-run: web
	@tools/serve-web.py $(WEB_BUILD)/site

# What a release offers for download, in $(DIST)/: the package, the one-file page, the site as a
# zip, the source archive and their checksums (tools/dist.sh says which is which).
DIST ?= dist
dist: package web
	@tools/dist.sh $(DIST) $(PACKAGE_BUILD) $(WEB_BUILD)

setup:
	@tools/setup.sh build $(BUILD)

setup-web:
	@tools/setup.sh web $(WEB_BUILD)

setup-test:
	@tools/setup.sh test $(BUILD)

# Every build folder: those named here and any other build*/ of the top folder (the set-up
# check's bootstrapped systems and downloads in build-setup/ among them), and dist/. Nothing
# mounted under them is followed.
clean:
	rm -rf --one-file-system $(BUILD) $(PACKAGE_BUILD) $(SANITIZE_BUILD) $(TSAN_BUILD) $(CLANG_BUILD) \
		$(NOWINDOW_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) ./build*/ $(DIST)
