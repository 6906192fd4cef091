#!/usr/bin/env bash
# The simulators run.sh and stage.sh start beside an engine (Build/Simulators.sh): the engine's address read from the
# host's arguments as the host reads -multihome, and the Kynmars of a project started for an engine on an address,
# with a stand-in simulator program that writes down how it was started; then whether an engine can serve on an
# address, and run.sh refusing, before it builds, one this machine does not have.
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

# Whether the engine can serve on an address: one this machine has, as its routing table lists them (loopback,
# and a network card's where it has one), and none it does not have, multicast or broadcast. A broadcast address of one
# of its networks binds as its own addresses do (the loopback network's, and x.y.z.255 of a card's /24), so each of
# them is found here apart from the check: from each interface's own address and netmask (a /31 or /32 has none).
mapfile -t OWN_ADDRESSES < <(awk '/\|--/ {address = $2} /\/32 host LOCAL/ {print address}' /proc/net/fib_trie | sort -u)
mapfile -t OWN_BROADCASTS < <(python3 -c '
import fcntl, ipaddress, socket, struct
SIOCGIFADDR, SIOCGIFNETMASK = 0x8915, 0x891B
probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
for _, name in socket.if_nameindex():
	request = struct.pack("256s", name.encode()[:15])
	try:
		address = socket.inet_ntoa(fcntl.ioctl(probe, SIOCGIFADDR, request)[20:24])
		netmask = socket.inet_ntoa(fcntl.ioctl(probe, SIOCGIFNETMASK, request)[20:24])
	except OSError:
		continue
	network = ipaddress.IPv4Network(address + "/" + netmask, strict=False)
	if network.prefixlen <= 30:
		print(network.broadcast_address)
' | sort -u)
printf '%s\n' "${OWN_BROADCASTS[@]}" | grep -qxF 127.255.255.255 \
	|| fail "the interfaces' broadcast addresses were not read (the loopback network's is missing): ${OWN_BROADCASTS[*]}"
FOREIGN=""
for CANDIDATE in 10.9.8.7 203.0.113.77 198.51.100.77 172.31.254.77; do
	if ! printf '%s\n' "${OWN_ADDRESSES[@]}" | grep -qxF "$CANDIDATE"; then
		FOREIGN="$CANDIDATE"
		break
	fi
done
[ -n "$FOREIGN" ] || fail "every candidate of an address this machine does not have is its own: ${OWN_ADDRESSES[*]}"
# The address, and "own" or what the refusal says it is.
OWN_CASES=(
	"127.0.0.1|own"
	"127.0.0.23|own"
	"224.0.0.5|is a multicast address"
	"255.255.255.255|is the broadcast address"
	"127.255.255.255|is the broadcast address of the loopback network 127.0.0.0/8"
)
[ -z "$FOREIGN" ] || OWN_CASES+=("$FOREIGN|is not an address of this machine")
for ADDRESS in "${OWN_ADDRESSES[@]}"; do
	[[ "$ADDRESS" == 127.* ]] || OWN_CASES+=("$ADDRESS|own")
done
for ADDRESS in "${OWN_BROADCASTS[@]}"; do
	[ "$ADDRESS" = 127.255.255.255 ] || OWN_CASES+=("$ADDRESS|is the broadcast address of the network")
done
for CASE in "${OWN_CASES[@]}"; do
	ADDRESS="${CASE%%|*}"
	EXPECTED="${CASE#*|}"
	STATUS=0
	norvo_require_own_address "$ADDRESS" 2> "$TEMP/error" || STATUS=$?
	if [ "$EXPECTED" = "own" ]; then
		[ "$STATUS" -eq 0 ] || fail "$ADDRESS, an address of this machine, is refused: $(cat "$TEMP/error")"
	else
		[ "$STATUS" -eq 2 ] || fail "$ADDRESS, where no engine can serve, is not refused (status $STATUS)"
		grep -qF -- "-multihome=$ADDRESS: $ADDRESS $EXPECTED" "$TEMP/error" \
			|| fail "$ADDRESS is refused without naming the option and saying that it $EXPECTED: $(cat "$TEMP/error")"
	fi
done

# ./run.sh itself: an address this machine does not have, or a broadcast address, stops it before it builds, and one
# it has goes on to the build (here a build folder that cannot build, so that it ends there at once).
mkdir -p "$TEMP/RunBuild"
touch "$TEMP/RunBuild/build.ninja"
run_script()
{
	STATUS=0
	NORVO_BUILD_DIR="$TEMP/RunBuild" bash "$REPOSITORY/run.sh" "$@" > "$TEMP/run" 2>&1 < /dev/null || STATUS=$?
}
# The address, and what the refusal says it is.
RUN_REFUSALS=("127.255.255.255|is the broadcast address")
[ -z "$FOREIGN" ] || RUN_REFUSALS+=("$FOREIGN|is not an address of this machine")
for CASE in "${RUN_REFUSALS[@]}"; do
	ADDRESS="${CASE%%|*}"
	EXPECTED="${CASE#*|}"
	run_script -Frames=10 "-multihome=$ADDRESS"
	[ "$STATUS" -eq 2 ] || fail "./run.sh -multihome=$ADDRESS ends with $STATUS, not 2: $(cat "$TEMP/run")"
	grep -qF "$ADDRESS $EXPECTED" "$TEMP/run" || fail "./run.sh -multihome=$ADDRESS does not say why: $(cat "$TEMP/run")"
	! grep -qi "cmake\|cache" "$TEMP/run" || fail "./run.sh -multihome=$ADDRESS built before it refused the address: $(cat "$TEMP/run")"
done
run_script -Frames=10 -multihome=127.0.0.23
[ "$STATUS" -ne 0 ] && ! grep -qF -- "-multihome=127.0.0.23:" "$TEMP/run" \
	|| fail "./run.sh -multihome=127.0.0.23 did not go on to its build: $(cat "$TEMP/run")"

[ "$FAILURES" -eq 0 ] && echo "passed"
exit "$FAILURES"
