# The two commands a fresh Debian machine needs: `make run` and `make test`.
# Both install what is missing first; every target installs only the package groups it needs
# (scripts/install-deps). `make check` is the quick loop: the host tree built and tested.

JOBS     ?= $(shell nproc)
BUILD    ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE    := cmake
ifeq ($(CI),true)
WERROR   := ON
else
WERROR   ?= OFF
endif
FUZZ_SECONDS ?= 60

# Linking the programs and the tests is most of a rebuild after a small change; lld does it
# several times faster than the system's default linker. LINKER=bfd gives the default back.
LINKER   ?= lld

# What the main build tree is configured with. The tree is configured again whenever this
# changes (CI=true, WERROR, BUILD_TYPE, LINKER), not only the first time.
CONFIGURE_OPTIONS := -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DPRAMIK_WERROR=$(WERROR) \
                     -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=$(LINKER)

.PHONY: all deps configure build run check test test-asan test-aarch64 test-windows windows-build windows \
        bench-windows bench bench-build fuzz screenshot package \
        clean FORCE web web-build bench-web

all: build

# deps-<group>: the packages of one group (see scripts/install-deps); deps: all of them.
# INSTALL_DEPS=: leaves the machine as it is (the build's own tests do so: they install nothing).
INSTALL_DEPS ?= scripts/install-deps
DEPS_GROUPS := build test web browser cross windows package bench fuzz
.PHONY: $(addprefix deps-,$(DEPS_GROUPS))

deps:
	@$(INSTALL_DEPS) $(DEPS_GROUPS)

$(addprefix deps-,$(DEPS_GROUPS)):
	@$(INSTALL_DEPS) $(@:deps-%=%)

# The options of the last configuration, rewritten (and so newer) only when they change.
$(BUILD)/configure-options: FORCE
	@mkdir -p $(BUILD)
	@echo '$(CONFIGURE_OPTIONS)' | cmp -s - $@ || echo '$(CONFIGURE_OPTIONS)' >$@

$(BUILD)/configured: $(BUILD)/configure-options | deps-build
	$(CMAKE) -S . -B $(BUILD) $(CONFIGURE_OPTIONS)
	@touch $@

configure: $(BUILD)/configured

build: deps-build configure
	$(CMAKE) --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/pramik

# The quick loop: the host tree built and its tests run, without the browser edition, the
# sanitizer build or the second processor. Left out as well: the tests labelled `browser` (they
# need the site of make web-build) and `package` (the Debian package built and checked by
# lintian, a minute and more); the software arithmetic is held against the x87 on a sample of
# CHECK_DIFFERENTIAL_COUNT operand pairs instead of ten million.
CHECK_DIFFERENTIAL_COUNT ?= 100000
check: deps-test build
	cd $(BUILD) && PRAMIK_DIFFERENTIAL_COUNT=$(CHECK_DIFFERENTIAL_COUNT) \
	  ctest --output-on-failure -j $(JOBS) -LE '^(browser|package)$$'

test: deps-test deps-browser deps-package build web-build test-asan test-aarch64 test-windows \
      bench-build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The Qt-free unit tests once more, built with the address and undefined-behaviour sanitizers,
# on the software arithmetic with its 128-bit helpers made of 64-bit halves (the normal build
# uses the x87 where it can).
test-asan: deps-build
	$(CMAKE) -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPRAMIK_BUILD_GUI=OFF \
	  -DPRAMIK_REAL=soft -DPRAMIK_PORTABLE_WIDE_INTEGER=ON -DPRAMIK_WERROR=$(WERROR) \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
	$(CMAKE) --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

# The standard C++ libraries and their tests on a second processor: cross-built for aarch64,
# where long double is not the extended format and Real computes in software, and run under
# qemu-aarch64. The picture's glyph tables are made by the generator of the normal build.
test-aarch64: deps-cross configure
	$(CMAKE) --build $(BUILD) --target pramik-glyph-table-generator
	$(CMAKE) -S . -B build-aarch64 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake -DPRAMIK_BUILD_GUI=OFF \
	  -DPRAMIK_HOST_GLYPH_GENERATOR=$(abspath $(BUILD))/picture/pramik-glyph-table-generator \
	  -DPRAMIK_GTEST_SOURCE_DIR=/usr/src/googletest -DPRAMIK_WERROR=$(WERROR)
	$(CMAKE) --build build-aarch64 -j $(JOBS)
	cd build-aarch64 && ctest --output-on-failure -j $(JOBS)

# The standard C++ libraries and their tests for 64-bit Windows: cross-built with MinGW-w64 into
# static programs that need no DLL beyond Windows' own, and run under wine, in a wine prefix made
# once inside the build tree. long double is the x87's format there too, so Real runs on the x87
# and the differential test holds the software arithmetic against it. The wine server is started
# before the tests with its streams on /dev/null and stopped after them, however they end; every
# test has a time limit. The glyph tables are made by the generator of the normal build, and
# pramik-plot.exe's files are compared with the host's pramik-plot's.
WINDOWS_BUILD ?= build-windows
WINE_PREFIX := $(abspath $(WINDOWS_BUILD))/wine-prefix
windows-build: deps-windows configure
	$(CMAKE) --build $(BUILD) --target pramik-glyph-table-generator pramik-plot
	$(CMAKE) -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/x86_64-w64-mingw32.cmake -DPRAMIK_BUILD_GUI=OFF \
	  -DPRAMIK_HOST_GLYPH_GENERATOR=$(abspath $(BUILD))/picture/pramik-glyph-table-generator \
	  -DPRAMIK_HOST_PLOT=$(abspath $(BUILD))/plot/pramik-plot \
	  -DPRAMIK_GTEST_SOURCE_DIR=/usr/src/googletest -DPRAMIK_WERROR=$(WERROR)
	$(CMAKE) --build $(WINDOWS_BUILD) -j $(JOBS)

