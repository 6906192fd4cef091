#!/usr/bin/env bash
# ./stage.sh's copies of the example (norvo_copy_example): what the repository holds of the example, read from git or,
# without git, from the repository's ignore rules, with the staged plugin installed (its libraries linked, the rest
# copied); nothing a run of the example wrote, and of what the copy held before, only its logs. Run on a small
# repository of its own; then installs over an earlier one and over an older build's (norvo_install_plugin).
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

# An update over a project copied from an older build, whose files are all newer by time than the staged ones (as after
# a copy, a source-control sync or a restore): the older build's manifest (another build id), descriptor (a module the
# new plugin dropped), sources, header, icons, filter and libraries (copies, not links), files the new plugin dropped in
# every folder the build makes, the object files an engine's build of the older sources left in Intermediate/, a
# descriptor of an earlier name, its Resources/ a link to a folder outside, and in its Content/ a shipped asset of the
# older build, an asset the user made and the render metadata a run wrote. After the install the plugin folder is the
# staged one, the user's and the run's files aside, and the engine starts on it; an install again writes nothing.
STAGED="$BUILD/Staged/NorvoTessaly"
OLDER="$TEMP/Older/Stage"
PLUGIN="$OLDER/Plugins/NorvoTessaly"
ROOT="$REPOSITORY" norvo_copy_example "$BUILD" "$OLDER"
sed -i 's/"BuildId": "[^"]*"/"BuildId": "00000000-0000-0000-0000-000000000001"/; s/"NorvoAuth": /"NorvoOld": "libUE4Editor-NorvoOld.so",\n\t\t&/' \
	"$PLUGIN/Binaries/Linux/UE4Editor.modules"
sed -i 's/"Modules": \[/&\n\t\t{ "Name": "NorvoOld", "Type": "Runtime", "LoadingPhase": "Default" },/' "$PLUGIN/NorvoTessaly.uplugin"
for LIBRARY in "$PLUGIN"/Binaries/Linux/*.so "$PLUGIN"/ThirdParty/Norvo/*.so; do
	rm "$LIBRARY"
	echo "the older build's library" > "$LIBRARY"
done
echo "the older build's library" > "$PLUGIN/Binaries/Linux/libUE4Editor-NorvoOld.so"
mkdir -p "$PLUGIN/Source/NorvoOld/Private" "$TEMP/Elsewhere/Resources"
echo "// the older build's" >> "$PLUGIN/Source/NorvoVirtualProduction/NorvoVirtualProduction.Build.cs"
echo "// the older build's" > "$PLUGIN/Source/NorvoOld/Private/NorvoOld.cpp"
mkdir -p "$PLUGIN/Intermediate/Build/Linux/x86_64-unknown-linux-gnu/UE4Editor/Development/NorvoVirtualProduction"
echo "the older build's object" \
	> "$PLUGIN/Intermediate/Build/Linux/x86_64-unknown-linux-gnu/UE4Editor/Development/NorvoVirtualProduction/Module.NorvoVirtualProduction.cpp.o"
echo "// the older build's" >> "$PLUGIN/ThirdParty/Norvo/Include/NorvoTrackingAPI/Timecode.h"
echo "// the older build's" > "$PLUGIN/ThirdParty/Norvo/Include/NorvoTrackingAPI/Dropped.h"
echo "; the older build's" >> "$PLUGIN/Config/FilterPlugin.ini"
echo "; the older build's" > "$PLUGIN/Config/DefaultNorvoOld.ini"
echo "{}" > "$PLUGIN/NorvoTessalyOld.uplugin"
echo "the older build's icon" > "$TEMP/Elsewhere/Resources/Icon128.png"
echo "the older build's icon" > "$TEMP/Elsewhere/Resources/IconOld.png"
rm -rf "$PLUGIN/Resources"
ln -s "$TEMP/Elsewhere/Resources" "$PLUGIN/Resources"
SHIPPED_ASSET="Content/Editor/NorvoStatus.uasset"
echo "the older build's asset" > "$PLUGIN/$SHIPPED_ASSET"
mkdir -p "$PLUGIN/Content/MovieRenderQueue" "$PLUGIN/Content/UserMade"
echo "the user's" > "$PLUGIN/Content/UserMade/Backdrop.uasset"
echo '{"cmd": "a run wrote this"}' > "$PLUGIN/Content/MovieRenderQueue/metadata.json"
find "$PLUGIN" "$TEMP/Elsewhere" -exec touch -h -d "tomorrow" {} +
norvo_install_plugin "$STAGED" "$OLDER" || fail "update: the install failed"
[ "$(cat "$PLUGIN/Content/UserMade/Backdrop.uasset" 2>/dev/null)" = "the user's" ] || fail "update: the user's asset in the plugin's content is gone"
[ "$(cat "$PLUGIN/Content/MovieRenderQueue/metadata.json" 2>/dev/null)" = '{"cmd": "a run wrote this"}' ] \
	|| fail "update: the render metadata a run wrote is gone"
[ ! -L "$PLUGIN/Resources" ] && [ "$(cat "$TEMP/Elsewhere/Resources/Icon128.png")" = "the older build's icon" ] \
	&& [ -f "$TEMP/Elsewhere/Resources/IconOld.png" ] || fail "update: the install wrote through the link in the plugin's Resources/"
for LIBRARY in Binaries/Linux/libUE4Editor-NorvoAuth.so ThirdParty/Norvo/libNorvoTrackingAPI.so; do
	[ "$STAGED/$LIBRARY" -ef "$PLUGIN/$LIBRARY" ] || fail "update: $LIBRARY is not the staged file"
done
[ ! "$STAGED/$SHIPPED_ASSET" -ef "$PLUGIN/$SHIPPED_ASSET" ] || fail "update: $SHIPPED_ASSET is the staged file, not a copy"
rm -rf "$PLUGIN/Content/UserMade" "$PLUGIN/Content/MovieRenderQueue/metadata.json"
diff -r --no-dereference "$STAGED" "$PLUGIN" > "$TEMP/difference" 2>&1 \
	|| fail "update: the plugin folder is not the staged one: $(head -c 2000 "$TEMP/difference")"
HOST="$BUILD/Staged/Engine/Binaries/Linux/EditorHost"
STATUS=0
# An address of its own, which no engine of ./run.sh or ./stage.sh takes.
"$HOST" "$OLDER/Stage.uproject" -Frames=10 "-multihome=127.0.$((RANDOM % 200 + 50)).$((RANDOM % 250 + 2))" \
	> "$TEMP/host" 2>&1 < /dev/null || STATUS=$?
[ "$STATUS" -eq 0 ] && grep -q "Ran 10 frames" "$TEMP/host" || fail "update: the engine does not start on the plugin (status $STATUS): $(grep -m 5 "Error" "$TEMP/host")"
# Installed again, over itself: nothing is written (each file keeps its inode and time).
find "$PLUGIN" -type f -exec stat -c '%n %i %y' {} + | sort > "$TEMP/before"
norvo_install_plugin "$STAGED" "$OLDER" || fail "again: the install failed"
find "$PLUGIN" -type f -exec stat -c '%n %i %y' {} + | sort > "$TEMP/after"
cmp -s "$TEMP/before" "$TEMP/after" || fail "again: an install over an equal plugin wrote: $(diff "$TEMP/before" "$TEMP/after" | head -5)"

[ "$FAILURES" -eq 0 ] && echo "passed"
exit "$FAILURES"
