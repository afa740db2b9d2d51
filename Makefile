# The two commands a fresh Debian machine needs: `make run` and `make test`.
# Both install what is missing first.

JOBS     ?= $(shell nproc)
BUILD    ?= build
CMAKE    := cmake
ifeq ($(CI),true)
WERROR   := ON
else
WERROR   ?= OFF
endif
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build run test test-asan test-aarch64 bench fuzz screenshot package clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	$(CMAKE) -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRAMIK_WERROR=$(WERROR)

configure: $(BUILD)/build.ninja

build: deps configure
	$(CMAKE) --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/pramik

test: build test-asan test-aarch64
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The Qt-free unit tests once more, built with the address and undefined-behaviour sanitizers,
# on the software arithmetic with its 128-bit helpers made of 64-bit halves (the normal build
# uses the x87 where it can).
test-asan: deps
	$(CMAKE) -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPRAMIK_BUILD_GUI=OFF \
	  -DPRAMIK_REAL=soft -DPRAMIK_PORTABLE_WIDE_INTEGER=ON -DPRAMIK_WERROR=$(WERROR) \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
	$(CMAKE) --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

# graph/, the picture library and their tests on a second processor: cross-built for aarch64,
# where long double is not the extended format and Real computes in software, and run under
# qemu-aarch64. The picture's glyph tables are made by the generator of the normal build.
test-aarch64: deps configure
	$(CMAKE) --build $(BUILD) --target pramik-glyph-table-generator
	$(CMAKE) -S . -B build-aarch64 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake -DPRAMIK_BUILD_GUI=OFF \
	  -DPRAMIK_HOST_GLYPH_GENERATOR=$(abspath $(BUILD))/picture/pramik-glyph-table-generator \
	  -DPRAMIK_GTEST_SOURCE_DIR=/usr/src/googletest -DPRAMIK_WERROR=$(WERROR)
	$(CMAKE) --build build-aarch64 -j $(JOBS)
	cd build-aarch64 && ctest --output-on-failure -j $(JOBS)

bench: deps
	$(CMAKE) -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRAMIK_BUILD_TESTS=OFF \
	  -DPRAMIK_BUILD_BENCH=ON -DPRAMIK_WERROR=$(WERROR)
	$(CMAKE) --build build-bench -j $(JOBS)
	$(CMAKE) --build build-bench --target run-benchmarks

fuzz: deps
	$(CMAKE) -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DPRAMIK_BUILD_TESTS=OFF -DPRAMIK_BUILD_FUZZ=ON \
	  -DPRAMIK_BUILD_GUI=OFF -DPRAMIK_WERROR=$(WERROR) \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
	$(CMAKE) --build build-fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) $(CMAKE) --build build-fuzz --target run-fuzzers

# docs/screenshot.png: the end-to-end test's shot of the window after "Kreslení", in Xvfb.
screenshot: build
	PRAMIK_SCREENSHOT=$(CURDIR)/docs/screenshot.png $(BUILD)/tests/e2e/draw_in_x_server_test

# The Debian package, pramik_<version>_<arch>.deb, in $(BUILD)/.
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) build-asan build-aarch64 build-bench build-fuzz
