# The README's two commands: `make run` and `make test`. Both install what is missing first.
# `make install PREFIX=... [DESTDIR=...]` and `make package` (a .deb in the build folder) too.
SHELL := /bin/bash
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
JOBS ?= $(shell nproc)
HOST ?=
PORT ?=
PREFIX ?= /usr/local

DEB_PACKAGES := g++ cmake ninja-build pkg-config python3 \
	libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev libssl-dev zlib1g-dev nlohmann-json3-dev openssl \
	qt6-base-dev libqt6svg6 libgl-dev libxcb1-dev xvfb xauth x11-apps xdotool \
	inetutils-telnetd socat fonts-dejavu-core fonts-wqy-microhei tmux tinymux \
	librsvg2-bin desktop-file-utils appstream dpkg-dev lintian file \
	at-spi2-core python3-pyatspi dbus-daemon

.PHONY: deps build build-asan build-tsan run test install package clean

deps:
	@missing=""; for p in $(DEB_PACKAGES); do \
	  dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=""; else SUDO=sudo; fi; \
	  $$SUDO apt-get update -q && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -q $$missing; \
	fi

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELBAR_SANITIZE=ON -DZELBAR_BENCH=OFF

# ThreadSanitizer for the one library with threads of its own: only the
# platform tests are built and run so, which keeps the CI time small.
$(TSAN_BUILD)/build.ninja:
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELBAR_TSAN=ON -DZELBAR_GUI=OFF -DZELBAR_BENCH=OFF

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

build-tsan: deps $(TSAN_BUILD)/build.ninja
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target zelbar_platform_tests

run: build
	@tools/run-client.sh $(BUILD) "$(HOST)" "$(PORT)"

test: build build-asan build-tsan
	@status=0; \
	echo "== normal build =="; \
	(cd $(BUILD) && ctest -j $(JOBS) --output-on-failure) || status=1; \
	echo "== sanitizer build =="; \
	(cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) --output-on-failure) || status=1; \
	echo "== thread sanitizer (platform) =="; \
	TSAN_OPTIONS=halt_on_error=1 $(TSAN_BUILD)/tests/platform/zelbar_platform_tests || status=1; \
	exit $$status

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD)
