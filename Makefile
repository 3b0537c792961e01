# make run   installs what is missing, builds and starts the program on the sample data
# make test  installs what is missing, builds and runs every test
# make fuzz  builds the fuzz targets with clang and runs each for 60 seconds
# make package builds the Debian package (build-package/*.deb)
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

PACKAGE_BUILD ?= build-package

.PHONY: all deps configure build run test fuzz asan package clean

all: build

deps:
	scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: configure
	cmake --build $(BUILD) -j $(JOBS) --target program
	cd $(BUILD)/sample && ../Vanta_000

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

asan: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTA_SANITIZE=ON -DVANTA_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVANTA_FUZZ=ON -DBUILD_TESTING=ON -DVANTA_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	tests/fuzz/run-all $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The Debian package, built for /usr in a tree of its own.
package: deps
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF -DVANTA_BENCH=OFF
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) build-asan $(FUZZ_BUILD) $(PACKAGE_BUILD)
