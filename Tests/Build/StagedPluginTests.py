#!/usr/bin/env python3
"""The staged plugin is what the engine's plugin packaging leaves, so that a 4.27 project can take it: the descriptor,
every module's Build.cs and sources, the maker's headers and libraries where the Build.cs files look for them, the
modules' libraries with the manifest of the engine's build, content, config and the plugin browser's icon."""

import argparse
import filecmp
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "cmake"))

import ModuleRules  # noqa: E402

SOURCE_DIRECTORY = os.path.abspath(os.path.join(HERE, "..", ".."))
STAGED_DIRECTORY = None
MANIFEST_WRITER = os.path.join(SOURCE_DIRECTORY, "cmake", "ModuleManifest.py")
MAKER_INCLUDE = re.compile(r'^\s*#\s*include\s*"(Norvo\w+API/[^"]+)"', re.MULTILINE)


def staged_plugin():
	if STAGED_DIRECTORY is None:
		raise unittest.SkipTest("no staged folder given")
	return os.path.join(STAGED_DIRECTORY, "NorvoTessaly")


def files_under(folder):
	found = set()
	for root, _, names in os.walk(folder):
		found.update(os.path.relpath(os.path.join(root, name), folder) for name in names)
	return found


def descriptor_modules():
	with open(os.path.join(SOURCE_DIRECTORY, "NorvoTessaly.uplugin"), "r", encoding="utf-8") as descriptor:
		return sorted(module["Name"] for module in json.load(descriptor)["Modules"])


def read_json(path):
	with open(path, "r", encoding="utf-8") as source:
		return json.load(source)


