#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs what a fresh Debian machine lacks, then configures and builds, and
# installs the built plugin in the example project.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
NORVO_BUILD_SCRIPTS="$ROOT/Build"
# The distribution's python3 (the package below), which starts at once, rather than a version manager's shim first on
# the PATH, which may start another program or two each time.
NORVO_PYTHON=/usr/bin/python3
[ -x "$NORVO_PYTHON" ] || NORVO_PYTHON=python3
BUILD_DIR="${NORVO_BUILD_DIR:-$ROOT/build}"
# How many compile jobs a build runs at once: every core unless NORVO_JOBS says fewer (several builds side by side).
JOBS="${NORVO_JOBS:-$(nproc)}"
# clang and libc++: the check of the maker's export names as a 4.27 editor compiles them on Linux (LibCxxExportTests).
PACKAGES=(cmake ninja-build g++ lld python3 libgtest-dev libgmock-dev nlohmann-json3-dev libcpp-httplib-dev
	libcurl4-openssl-dev libpng-dev zlib1g-dev pkgconf libbenchmark-dev curl clang libc++-dev libc++abi-dev)

norvo_install_packages()
{
	local MISSING=()
	for PACKAGE in "${PACKAGES[@]}"; do
		if ! dpkg-query -W -f='${Status}' "$PACKAGE" 2>/dev/null | grep -q "install ok installed"; then
			MISSING+=("$PACKAGE")
		fi
	done
	if [ ${#MISSING[@]} -gt 0 ]; then
		echo "Installing: ${MISSING[*]}"
		local SUDO=""
		if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
		$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
		$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${MISSING[@]}"
	fi
}

norvo_build()
{
	norvo_install_packages
	# Each step returns on failure itself: test.sh calls this where a failing command would not stop the function.
	if [ ! -f "$BUILD_DIR/build.ninja" ]; then
		cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug || return
	fi
	cmake --build "$BUILD_DIR" -j "$JOBS" || return
	norvo_install_plugin "$BUILD_DIR/Staged/NorvoTessaly" "$ROOT/Examples/Stage"
}

# norvo_copy_example <build folder> <project folder>: makes the folder a copy of the example project as the repository
# holds it (git's files of Examples/Stage; without git, its folders less those the repository's ignore rules name), with
# the plugin that build folder staged installed. Whatever the folder held goes, but the logs of earlier runs: takes,
# media assets and save games of earlier runs are no part of a fresh stage.
norvo_copy_example()
{
	local STAGED="$1/Staged/NorvoTessaly" PROJECT="$2" SOURCE="$ROOT/Examples/Stage" FILE IGNORED
	mkdir -p "$PROJECT/Saved"
	find "$PROJECT" -mindepth 1 -maxdepth 1 ! -name Saved -exec rm -rf {} +
	find "$PROJECT/Saved" -mindepth 1 -maxdepth 1 ! -name Logs -exec rm -rf {} +
	if git -C "$SOURCE" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
		while IFS= read -r -d '' FILE; do
			if [ -f "$SOURCE/$FILE" ]; then
				mkdir -p "$(dirname "$PROJECT/$FILE")"
				cp "$SOURCE/$FILE" "$PROJECT/$FILE"
			fi
		done < <(git -C "$SOURCE" ls-files -z --cached --others --exclude-standard)
	else
		cp -r "$SOURCE/Config" "$SOURCE/Content" "$SOURCE/Stage.uproject" "$PROJECT/"
		while IFS= read -r IGNORED; do
			rm -rf "${PROJECT:?}/$IGNORED"
		done < <(sed -n 's|^/Examples/Stage/||p' "$ROOT/.gitignore")
	fi
	norvo_install_plugin "$STAGED" "$PROJECT"
}

# norvo_install_plugin <staged plugin> <project>: installs the plugin the build staged in the project, as a project
# plugin under its Plugins/NorvoTessaly/, as a user installs or updates it (Build/InstallPlugin.py says how): the folder
# ends as staged whatever the files' times say, its libraries hard links to the staged ones and the rest copies, so
# what the plugin writes into its own folder at run time (the render metadata in its Content) stays with the project
# and never reaches the staged tree or the repository's Content.
norvo_install_plugin()
{
	"$NORVO_PYTHON" "$NORVO_BUILD_SCRIPTS/InstallPlugin.py" "$1" "$2"
}

# The fuzzing build (fuzz.sh, and the brief runs of test.sh): clang with libFuzzer, in a folder of its own, building the
# fuzz targets and only what they link.
FUZZ_BUILD_DIR="${NORVO_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"

# Whether clang can build a fuzz target here (clang++ with its libFuzzer and sanitizer runtimes); says why not.
norvo_can_fuzz()
{
	if ! command -v clang++ > /dev/null 2>&1 || ! command -v clang > /dev/null 2>&1; then
		echo "clang is not installed: the fuzz targets are not built."
		return 1
	fi
	local PROBE
	PROBE="$(mktemp -d)"
	printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' > "$PROBE/probe.cpp"
	if ! clang++ -fsanitize=fuzzer,address,undefined "$PROBE/probe.cpp" -o "$PROBE/probe" > /dev/null 2>&1; then
		rm -rf "$PROBE"
		echo "clang++ cannot link libFuzzer with the address and undefined sanitizers: the fuzz targets are not built."
		return 1
	fi
	rm -rf "$PROBE"
}

norvo_fuzz_build()
{
	norvo_install_packages
	if [ ! -f "$FUZZ_BUILD_DIR/build.ninja" ]; then
		cmake -S "$ROOT" -B "$FUZZ_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
			-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DNORVO_FUZZ=ON
	fi
	cmake --build "$FUZZ_BUILD_DIR" -j "$JOBS" --target NorvoFuzzTargets
}
