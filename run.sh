#!/usr/bin/env bash
# Builds everything, installs the plugin in the example project (as its project plugin) and starts the editor host on
# it, with the simulated devices its Config/Simulators.ini names (the Kynmars, the capture cards); arguments go to the
# host (for example ./run.sh -Frames=120 or ./run.sh -game). With -multihome=<address> the engine is on that address
# and so are its simulators, as each engine of ./stage.sh is on its own. The simulators stop when the host does.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/Build/Setup.sh"
source "$ROOT/Build/Simulators.sh"
# Read and checked before the build, so that an address the host would not take, or could not serve on, stops the run
# at once.
ENGINE_ADDRESS="$(norvo_engine_address "$@")" || exit
command -v python3 > /dev/null 2>&1 || norvo_install_packages
norvo_require_own_address "$ENGINE_ADDRESS" || exit
norvo_build
HOST="$BUILD_DIR/Staged/Engine/Binaries/Linux/EditorHost"
if [ ! -x "$HOST" ]; then
	echo "The editor host has not been built yet." >&2
	exit 1
fi
PROJECT="$ROOT/Examples/Stage"
OPTIONS=()
if ! [[ " $* " == *" -CaptureCards="* ]]; then
	CARDS="$(norvo_capture_cards_option "$PROJECT")"
	[ -z "$CARDS" ] || OPTIONS+=("$CARDS")
fi
norvo_start_kynmars "$PROJECT" "$ENGINE_ADDRESS" "$PROJECT/Saved/Logs/Simulators"

HOST_PID=""
# Ctrl-C reaches the host and the simulators together; a SIGTERM to this script is passed on to the host.
trap '[ -z "$HOST_PID" ] || kill -TERM "$HOST_PID" 2>/dev/null || true' TERM
"$HOST" "$PROJECT/Stage.uproject" "${OPTIONS[@]}" "$@" &
HOST_PID=$!
STATUS=0
wait "$HOST_PID" || STATUS=$?
# A wait cut short by the signal: wait again for the host to finish its orderly stop.
while kill -0 "$HOST_PID" 2>/dev/null; do wait "$HOST_PID" || STATUS=$?; done
norvo_stop_simulators
exit "$STATUS"
