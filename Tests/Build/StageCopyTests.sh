#!/usr/bin/env bash
# ./stage.sh's copies of the example (norvo_copy_example): what the repository holds of the example, read from git or,
# without git, from the repository's ignore rules, with the staged plugin installed (its libraries linked, the rest
# copied); nothing a run of the example wrote, and of what the copy held before, only its logs. Run on a small
# repository of its own; then an install over an earlier one (norvo_install_plugin).
# Arguments: the repository's root, the build folder whose plugin is installed.
set -euo pipefail
REPOSITORY="$1"
BUILD="$2"
source "$REPOSITORY/Build/Setup.sh"
TEMP="$(mktemp -d)"
trap 'rm -rf "$TEMP"' EXIT
FAILURES=0

fail()
{
	echo "FAILED: $*" >&2
	FAILURES=$((FAILURES + 1))
}

# The example of a repository: its committed files, a file not committed yet, and what runs wrote (ignored).
ROOT="$TEMP/Repository"
EXAMPLE="$ROOT/Examples/Stage"
mkdir -p "$EXAMPLE/Config" "$EXAMPLE/Content/Maps" "$EXAMPLE/Content/Takes/2026-01-31" "$EXAMPLE/Saved/SaveGames"
printf '/Examples/Stage/Content/Takes/\nSaved/\n' > "$ROOT/.gitignore"
echo "{}" > "$EXAMPLE/Stage.uproject"
echo "[/Script/EngineSettings.GeneralProjectSettings]" > "$EXAMPLE/Config/DefaultGame.ini"
echo "map" > "$EXAMPLE/Content/Maps/Stage.umap"
echo "take" > "$EXAMPLE/Content/Takes/2026-01-31/Scene_1_0004.uasset"
echo "slot" > "$EXAMPLE/Saved/SaveGames/Slot.sav"

check_copy()
{
	local HOW="$1" COPY="$TEMP/$1/Stage" FILE
	mkdir -p "$COPY/Saved/Logs" "$COPY/Saved/SaveGames" "$COPY/Content/Takes"
	echo "earlier log" > "$COPY/Saved/Logs/Stage.log"
	echo "earlier slot" > "$COPY/Saved/SaveGames/Slot.sav"
	echo "earlier take" > "$COPY/Content/Takes/Scene_1_0001.uasset"
	norvo_copy_example "$BUILD" "$COPY"
	for FILE in Stage.uproject Config/DefaultGame.ini Content/Maps/Stage.umap Saved/Logs/Stage.log Plugins/NorvoTessaly/NorvoTessaly.uplugin; do
		[ -f "$COPY/$FILE" ] || fail "$HOW: $FILE is missing"
	done
	for FILE in Content/Takes Saved/SaveGames; do
		[ ! -e "$COPY/$FILE" ] || fail "$HOW: $FILE came along"
	done
	[ "$BUILD/Staged/NorvoTessaly/Binaries/Linux/libUE4Editor-NorvoVirtualProduction.so" -ef \
		"$COPY/Plugins/NorvoTessaly/Binaries/Linux/libUE4Editor-NorvoVirtualProduction.so" ] || fail "$HOW: the plugin's module is not the staged file"
	[ ! "$BUILD/Staged/NorvoTessaly/NorvoTessaly.uplugin" -ef "$COPY/Plugins/NorvoTessaly/NorvoTessaly.uplugin" ] \
		|| fail "$HOW: the plugin's descriptor is the staged file, not a copy"
	# The libraries are the staged files; the sources, the maker's headers and the modules' manifest are copies.
	[ "$BUILD/Staged/NorvoTessaly/ThirdParty/Norvo/libNorvoTrackingAPI.so" -ef "$COPY/Plugins/NorvoTessaly/ThirdParty/Norvo/libNorvoTrackingAPI.so" ] \
		|| fail "$HOW: the maker's library is not the staged file"
	for FILE in Source/NorvoVirtualProduction/NorvoVirtualProduction.Build.cs ThirdParty/Norvo/Include/NorvoTrackingAPI/Timecode.h \
		Binaries/Linux/UE4Editor.modules; do
		cmp -s "$BUILD/Staged/NorvoTessaly/$FILE" "$COPY/Plugins/NorvoTessaly/$FILE" || fail "$HOW: $FILE is not installed as staged"
		[ ! "$BUILD/Staged/NorvoTessaly/$FILE" -ef "$COPY/Plugins/NorvoTessaly/$FILE" ] || fail "$HOW: $FILE is the staged file, not a copy"
	done
}

git -C "$ROOT" init -q
echo "new" > "$EXAMPLE/Content/Maps/Added.umap"
check_copy git
[ -f "$TEMP/git/Stage/Content/Maps/Added.umap" ] || fail "git: a file not committed yet but not ignored is left out"
rm -rf "$ROOT/.git"
check_copy plain

# Installing again over an earlier install: what the stage no longer holds goes from the folders nothing writes into at
# run time (a source file since removed, a library of an earlier naming), and what a run wrote into the content stays.
INSTALLED="$TEMP/git/Stage/Plugins/NorvoTessaly"
echo "earlier" > "$INSTALLED/Source/NorvoVirtualProduction/Private/Removed.cpp"
echo "earlier" > "$INSTALLED/Binaries/Linux/UE4Editor-NorvoVirtualProduction.so"
echo "written at run time" > "$INSTALLED/Content/Written.json"
# A copy an earlier staging left, older than the file the staging holds now.
echo "earlier" > "$INSTALLED/Source/NorvoVirtualProduction/NorvoVirtualProduction.Build.cs"
touch -d @0 "$INSTALLED/Source/NorvoVirtualProduction/NorvoVirtualProduction.Build.cs"
norvo_install_plugin "$BUILD/Staged/NorvoTessaly" "$TEMP/git/Stage"
for FILE in Source/NorvoVirtualProduction/Private/Removed.cpp Binaries/Linux/UE4Editor-NorvoVirtualProduction.so; do
	[ ! -e "$INSTALLED/$FILE" ] || fail "reinstall: $FILE, which the stage does not hold, is left"
done
[ -f "$INSTALLED/Content/Written.json" ] || fail "reinstall: what a run wrote into the content is gone"
cmp -s "$INSTALLED/Source/NorvoVirtualProduction/NorvoVirtualProduction.Build.cs" \
	"$BUILD/Staged/NorvoTessaly/Source/NorvoVirtualProduction/NorvoVirtualProduction.Build.cs" || fail "reinstall: a source the staging changed since is not brought up to date"

[ "$FAILURES" -eq 0 ] && echo "passed"
exit "$FAILURES"
