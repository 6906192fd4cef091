#!/usr/bin/env bash
# Synchronizes the timecode of a running engine of the example stage over its Remote Control, as the operator does in
# the Kynmars and Timecode Manager panels: every Kynmar jams its timecode to the engine's, every source of the timecode
# manager is used for synchronization, the first (the video input) becomes the master, and the synchronization starts
# again. It succeeds only once the synchronizer has lined the sources up and the engine's sync light is green.
#
#   ./sync.sh [address]    the engine's address: 127.0.0.1 (the default) for ./run.sh, or its -multihome= address;
#                          127.0.0.N for ./stage.sh's engine N
#
# It waits for the engine's Remote Control to answer, 30 seconds at most (NORVO_SYNC_ENGINE_WAIT, in seconds), then for
# its tracking and video lights to turn green, and once synchronized for its sync light, each wait two minutes at most
# (NORVO_SYNC_LIGHT_WAIT, in seconds), saying what it waits for (which light, and what that light says); a light that
# does not turn green ends it, non-zero, with the light's text.
set -euo pipefail

ADDRESS="${1:-127.0.0.1}"
if ! [[ "$ADDRESS" =~ ^[0-9]{1,3}(\.[0-9]{1,3}){3}$ ]]; then
	echo "Usage: ./sync.sh [engine address, IPv4]" >&2
	exit 2
fi
for TOOL in curl python3; do
	if ! command -v "$TOOL" > /dev/null; then
		echo "sync.sh needs $TOOL (apt-get install $TOOL)." >&2
		exit 1
	fi
done
SERVER="http://$ADDRESS:30010"
TIMECODE_MANAGER_CLASS="/Script/NorvoVirtualProduction.Default__NorvoTimecodeManager"
FUNCTION_LIBRARY="/Script/NorvoVirtualProduction.Default__NorvoFunctionLibrary"

# call <object path> <function> [parameters as JSON]: the engine's answer; fails with the engine's message when refused.
call()
{
	local ANSWER
	if ! ANSWER="$(curl -sS --max-time 30 -X PUT "$SERVER/remote/object/call" -H "Content-Type: application/json" \
		-d "{\"objectPath\":\"$1\",\"functionName\":\"$2\",\"parameters\":${3:-{\}}}" -w '\n%{http_code}')"; then
		echo "The engine at $ADDRESS did not answer $2." >&2
		return 1
	fi
	local STATUS="${ANSWER##*$'\n'}"
	ANSWER="${ANSWER%$'\n'*}"
	if [ "$STATUS" != "200" ]; then
		echo "$2 was refused ($STATUS): $ANSWER" >&2
		return 1
	fi
	printf '%s\n' "$ANSWER"
}

# The text of an answer's ReturnValue, without its quotes.
return_value()
{
	sed -n 's/^[[:space:]]*"ReturnValue": "\{0,1\}\([^"]*\)"\{0,1\}[[:space:]]*$/\1/p'
}

# Remote Control comes up with the engine's first frames, some seconds after it starts (more on a loaded machine or a
# sanitized build); past that, no engine runs there.
ENGINE_WAIT="${NORVO_SYNC_ENGINE_WAIT:-30}"
if ! [[ "$ENGINE_WAIT" =~ ^[0-9]{1,5}$ ]]; then
	echo "NORVO_SYNC_ENGINE_WAIT is a number of seconds, not '$ENGINE_WAIT'." >&2
	exit 2
