# The README's commands. Each one installs what is missing, configures and builds.
PACKAGES := g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
            qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core poppler-utils
# The peers the benchmarks measure against.
BENCH_PACKAGES := grep ripgrep universal-ctags vim
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX   ?= /usr/local
TYPE     ?= RelWithDebInfo
TESTDIR  := build/test
RELDIR   := build/release
ARGS     ?=

.PHONY: all deps run test bench install clean

all: test

deps:
	@sh scripts/ensure_deps.sh $(PACKAGES)

$(TESTDIR)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(TESTDIR) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE)

$(RELDIR)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(RELDIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX)

run: deps $(RELDIR)/build.ninja
	cmake --build $(RELDIR) -j $(JOBS) --target lum
	$(RELDIR)/lum $(ARGS)

test: deps $(TESTDIR)/build.ninja
	cmake --build $(TESTDIR) -j $(JOBS)
	cd $(TESTDIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: deps $(RELDIR)/build.ninja
	@sh scripts/ensure_deps.sh $(BENCH_PACKAGES)
	cmake --build $(RELDIR) -j $(JOBS)
	cmake --build $(RELDIR) --target run_benchmarks

install: deps $(RELDIR)/build.ninja
	cmake -S . -B $(RELDIR) -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(RELDIR) -j $(JOBS)
	cmake --install $(RELDIR)

clean:
	rm -rf build
