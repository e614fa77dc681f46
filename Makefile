# The commands a newcomer types. Everything else is CMake.
JOBS ?= $(shell nproc)
# Many tests wait on a game binary or a virtual display, so two more than the cores keep them busy.
TEST_JOBS ?= $(shell expr $(JOBS) + 2)
ARGS ?=

.PHONY: play test bench format deps build-release build-debug clean

deps:
	@tools/install-deps

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

play: build-release
	./build/release/app/furrow $(ARGS)

test: build-debug
	ctest --preset debug -j $(TEST_JOBS)

bench: build-release
	tools/run-benchmarks build/release

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