fi
remote_control_answers()
{
	curl -s -o /dev/null --max-time 2 "$SERVER/remote/info"
}
if ! remote_control_answers; then
	echo "Waiting for the engine at $ADDRESS to answer on its Remote Control ($SERVER), at most $((10#$ENGINE_WAIT)) seconds..."
	DEADLINE=$((SECONDS + 10#$ENGINE_WAIT))
	until remote_control_answers; do
		if [ "$SECONDS" -ge "$DEADLINE" ]; then
			echo "No engine answered at $ADDRESS within $((10#$ENGINE_WAIT)) seconds (Remote Control, $SERVER): is one running there? ./run.sh's engine is on 127.0.0.1 or its -multihome= address, ./stage.sh's engine N on 127.0.0.N." >&2
			exit 1
		fi
		sleep 0.5
	done
fi

TIMECODE_MANAGER="$(call "$TIMECODE_MANAGER_CLASS" Get | return_value)"
if [ -z "$TIMECODE_MANAGER" ]; then
	echo "The engine at $ADDRESS has no timecode manager." >&2
	exit 1
fi

# The Kynmars and the video input come up in the engine's first seconds: the tracking and video lights say when. The
# wait says which light it waits for and what the light says (the text the Status panel shows).
LIGHT_WAIT="${NORVO_SYNC_LIGHT_WAIT:-120}"
if ! [[ "$LIGHT_WAIT" =~ ^[0-9]{1,5}$ ]]; then
	echo "NORVO_SYNC_LIGHT_WAIT is a number of seconds, not '$LIGHT_WAIT'." >&2
	exit 2
fi
HEADLESS="/Script/NorvoHeadless.Default__NorvoHeadlessFunctionLibrary"
MANAGER="$(call "/Script/NorvoVirtualProduction.Default__NorvoManager" Get | return_value)"
# light <name>: "<colour>|<text>" of the engine's light (tracking, video), from its status and the manager's light.
light()
{
	local STATUSES STATUS
	STATUSES="$(call "$HEADLESS" GetStatuses)" || return 1
	STATUS="$(curl -sS --max-time 30 -X PUT "$SERVER/remote/object/property" -H "Content-Type: application/json" \
		-d "{\"objectPath\":\"$MANAGER\",\"propertyName\":\"${1^}Status\",\"access\":\"READ_ACCESS\"}")" || return 1
	python3 -c '
import json, sys
value = json.loads(sys.argv[1])["ReturnValue"]["Master"]["Statuses"].get(sys.argv[3])
try:
    text = next(iter(json.loads(sys.argv[2]).values())).get("Message", "")
except (ValueError, StopIteration, AttributeError):
    text = ""
print("%s|%s" % ({1: "green", 0: "yellow", -1: "red"}.get(value, "unknown"), " ".join(text.split())))
' "$STATUSES" "$STATUS" "$1"
}
# wait_for_green <what a light that stays off means> <light>...: waits until every light named is green, reading them
# at least once and for at most NORVO_SYNC_LIGHT_WAIT seconds, and says which light it waits for and what that light
# says whenever that changes; fails with the light's colour and text when it does not turn green in time.
wait_for_green()
{
	local MEANING="$1" LIGHT STATE TEXT WAITING_FOR SHOWN="" DEADLINE=$((SECONDS + 10#$LIGHT_WAIT))
	shift
	while :; do
		WAITING_FOR=""
		for LIGHT in "$@"; do
			STATE="$(light "$LIGHT")" || return 1
			if [ "${STATE%%|*}" != "green" ]; then
				WAITING_FOR="$LIGHT"
				break
			fi
		done
		[ -n "$WAITING_FOR" ] || return 0
		TEXT="${STATE#*|}"
		if [ "$SECONDS" -ge "$DEADLINE" ]; then
			echo "The $WAITING_FOR light of the engine at $ADDRESS did not turn green within $((10#$LIGHT_WAIT)) seconds: it is ${STATE%%|*}${TEXT:+, \"$TEXT\"}. $MEANING" >&2
			return 1
		fi
		if [ "$WAITING_FOR|$STATE" != "$SHOWN" ]; then
			echo "Waiting for the $WAITING_FOR light to turn green: it is ${STATE%%|*}${TEXT:+, \"$TEXT\"}"
			SHOWN="$WAITING_FOR|$STATE"
		fi
		sleep 0.5
	done
}
wait_for_green "The Kynmars jam, and the synchronization finds a common frame, only once tracking and video run." tracking video || exit 1
KYNMARS="$(call "$FUNCTION_LIBRARY" GetAllKynmars | grep -o '"/[^"]*"' | tr -d '"' || true)"
if [ -z "$KYNMARS" ]; then
	echo "The engine at $ADDRESS knows no Kynmar: the Kynmars panel discovers them when it opens." >&2
	exit 1
fi

# Making a source the master also uses it for synchronization. A source index past the last leaves the master as it
# was, which ends the walk.
use_every_source()
{
	local INDEX NAME PREVIOUS=""
	for INDEX in $(seq 0 31); do
		call "$TIMECODE_MANAGER" SetMasterSourceIndex "{\"SourceIndex\":$INDEX}" > /dev/null
		NAME="$(call "$TIMECODE_MANAGER" GetMasterSourceName | return_value)"
		if [ -z "$NAME" ] || [ "$NAME" = "$PREVIOUS" ]; then
			break
		fi
		echo "Source $INDEX used for synchronization: $NAME"
		PREVIOUS="$NAME"
	done
	[ -n "$PREVIOUS" ]
}
if ! SOURCES="$(use_every_source)"; then
	echo "The timecode manager at $ADDRESS has no source: is timecode sync on and the video input playing?" >&2
	exit 1
fi
echo "$SOURCES"

call "$TIMECODE_MANAGER" SetMasterSourceIndex '{"SourceIndex":0}' > /dev/null
# Stopped, the synchronizer hands the engine its own timecode back: genlocked to the simulated card, the engine runs on
# the house clock the card stamps its frames with, so that is the card's timecode. The Kynmars jam to it.
call "$TIMECODE_MANAGER" StopSynchronization > /dev/null

# The Kynmars ask the engine's multi-engine server for its timecode; it starts some seconds after the engine does.
timecode_answered()
{
	python3 -c '
import socket, sys
probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
probe.settimeout(1.0)
probe.connect((sys.argv[1], 10001))
probe.send(b"NVPS1 timecode?")
sys.exit(0 if probe.recv(512).startswith(b"NVPS1 timecode ") else 1)
' "$ADDRESS" 2> /dev/null
}
ANSWERED=0
for _ in $(seq 1 60); do
	if timecode_answered; then
		ANSWERED=1
		break
	fi
	sleep 0.5
done
if [ "$ANSWERED" -eq 0 ]; then
	echo "The engine at $ADDRESS does not answer on UDP port 10001, so its Kynmars cannot jam: is bDisableMultiEngine on?" >&2
	exit 1
fi

# The Kynmars jam to the engine's timecode, the house timecode the simulated card stamps its frames with, so from now on
# the tracking frames and the video frames carry the same timecodes, on every engine of the machine. A Kynmar reads it
# at its next frame.
for KYNMAR in $KYNMARS; do
	ANSWER="$(call "$KYNMAR" Jam)"
	if ! grep -q '"ReturnValue": true' <<< "$ANSWER"; then
		echo "$KYNMAR did not jam: $(sed -n 's/^[[:space:]]*"OutErrorMessage": "\(.*\)",\{0,1\}$/\1/p' <<< "$ANSWER")" >&2
		exit 1
	fi
	echo "Jammed $KYNMAR"
done
sleep 1

# Read whole before it is searched: grep -q stops reading at the first match, which would fail the pipe.
STARTED="$(call "$TIMECODE_MANAGER" StartSynchronization)"
if ! grep -q '"ReturnValue": true' <<< "$STARTED"; then
	echo "The synchronization did not start: the engine's log says why." >&2
	exit 1
fi
# The synchronizer gives up after its pre-rolling time-out (10 seconds).
for _ in $(seq 1 60); do
	STATE="$(call "$TIMECODE_MANAGER" GetSynchronizationState | return_value)"
	case "$STATE" in
		SynchronizationSucceeded)
			# The synchronizer's word is not the stage's: the sync light also asks for genlock, and follows the
			# synchronizer only at the engine's next status refresh (every 2 seconds), so a source lost meanwhile turns
			# it red again. The stage is synchronized once that light is green.
			echo "The synchronizer lined the sources up."
			wait_for_green "The engine's log says why (\"Sync light\")." sync || exit 1
			echo "Synchronized: the sync light is green."
			exit 0
			;;
		SynchronizationFailed | SynchronizationStopped)
			echo "The synchronization failed ($STATE): the engine's log says why." >&2
			exit 1
			;;
	esac
	sleep 0.5
done
echo "The synchronization did not end within 30 seconds." >&2
exit 1
