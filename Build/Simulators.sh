# Starts and stops the simulated devices an example project's Config/Simulators.ini names (sourced by run.sh and
# stage.sh after Build/Setup.sh): the Kynmar simulators, and the capture-card description the engine is given.

NORVO_SIMULATOR_PIDS=()

# The -CaptureCards= option for the project's simulated cards; nothing when the file names none.
norvo_capture_cards_option()
{
	local DESCRIPTION
	DESCRIPTION="$(sed -n 's/^Description=//p' "$1/Config/Simulators.ini" 2>/dev/null | head -n 1)"
	if [ -n "$DESCRIPTION" ]; then
		echo "-CaptureCards=$DESCRIPTION"
	fi
}

# Starts the project's Kynmars for the engine on ENGINE_ADDRESS; with ENGINE_INDEX N above 1 each Kynmar moves to
# 127.0.0.N (the engine's own). Exports NORVO_KYNMAR_DISCOVERY_ADDRESSES so the engine's discovery finds them.
# Arguments: project folder, engine address, engine index, log folder.
norvo_start_kynmars()
{
	local PROJECT="$1" ENGINE_ADDRESS="$2" ENGINE_INDEX="$3" LOG_DIR="$4"
	local ADDRESSES=() ADDRESS HARDWARE_ID PORT OPTIONS
	mkdir -p "$LOG_DIR"
	while read -r ADDRESS HARDWARE_ID PORT OPTIONS; do
		[ -n "$ADDRESS" ] || continue
		if [ "$ENGINE_INDEX" -gt 1 ]; then
			ADDRESS="$ENGINE_ADDRESS"
		fi
		# The simulator's options (such as --silent) follow the port on the line, each a word of its own.
		# shellcheck disable=SC2086
		"$BUILD_DIR/Tests/NorvoKynmarSimulator" "$ADDRESS" "$HARDWARE_ID" "$ENGINE_ADDRESS:$PORT" $OPTIONS > "$LOG_DIR/kynmar-$ADDRESS.log" 2>&1 &
		NORVO_SIMULATOR_PIDS+=("$!")
		ADDRESSES+=("$ADDRESS")
	done < <(sed -n 's/^+Kynmar=//p' "$PROJECT/Config/Simulators.ini" 2>/dev/null)
	NORVO_KYNMAR_DISCOVERY_ADDRESSES="$(IFS=,; echo "${ADDRESSES[*]}")"
	export NORVO_KYNMAR_DISCOVERY_ADDRESSES
}

norvo_stop_simulators()
{
	local PID
	for PID in "${NORVO_SIMULATOR_PIDS[@]}"; do kill -TERM "$PID" 2>/dev/null || true; done
	for PID in "${NORVO_SIMULATOR_PIDS[@]}"; do wait "$PID" 2>/dev/null || true; done
	NORVO_SIMULATOR_PIDS=()
}
