#!/usr/bin/env python3
"""Writes the module manifest (UE4Editor.modules) of a folder of module libraries, as the engine's build writes it.

    ModuleManifest.py --output <folder>/UE4Editor.modules --build-id-of <library>... --module <Name>=<file>...
    ModuleManifest.py --output <folder>/UE4Editor.modules --build-id-from <engine's manifest> --module <Name>=<file>...

The engine's manifest takes a new build id whenever the engine's module libraries change (--build-id-of: a digest of
their contents, in the form of a GUID); every other folder of the same build (the plugin's, the tests' fixtures')
takes the engine's (--build-id-from), so their modules load in this engine and in no other. The file is written only
when its text changes, and whole (through a temporary file in the same folder), so a reader never sees half of it.
"""

import argparse
import hashlib
import json
import os
import sys
import tempfile


def build_id_of(libraries):
	digest = hashlib.sha256()
	for library in sorted(libraries, key=os.path.basename):
		digest.update(os.path.basename(library).encode("utf-8") + b"\0")
		with open(library, "rb") as contents:
			for block in iter(lambda: contents.read(1 << 20), b""):
				digest.update(block)
	text = digest.hexdigest()[:32]
	return "-".join((text[0:8], text[8:12], text[12:16], text[16:20], text[20:32]))


def build_id_from(manifest):
	with open(manifest, "r", encoding="utf-8") as source:
		build_id = json.load(source).get("BuildId")
	if not isinstance(build_id, str) or not build_id:
		raise SystemExit("%s names no build id" % manifest)
	return build_id


def write_if_changed(path, text):
	try:
		with open(path, "r", encoding="utf-8") as existing:
			if existing.read() == text:
				return
	except OSError:
		pass
	folder = os.path.dirname(path)
	os.makedirs(folder, exist_ok=True)
	handle, temporary = tempfile.mkstemp(dir=folder, prefix=".UE4Editor.modules.")
	try:
		with os.fdopen(handle, "w", encoding="utf-8") as out:
			out.write(text)
		os.chmod(temporary, 0o644)
		os.replace(temporary, path)
	except BaseException:
		os.unlink(temporary)
		raise


def main(argv=None):
	arguments = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
	arguments.add_argument("--output", required=True)
	source = arguments.add_mutually_exclusive_group(required=True)
	source.add_argument("--build-id-of", nargs="+", metavar="LIBRARY")
	source.add_argument("--build-id-from", metavar="MANIFEST")
	arguments.add_argument("--module", action="append", default=[], metavar="NAME=FILE")
	options = arguments.parse_args(argv)

	modules = {}
	for entry in options.module:
		name, separator, file_name = entry.partition("=")
		if not separator or not name or not file_name or "/" in file_name:
			raise SystemExit("--module %s: expected <Name>=<file name>" % entry)
		modules[name] = file_name
	build_id = build_id_of(options.build_id_of) if options.build_id_of else build_id_from(options.build_id_from)
	manifest = {"BuildId": build_id, "Modules": dict(sorted(modules.items()))}
	write_if_changed(options.output, json.dumps(manifest, indent="\t") + "\n")
	return 0


if __name__ == "__main__":
	sys.exit(main())
