#!/usr/bin/env bash
# Runs one fuzz target: RunFuzzTarget.sh [--fresh] <target> <seed corpus> <work folder> [libFuzzer options...]
#
# Beside the seed corpus, the target's folder may hold a libFuzzer dictionary ("dictionary": the format's keywords,
# which mutations then insert whole) and "options" (libFuzzer options of that target, one a line, such as -max_len).
#
# The seeds are read, never written: new inputs go to <work folder>/corpus, which a later run goes on from (--fresh
# empties it first, so a brief run is the same whatever ran before). A finding's input is kept in the work folder as
# crash-*, timeout-*, leak-* or oom-*, and the run fails.
set -euo pipefail

FRESH=0
if [ "${1:-}" = "--fresh" ]; then
	FRESH=1
	shift
fi
if [ $# -lt 3 ]; then
	echo "usage: $0 [--fresh] <target> <seed corpus> <work folder> [libFuzzer options...]" >&2
	exit 2
fi
TARGET="$1"
SEEDS="$2"
# Absolute, since the engine resolves relative paths from its own folder rather than the current one.
mkdir -p "$3"
WORK="$(cd "$3" && pwd)"
shift 3

FOLDER="$(dirname "$SEEDS")"
TARGET_OPTIONS=()
if [ -f "$FOLDER/dictionary" ]; then
	TARGET_OPTIONS+=("-dict=$FOLDER/dictionary")
fi
if [ -f "$FOLDER/options" ]; then
	while read -r OPTION; do
		if [ -n "$OPTION" ] && [ "${OPTION:0:1}" != "#" ]; then
			TARGET_OPTIONS+=("$OPTION")
		fi
	done < "$FOLDER/options"
fi

if [ "$FRESH" = 1 ]; then
	rm -rf "$WORK/corpus"
fi
mkdir -p "$WORK/corpus"
# Whatever a target writes to temporary folders stays in the work folder, and goes even when a finding ended the run.
export TMPDIR="$WORK/tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
trap 'rm -rf "$TMPDIR"' EXIT
# AddressSanitizer fills new allocations with a pattern by default; the engine's strings grow in many small steps, and
# the filling alone took an eighth of the run. It detects nothing, so it is left off.
export ASAN_OPTIONS="max_malloc_fill_size=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
# An input that runs for a minute is a hang to report (generous: a loaded machine stalls for seconds at times).
"$TARGET" -artifact_prefix="$WORK/" -timeout=60 -print_final_stats=1 ${TARGET_OPTIONS[@]+"${TARGET_OPTIONS[@]}"} "$@" "$WORK/corpus" "$SEEDS"
