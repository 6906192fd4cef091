#!/usr/bin/env bash
# Starts a stage of N engines on this machine (default 3): the master on 127.0.0.1 and followers on 127.0.0.2, ...,
# each an editor host on its own copy of the example project (its own Saved folder and log, under build/stage/), with
# the multi-engine server on and the simulated devices of the example's Config/Simulators.ini (engine N's Kynmar on
# 127.0.0.N). Ctrl-C stops them all. Arguments after N go to the master, for example
#   ./stage.sh 3 -ExecCmds="StandIn.AfterFrames 200 PIE.Start 100"
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/Build/Setup.sh"
source "$ROOT/Build/Simulators.sh"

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

# Each engine's project: a fresh copy of the example as the repository holds it, with the plugin installed and the
# stage's multi-engine settings added to its game configuration.
prepare_project()
{
	local INDEX="$1"
	local PROJECT="$STAGE_DIR/engine-$INDEX/Stage"
	norvo_copy_example "$BUILD_DIR" "$PROJECT"
	{
		echo
		echo "[/Script/NorvoVirtualProduction.NorvoVirtualProductionSettings]"
		echo "bDisableMultiEngine=False"
		if [ "$INDEX" -eq 1 ]; then
			echo "bMultiEngineMaster=True"
			echo "bShouldBroadcastPIE=True"
			echo "bShouldBroadcastRecord=True"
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
	norvo_stop_simulators
}
trap 'stop_stage; exit 130' INT TERM

for INDEX in $(seq "$ENGINES" -1 1); do
	PROJECT_FILE="$(prepare_project "$INDEX")"
	PROJECT="$(dirname "$PROJECT_FILE")"
	LOG="$STAGE_DIR/engine-$INDEX/output.log"
	norvo_start_kynmars "$PROJECT" "$(address "$INDEX")" "$STAGE_DIR/engine-$INDEX"
	CARDS=()
	CARDS_OPTION="$(norvo_capture_cards_option "$PROJECT")"
	[ -z "$CARDS_OPTION" ] || CARDS=("$CARDS_OPTION")
	if [ "$INDEX" -eq 1 ]; then
		"$HOST" "$PROJECT_FILE" -multihome="$(address "$INDEX")" "${CARDS[@]}" "$@" > "$LOG" 2>&1 &
	else
		# A follower records the level's cameras when the master's take starts: its Take Recorder is made ready for them.
		"$HOST" "$PROJECT_FILE" -multihome="$(address "$INDEX")" "${CARDS[@]}" \
			-ExecCmds="ke Default__NorvoEditorFunctionLibrary NorvoResetTakeRecorder" > "$LOG" 2>&1 &
	fi
	PIDS+=("$!")
	echo "Engine $INDEX on $(address "$INDEX"): log in $STAGE_DIR/engine-$INDEX/Stage/Saved/Logs/Stage.log"
done
echo "The stage runs; Ctrl-C stops every engine."
# Ends when the master ends (a frame limit, an exit command) or at Ctrl-C; the followers stop with it.
wait "${PIDS[$((ENGINES - 1))]}" || true
stop_stage
