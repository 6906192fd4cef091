#!/usr/bin/env python3
"""The start-up checks' export tables as a 4.27 editor on Linux compiles them: with clang and libc++, the engine's own
C++ library, against the maker's libraries built with libc++ too. This build of the stand-in uses the distribution's
libstdc++, whose names for the standard library's types (std::function, which the maker's API passes) differ from
libc++'s; so a build of its own, in a folder of the build, compiles the maker's stand-in libraries (ThirdParty/Norvo),
the modules' tables and their check with libc++, and the check shows every name of the tables exported by those
libraries. The set-up step (Build/Setup.sh) installs clang, libc++-dev and libc++abi-dev; without them this test fails."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIRECTORY = os.path.abspath(os.path.join(HERE, "..", "..", "..", ".."))
BUILD_DIRECTORY = None
CMAKE = "cmake"
CONFIGURE_OPTIONS = []
PACKAGES = "clang, libc++-dev and libc++abi-dev (Build/Setup.sh installs them)"
LIBCXX_FLAGS = ["-stdlib=libc++"]
MAKERS_LIBRARIES = ("libNorvoVirtualProductionAPI.so", "libNorvoTrackingAPI.so", "libNorvoAuthAPI.so")


def run(command, **options):
	return subprocess.run(command, capture_output=True, text=True, **options)


def needed(library):
	output = run(["readelf", "-d", "-W", library], check=True).stdout
	return [line.split("[", 1)[1].split("]", 1)[0] for line in output.splitlines() if "(NEEDED)" in line]


class LibCxxExportTests(unittest.TestCase):
	def setUp(self):
		if BUILD_DIRECTORY is None:
			self.fail("no build folder given (--build-directory)")

	def require_libcxx(self):
		"""clang compiles and links a program against libc++, and that program is libc++'s (its version macro)."""
		compiler = shutil.which("clang++")
		self.assertIsNotNone(compiler, "clang++ is not installed: install " + PACKAGES)
		with tempfile.TemporaryDirectory() as folder:
			source = os.path.join(folder, "libcxx.cpp")
			with open(source, "w", encoding="utf-8") as out:
				out.write("#include <functional>\n#ifndef _LIBCPP_VERSION\n#error not libc++\n#endif\n"
					"int main() { std::function<int()> F = [] { return 0; }; return F(); }\n")
			result = run([compiler] + LIBCXX_FLAGS + [source, "-o", os.path.join(folder, "libcxx")])
		self.assertEqual(result.returncode, 0, "clang++ cannot build with libc++: install %s\n%s" % (PACKAGES, result.stderr))
		return compiler

	def test_the_tables_name_what_the_makers_libraries_built_with_libcxx_export(self):
		compiler = self.require_libcxx()
		flags = " ".join(LIBCXX_FLAGS)
		# Configured once; a build of it later brings it up to date with the sources, as any build folder.
		if not any(os.path.isfile(os.path.join(BUILD_DIRECTORY, name)) for name in ("build.ninja", "Makefile")):
			configure = run([CMAKE, "-S", SOURCE_DIRECTORY, "-B", BUILD_DIRECTORY, "-DCMAKE_BUILD_TYPE=Debug",
				"-DCMAKE_CXX_COMPILER=" + compiler, "-DCMAKE_C_COMPILER=" + os.path.join(os.path.dirname(compiler), "clang"),
				"-DCMAKE_CXX_FLAGS=" + flags, "-DNORVO_LIBCXX_CHECK=ON", "-DNORVO_PRECOMPILED_HEADERS=OFF"] + CONFIGURE_OPTIONS,
				timeout=600)
			self.assertEqual(configure.returncode, 0, configure.stdout + configure.stderr)
		jobs = os.environ.get("NORVO_JOBS", "2")
		build = run([CMAKE, "--build", BUILD_DIRECTORY, "--target", "NorvoMakerExportCheck", "-j", jobs], timeout=1500)
		self.assertEqual(build.returncode, 0, build.stdout[-20000:] + build.stderr)

		# The maker's libraries of that build are libc++'s: their C++ names are those of a 4.27 editor's modules.
		makers = os.path.join(BUILD_DIRECTORY, "Staged", "NorvoTessaly", "ThirdParty", "Norvo")
		for library in MAKERS_LIBRARIES:
			with self.subTest(library=library):
				dependencies = needed(os.path.join(makers, library))
				self.assertIn("libc++.so.1", dependencies)
				self.assertNotIn("libstdc++.so.6", dependencies)

		check = run([os.path.join(BUILD_DIRECTORY, "Tests", "NorvoMakerExportCheck"), makers, "--expect=libc++"], timeout=120)
		print(check.stdout, end="")
		self.assertEqual(check.returncode, 0, check.stdout + check.stderr)


if __name__ == "__main__":
	arguments = argparse.ArgumentParser()
	arguments.add_argument("--source-directory", default=SOURCE_DIRECTORY)
	arguments.add_argument("--build-directory")
	arguments.add_argument("--cmake", default="cmake")
	arguments.add_argument("--configure-option", action="append", default=[])
	known, rest = arguments.parse_known_args()
	SOURCE_DIRECTORY = os.path.abspath(known.source_directory)
	BUILD_DIRECTORY = known.build_directory and os.path.abspath(known.build_directory)
	CMAKE = known.cmake
	CONFIGURE_OPTIONS = known.configure_option
	unittest.main(argv=[sys.argv[0]] + rest)
