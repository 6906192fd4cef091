#!/usr/bin/env bash
# The simulators run.sh and stage.sh start beside an engine (Build/Simulators.sh): the engine's address read from the
# host's arguments as the host reads -multihome, and the Kynmars of a project started for an engine on an address,
# with a stand-in simulator program that writes down how it was started.
# Arguments: the repository's root.
set -euo pipefail
REPOSITORY="$1"
source "$REPOSITORY/Build/Simulators.sh"
TEMP="$(mktemp -d)"
trap 'rm -rf "$TEMP"' EXIT
FAILURES=0

fail()
{
	echo "FAILED: $*" >&2
	FAILURES=$((FAILURES + 1))
}

# The host's arguments, and the address the engine is on; "refused" where the run stops before it starts.
ADDRESS_CASES=(
	"|127.0.0.1"
	"-Frames=120 -game|127.0.0.1"
	"-multihome=127.0.0.23|127.0.0.23"
	"-Frames=10 --MultiHome=127.0.0.5 -multihome=127.0.0.6|127.0.0.5"
	"-multihome=0.0.0.0|127.0.0.1"
	"-multihome=192.168.10.255|192.168.10.255"
	"-NotMultihome=127.0.0.5|127.0.0.1"
	"-multihome 127.0.0.23|refused"
	"-multihome=|refused"
	"-multihome=256.0.0.1|refused"
	"-multihome=127.0.0.023|refused"
	"-multihome=127.0.0|refused"
	"-multihome=stage-a.local|refused"
)
for CASE in "${ADDRESS_CASES[@]}"; do
	ARGUMENTS="${CASE%|*}"
	EXPECTED="${CASE##*|}"
	STATUS=0
	# shellcheck disable=SC2086
	ADDRESS="$(norvo_engine_address $ARGUMENTS 2> "$TEMP/error")" || STATUS=$?
	if [ "$EXPECTED" = "refused" ]; then
		[ "$STATUS" -eq 2 ] || fail "'$ARGUMENTS' is not refused (status $STATUS, address '$ADDRESS')"
		grep -q "multihome" "$TEMP/error" || fail "'$ARGUMENTS' is refused without naming the option: $(cat "$TEMP/error")"
	elif [ "$STATUS" -ne 0 ] || [ "$ADDRESS" != "$EXPECTED" ]; then
		fail "'$ARGUMENTS' gives '$ADDRESS' (status $STATUS), not $EXPECTED"
	fi
done

# A project whose Kynmar has an option after its port, and a simulator program that writes down its arguments and then
# runs until it is stopped, as the real one does.
BUILD_DIR="$TEMP/Build"
mkdir -p "$BUILD_DIR/Tests" "$TEMP/Project/Config"
printf '[Kynmars]\n+Kynmar=127.0.0.1 KYN-0001 6301 --silent\n' > "$TEMP/Project/Config/Simulators.ini"
printf '#!/usr/bin/env bash\necho "$*" > "%s/writing"\nmv "%s/writing" "%s/started"\nexec sleep 300\n' "$TEMP" "$TEMP" "$TEMP" \
	> "$BUILD_DIR/Tests/NorvoKynmarSimulator"
chmod +x "$BUILD_DIR/Tests/NorvoKynmarSimulator"

# Waits, bounded, for the started simulator to have written down its arguments.
wait_for_start()
{
	local DEADLINE=$((SECONDS + 30))
	until [ -f "$TEMP/started" ] || [ "$SECONDS" -ge "$DEADLINE" ]; do
		sleep 0.1
	done
}

# The engine's address, and the Kynmar's arguments and the discovery list it is started with.
KYNMAR_CASES=(
	"127.0.0.1|127.0.0.1 KYN-0001 127.0.0.1:6301 --silent|127.0.0.1"
	"127.0.0.23|127.0.0.23 KYN-0001 127.0.0.23:6301 --silent|127.0.0.23"
)
for CASE in "${KYNMAR_CASES[@]}"; do
	IFS="|" read -r ENGINE EXPECTED_ARGUMENTS EXPECTED_DISCOVERY <<< "$CASE"
	rm -f "$TEMP/started"
	norvo_start_kynmars "$TEMP/Project" "$ENGINE" "$TEMP/Logs"
	wait_for_start
	norvo_stop_simulators
	STARTED="$(cat "$TEMP/started" 2>/dev/null || true)"
	[ "$STARTED" = "$EXPECTED_ARGUMENTS" ] || fail "engine on $ENGINE: the Kynmar is started with '$STARTED', not '$EXPECTED_ARGUMENTS'"
	[ "$NORVO_KYNMAR_DISCOVERY_ADDRESSES" = "$EXPECTED_DISCOVERY" ] \
		|| fail "engine on $ENGINE: discovery asks '$NORVO_KYNMAR_DISCOVERY_ADDRESSES', not '$EXPECTED_DISCOVERY'"
done

[ "$FAILURES" -eq 0 ] && echo "passed"
exit "$FAILURES"
