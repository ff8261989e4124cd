# Entry points for people and CI. The CMake presets (CMakePresets.json) hold the details.
.PHONY: all setup build test test-unit test-asan test-tsan test-fuzz bench demo format clean

JOBS ?= $(shell nproc)
# CI builds our own code with warnings as errors.
ifeq ($(CI),true)
WERROR := -DQX_WERROR=ON
endif

all: build

setup:
	./scripts/install-deps.sh

build:
	cmake --preset default $(WERROR) >/dev/null
	cmake --build --preset default -j $(JOBS)

# Every test: the whole tree, then the device SDK under ASan+UBSan, its threaded tests under
# TSan, and each fuzz target for a bounded time.
test: setup build
	ctest --preset default -j $(JOBS)
	$(MAKE) --no-print-directory test-asan test-tsan test-fuzz

test-unit: build
	ctest --preset default -j $(JOBS)

test-asan:
	cmake --preset asan $(WERROR) >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

test-tsan:
	cmake --preset tsan $(WERROR) >/dev/null
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

test-fuzz:
	cmake --preset fuzz $(WERROR) >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	ctest --preset fuzz -j $(JOBS)

bench: build
	@for b in build/bin/bench_*; do echo "== $$b"; $$b; done

demo: build
	@echo "make demo will start the operator application on the device simulator:"
	@echo "  build/bin/quenrix --transport 'sim:3?devices=4&speed=60'"
	@echo "The simulator and the application are not built yet; today this builds the device"
	@echo "SDK and the command-line tool:"
	@build/bin/quenrix-cli --version

format:
	find src tests bench fuzz apps -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build build-asan build-tsan build-fuzz
