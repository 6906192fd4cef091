#!/usr/bin/env bash
# Runs the fuzz targets for as long as asked.
#
#   ./fuzz.sh                        every target for 60 seconds
#   ./fuzz.sh 3600 JsonReader        one target (or several) for an hour each
#   ./fuzz.sh -runs=1000000          every target for a million inputs
#
# Targets run side by side, NORVO_FUZZ_JOBS at a time (half the cores by default). Each goes on from the inputs it found
# before, kept in build-fuzz/FuzzCorpus/<Target>/corpus beside the log of its last run; a finding stops its target and
# its input is kept there as crash-*, timeout-*, leak-* or oom-*. Reproduce one with build-fuzz/Fuzz/Fuzz<Target> <file>.
#
# Adding a target for a new parser of outside input (a body, a datagram, a reply, a file):
#   1. Make a folder Tests/Fuzz/<Target>/ with <Target>Fuzz.cpp defining LLVMFuzzerTestOneInput: hand the bytes to the
#      parser exactly as they arrive, and check with NorvoFuzz::Check (Tests/Fuzz/Support/FuzzSupport.h) what must hold
#      for every input (what reads writes back the same, what is refused changes nothing, numbers stay in range).
#      Keep one input fast: call the parser, not a whole server, when the parser is a function of the bytes alone.
#   2. Its CMakeLists.txt: norvo_add_fuzz_target(<Target> LINK <modules> [SOURCES <a private .cpp>]); a parser kept
#      private to its library is compiled into the target from its source (see DeviceAnswer, TokenReply).
#   3. A few small seeds in corpus/ (the valid forms and the known bad ones), and where useful a dictionary of the
#      format's words and options (one libFuzzer option a line, -max_len at least).
#   4. ./fuzz.sh 600 <Target>. ./test.sh picks the target up by itself: it builds it with the replay driver of
#      Tests/Fuzz/Support and feeds it every file of corpus/ and findings/ (the test FuzzReplay.<Target>). An input that
#      finds a fault goes into findings/, where it fails that replay until the fault is mended; then it moves into
#      corpus/ and keeps the fault mended. Add the target to the table in README.md.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/Build/Setup.sh"

LIMIT="-max_total_time=60"
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
	LIMIT="-max_total_time=$1"
	shift
elif [ $# -gt 0 ] && [[ "$1" =~ ^-runs=[0-9]+$ ]]; then
	LIMIT="$1"
	shift
fi
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
	for FOLDER in "$ROOT"/Tests/Fuzz/*/; do
		if [ -d "$FOLDER/corpus" ]; then
			TARGETS+=("$(basename "$FOLDER")")
		fi
	done
fi
for TARGET in "${TARGETS[@]}"; do
	if [ ! -d "$ROOT/Tests/Fuzz/$TARGET/corpus" ]; then
		echo "No fuzz target $TARGET (the targets are the folders of Tests/Fuzz)." >&2
		exit 2
	fi
done

norvo_can_fuzz
norvo_fuzz_build

JOBS="${NORVO_FUZZ_JOBS:-$(( ($(nproc) + 1) / 2 ))}"
WORK_ROOT="$FUZZ_BUILD_DIR/FuzzCorpus"
mkdir -p "$WORK_ROOT"
echo "Fuzzing ${#TARGETS[@]} target(s), $JOBS at a time ($LIMIT each); logs in $WORK_ROOT"
for TARGET in "${TARGETS[@]}"; do
	while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do
		wait -n || true
	done
	"$ROOT/Tests/Fuzz/RunFuzzTarget.sh" "$FUZZ_BUILD_DIR/Fuzz/Fuzz$TARGET" "$ROOT/Tests/Fuzz/$TARGET/corpus" \
		"$WORK_ROOT/$TARGET" "$LIMIT" > "$WORK_ROOT/$TARGET.log" 2>&1 &
done
wait || true

STATUS=0
for TARGET in "${TARGETS[@]}"; do
	LOG="$WORK_ROOT/$TARGET.log"
	RUNS="$(sed -n 's/^stat::number_of_executed_units: *//p' "$LOG" | tail -1)"
	# Slow units (slow-*) are written too, but a loaded machine makes them: only these four are findings.
	FINDING="$(sed -nE "s/.*Test unit written to (.*\/(crash|timeout|leak|oom)-.*)/\1/p" "$LOG" | tail -1)"
	if [ -n "$FINDING" ]; then
		echo "$TARGET: FINDING after ${RUNS:-?} inputs: $FINDING (log: $LOG)"
		STATUS=1
	elif grep -q "^Done [0-9]* runs" "$LOG"; then
		echo "$TARGET: ${RUNS:-?} inputs, no finding"
	else
		echo "$TARGET: did not finish (log: $LOG)"
		STATUS=1
	fi
done
exit $STATUS
