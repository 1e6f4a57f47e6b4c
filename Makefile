# The two set-up commands of the README: `make run` and `make test`.
# Both install what is missing, build, and then start the program or run every test.
TOP := $(patsubst %/,%,$(dir $(abspath $(lastword $(MAKEFILE_LIST)))))
BUILD := $(TOP)/build
SANITIZE_BUILD := $(TOP)/build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The program works in the directory it is started in.
RUN_DIR ?= $(CURDIR)
PREFIX ?= /usr/local

PACKAGES := cmake make g++ pkg-config libncurses-dev libgtest-dev libgmock-dev googletest \
            libvterm-dev libchafa-dev libglib2.0-dev zlib1g-dev hershey-fonts-data console-data

.PHONY: all deps build run test bench install clean

all: build

deps:
	@sh $(TOP)/scripts/ensure-packages $(PACKAGES)

build: deps
	@cmake -S $(TOP) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@cd "$(RUN_DIR)" && exec $(BUILD)/cardolog

test: build
	@cmake -S $(TOP) -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCARDOLOG_SANITIZE=ON -DCARDOLOG_BENCH=OFF >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/cardolog_bench

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
