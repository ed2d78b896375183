# The two commands of the README: `make demo` runs the sample board, `make test` passes the tests.
BUILD ?= build
JOBS ?= $(shell nproc)
# Extra cmake settings, e.g. CMAKE_ARGS=-DPIXTAL_SANITIZE=ON for the sanitizer build.
CMAKE_ARGS ?=

.PHONY: all build test demo install uninstall clean

all: build

build:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

demo: build
	examples/demo $(BUILD)/bin

install: build
	cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

# Removes what `make install` put there, as it listed it in the build's install_manifest.txt.
uninstall:
	@test -f $(BUILD)/install_manifest.txt || \
	  { echo "no $(BUILD)/install_manifest.txt: nothing was installed from $(BUILD)"; exit 1; }
	xargs -d '\n' rm -f -- < $(BUILD)/install_manifest.txt

clean:
	rm -rf $(BUILD)
