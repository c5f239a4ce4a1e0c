# make test: set up, build, run every test under Wine.  make run: set up, build, start
# Sitewalker.  make bench: the benchmarks.  Set-up is idempotent (tools/setup).
BUILD ?= build
export QEL_CACHE ?= /var/cache/qel
JOBS := $(shell nproc)

.PHONY: all setup build test run bench clean

all: build

setup:
	@tools/setup

build: setup
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD)

# The tests share one wineserver and its service processes; started here they hold none of
# ctest's output pipes, so ctest ends with its tests even while other Wine programs keep the
# server alive.
test: build
	@WINEPREFIX=$(QEL_CACHE)/wine WINEARCH=win32 wineserver -p30 </dev/null >/dev/null 2>&1 || true
	@tools/wine-run cmd /c exit </dev/null >/dev/null 2>&1 || true
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

run: build
	@tools/run-sitewalker $(BUILD)

bench: build
	@cmake --build $(BUILD) --target bench
	@tools/run-bench $(BUILD)

clean:
	rm -rf $(BUILD)
