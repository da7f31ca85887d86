# Two commands for a fresh machine:
#   make demo   builds quenor and runs it on the bundled example
#   make test   builds quenor and every test, and runs the tests
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all configure build test demo clean bench

all: build

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release > /dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: configure
	cmake --build $(BUILD) -j $(JOBS) --target quenor
	./scripts/demo.sh $(BUILD)/quenor

# Whole runs timed in-process; a build directory of its own, since the
# benchmark target needs the option switched on.
BENCH_BUILD ?= build-bench
bench:
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DQUENOR_BENCH=ON > /dev/null
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target bench_run
	$(BENCH_BUILD)/bench/bench_run

clean:
	rm -rf $(BUILD)
