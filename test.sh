#!/usr/bin/env bash
# Builds everything and runs every test through CTest.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/Build/Setup.sh"
norvo_build
cd "$BUILD_DIR"
ctest -j "$(( $(nproc) * 2 ))" --output-on-failure --timeout 180 "$@"