test-windows: windows-build
	cmake/wine-run --start $(WINE_PREFIX)
	trap '$(CURDIR)/cmake/wine-run --stop $(WINE_PREFIX)' EXIT INT TERM; \
	  cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 360

# What Windows users get: $(WINDOWS_BUILD)/pramik-<version>-win64.zip (the two programs, the
# licence, README.txt) and the installer pramik-<version>-win64.exe beside it, made by NSIS.
windows: windows-build
	cd $(WINDOWS_BUILD) && cpack
	@ls -l $(WINDOWS_BUILD)/pramik-*-win64.zip $(WINDOWS_BUILD)/pramik-*-win64.exe

# The window's start-up under wine against the barest Win32 window, median of 21 runs each.
bench-windows: windows-build
	cmake/wine-run --start $(WINE_PREFIX)
	trap '$(CURDIR)/cmake/wine-run --stop $(WINE_PREFIX)' EXIT INT TERM; \
	  $(CMAKE) --build $(WINDOWS_BUILD) --target run-windows-start-time

# The benchmarks built as `make bench` builds them (Release), and not run: `make test` builds
# them too, with CI's warnings as errors, so a benchmark that no longer compiles fails there.
bench-build: deps-build deps-bench
	$(CMAKE) -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRAMIK_BUILD_TESTS=OFF \
	  -DPRAMIK_BUILD_BENCH=ON -DPRAMIK_WERROR=$(WERROR)
	$(CMAKE) --build build-bench -j $(JOBS)

bench: bench-build
	$(CMAKE) --build build-bench --target run-benchmarks

fuzz: deps-build deps-fuzz
	$(CMAKE) -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DPRAMIK_BUILD_TESTS=OFF -DPRAMIK_BUILD_FUZZ=ON \
	  -DPRAMIK_BUILD_GUI=OFF -DPRAMIK_WERROR=$(WERROR) \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
	$(CMAKE) --build build-fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) $(CMAKE) --build build-fuzz --target run-fuzzers

# docs/screenshot.png: the end-to-end test's shot of the window after "Kreslení", in Xvfb.
screenshot: deps-test build
	PRAMIK_SCREENSHOT=$(CURDIR)/docs/screenshot.png $(BUILD)/tests/e2e/draw_in_x_server_test

# The Debian package, pramik_<version>_<arch>.deb, in $(BUILD)/.
package: deps-package build
	cd $(BUILD) && cpack -G DEB

# The browser edition: the page and its WebAssembly core, compiled by Debian's Emscripten into
# $(WEB_BUILD)/site, then served on http://localhost:$(WEB_PORT)/ (its index.html). Its glyph tables and
# its page's windows are made by the host build's generators, which are built first.
WEB_BUILD ?= build-web
WEB_PORT  ?= 8080
# Debian's Emscripten runs its JavaScript tools on Node.js and finds their modules (acorn) here.
# Its system libraries come prebuilt in a frozen cache (/usr/share/emscripten/cache) that a build
# only reads, so no cache needs to be writable; the build keeps to flags those libraries were
# built for (JavaScript-based exception catching, no ports).
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs
GLYPH_GENERATOR := pramik-glyph-table-generator
PAGE_GENERATOR := pramik-page-generator

web-build: deps-web configure
	$(CMAKE) --build $(BUILD) -j $(JOBS) --target $(GLYPH_GENERATOR) $(PAGE_GENERATOR)
	$(EMSCRIPTEN_ENV) emcmake $(CMAKE) -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DPRAMIK_BUILD_GUI=OFF -DPRAMIK_BUILD_TESTS=OFF -DPRAMIK_WERROR=$(WERROR) \
	  -DPRAMIK_HOST_GLYPH_GENERATOR=$(abspath $(BUILD))/picture/$(GLYPH_GENERATOR) \
	  -DPRAMIK_HOST_PAGE_GENERATOR=$(abspath $(BUILD))/web/$(PAGE_GENERATOR)
	$(EMSCRIPTEN_ENV) $(CMAKE) --build $(WEB_BUILD) -j $(JOBS) --target pramik-core site

web: web-build
	@echo "Pramik in the browser: http://localhost:$(WEB_PORT)/"
	cd $(WEB_BUILD)/site && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# The page's size on the wire and its speed in Chromium, Firefox and WebKit, its redraw with 2,000
# lines at new ratios, a visited page's start on a silent network against offline, and the
# picture's labels on a phone, measured and printed.
bench-web: deps-browser web-build
	node bench/web_page_speed.mjs $(WEB_BUILD)/site
	node bench/web_redraw_speed.mjs $(WEB_BUILD)/site
	node bench/web_start_offline.mjs $(WEB_BUILD)/site
	node bench/web_phone_labels.mjs $(WEB_BUILD)/site
	node bench/web_link_speed.mjs $(WEB_BUILD)/site

clean:
	rm -rf $(BUILD) build-asan build-aarch64 $(WINDOWS_BUILD) build-bench build-fuzz $(WEB_BUILD)