class StagedLayoutTests(unittest.TestCase):
	def test_the_folder_holds_what_the_packaging_leaves_and_nothing_of_the_build(self):
		plugin = staged_plugin()
		self.assertEqual(sorted(os.listdir(plugin)),
			["Binaries", "Config", "Content", "NorvoTessaly.uplugin", "Resources", "Source", "ThirdParty"])
		self.assertTrue(filecmp.cmp(os.path.join(plugin, "NorvoTessaly.uplugin"), os.path.join(SOURCE_DIRECTORY, "NorvoTessaly.uplugin"), shallow=False))
		staged = files_under(plugin)
		self.assertEqual([name for name in staged if os.path.basename(name) == "CMakeLists.txt"], [])
		for folder in ("Content", "Config", "Resources"):
			with self.subTest(folder=folder):
				self.assertEqual({name for name in staged if name.startswith(folder + os.sep)},
					{os.path.join(folder, name) for name in files_under(os.path.join(SOURCE_DIRECTORY, folder))})

	def test_source_is_the_repositorys_and_holds_every_module_of_the_descriptor(self):
		plugin = staged_plugin()
		repository = os.path.join(SOURCE_DIRECTORY, "Source")
		staged = os.path.join(plugin, "Source")
		self.assertEqual(files_under(staged), files_under(repository))
		for name in sorted(files_under(repository)):
			self.assertTrue(filecmp.cmp(os.path.join(staged, name), os.path.join(repository, name), shallow=False), name)
		for module in descriptor_modules():
			with self.subTest(module=module):
				self.assertTrue(os.path.isfile(os.path.join(staged, module, module + ".Build.cs")))
				self.assertTrue(any(name.endswith(".cpp") for name in files_under(os.path.join(staged, module))))

	def test_each_modules_rules_find_the_makers_headers_and_libraries_in_the_staged_folder(self):
		plugin = staged_plugin()
		include = os.path.join(plugin, "ThirdParty", "Norvo", "Include")
		repository_include = os.path.join(SOURCE_DIRECTORY, "ThirdParty", "Norvo", "Include")
		self.assertEqual(files_under(include), files_under(repository_include))
		modules = {module: ModuleRules.read_rules(os.path.join(plugin, "Source", module, module + ".Build.cs"), plugin)
			for module in descriptor_modules()}

		def public_paths(module, seen):
			"""A plugin module's public include paths with those of the plugin modules it passes on, as the build tool
			gives them to a module that depends on it."""
			if module not in modules or module in seen:
				return []
			seen.add(module)
			lists = modules[module].lists
			return lists["PublicIncludePaths"] + [path for other in lists["PublicDependencyModuleNames"] for path in public_paths(other, seen)]

		for module, rules in modules.items():
			with self.subTest(module=module):
				for path in rules.lists["PublicIncludePaths"] + rules.lists["PrivateIncludePaths"]:
					self.assertTrue(os.path.isdir(path), path)
				for path in rules.lists["RuntimeDependencies"] + rules.lists["PublicAdditionalLibraries"]:
					self.assertTrue(os.path.isfile(path), path)
				# Every header of the maker's that the module's sources include lies on the include paths the build tool
				# gives the module: its own, and those of the plugin's modules it depends on.
				paths = rules.lists["PrivateIncludePaths"] + public_paths(module, set())
				for other in (rules.lists["PrivateDependencyModuleNames"] + rules.lists["PublicIncludePathModuleNames"]
						+ rules.lists["PrivateIncludePathModuleNames"]):
					paths += public_paths(other, set())
				folder = os.path.join(plugin, "Source", module)
				included = set()
				for name in files_under(folder):
					with open(os.path.join(folder, name), "r", encoding="utf-8", errors="replace") as source:
						included.update(MAKER_INCLUDE.findall(source.read()))
				for header in sorted(included):
					self.assertTrue(any(os.path.isfile(os.path.join(path, header)) for path in paths), header)

	def test_the_manifest_names_every_modules_library_with_the_engines_build_id(self):
		plugin = staged_plugin()
		binaries = os.path.join(plugin, "Binaries", "Linux")
		manifest = read_json(os.path.join(binaries, "UE4Editor.modules"))
		engine = read_json(os.path.join(STAGED_DIRECTORY, "Engine", "Binaries", "Linux", "UE4Editor.modules"))
		self.assertRegex(engine["BuildId"], r"^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
		self.assertEqual(manifest["BuildId"], engine["BuildId"])
		self.assertEqual(manifest["Modules"], {module: "libUE4Editor-%s.so" % module for module in descriptor_modules()})
		# The folder holds those libraries and the manifest, nothing of an earlier naming.
		self.assertEqual(sorted(os.listdir(binaries)), sorted(list(manifest["Modules"].values()) + ["UE4Editor.modules"]))
		self.assertEqual(os.listdir(os.path.join(plugin, "Binaries")), ["Linux"])

	def test_the_plugin_browser_shows_a_128_pixel_icon(self):
		with open(os.path.join(staged_plugin(), "Resources", "Icon128.png"), "rb") as icon:
			header = icon.read(24)
		self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
		self.assertEqual(header[12:16], b"IHDR")
		self.assertEqual(struct.unpack(">II", header[16:24]), (128, 128))


# The maker's symbols, as nm lists them: functions, and classes' type information and tables.
MAKERS_SYMBOL = re.compile(r"^_Z(?:NK?|TIN|TSN|TVN)5norvo")
DYNAMIC_ENTRY = re.compile(r"\((NEEDED|RUNPATH|RPATH|SONAME)\)\s+[^[]*\[([^]]*)\]")
MAKERS_LIBRARIES = ("libNorvoAuthAPI.so", "libNorvoTrackingAPI.so", "libNorvoVirtualProductionAPI.so")


def dynamic_symbols(library, option):
	output = subprocess.run(["nm", "-D", option, library], capture_output=True, text=True, check=True).stdout
	return {line.split()[-1] for line in output.splitlines() if line.strip()}


def dynamic_entries(library):
	"""The libraries a library names (DT_NEEDED) and its runtime path, as the dynamic loader reads them."""
	output = subprocess.run(["readelf", "-d", "-W", library], capture_output=True, text=True, check=True).stdout
	needed = []
	search = []
	for kind, value in DYNAMIC_ENTRY.findall(output):
		if kind == "NEEDED":
			needed.append(value)
		elif kind != "SONAME":
			search += value.split(":")
	return needed, search


def soname(library):
	output = subprocess.run(["readelf", "-d", "-W", library], capture_output=True, text=True, check=True).stdout
	return [value for kind, value in DYNAMIC_ENTRY.findall(output) if kind == "SONAME"]


class ModuleLinkTests(unittest.TestCase):
	"""Each module library as the engine's Linux toolchain links it and its loader loads it: every symbol of the maker's
	that the module uses is defined by a library the module names, found through the module's own runtime path in the
	plugin's folder, so that an installed copy of the plugin loads its own libraries and a 4.27 build links."""

	def test_every_makers_symbol_a_module_uses_is_defined_by_a_library_it_names_in_the_plugins_folder(self):
		plugin = staged_plugin()
		binaries = os.path.join(plugin, "Binaries", "Linux")
		makers = os.path.join(plugin, "ThirdParty", "Norvo")
		users = []
		for module in descriptor_modules():
			with self.subTest(module=module):
				library = os.path.join(binaries, "libUE4Editor-%s.so" % module)
				used = {symbol for symbol in dynamic_symbols(library, "--undefined-only") if MAKERS_SYMBOL.match(symbol)}
				needed, search = dynamic_entries(library)
				self.assertEqual([entry for entry in search if entry.startswith(plugin)], [],
					"no absolute way into the staged plugin, which would serve a copy that lacks its own libraries")
				defined = set()
				for name in needed:
					if not os.path.isfile(os.path.join(makers, name)):
						continue
					# The loader takes the first folder of the runtime path that holds the library.
					found = [entry for entry in search if os.path.isfile(os.path.join(entry.replace("$ORIGIN", binaries), name))]
					self.assertTrue(found, "%s is found through the runtime path %s" % (name, search))
					self.assertTrue(found[0].startswith("$ORIGIN/"), found[0])
					self.assertTrue(os.path.samefile(found[0].replace("$ORIGIN", binaries), makers), found[0])
					defined |= dynamic_symbols(os.path.join(makers, name), "--defined-only")
				self.assertEqual(sorted(used - defined), [], "used by %s but defined by none of %s" % (module, needed))
				if used:
					users.append(module)
		# The modules that call the maker's functions: the check above looked at something.
		for module in ("NorvoVirtualProduction", "NorvoVirtualProductionEditor", "NorvoAuth"):
			self.assertIn(module, users)


class RuntimePathTests(unittest.TestCase):
	"""The ways the loader takes into the plugin's folder: each module's comes from its Build.cs (PublicRuntimeLibraryPaths,
	as the engine's build tool writes it, relative to the module's folder), and the maker's libraries carry none of this
	build, so that an installed copy of the plugin loads its own libraries or none."""

	def test_each_modules_runtime_path_into_the_plugin_is_what_its_rules_ask_for(self):
		plugin = staged_plugin()
		binaries = os.path.join(plugin, "Binaries", "Linux")
		modules = {module: ModuleRules.read_rules(os.path.join(plugin, "Source", module, module + ".Build.cs"), plugin)
			for module in descriptor_modules()}
		engine = os.path.join(STAGED_DIRECTORY, "Engine", "Binaries", "Linux")
		self.assertEqual([name for name in os.listdir(engine) if name in MAKERS_LIBRARIES], [])
		asking = []
		for module in sorted(modules):
			with self.subTest(module=module):
				_, search = dynamic_entries(os.path.join(binaries, "libUE4Editor-%s.so" % module))
				# Past the module's own folder ($ORIGIN, where the plugin's other modules are).
				into_plugin = [entry for entry in search if entry.startswith("$ORIGIN/")]
				asked = ModuleRules.runtime_library_paths(modules, module)
				self.assertEqual(sorted(os.path.realpath(entry.replace("$ORIGIN", binaries)) for entry in into_plugin),
					sorted(os.path.realpath(folder) for folder in asked))
				self.assertEqual([entry for entry in search if entry.startswith(plugin)], [])
				# Beside those, the module's own folder and the one absolute entry the README names: the stand-in engine's
				# folder, for the engine's libraries, which holds none of the maker's.
				self.assertEqual([entry for entry in search if not entry.startswith("$ORIGIN/")], [engine, "$ORIGIN"])
				if asked:
					asking.append(module)
		# The modules that link the maker's libraries, and those that link them through another module, ask for them.
		for module in ("NorvoAuth", "NorvoTracking", "NorvoVirtualProduction", "NorvoHeadless", "NorvoVirtualProductionEditor"):
			self.assertIn(module, asking)

	def test_the_makers_libraries_carry_no_absolute_runtime_path_and_are_named_by_their_files(self):
		makers = os.path.join(staged_plugin(), "ThirdParty", "Norvo")
		libraries = sorted(name for name in os.listdir(makers) if name.endswith(".so"))
		self.assertEqual(libraries, sorted(MAKERS_LIBRARIES))
		for library in libraries:
			with self.subTest(library=library):
				_, search = dynamic_entries(os.path.join(makers, library))
				self.assertEqual([entry for entry in search if not entry.startswith("$ORIGIN")], [])
				# The loader takes a library already loaded for one that needs it by this name.
				self.assertEqual(soname(os.path.join(makers, library)), [library])

	def test_a_copy_without_the_value_type_library_does_not_load_it_from_elsewhere(self):
		makers = os.path.join(staged_plugin(), "ThirdParty", "Norvo")
		environment = {key: value for key, value in os.environ.items() if key != "LD_LIBRARY_PATH"}

		def found_by_loader(library, dependency):
			# The loader's own search (ldd), without binding a symbol: a sanitizer build's libraries load only into a
			# process that holds the sanitizer's runtime, and the search is what is judged here.
			listing = subprocess.run(["ldd", library], capture_output=True, text=True, timeout=60, env=environment)
			for line in listing.stdout.splitlines():
				name, _, where = line.strip().partition(" => ")
				if name == dependency:
					return where.split(" (")[0]
			self.fail("%s needs no %s:\n%s" % (library, dependency, listing.stdout + listing.stderr))

		with tempfile.TemporaryDirectory() as folder:
			users = ["libNorvoAuthAPI.so", "libNorvoVirtualProductionAPI.so"]
			for library in users:
				shutil.copy2(os.path.join(makers, library), folder)
			for library in users:
				with self.subTest(library=library, beside=False):
					self.assertEqual(found_by_loader(os.path.join(folder, library), "libNorvoTrackingAPI.so"), "not found")
			shutil.copy2(os.path.join(makers, "libNorvoTrackingAPI.so"), folder)
			for library in users:
				with self.subTest(library=library, beside=True):
					self.assertEqual(os.path.realpath(found_by_loader(os.path.join(folder, library), "libNorvoTrackingAPI.so")),
						os.path.realpath(os.path.join(folder, "libNorvoTrackingAPI.so")))


class BuildIdTests(unittest.TestCase):
	def write(self, arguments):
		subprocess.run([sys.executable, MANIFEST_WRITER] + arguments, check=True, capture_output=True, text=True)

	def test_the_engines_id_follows_its_libraries_and_the_other_folders_take_it(self):
		with tempfile.TemporaryDirectory() as folder:
			libraries = [os.path.join(folder, name) for name in ("libUE4Editor-A.so", "libUE4Editor-B.so")]
			for library in libraries:
				with open(library, "wb") as out:
					out.write(b"library " + library.encode())
			engine = os.path.join(folder, "Engine", "UE4Editor.modules")
			plugin = os.path.join(folder, "Plugin", "UE4Editor.modules")
			modules = ["--module", "A=libUE4Editor-A.so", "--module", "B=libUE4Editor-B.so"]

			self.write(["--output", engine, "--build-id-of"] + libraries + modules)
			first = read_json(engine)
			self.assertEqual(first["Modules"], {"A": "libUE4Editor-A.so", "B": "libUE4Editor-B.so"})
			written_at = os.stat(engine).st_mtime_ns
			self.write(["--output", engine, "--build-id-of"] + libraries + modules)
			self.assertEqual(os.stat(engine).st_mtime_ns, written_at, "the same libraries leave the manifest as it was")

			with open(libraries[1], "ab") as out:
				out.write(b" changed")
			self.write(["--output", engine, "--build-id-of"] + libraries + modules)
			changed = read_json(engine)
			self.assertNotEqual(changed["BuildId"], first["BuildId"])

			self.write(["--output", plugin, "--build-id-from", engine, "--module", "P=libUE4Editor-P.so"])
			self.assertEqual(read_json(plugin), {"BuildId": changed["BuildId"], "Modules": {"P": "libUE4Editor-P.so"}})

			result = subprocess.run([sys.executable, MANIFEST_WRITER, "--output", plugin, "--build-id-from", engine,
				"--module", "P=../libUE4Editor-P.so"], capture_output=True, text=True)
			self.assertNotEqual(result.returncode, 0)
			self.assertIn("expected <Name>=<file name>", result.stderr)


if __name__ == "__main__":
	arguments = argparse.ArgumentParser()
	arguments.add_argument("--source-directory", default=SOURCE_DIRECTORY)
	arguments.add_argument("--staged-directory")
	known, rest = arguments.parse_known_args()
	SOURCE_DIRECTORY = os.path.abspath(known.source_directory)
	STAGED_DIRECTORY = known.staged_directory
	unittest.main(argv=[sys.argv[0]] + rest)
