# The README's commands. Each one installs what is missing, configures and builds.
PACKAGES := g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
            qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core poppler-utils man-db groff-base \
            breeze-icon-theme libqt6svg6 desktop-file-utils fonts-wqy-microhei make \
            libgit2-dev libeditorconfig-dev libpcre2-dev clangd \
            libtree-sitter-dev nodejs
# Only the fuzz build needs these (the checked build uses g++'s sanitizers).
FUZZ_PACKAGES := clang libclang-rt-14-dev
# The checked build's static checks (.clang-tidy).
CHECK_PACKAGES := clang-tidy-14
# The peers the benchmarks measure against.
BENCH_PACKAGES := grep ripgrep universal-ctags vim sed
# nproc counts the CPUs this process may run on (taskset, a container's cpuset), not all.
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX   ?= /usr/local
TYPE     ?= RelWithDebInfo
TESTDIR  := build/test
RELDIR   := build/release
CHECKDIR := build/check
FUZZDIR  := build/fuzz
ARGS     ?=
SECONDS  ?= 60
# Sanitizer reports end the run; the leak report ignores what the system libraries keep.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
                 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
                 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all deps fuzz-deps run test check fuzz bench install uninstall clean

all: test

deps:
	@sh scripts/ensure_deps.sh $(PACKAGES)

fuzz-deps: deps
	@sh scripts/ensure_deps.sh $(FUZZ_PACKAGES)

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

# Every test with assertions, AddressSanitizer and UndefinedBehaviorSanitizer, in a build
# where warnings are errors, after clang-tidy over the sources that changed.
$(CHECKDIR)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(CHECKDIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUM_SANITIZE=ON

check: deps $(CHECKDIR)/build.ninja
	@sh scripts/ensure_deps.sh $(CHECK_PACKAGES)
	cmake --build $(CHECKDIR) -j $(JOBS)
	sh scripts/run_tidy.sh $(CHECKDIR) $(JOBS)
	cd $(CHECKDIR) && QT_QPA_PLATFORM=offscreen $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# The fuzz targets, each run for SECONDS seconds.
$(FUZZDIR)/build.ninja: CMakeLists.txt | fuzz-deps
	cmake -S . -B $(FUZZDIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUM_FUZZ=ON \
	      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

fuzz: fuzz-deps $(FUZZDIR)/build.ninja
	cmake --build $(FUZZDIR) -j $(JOBS) --target fuzz_targets
	$(SANITIZER_ENV) sh scripts/run_fuzz.sh $(FUZZDIR) $(SECONDS)

bench: deps $(RELDIR)/build.ninja
	@sh scripts/ensure_deps.sh $(BENCH_PACKAGES)
	cmake --build $(RELDIR) -j $(JOBS)
	cmake --build $(RELDIR) --target run_benchmarks

install: deps $(RELDIR)/build.ninja
	cmake -S . -B $(RELDIR) -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(RELDIR) -j $(JOBS)
	cmake --install $(RELDIR)

# Removes what make install put down, by the list of files it wrote (build/release).
uninstall:
	cmake --build $(RELDIR) --target uninstall

clean:
	rm -rf build
