#!/usr/bin/env python3
"""Reflection generator of the engine's modules and the plugin's.

Reads a module's headers and writes, into the output folder, <Header>.generated.h for every header that declares
reflected types (UCLASS, USTRUCT, UENUM, UINTERFACE, dynamic delegates) and <Module>.gen.cpp for the module.
Files are rewritten only when their text changes, so an edit recompiles only what depends on it.

Problems are reported as "file:line: error: message" and the tool exits with status 1.
"""

import argparse
import os
import sys

# The tool's modules sit beside it; compiled copies of them must not land in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from HeaderToolLexer import HeaderToolError, tokenize  # noqa: E402
from HeaderToolParser import HeaderParser  # noqa: E402
from HeaderToolWriter import ModuleWriter  # noqa: E402


def write_if_changed(path, text):
	try:
		with open(path, "r", encoding="utf-8") as existing:
			if existing.read() == text:
				return False
	except OSError:
		pass
	temporary = path + ".tmp"
	with open(temporary, "w", encoding="utf-8") as output:
		output.write(text)
	os.replace(temporary, path)
	return True


def parse_header(path):
	with open(path, "r", encoding="utf-8", errors="replace") as source:
		text = source.read()
	tokens, includes = tokenize(path, text)
	return HeaderParser(path, tokens, includes).parse()


def main(argv=None):
	parser = argparse.ArgumentParser(description=__doc__)
	parser.add_argument("--module", required=True)
	parser.add_argument("--kind", default="Engine", choices=("Engine", "Plugin"))
	parser.add_argument("--root", required=True)
	parser.add_argument("--output", required=True)
	parser.add_argument("headers", nargs="*")
	args = parser.parse_args(argv)

	os.makedirs(args.output, exist_ok=True)
	errors = []
	parsed = []
	for header in sorted(set(os.path.abspath(path) for path in args.headers)):
		try:
			parsed.append((header, parse_header(header)))
		except HeaderToolError as error:
			errors.append(str(error))
		except (OSError, UnicodeError) as error:
			errors.append("%s:1: error: cannot read the header (%s)" % (header, error))

	generated = {}
	for header, info in parsed:
		if info.generated_include is None:
			continue
		name = os.path.splitext(os.path.basename(header))[0] + ".generated.h"
		if name in generated:
			errors.append("%s:1: error: another header of module %s has the same name (%s); reflected headers need unique names" % (header, args.module, generated[name]))
			continue
		generated[name] = header

	if errors:
		for error in errors:
			print(error, file=sys.stderr)
		return 1

	writer = ModuleWriter(args.module, os.path.abspath(args.root), parsed)
	for header, info in parsed:
		if info.generated_include is None:
			continue
		name = os.path.splitext(os.path.basename(header))[0] + ".generated.h"
		write_if_changed(os.path.join(args.output, name), writer.generated_header(header, info))
	write_if_changed(os.path.join(args.output, args.module + ".gen.cpp"), writer.module_source())

	# Generated headers of headers that are gone or no longer reflected would be found by mistake.
	for existing in os.listdir(args.output):
		if existing.endswith(".generated.h") and existing not in generated:
			os.remove(os.path.join(args.output, existing))
	return 0


if __name__ == "__main__":
	sys.exit(main())
