#!/usr/bin/env bash
# Builds everything once and runs every test through CTest: the suites, then the replay of each fuzz target's kept
# inputs (its seeds and findings, fed to the target built by the same compiler). Finding new inputs is fuzz.sh's job,
# in a clang build of its own. Arguments go to CTest (for example -R Json); the phases' times are printed at the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/Build/Setup.sh"

norvo_phase()
{
	local NAME="$1"
	shift
	local START=$SECONDS
	local STATUS=0
	"$@" || STATUS=$?
	PHASES+=("$(printf '%-12s %3dm%02ds' "$NAME" $(( (SECONDS - START) / 60 )) $(( (SECONDS - START) % 60 )))")
	return $STATUS
}

norvo_report_phases()
{
	echo "Phases:"
	printf '  %s\n' "${PHASES[@]}"
}

PHASES=()
trap norvo_report_phases EXIT
CTEST=(ctest -j "$(( $(nproc) * 2 ))" --output-on-failure --timeout 180)
norvo_phase build norvo_build
cd "$BUILD_DIR"
if [ $# -gt 0 ]; then
	norvo_phase tests "${CTEST[@]}" "$@"
else
	# The replay runs even when a suite failed, so one run reports both.
	STATUS=0
	norvo_phase tests "${CTEST[@]}" -LE '^fuzz$' || STATUS=$?
	norvo_phase fuzz-replay "${CTEST[@]}" -L '^fuzz$' || STATUS=$?
	exit $STATUS
fi
