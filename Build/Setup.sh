#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs what a fresh Debian machine lacks, then configures and builds.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${NORVO_BUILD_DIR:-$ROOT/build}"
PACKAGES=(cmake ninja-build g++ lld python3 libgtest-dev libgmock-dev nlohmann-json3-dev libcpp-httplib-dev
	libcurl4-openssl-dev libpng-dev zlib1g-dev pkgconf libbenchmark-dev)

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
	cmake --build "$BUILD_DIR" -j "$(nproc)"
}
