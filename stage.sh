#!/usr/bin/env bash
# Starts a stage of N engines on this machine (default 3): the master on 127.0.0.1 and followers on 127.0.0.2, ...,
# each an editor host on its own copy of the example project (its own Saved folder and log, under build/stage/), with
# the multi-engine server on. Ctrl-C stops them all. Arguments after N go to the master, for example
#   ./stage.sh 3 -ExecCmds="StandIn.AfterFrames 200 PIE.Start 100"
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/Build/Setup.sh"

ENGINES="${1:-3}"
shift || true
if ! [[ "$ENGINES" =~ ^[0-9]+$ ]] || [ "$ENGINES" -lt 1 ] || [ "$ENGINES" -gt 250 ]; then
	echo "Usage: ./stage.sh [engines, 1 to 250] [arguments for the master...]" >&2
	exit 2
fi

norvo_build
HOST="$BUILD_DIR/Staged/Engine/Binaries/Linux/EditorHost"
STAGE_DIR="$BUILD_DIR/stage"

address() { echo "127.0.0.$1"; }

# Each engine's project: the example's, with the stage's multi-engine settings added to its game configuration.
prepare_project()
{
	local INDEX="$1"
	local PROJECT="$STAGE_DIR/engine-$INDEX/Stage"
	rm -rf "$PROJECT/Config" "$PROJECT/Content" "$PROJECT/Stage.uproject"
	mkdir -p "$PROJECT"
	cp -r "$ROOT/Examples/Stage/Config" "$ROOT/Examples/Stage/Content" "$ROOT/Examples/Stage/Stage.uproject" "$PROJECT/"
	{
		echo
		echo "[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]"
		echo "bDisableMultiEngine=False"
		# The followers cut between cameras as the master does: the studio program mode.
		echo "Mode=ZVP_StudioProgram"
		if [ "$INDEX" -eq 1 ]; then
			echo "bMultiEngineMaster=True"
			echo "bShouldBroadcastPIE=True"
			# The master polls its followers' Remote Control for their status (GetStatuses).
			echo "bEnableRemote=True"
			for OTHER in $(seq 2 "$ENGINES"); do echo "+OtherMultiEngineIps=$(address "$OTHER")"; done
		else
			echo "bMultiEngineMaster=False"
			echo "+OtherMultiEngineIps=$(address 1)"
		fi
	} >> "$PROJECT/Config/DefaultGame.ini"
	echo "$PROJECT/Stage.uproject"
}

PIDS=()
stop_stage()
{
	trap - INT TERM
	for PID in "${PIDS[@]}"; do kill -INT "$PID" 2>/dev/null || true; done
	for PID in "${PIDS[@]}"; do wait "$PID" 2>/dev/null || true; done
}
trap 'stop_stage; exit 130' INT TERM

for INDEX in $(seq "$ENGINES" -1 1); do
	PROJECT_FILE="$(prepare_project "$INDEX")"
	LOG="$STAGE_DIR/engine-$INDEX/output.log"
	if [ "$INDEX" -eq 1 ]; then
		"$HOST" "$PROJECT_FILE" -multihome="$(address "$INDEX")" "$@" > "$LOG" 2>&1 &
	else
		"$HOST" "$PROJECT_FILE" -multihome="$(address "$INDEX")" > "$LOG" 2>&1 &
	fi
	PIDS+=("$!")
	echo "Engine $INDEX on $(address "$INDEX"): log in $STAGE_DIR/engine-$INDEX/Stage/Saved/Logs/Stage.log"
done
echo "The stage runs; Ctrl-C stops every engine."
# Ends when the master ends (a frame limit, an exit command) or at Ctrl-C; the followers stop with it.
wait "${PIDS[$((ENGINES - 1))]}" || true
stop_stage
