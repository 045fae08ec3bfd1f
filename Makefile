# Wraps CMake. `make test` and `make run` install the Debian packages of the
# stack when missing, configure and build; see README.
BUILD ?= build
JOBS ?= $(shell nproc)
PACKAGES := g++ cmake ninja-build pkg-config qt6-base-dev libsqlite3-dev libsodium-dev \
            libzip-dev libgtest-dev libbenchmark-dev xvfb xauth libgl1-mesa-dev
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build test run bench clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done; true

# Starts the program on the program folder build/bin, whose data files the
# build lays down. Without a display it runs under a virtual X server.
run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found: starting the program under a virtual X display (xvfb-run)."; \
	  cd $(BUILD)/bin && xvfb-run -a ./assessdesk; \
	else \
	  cd $(BUILD)/bin && ./assessdesk; \
	fi

clean:
	rm -rf $(BUILD)
