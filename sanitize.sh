#!/usr/bin/env bash
# Builds and runs the tests and the editor host under the sanitizers, each kind in a build folder of its own.
#
#   ./sanitize.sh            both runs below
#   ./sanitize.sh address    AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer, built with clang 19,
#                            in build-asan/: the whole test suite, then the editor host on a copy of Examples/Stage
#                            for 120 frames, with a play-in-editor session, and as a game
#   ./sanitize.sh thread     ThreadSanitizer, built with gcc, in build-tsan/: the test suites whose code runs on several
#                            threads
#
# Any report fails the run. Arguments after the kind go to CTest (./sanitize.sh address -R Json). A build folder
# configured with another compiler than its kind's is configured anew.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/Build/Setup.sh"

KIND="${1:-all}"
if [ $# -gt 0 ]; then
	shift
fi

# Suites whose code runs on threads of its own: the task graph and threads, the collector, Slate's and the editor's
# threads, sockets, HTTP, Remote Control, LiveLink, the maker's libraries (multi-engine server, devices,
# authentication, a module linked as the plugin's are), the runtime module's devices and server, the headless module's
# follower poll and UDP sender, the stage's multi-engine commands and follower hosts, and the editor module's render
# manager, render node and asynchronous actions.
THREADED_SUITES=(CoreTests CoreUObjectTests EditorTests SocketsTests NetworkingTests HttpTests WebRemoteControlTests LiveLinkTests
	NorvoThirdPartyTests NorvoLinkedModuleTests NorvoAuthServiceTests NorvoAuthTests NorvoVirtualProductionDeviceTests NorvoHeadlessTests
	NorvoVirtualProductionStageTests NorvoVirtualProductionStageHostTests NorvoVirtualProductionEditorTests
	NorvoVirtualProductionEditorAsyncActionTests)

# Every report ends the process with a failure; leak checking is on (the default on Linux, said here so it stays).
export ASAN_OPTIONS="detect_leaks=1:detect_odr_violation=2:check_initialization_order=1:strict_init_order=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT/Build/Sanitizers/tsan.supp"
export LSAN_OPTIONS="suppressions=$ROOT/Build/Sanitizers/lsan.supp"

# The address run's compiler. The leak checker of gcc 12's runtime (and of clang 14's) guesses where a thread's dynamic
# TLS block lies from its address alone: a block that starts 16 bytes into a page is taken for one of glibc 2.19, whose
# header before it would give the bounds. With glibc 2.36 the block comes from the sanitizer's own malloc, so the
# "header" is the allocator's chunk header, the range scanned is some 64 GiB from a small number, and the leak
# checker's tracer dies of it (Tracer caught signal 11) when the process ends. A library loaded at run time with a
# small thread-local block (libgnutls, which libcurl brings in, takes 16 bytes) lands there by chance. clang 19's
# runtime asks its allocator for the block's bounds instead; Tests/Build/Sanitizers puts a block there on purpose.
ADDRESS_CC=clang-19
ADDRESS_CXX=clang++-19
ADDRESS_PACKAGES=(clang-19 libclang-rt-19-dev)

# norvo_sanitized_build <folder> <sanitizers> <C compiler> <C++ compiler>
norvo_sanitized_build()
{
	local FOLDER="$1"
	local SANITIZERS="$2"
	norvo_install_packages
	local CC_PATH CXX_PATH CONFIGURED
	CC_PATH="$(command -v "$3")"
	CXX_PATH="$(command -v "$4")"
	if [ -f "$FOLDER/CMakeCache.txt" ]; then
		# Compared by the file they name: c++ and g++ are one compiler.
		CONFIGURED="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$FOLDER/CMakeCache.txt")"
		if [ "$(readlink -f "$CONFIGURED")" != "$(readlink -f "$CXX_PATH")" ]; then
			echo "$FOLDER was configured with $CONFIGURED: configuring it anew with $CXX_PATH"
			rm -rf "$FOLDER/CMakeCache.txt" "$FOLDER/CMakeFiles" "$FOLDER/build.ninja"
		fi
	fi
	if [ ! -f "$FOLDER/build.ninja" ]; then
		cmake -S "$ROOT" -B "$FOLDER" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNORVO_SANITIZE="$SANITIZERS" \
			-DCMAKE_C_COMPILER="$CC_PATH" -DCMAKE_CXX_COMPILER="$CXX_PATH"
	fi
	cmake --build "$FOLDER" -j "$JOBS"
}

# norvo_run_host <folder> <arguments...>: the editor host on a copy of the example project with the plugin that build
# staged (under <folder>/Example), on a loopback address of its own.
norvo_run_host()
{
	local FOLDER="$1"
	shift
	local ADDRESS="127.0.$(( ($$ >> 8) & 255 )).$(( ($$ & 255) | 1 ))"
	norvo_copy_example "$FOLDER" "$FOLDER/Example/Stage"
	echo "EditorHost $*"
	"$FOLDER/Staged/Engine/Binaries/Linux/EditorHost" "$FOLDER/Example/Stage/Stage.uproject" -multihome="$ADDRESS" "$@"
}

run_address()
{
	local FOLDER="$ROOT/build-asan"
	PACKAGES+=("${ADDRESS_PACKAGES[@]}")
	norvo_sanitized_build "$FOLDER" "address,undefined" "$ADDRESS_CC" "$ADDRESS_CXX"
	(cd "$FOLDER" && ctest -j "$(nproc)" --output-on-failure --timeout 600 "$@")
	norvo_run_host "$FOLDER" -Frames=120
	norvo_run_host "$FOLDER" -Frames=120 -ExecCmds="PIE.Start 30"
	norvo_run_host "$FOLDER" -game -Frames=60
}

run_thread()
{
	local FOLDER="$ROOT/build-tsan"
	# The whole build, not only the threaded suites: their engines load every plugin the project enables.
	norvo_sanitized_build "$FOLDER" "thread" gcc g++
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
