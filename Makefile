# SPDX-License-Identifier: MIT
# The set-up commands of the README: `make run`, `make test` and `make install`.
# Each installs what is missing, builds, and then starts the program, runs
# every test or installs the program; `make uninstall` takes away what
# `make install` put there.
TOP := $(patsubst %/,%,$(dir $(abspath $(lastword $(MAKEFILE_LIST)))))
# The program alone, as it is installed: what `make run` and `make install` build.
PROGRAM_BUILD := $(TOP)/build-program
# The builds that `make test` runs the tests in.
BUILD := $(TOP)/build
SANITIZE_BUILD := $(TOP)/build-sanitize
RELEASE_BUILD := $(TOP)/build-release
CLANG_BUILD := $(TOP)/build-clang
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The program works in the directory it is started in: by default one of the
# user's own, away from the checkout, whose clean-up must not take the sets.
RUN_DIR ?= $(HOME)/cardolog
PREFIX ?= /usr/local
DESTDIR ?=
# What each `make install` put where, for `make uninstall`; kept by `make clean`.
INSTALL_RECORDS := $(TOP)/.installed
CLANGXX := $(shell command -v clang++ 2>/dev/null)

# What building and running the program needs, and what its tests need besides.
# libchafa0 is named by hand: the program loads it (dlopen) only to draw the
# title picture, so no linked library pulls it in.
BUILD_PACKAGES := cmake make g++ pkg-config libncurses-dev libchafa-dev libchafa0 libglib2.0-dev zlib1g-dev \
                  hershey-fonts-data console-data
TEST_PACKAGES := libgtest-dev libgmock-dev googletest libvterm-dev man-db groff-base strace

# Warnings are errors in every build the tests run in, not in the program's own.
TEST_OPTIONS := -DCARDOLOG_WERROR=ON

.PHONY: all deps test-deps program build run test bench install uninstall clean

all: program

deps:
	@sh $(TOP)/scripts/ensure-packages $(BUILD_PACKAGES)

test-deps:
	@sh $(TOP)/scripts/ensure-packages $(BUILD_PACKAGES) $(TEST_PACKAGES)

program: deps
	@cmake -S $(TOP) -B $(PROGRAM_BUILD) -DCMAKE_BUILD_TYPE=Release -DCARDOLOG_TESTS=OFF -DCARDOLOG_BENCH=OFF >/dev/null
	@cmake --build $(PROGRAM_BUILD) -j $(JOBS)

build: test-deps
	@cmake -S $(TOP) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(TEST_OPTIONS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Exit status 1 is the user's own choice at the first start (no set created):
# no failure of make.
run: program
	@mkdir -p "$(RUN_DIR)"
	@cd "$(RUN_DIR)" && { $(PROGRAM_BUILD)/cardolog; status=$$?; [ $$status -eq 1 ] || exit $$status; }

# The plain build, the sanitizers', the optimised one a packager makes, and
# clang's where it is installed.
test: build
	@cmake -S $(TOP) -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCARDOLOG_SANITIZE=ON -DCARDOLOG_BENCH=OFF $(TEST_OPTIONS) >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cmake -S $(TOP) -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCARDOLOG_BENCH=OFF $(TEST_OPTIONS) >/dev/null
	@cmake --build $(RELEASE_BUILD) -j $(JOBS)
ifneq ($(CLANGXX),)
	@cmake -S $(TOP) -B $(CLANG_BUILD) -DCMAKE_CXX_COMPILER=$(CLANGXX) -DCMAKE_BUILD_TYPE=Debug -DCARDOLOG_BENCH=OFF $(TEST_OPTIONS) >/dev/null
	@cmake --build $(CLANG_BUILD) -j $(JOBS)
endif
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(RELEASE_BUILD) && ctest --output-on-failure -j $(JOBS)
ifneq ($(CLANGXX),)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS)
else
	@echo "clang++ is not installed: no clang build tested"
endif

bench: build
	@$(BUILD)/cardolog_bench

install: program
	@sh $(TOP)/scripts/install-program $(PROGRAM_BUILD) "$(DESTDIR)" "$(PREFIX)" $(INSTALL_RECORDS)

uninstall:
	@sh $(TOP)/scripts/uninstall-program "$(DESTDIR)" "$(PREFIX)" $(INSTALL_RECORDS)

clean:
	rm -rf $(PROGRAM_BUILD) $(BUILD) $(SANITIZE_BUILD) $(RELEASE_BUILD) $(CLANG_BUILD)
