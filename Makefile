# Two commands for a fresh machine:
#   make demo   builds quenor and runs it on the bundled example
#   make test   builds quenor and every test, and runs the tests
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all configure build test demo clean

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

clean:
	rm -rf $(BUILD)
