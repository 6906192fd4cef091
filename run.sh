#!/usr/bin/env bash
# Builds everything and starts the editor host on the example project; arguments go to the host
# (for example ./run.sh -Frames=120 or ./run.sh -game).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/Build/Setup.sh"
norvo_build
HOST="$BUILD_DIR/Staged/Engine/Binaries/Linux/EditorHost"
if [ ! -x "$HOST" ]; then
	echo "The editor host has not been built yet." >&2
	exit 1
fi
exec "$HOST" "$ROOT/Examples/Stage/Stage.uproject" "$@"
