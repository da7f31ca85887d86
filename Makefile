# The two commands for a fresh machine:
#   make demo   builds quenor and runs it on the bundled example
#   make test   builds quenor and every test, and runs the tests
# Further targets:
#   make test-sanitize   the tests again in build-asan, under AddressSanitizer
#               and UndefinedBehaviorSanitizer (CI runs it after make test)
#   make test-tsan  the tests that run analyses side by side in threads (two
#               runs in one process, batches), under ThreadSanitizer
#   make fuzz   builds the readers' fuzz targets (clang) and runs each one
#               FUZZ_SECONDS seconds (60 by default)
#   make bench  times whole runs in-process (Google Benchmark), then the
#               verification search and 1000 bootstrap resamples of the
#               examples normal and capacity; bench/callgrind.sh counts the
#               instructions of whole runs (valgrind)
#   make install PREFIX=/usr/local   builds quenor and installs it with its
#               manual page, guides and examples (cmake --install)
#   make deb    builds quenor and its Debian package in $(BUILD) (cpack)
BUILD ?= build
SANITIZE_BUILD ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Ninja where it is installed: it starts a file as soon as what the file
# needs exists, where make waits for whole targets. A build folder keeps the
# generator it was first configured with.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,$(if $(shell command -v ninja 2>/dev/null),-G Ninja))

.PHONY: all deps deps-test deps-bench configure configure-test build test test-sanitize test-tsan demo clean fuzz bench install deb

all: build

# Debian packages (installed when missing): the program's alone for the demo
# and the install, with the tests' added for the targets that run tests.
deps:
	./scripts/install-deps.sh program
deps-test:
	./scripts/install-deps.sh test
deps-bench:
	./scripts/install-deps.sh bench

# The program alone (the test suite is not configured, so GoogleTest and
# the other test packages are not needed) when the build folder is new; a
# folder already configured with the tests keeps them.
configure: deps
	cmake -S . -B $(BUILD) $(call generator,$(BUILD)) -DCMAKE_BUILD_TYPE=Release \
	  $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DQUENOR_TESTS=OFF) > /dev/null

configure-test: deps-test
	cmake -S . -B $(BUILD) $(call generator,$(BUILD)) -DCMAKE_BUILD_TYPE=Release -DQUENOR_TESTS=ON > /dev/null

build: configure-test
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Any sanitizer report aborts the program that made it, which fails its test.
test-sanitize: deps-test
	cmake -S . -B $(SANITIZE_BUILD) $(call generator,$(SANITIZE_BUILD)) -DCMAKE_BUILD_TYPE=Debug -DQUENOR_SANITIZE=ON -DQUENOR_UNITY=OFF > /dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

TSAN_BUILD ?= build-tsan
TSAN_TESTS = TwoRuns|BatchCommand|Bootstrap.SameResultWithOneOrTwoThreads
test-tsan: deps-test
	cmake -S . -B $(TSAN_BUILD) $(call generator,$(TSAN_BUILD)) -DCMAKE_BUILD_TYPE=Release -DQUENOR_TSAN=ON > /dev/null
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target quenor test_cli test_run test_verify
	cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1:exitcode=66 \
	  ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'

demo: configure
	cmake --build $(BUILD) -j $(JOBS) --target quenor
	./scripts/demo.sh $(BUILD)/quenor

# The program, its manual page (share/man/man1), the guides and examples
# (share/doc/quenor) under PREFIX; the binary stripped.
PREFIX ?= /usr/local
install: configure
	cmake --build $(BUILD) -j $(JOBS) --target quenor
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# The same files as a Debian package, $(BUILD)/quenor_VERSION_ARCH.deb.
deb: configure
	cmake --build $(BUILD) -j $(JOBS) --target quenor
	cd $(BUILD) && cpack -G DEB

# Whole runs timed in-process; a build directory of its own, since the
# benchmark target needs the option switched on.
BENCH_BUILD ?= build-bench
bench: deps-bench
	cmake -S . -B $(BENCH_BUILD) $(call generator,$(BENCH_BUILD)) -DCMAKE_BUILD_TYPE=Release -DQUENOR_BENCH=ON > /dev/null
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target bench_run bench_bootstrap bench_large_site
	$(BENCH_BUILD)/bench/bench_run
	$(BENCH_BUILD)/bench/bench_bootstrap
	$(BENCH_BUILD)/bench/bench_large_site

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = data_file parameters_file list_read

# Each target starts from its hand-written seeds (fuzz/corpus/NAME), the
# bundled examples and the inputs it found before (FUZZ_BUILD/corpus/NAME).
# A crash leaves its input in FUZZ_BUILD/crashes/NAME: keep it in
# fuzz/regressions/NAME with a test that replays it.
fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DQUENOR_FUZZ=ON -DBUILD_TESTING=OFF \
	  -DCMAKE_BUILD_TYPE=Release > /dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) $(addprefix --target fuzz_,$(FUZZ_TARGETS))
	mkdir -p $(FUZZ_BUILD)/corpus/data_file $(FUZZ_BUILD)/corpus/parameters_file
	cp examples/*.dat $(FUZZ_BUILD)/corpus/data_file/
	cp examples/*.par $(FUZZ_BUILD)/corpus/parameters_file/
	for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/crashes/$$t fuzz/regressions/$$t; \
	  echo "== fuzz_$$t: $(FUZZ_SECONDS) s"; \
	  if ! $(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	      -close_fd_mask=3 -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/crashes/$$t/ \
	      $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t fuzz/regressions/$$t \
	      > $(FUZZ_BUILD)/fuzz_$$t.log 2>&1; then \
	    tail -n 40 $(FUZZ_BUILD)/fuzz_$$t.log; exit 1; \
	  fi; \
	  grep -E '^Done|stat::number_of_executed_units|stat::peak_rss' $(FUZZ_BUILD)/fuzz_$$t.log; \
	done

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(TSAN_BUILD)
