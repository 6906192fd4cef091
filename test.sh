#!/usr/bin/env bash
# Builds everything and runs every test through CTest, then each fuzz target briefly when clang is installed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/Build/Setup.sh"
norvo_build
(cd "$BUILD_DIR" && ctest -j "$(( $(nproc) * 2 ))" --output-on-failure --timeout 180 "$@")

# Then every fuzz target for a few thousand inputs (fuzz.sh runs them for longer), unless tests were picked by name.
if [ $# -gt 0 ]; then
	echo "Tests were picked: the fuzz targets are not run."
elif norvo_can_fuzz; then
	norvo_fuzz_build
	(cd "$FUZZ_BUILD_DIR" && ctest -L fuzz -j "$(nproc)" --output-on-failure --timeout 300)
fi
