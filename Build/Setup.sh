#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs what a fresh Debian machine lacks, then configures and builds.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${NORVO_BUILD_DIR:-$ROOT/build}"
# How many compile jobs a build runs at once: every core unless NORVO_JOBS says fewer (several builds side by side).
JOBS="${NORVO_JOBS:-$(nproc)}"
PACKAGES=(cmake ninja-build g++ lld python3 libgtest-dev libgmock-dev nlohmann-json3-dev libcpp-httplib-dev
	libcurl4-openssl-dev libpng-dev zlib1g-dev pkgconf libbenchmark-dev curl)

norvo_install_packages()
{
	local MISSING=()
	for PACKAGE in "${PACKAGES[@]}"; do
		if ! dpkg-query -W -f='${Status}' "$PACKAGE" 2>/dev/null | grep -q "install ok installed"; then
			MISSING+=("$PACKAGE")
		fi
	done
	if [ ${#MISSING[@]} -gt 0 ]; then
		echo "Installing: ${MISSING[*]}"
		local SUDO=""
		if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
		$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
		$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${MISSING[@]}"
	fi
}

norvo_build()
{
	norvo_install_packages
	if [ ! -f "$BUILD_DIR/build.ninja" ]; then
		cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug
	fi
	cmake --build "$BUILD_DIR" -j "$JOBS"
}

# The fuzzing build (fuzz.sh, and the brief runs of test.sh): clang with libFuzzer, in a folder of its own, building the
# fuzz targets and only what they link.
FUZZ_BUILD_DIR="${NORVO_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"

# Whether clang can build a fuzz target here (clang++ with its libFuzzer and sanitizer runtimes); says why not.
norvo_can_fuzz()
{
	if ! command -v clang++ > /dev/null 2>&1 || ! command -v clang > /dev/null 2>&1; then
		echo "clang is not installed: the fuzz targets are not built."
		return 1
	fi
	local PROBE
	PROBE="$(mktemp -d)"
	printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' > "$PROBE/probe.cpp"
	if ! clang++ -fsanitize=fuzzer,address,undefined "$PROBE/probe.cpp" -o "$PROBE/probe" > /dev/null 2>&1; then
		rm -rf "$PROBE"
		echo "clang++ cannot link libFuzzer with the address and undefined sanitizers: the fuzz targets are not built."
		return 1
	fi
	rm -rf "$PROBE"
}

norvo_fuzz_build()
{
	norvo_install_packages
	if [ ! -f "$FUZZ_BUILD_DIR/build.ninja" ]; then
		cmake -S "$ROOT" -B "$FUZZ_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
			-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DNORVO_FUZZ=ON
	fi
	cmake --build "$FUZZ_BUILD_DIR" -j "$JOBS" --target NorvoFuzzTargets
}
