# The commands a newcomer types. Everything else is CMake.
JOBS ?= $(shell nproc)
# Many tests wait on a game binary or a virtual display, so two more than the cores keep them busy.
TEST_JOBS ?= $(shell expr $(JOBS) + 2)
ARGS ?=

.PHONY: play test bench format deps build-release build-debug clean web web-test

deps:
	@tools/install-deps

# CMake cannot switch a build folder's generator; one made by another generator is configured afresh.
regenerate = @if [ -f build/$(1)/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$$' build/$(1)/CMakeCache.txt; \
	then rm -rf build/$(1); fi

build-release: deps
	$(call regenerate,release)
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-debug: deps
	$(call regenerate,debug)
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

play: build-release
	./build/release/app/furrow $(ARGS)

test: build-debug
	ctest --preset debug -j $(TEST_JOBS)

bench: build-release
	tools/run-benchmarks build/release

# The browser build: build/web/furrow.html with its .js, .wasm and .data (serve build/web and open it).
# The libraries are compiled once into build/web/deps; emscripten's tools find Debian's acorn through
# NODE_PATH whichever nodejs is installed.
WEB_ENV = NODE_PATH=/usr/share/nodejs
# The units compile at -O2; the link at -O1 skips binaryen's whole-program pass, which took 60 CPU
# seconds for no frame rate we could measure (the wasm grows 8 % compressed; see README). emar and
# emranlib only start Python to run LLVM's tools, once per library: the tools are called directly.
WEB_CMAKE = -DCMAKE_BUILD_TYPE=Release -DFURROW_TESTS=OFF \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-O1 \
  -DCMAKE_AR="$$(command -v llvm-ar-14 || echo emar)" -DCMAKE_RANLIB="$$(command -v llvm-ranlib-14 || echo emranlib)"
web:
	@tools/install-deps --web
	@tools/web/build-deps
	$(call regenerate,web/game)
	@$(WEB_ENV) emcmake cmake -S . -B build/web/game -G Ninja $(WEB_CMAKE) >/dev/null
	@$(WEB_ENV) cmake --build build/web/game -j $(JOBS)
	@cp build/web/game/app/furrow.html build/web/game/app/furrow.js build/web/game/app/furrow.wasm \
	  build/web/game/app/furrow.data build/web/

# Plays the page by touch in headless Chromium and checks a reload resumes the farm.
web-test: web
	node tools/web/web-test.mjs --dir build/web $(ARGS)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
