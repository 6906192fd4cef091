#!/usr/bin/env python3
"""Reflection generator (first step: writes the module's generated source; reflected types come next)."""
import argparse
import os


def main():
	parser = argparse.ArgumentParser()
	parser.add_argument("--module", required=True)
	parser.add_argument("--kind", default="Engine")
	parser.add_argument("--root", required=True)
	parser.add_argument("--output", required=True)
	parser.add_argument("headers", nargs="*")
	args = parser.parse_args()
	os.makedirs(args.output, exist_ok=True)
	path = os.path.join(args.output, args.module + ".gen.cpp")
	text = "// Generated for module %s.\n" % args.module
	if not os.path.exists(path) or open(path).read() != text:
		with open(path, "w") as f:
			f.write(text)


if __name__ == "__main__":
	main()
