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

# The address an engine started with these host arguments is on, as the host reads it: the first -multihome=<address>
# (any case, one dash or two), 127.0.0.1 without one; an engine on every interface (0.0.0.0) is reached on 127.0.0.1.
# Fails, saying why, on a -multihome the host would read no address from.
norvo_engine_address()
{
	local ARGUMENT NAME ADDRESS="127.0.0.1" OCTET="(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])"
	for ARGUMENT in "$@"; do
		NAME="${ARGUMENT%%=*}"
		[[ "${NAME,,}" =~ ^-{1,2}multihome$ ]] || continue
		if [ "$NAME" = "$ARGUMENT" ]; then
			echo "$ARGUMENT takes its address after '=', as in -multihome=127.0.0.2: the host reads no address from '$ARGUMENT <address>'." >&2
			return 2
		fi
		ADDRESS="${ARGUMENT#*=}"
		if ! [[ "$ADDRESS" =~ ^$OCTET(\.$OCTET){3}$ ]]; then
			echo "$ARGUMENT: '$ADDRESS' is not an IPv4 address (such as 127.0.0.2)." >&2
			return 2
		fi
		break
	done
	if [ "$ADDRESS" = "0.0.0.0" ]; then
		ADDRESS="127.0.0.1"
	fi
	echo "$ADDRESS"
}

# norvo_require_own_address <address>: fails, saying why, unless an engine can serve on the address: one this machine
# has, which a server binds (the loopback addresses 127.0.0.N all are), rather than another machine's, a multicast
# address or a broadcast address (Build/OwnAddress.py). The host would start on any address, fail to bind Remote
# Control, the multi-engine server and the Kynmar's frames, or bind them where no one reaches them, and run on
# unreachable. Needs python3 (the distribution's where it has one).
norvo_require_own_address()
{
	local REASON PYTHON=/usr/bin/python3
	[ -x "$PYTHON" ] || PYTHON=python3
	REASON="$("$PYTHON" "$(dirname "${BASH_SOURCE[0]}")/OwnAddress.py" "$1" 2>&1)" && return 0
	echo "-multihome=$1: $1 ${REASON:-cannot be checked}. Give an address of this machine, such as 127.0.0.N for an engine of its own." >&2
	return 2
}

# Starts the project's Kynmars for the engine on ENGINE_ADDRESS, sending their frames to that address. Its
# Config/Simulators.ini places them for an engine on 127.0.0.1; an engine on an address of its own (./stage.sh's engine
# N on 127.0.0.N, ./run.sh -multihome=) has each Kynmar on that address too, so that it meets no other engine's Kynmar.
# Exports NORVO_KYNMAR_DISCOVERY_ADDRESSES so the engine's discovery finds them.
# Arguments: project folder, engine address, log folder.
norvo_start_kynmars()
{
	local PROJECT="$1" ENGINE_ADDRESS="$2" LOG_DIR="$3"
	local ADDRESSES=() ADDRESS HARDWARE_ID PORT OPTIONS
	mkdir -p "$LOG_DIR"
	while read -r ADDRESS HARDWARE_ID PORT OPTIONS; do
		[ -n "$ADDRESS" ] || continue
		if [ "$ENGINE_ADDRESS" != "127.0.0.1" ]; then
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
