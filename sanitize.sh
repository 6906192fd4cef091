#!/usr/bin/env bash
# Builds and runs the tests and the editor host under the sanitizers, each kind in a build folder of its own.
#
#   ./sanitize.sh            both runs below
#   ./sanitize.sh address    AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer, in build-asan/: the
#                            whole test suite, then the editor host on Examples/Stage for 120 frames, with a
#                            play-in-editor session, and as a game
#   ./sanitize.sh thread     ThreadSanitizer, in build-tsan/: the test suites whose code runs on several threads
#
# Any report fails the run. Arguments after the kind go to CTest (./sanitize.sh address -R Json).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/Build/Setup.sh"

KIND="${1:-all}"
if [ $# -gt 0 ]; then
	shift
fi

# Suites whose code runs on threads of its own: the task graph and threads, the collector, Slate's and the editor's
# threads, sockets, HTTP, Remote Control, LiveLink, the maker's libraries (multi-engine server, devices,
# authentication, late binding), the runtime module's devices and server, the headless module's follower poll and UDP
# sender, the stage's multi-engine commands and follower hosts, and the editor module's render manager, render node and
# asynchronous actions.
THREADED_SUITES=(CoreTests CoreUObjectTests EditorTests SocketsTests NetworkingTests HttpTests WebRemoteControlTests LiveLinkTests
	NorvoThirdPartyTests NorvoLateBindingTests NorvoAuthServiceTests NorvoAuthTests NorvoVirtualProductionDeviceTests NorvoHeadlessTests
	NorvoVirtualProductionStageTests NorvoVirtualProductionStageHostTests NorvoVirtualProductionEditorTests
	NorvoVirtualProductionEditorAsyncActionTests)

# Every report ends the process with a failure; leak checking is on (the default on Linux, said here so it stays).
export ASAN_OPTIONS="detect_leaks=1:detect_odr_violation=2:check_initialization_order=1:strict_init_order=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT/Build/Sanitizers/tsan.supp"
export LSAN_OPTIONS="suppressions=$ROOT/Build/Sanitizers/lsan.supp"

# norvo_sanitized_build <folder> <sanitizers> [targets...]
norvo_sanitized_build()
{
	local FOLDER="$1"
	local SANITIZERS="$2"
	shift 2
	norvo_install_packages
	if [ ! -f "$FOLDER/build.ninja" ]; then
		cmake -S "$ROOT" -B "$FOLDER" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNORVO_SANITIZE="$SANITIZERS"
	fi
	if [ $# -gt 0 ]; then
		cmake --build "$FOLDER" -j "$JOBS" --target "$@"
	else
		cmake --build "$FOLDER" -j "$JOBS"
	fi
}

# norvo_run_host <folder> <arguments...>: the editor host on the example project, on a loopback address of its own.
norvo_run_host()
{
	local FOLDER="$1"
	shift
	local ADDRESS="127.0.$(( ($$ >> 8) & 255 )).$(( ($$ & 255) | 1 ))"
	echo "EditorHost $*"
	"$FOLDER/Staged/Engine/Binaries/Linux/EditorHost" "$ROOT/Examples/Stage/Stage.uproject" -multihome="$ADDRESS" "$@"
}

run_address()
{
	local FOLDER="$ROOT/build-asan"
	norvo_sanitized_build "$FOLDER" "address,undefined"
	(cd "$FOLDER" && ctest -j "$(nproc)" --output-on-failure --timeout 600 "$@")
	norvo_run_host "$FOLDER" -Frames=120
	norvo_run_host "$FOLDER" -Frames=120 -ExecCmds="PIE.Start 30"
	norvo_run_host "$FOLDER" -game -Frames=60
}

run_thread()
{
	local FOLDER="$ROOT/build-tsan"
	# The whole build, not only the threaded suites: their engines load every plugin the project enables.
	norvo_sanitized_build "$FOLDER" "thread"
	local LABELS
	LABELS="^($(IFS='|'; echo "${THREADED_SUITES[*]}"))\$"
	# Half the cores: an engine under ThreadSanitizer needs several times the memory and time it needs otherwise.
	local JOBS=$(( $(nproc) / 2 ))
	(cd "$FOLDER" && ctest -j "$(( JOBS > 0 ? JOBS : 1 ))" --output-on-failure --timeout 900 -L "$LABELS" "$@")
}

case "$KIND" in
	address) run_address "$@" ;;
	thread) run_thread "$@" ;;
	all)
		run_address "$@"
		run_thread "$@"
		;;
	*)
		echo "usage: $0 [address|thread|all] [ctest arguments...]" >&2
		exit 2
		;;
esac
echo "The sanitizers found nothing."
