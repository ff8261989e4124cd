# Entry points for people and CI. The CMake presets (CMakePresets.json) hold the details.
.PHONY: all setup build test test-unit test-asan test-asan-full test-tsan test-fuzz fuzz-long \
        bench soak soak-delivery demo demo-cli demo-phone format format-check clean package \
        package-check package-root-check

JOBS ?= $(shell nproc)
# CI builds our own code with warnings as errors.
ifeq ($(CI),true)
WERROR := -DQX_WERROR=ON
endif

all: build

# Every entry point that builds installs what is missing first, so any of them works first on a
# fresh machine.
setup:
	./scripts/install-deps.sh

build: setup
	cmake --preset default $(WERROR) >/dev/null
	cmake --build --preset default -j $(JOBS)

# Every test: the formatting, the whole tree, then the device SDK under ASan+UBSan, the threaded
# tests under TSan, and each fuzz target for a bounded time.
test: setup format-check build
	ctest --preset default -j $(JOBS)
	$(MAKE) --no-print-directory test-asan test-tsan test-fuzz

test-unit: build
	ctest --preset default -j $(JOBS)

test-asan:
	cmake --preset asan $(WERROR) >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The whole tree, Qt layers and applications included, under ASan+UBSan (leaks too, less the
# caches of the system's font and sound libraries: tests/sanitizers/lsan.supp). Not part of
# `make test`: it takes a few minutes more.
test-asan-full: setup
	cmake --preset asan-full $(WERROR) >/dev/null
	cmake --build --preset asan-full -j $(JOBS)
	ctest --preset asan-full -j $(JOBS)

test-tsan:
	cmake --preset tsan $(WERROR) >/dev/null
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

test-fuzz:
	cmake --preset fuzz $(WERROR) >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	ctest --preset fuzz -j $(JOBS)

# Every fuzz target (or those of FUZZ_TARGETS) for FUZZ_SECONDS each, FUZZ_JOBS at a time;
# fails on any finding. The
# corpora grown run after run stay in build-fuzz/corpus-long, findings go to
# build-fuzz/findings. The default takes 80 minutes, set by fuzz_store, the slowest target (some
# 2,100 s for 10 million executions on a shared 15-core machine); every other target passes 10
# million within 1200 s.
FUZZ_SECONDS ?= 2400
FUZZ_JOBS ?= 8
FUZZ_TARGETS ?=
fuzz-long: setup
	cmake --preset fuzz $(WERROR) >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	scripts/fuzz-long.sh build-fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

bench: build
	@for b in build/bin/bench_*; do echo "== $$b"; $$b; done
	@bench/startup.sh build/bin 10000
	@if command -v mono >/dev/null && [ -f build/tests/records/interop/fields/StoreFixture.exe ]; then \
	    echo "== gp.dat: our store codec and BinaryFormatter under Mono, side by side"; \
	    bench/store_side_by_side.py build/bin/bench_store mono build/tests/records/interop/fields/StoreFixture.exe; \
	fi

# The supervision soaked for a few minutes on a full fleet (12 clusters of 16, every cell of
# the grid) with 3 % transport faults and masters unplugged and plugged back in mid-run: fails
# unless every run started is finished and saved once. Prints the figures. Not part of `test`.
soak: build
	tests/soak/soak.sh build/bin

# Delivery behind the supervision: a full simulated fleet at speed 1000 with the HL7, ASTM and
# FHIR receivers on loopback (the FHIR one failing now and then): fails unless every run started
# is archived and delivered to each. Not part of `test`.
soak-delivery: build
	tests/soak/soak_delivery.sh build/bin

# The operator application on a simulated fleet as a laboratory has it: three clusters of
# sixteen devices and two standalone devices (each its own master, a column of its own),
# device time 60 times real time (a 40-minute run takes 40 s), with the simulator's control
# panel. Log in as "Admin" with the password "demo1234" (demo/site.ini). `make demo-cli`
# shows the same fleet headless through the command-line tool.
DEMO_FLEET := sim:3?devices=16&standalone=2
demo: build
	@mkdir -p build/demo/data
	build/bin/quenrix --demo --transport '$(DEMO_FLEET)&speed=60' \
	    --data-dir build/demo/data --config demo/site.ini

demo-cli: build
	@build/bin/quenrix-cli devices --table --watch 10 \
	    --transport '$(DEMO_FLEET)&speed=60&scenario=demo/fleet.json'
	@echo "== a test on every device with a cartridge, followed to its saved result"
	@build/bin/quenrix-cli run --transport '$(DEMO_FLEET)&speed=120' --code 0011 \
	    --save-path build/demo/results --data-dir build/demo/data --config demo/site.ini \
	    --timeout 300

# The phone setting without hardware: the phone window on two simulated devices that advertise
# over BLE, device time 60 times real time, and a link that drops now and then (1 % of the
# notifications) so that the reconnection can be seen too. `build/bin/quenrix --setting phone`
# alone uses the computer's Bluetooth adapter.
demo-phone: build
	@mkdir -p build/demo/phone-data
	build/bin/quenrix --setting phone --transport 'blesim:2?speed=60&drops=0.01' \
	    --data-dir build/demo/phone-data --config demo/site.ini

# The Debian package of the default build: build/package/quenrix_<version>_amd64.deb.
package: build
	cmake --build --preset default --target package

# The package checked by lintian, desktop-file-validate and appstreamcli, unpacked and run as
# a user other than root (also the ctest test package.deb).
package-check: build
	scripts/package-check.sh build

# The package installed with apt into a fresh Debian bookworm root made by debootstrap
# (build/package-root, kept for the next run; needs root and Debian's mirror), then run there
# by an ordinary user. Takes a few minutes the first time. Not part of `make test`.
package-root-check: package
	scripts/package-root-check.sh build

QX_FORMATTED = find src tests bench fuzz apps \( -name '*.h' -o -name '*.cpp' \) -print0

format:
	$(QX_FORMATTED) | xargs -0 clang-format -i

# A dry run of `make format`: lists every file that clang-format would change and fails.
format-check: setup
	@$(QX_FORMATTED) | xargs -0 clang-format --dry-run --Werror
	@echo "format-check: every source file is formatted"

clean:
	rm -rf build build-asan build-asan-full build-tsan build-fuzz
