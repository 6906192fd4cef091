#!/usr/bin/env python3
"""The plugin's Build.cs files are read as the engine's build tool reads them, and the build applies what they say."""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "cmake"))

import ModuleRules  # noqa: E402

SOURCE_DIRECTORY = os.path.abspath(os.path.join(HERE, "..", ".."))
APPLIED_DIRECTORY = None
# The build's own cmake and the options of its configure (generator, compilers), for configures of fixture plugins.
CMAKE = None
CONFIGURE_OPTIONS = []
# Whether the build links the plugin's modules with undefined symbols refused: the plain build does; sanitizer builds,
# whose runtimes' symbols the executable holds, do not.
UNDEFINED_REFUSED = True
FIXTURE = os.path.join(HERE, "Fixtures", "NorvoFixture", "NorvoFixture.Build.cs")
PLUGIN = "/Plugins/NorvoTessaly"

WIN64_GAME = dict(ModuleRules.EDITOR_ON_LINUX, bBuildEditor=False, bBuildWithEditorOnlyData=False,
	Platform=("UnrealTargetPlatform", "Win64"), Type=("TargetType", "Game"),
	Configuration=("UnrealTargetConfiguration", "Shipping"))


def module_text(body, name="NorvoProbe"):
	return ("using UnrealBuildTool;\npublic class %s : ModuleRules\n{\n\tpublic %s(ReadOnlyTargetRules Target) : base(Target)\n"
		"\t{\n%s\n\t}\n}\n") % (name, name, body)


def read_text(text, path="/Plugins/NorvoTessaly/Source/NorvoProbe/NorvoProbe.Build.cs"):
	return ModuleRules.RulesParser(path, text, PLUGIN, ModuleRules.EDITOR_ON_LINUX).parse()


class ReadingTests(unittest.TestCase):
	def test_fixture_for_the_editor_on_linux(self):
		rules = ModuleRules.read_rules(FIXTURE, PLUGIN)
		module = os.path.dirname(FIXTURE)
		self.assertEqual(rules.name, "NorvoFixture")
		self.assertEqual(rules.lists["PublicDependencyModuleNames"], ["Core", "CoreUObject"])
		self.assertEqual(rules.lists["PrivateDependencyModuleNames"], ["Json", "UnrealEd"])
		self.assertEqual(rules.lists["PrivateIncludePathModuleNames"], ["Settings"])
		self.assertEqual(rules.lists["DynamicallyLoadedModuleNames"], ["LevelEditor"])
		self.assertEqual(rules.lists["PublicIncludePaths"], [PLUGIN + "/ThirdParty/Norvo/Include"])
		self.assertEqual(rules.lists["PrivateIncludePaths"], [module + "/Private/Detail"])
		self.assertEqual(rules.lists["RuntimeDependencies"], [PLUGIN + "/ThirdParty/Norvo/libNorvoFixtureAPI.so"])
		self.assertEqual(rules.lists["PublicRuntimeLibraryPaths"], [PLUGIN + "/ThirdParty/Norvo"])
		self.assertEqual(rules.lists["PrivateRuntimeLibraryPaths"], [os.path.normpath(module + "/../../Binaries/ThirdParty")])
		self.assertEqual(rules.lists["PublicDelayLoadDLLs"], [])
		self.assertEqual(rules.lists["PublicDefinitions"], ["NORVO_FIXTURE_DIAGNOSTICS=\"on\""])
		self.assertEqual(rules.properties["PrivatePCHHeaderFile"], module + "/Private/NorvoFixturePCH.h")
		self.assertEqual(rules.properties["PCHUsage"], ("PCHUsageMode", "UseExplicitOrSharedPCHs"))

	def test_fixture_for_a_windows_game_takes_the_other_branches(self):
		rules = ModuleRules.read_rules(FIXTURE, PLUGIN, WIN64_GAME)
		self.assertEqual(rules.lists["PrivateDependencyModuleNames"], ["Json", "GameOnly"])
		self.assertEqual(rules.lists["DynamicallyLoadedModuleNames"], [])
		self.assertEqual(rules.lists["PublicDelayLoadDLLs"], ["NorvoFixtureAPI.dll"])
		self.assertEqual(rules.lists["RuntimeDependencies"], [PLUGIN + "/ThirdParty/Norvo/NorvoFixtureAPI.dll"])
		self.assertEqual(rules.lists["PublicRuntimeLibraryPaths"], [])
		self.assertEqual(rules.lists["PublicDefinitions"], [])

	def test_what_the_reader_does_not_understand_stops_with_the_line(self):
		cases = [
			("PublicDependencyModuleName.Add(\"Core\");", 6, "is not a list of the module rules"),
			("PublicDependencyModuleNames.Remove(\"Core\");", 6, "only Add and AddRange"),
			("PublicDependencyModuleNames.Add(\"Core\")\n", 6, "expected ;, found }"),
			("PublicDependencyModuleNames.Add(\"Core Engine\");", 6, "is not a module name"),
			("if (Target.bBuildSomething) { }", 6, "is not a target property"),
			("if (Target.Platform == UnrealTargetPlatform.Amiga) { }", 6, "is not a value this build knows"),
			("if (Target.Platform == TargetType.Editor) { }", 6, "compares values of different kinds"),
			("PublicIncludePaths.Add(Path.Combine(EngineDirectory, \"X\"));", 6, "is not a string this build knows"),
			("PCHUsage = PCHUsageMode.Sometimes;", 6, "expected a PCHUsageMode value"),
			("bUseRTTI = true;", 6, "is not a property of the module rules"),
			("string A = \"x\";\n\t\tstring A = \"y\";", 7, "A is declared twice"),
			("PublicRuntimeLibraryPaths.Add(\"$ORIGIN/../Lib\");", 6, "is not a folder"),
		]
		for body, line, message in cases:
			with self.subTest(body=body):
				with self.assertRaises(ModuleRules.RulesError) as raised:
					read_text(module_text("\t\t" + body))
				self.assertIn("NorvoProbe.Build.cs:%d: error: " % line, str(raised.exception))
				self.assertIn(message, str(raised.exception))

	def test_the_class_must_be_the_module_the_file_names(self):
		with self.assertRaises(ModuleRules.RulesError) as raised:
			read_text(module_text("", name="NorvoOther"))
		self.assertIn("the class is NorvoOther but the file names module NorvoProbe", str(raised.exception))

	def test_a_module_loaded_by_one_that_links_it_is_not_built_first(self):
		def rules(name, links, loads):
			module = ModuleRules.ModuleRules(name, "/Source/%s/%s.Build.cs" % (name, name))
			module.lists["PrivateDependencyModuleNames"] = links
			module.lists["DynamicallyLoadedModuleNames"] = loads
			return module

		modules = {
			"Runtime": rules("Runtime", ["Core"], ["Editor", "Settings"]),
			"Headless": rules("Headless", ["Runtime"], []),
			"Editor": rules("Editor", ["Headless"], ["Runtime"]),
		}
		ordered = ModuleRules.order_dynamic_modules(modules)
		self.assertEqual(ordered["Runtime"], ["Settings"])
		self.assertEqual(ordered["Editor"], ["Runtime"])

	def test_a_module_gets_its_own_runtime_paths_and_the_public_ones_of_what_it_links(self):
		def rules(name, public, private, public_paths, private_paths):
			module = ModuleRules.ModuleRules(name, "/Source/%s/%s.Build.cs" % (name, name))
			module.lists["PublicDependencyModuleNames"] = public
			module.lists["PrivateDependencyModuleNames"] = private
			module.lists["PublicRuntimeLibraryPaths"] = public_paths
			module.lists["PrivateRuntimeLibraryPaths"] = private_paths
			return module

		# The editor links the runtime module through the headless one, which passes on what the runtime module passes on;
		# a private path stays with its module, and so does what a private dependency passes on.
		modules = {
			"Runtime": rules("Runtime", ["Core"], [], ["/Maker"], ["/RuntimeOnly"]),
			"Headless": rules("Headless", ["Runtime"], [], [], []),
			"Auth": rules("Auth", [], ["Runtime"], ["/Auth"], []),
			"Editor": rules("Editor", ["Headless"], ["Auth"], [], ["/Editor"]),
		}
		self.assertEqual(ModuleRules.runtime_library_paths(modules, "Runtime"), ["/Maker", "/RuntimeOnly"])
		self.assertEqual(ModuleRules.runtime_library_paths(modules, "Headless"), ["/Maker"])
		self.assertEqual(ModuleRules.runtime_library_paths(modules, "Editor"), ["/Editor", "/Maker", "/Auth"])


class PluginModuleTests(unittest.TestCase):
	def test_every_module_of_the_plugin_has_its_rules(self):
		with open(os.path.join(SOURCE_DIRECTORY, "NorvoTessaly.uplugin"), "r", encoding="utf-8") as descriptor:
			described = sorted(module["Name"] for module in json.load(descriptor)["Modules"])
		source = os.path.join(SOURCE_DIRECTORY, "Source")
		folders = sorted(name for name in os.listdir(source) if os.path.isdir(os.path.join(source, name)))
		self.assertEqual(folders, described)
		for name in folders:
			with self.subTest(module=name):
				rules = ModuleRules.read_rules(os.path.join(source, name, name + ".Build.cs"), SOURCE_DIRECTORY)
				self.assertEqual(rules.name, name)
				self.assertEqual(rules.properties.get("PCHUsage"), ("PCHUsageMode", "UseExplicitOrSharedPCHs"))

	def test_the_build_applies_each_modules_rules(self):
		source = os.path.join(SOURCE_DIRECTORY, "Source")
		names = sorted(os.listdir(source))
		modules = {name: ModuleRules.read_rules(os.path.join(source, name, name + ".Build.cs"), SOURCE_DIRECTORY)
			for name in names}
		ordered = ModuleRules.order_dynamic_modules(modules)
		for name in names:
			with self.subTest(module=name):
				lists = modules[name].lists
				applied = read_applied(name)
				linked = applied["LINK_LIBRARIES"]
				passed_on = applied["INTERFACE_LINK_LIBRARIES"]
				built_first = applied["MANUALLY_ADDED_DEPENDENCIES"]
				for module in lists["PublicDependencyModuleNames"]:
					self.assertIn(module, linked)
					self.assertIn(module, passed_on)
				for module in lists["PrivateDependencyModuleNames"]:
					self.assertIn(module, linked)
					self.assertNotIn(module, passed_on)
				for module in lists["PublicIncludePathModuleNames"] + lists["PrivateIncludePathModuleNames"]:
					self.assertNotIn(module, linked)
					self.assertIn(module + "_Reflection", built_first)
					self.assertTrue(any(folder.endswith("/Intermediate/" + module) for folder in applied["INCLUDE_DIRECTORIES"]))
				for module in lists["DynamicallyLoadedModuleNames"]:
					self.assertNotIn(module, linked)
					self.assertEqual(module in built_first, module in ordered[name])
				for path in lists["PublicIncludePaths"]:
					self.assertIn(path, applied["INTERFACE_INCLUDE_DIRECTORIES"])
				for path in lists["RuntimeDependencies"]:
					self.assertIn(os.path.basename(path)[len("lib"):-len(".so")], built_first)
				# The maker's libraries are linked and passed on to the module's users as the build tool passes them;
				# undefined symbols are refused.
				for path in lists["PublicAdditionalLibraries"]:
					library = os.path.basename(path)[len("lib"):-len(".so")]
					self.assertIn(library, linked)
					self.assertIn(library, passed_on)
				self.assertEqual("LINKER:--no-undefined" in applied["LINK_OPTIONS"], UNDEFINED_REFUSED)
				# A runtime path into the plugin for each folder the rules ask for, relative to the module's folder, and
				# no other: the build gives none of its own.
				binaries = os.path.join(SOURCE_DIRECTORY, "Binaries", "Linux")
				asked = {"$ORIGIN/" + os.path.relpath(folder, binaries) for folder in ModuleRules.runtime_library_paths(modules, name)}
				self.assertEqual({path for path in applied["INSTALL_RPATH"] if path.startswith("$ORIGIN/")}, asked)
				self.assertEqual([path for path in applied["INSTALL_RPATH"] if "ThirdParty" in path and not path.startswith("$ORIGIN/")], [])
				if lists["PublicAdditionalLibraries"]:
					self.assertIn("$ORIGIN/../../ThirdParty/Norvo", asked)
				pch = modules[name].properties.get("PrivatePCHHeaderFile")
				if pch:
					self.assertIn(pch, applied["PRECOMPILE_HEADERS"])

	def test_a_game_compiles_the_runtime_modules_without_the_editor(self):
		with open(os.path.join(SOURCE_DIRECTORY, "NorvoTessaly.uplugin"), "r", encoding="utf-8") as descriptor:
			types = {module["Name"]: module["Type"] for module in json.load(descriptor)["Modules"]}
		game_modules = sorted(name for name, kind in types.items() if kind in ModuleRules.GAME_MODULE_TYPES)
		self.assertIn("NorvoVirtualProduction", game_modules)
		self.assertNotIn("NorvoVirtualProductionEditor", game_modules)
		editor_modules = editor_module_names()
		for name in game_modules:
			with self.subTest(module=name):
				rules = ModuleRules.read_rules(os.path.join(SOURCE_DIRECTORY, "Source", name, name + ".Build.cs"),
					SOURCE_DIRECTORY, ModuleRules.GAME_ON_LINUX)
				applied = read_applied(name + "Game")
				self.assertIn("WITH_EDITOR=0", applied["COMPILE_DEFINITIONS"])
				self.assertIn("WITH_EDITORONLY_DATA=0", applied["COMPILE_DEFINITIONS"])
				for module in rules.lists["PublicDependencyModuleNames"] + rules.lists["PrivateDependencyModuleNames"]:
					self.assertIn(module + "Game" if module in game_modules else module, applied["LINK_LIBRARIES"])
				# No editor module's headers: including one outside a WITH_EDITOR guard must fail as in a game.
				for folder in applied["INCLUDE_DIRECTORIES"]:
					parts = folder.rstrip("/").split("/")
					owner = parts[-2] if parts[-1] in ("Public", "Classes", "Private") else parts[-1]
					self.assertNotIn(owner, editor_modules, folder)


class PlatformListTests(unittest.TestCase):
	def test_a_module_is_built_for_linux_as_the_lists_4_27_reads_say(self):
		# Each module's platform lists, and whether this build (Linux) builds it: the names of later engines are not read.
		cases = {
			"NorvoAll": ({}, True),
			"NorvoBoth": ({"WhitelistPlatforms": ["Win64", "Linux"]}, True),
			"NorvoWindows": ({"WhitelistPlatforms": ["Win64"]}, False),
			"NorvoNotLinux": ({"BlacklistPlatforms": ["Linux"]}, False),
			"NorvoLaterAllow": ({"PlatformAllowList": ["Win64"]}, True),
			"NorvoLaterDeny": ({"PlatformDenyList": ["Linux"]}, True),
		}
		with tempfile.TemporaryDirectory() as plugin:
			modules = [dict(lists, Name=name, Type="Runtime") for name, (lists, _) in cases.items()]
			with open(os.path.join(plugin, "NorvoPlatforms.uplugin"), "w", encoding="utf-8") as descriptor:
				json.dump({"FileVersion": 3, "Modules": modules}, descriptor)
			build_files = []
			for name in cases:
				os.makedirs(os.path.join(plugin, "Source", name))
				build_files.append(os.path.join(plugin, "Source", name, name + ".Build.cs"))
				with open(build_files[-1], "w", encoding="utf-8") as rules:
					rules.write(module_text("", name=name))
			output = os.path.join(plugin, "ModuleRules.cmake")
			self.assertEqual(ModuleRules.main(["--plugin-directory", plugin, "--output", output] + build_files), 0)
			with open(output, "r", encoding="utf-8") as written:
				built = re.search(r"^set\(NORVO_RULES_MODULES ([^)]*)\)$", written.read(), re.MULTILINE).group(1).split()
		self.assertEqual(sorted(built), sorted(name for name, (_, linux) in cases.items() if linux))

	def test_the_plugins_modules_name_their_platforms_as_4_27_reads_them(self):
		with open(os.path.join(SOURCE_DIRECTORY, "NorvoTessaly.uplugin"), "r", encoding="utf-8") as descriptor:
			modules = json.load(descriptor)["Modules"]
		for module in modules:
			with self.subTest(module=module["Name"]):
				self.assertEqual(module.get("WhitelistPlatforms"), ["Win64", "Linux"])
				self.assertEqual([key for key in module if key.startswith("Platform")], [])


class MakerLibraryTests(unittest.TestCase):
	"""Linux has no delayed import: a module links on Linux the maker's libraries whose import libraries it links on
	Windows, for the editor and for a game, and stages each of them."""

	@staticmethod
	def libraries(paths, prefix, extension):
		names = set()
		for path in paths:
			name = os.path.basename(path)
			if name.startswith(prefix) and name.endswith(extension):
				names.add(name[len(prefix):-len(extension)])
		return names

	def test_each_module_links_on_linux_what_it_links_on_windows(self):
		source = os.path.join(SOURCE_DIRECTORY, "Source")
		linking = []
		for name in sorted(os.listdir(source)):
			build_file = os.path.join(source, name, name + ".Build.cs")
			for editor in (True, False):
				with self.subTest(module=name, editor=editor):
					kind = {} if editor else dict(bBuildEditor=False, bBuildWithEditorOnlyData=False, Type=("TargetType", "Game"))
					windows = ModuleRules.read_rules(build_file, SOURCE_DIRECTORY,
						dict(ModuleRules.EDITOR_ON_LINUX, Platform=("UnrealTargetPlatform", "Win64"), **kind)).lists
					linux = ModuleRules.read_rules(build_file, SOURCE_DIRECTORY, dict(ModuleRules.EDITOR_ON_LINUX, **kind)).lists
					linked = self.libraries(windows["PublicAdditionalLibraries"], "", ".lib")
					self.assertEqual(self.libraries(linux["PublicAdditionalLibraries"], "lib", ".so"), linked)
					self.assertEqual(self.libraries(linux["RuntimeDependencies"], "lib", ".so"), linked)
					self.assertEqual(self.libraries(windows["RuntimeDependencies"], "", ".dll"), linked)
					if linked:
						linking.append(name)
		self.assertIn("NorvoVirtualProduction", linking)
		self.assertIn("NorvoAuth", linking)


class PluginDependencyTests(unittest.TestCase):
	def test_each_engine_plugin_lists_the_modules_of_its_source_folder(self):
		for path in engine_plugin_descriptors():
			with self.subTest(plugin=os.path.basename(path)):
				with open(path, "r", encoding="utf-8") as descriptor:
					listed = sorted(module["Name"] for module in json.load(descriptor)["Modules"])
				source = os.path.join(os.path.dirname(path), "Source")
				self.assertEqual(sorted(os.listdir(source)), listed)

	def test_a_module_of_a_plugin_the_descriptor_does_not_enable_stops_the_configure(self):
		if CMAKE is None:
			raise unittest.SkipTest("no cmake given")
		fixture = os.path.join(HERE, "Fixtures", "NorvoUnlisted")
		with tempfile.TemporaryDirectory() as build:
			result = subprocess.run([CMAKE, "-S", SOURCE_DIRECTORY, "-B", build, "-DNORVO_TESTS=OFF",
				"-DNORVO_PLUGIN_SOURCE_DIR=" + fixture] + CONFIGURE_OPTIONS, capture_output=True, text=True, timeout=300)
		self.assertNotEqual(result.returncode, 0, result.stdout)
		output = result.stderr
		self.assertIn("Plugin 'NorvoUnlisted' does not list plugin 'LiveLink' as a dependency, but module 'NorvoUnlisted' "
			"depends on 'LiveLinkComponents'.", output)
		self.assertIn("Could not find definition for module 'NorvoNoSuchModule', (referenced via NorvoUnlisted.uplugin -> "
			"NorvoUnlisted.Build.cs)", output)
		# An engine module, and a module of a plugin the descriptor enables, pass.
		for module in ("'Core'", "'CoreUObject'", "'TimecodeSynchronizer'"):
			self.assertNotIn(module, output)


class RuntimePathTests(unittest.TestCase):
	"""A module's runtime path to the maker's libraries comes from its Build.cs alone, as the engine's build tool writes
	it: a module whose rules forget it links, and the loader then cannot find the library."""

	def test_a_module_finds_the_makers_library_only_through_the_runtime_path_its_rules_ask_for(self):
		if CMAKE is None:
			raise unittest.SkipTest("no cmake given")
		fixture = os.path.join(HERE, "Fixtures", "NorvoRuntimePaths")
		modules = ["NorvoPathAsked", "NorvoPathForgotten"]
		with tempfile.TemporaryDirectory() as build:
			configure = subprocess.run([CMAKE, "-S", SOURCE_DIRECTORY, "-B", build, "-DNORVO_TESTS=OFF",
				"-DNORVO_PLUGIN_SOURCE_DIR=" + fixture] + CONFIGURE_OPTIONS, capture_output=True, text=True, timeout=300)
			self.assertEqual(configure.returncode, 0, configure.stdout + configure.stderr)
			built = subprocess.run([CMAKE, "--build", build, "-j", "2", "--target"] + modules,
				capture_output=True, text=True, timeout=300)
			self.assertEqual(built.returncode, 0, built.stdout + built.stderr)
			binaries = os.path.join(build, "Staged", "NorvoTessaly", "Binaries", "Linux")
			# Each loaded as the engine loads a module, by a process of its own that has no library path set.
			environment = {key: value for key, value in os.environ.items() if key != "LD_LIBRARY_PATH"}
			loads = {}
			for module in modules:
				library = os.path.join(binaries, "libUE4Editor-%s.so" % module)
				loads[module] = subprocess.run([sys.executable, "-c",
					"import ctypes, sys\nText = ctypes.CDLL(sys.argv[1]).%sText\nText.restype = ctypes.c_char_p\nprint(Text().decode())" % module,
					library], capture_output=True, text=True, timeout=60, env=environment)
		self.assertEqual(loads["NorvoPathAsked"].returncode, 0, loads["NorvoPathAsked"].stderr)
		self.assertEqual(loads["NorvoPathAsked"].stdout, "found\n")
		self.assertNotEqual(loads["NorvoPathForgotten"].returncode, 0)
		self.assertIn("libNorvoTrackingAPI.so: cannot open shared object file", loads["NorvoPathForgotten"].stderr)


def engine_plugin_descriptors():
	descriptors = []
	for folder, _, files in os.walk(os.path.join(SOURCE_DIRECTORY, "Engine", "Plugins")):
		descriptors += [os.path.join(folder, name) for name in files if name.endswith(".uplugin")]
	return sorted(descriptors)


def editor_module_names():
	"""The engine's editor modules (Engine/Source/Editor) and the modules of type Editor of every plugin here."""
	names = set(os.listdir(os.path.join(SOURCE_DIRECTORY, "Engine", "Source", "Editor")))
	for path in [os.path.join(SOURCE_DIRECTORY, "NorvoTessaly.uplugin")] + engine_plugin_descriptors():
		with open(path, "r", encoding="utf-8") as descriptor:
			names.update(module["Name"] for module in json.load(descriptor)["Modules"] if module["Type"] == "Editor")
	return names


def read_applied(name):
	if APPLIED_DIRECTORY is None:
		raise unittest.SkipTest("no build folder given")
	applied = {}
	with open(os.path.join(APPLIED_DIRECTORY, name + ".txt"), "r", encoding="utf-8") as source:
		for line in source:
			key, _, value = line.rstrip("\n").partition("=")
			applied[key] = [entry for entry in value.split("|") if entry]
	return applied


if __name__ == "__main__":
	arguments = argparse.ArgumentParser()
	arguments.add_argument("--source-directory", default=SOURCE_DIRECTORY)
	arguments.add_argument("--applied-directory")
	arguments.add_argument("--cmake")
	arguments.add_argument("--configure-option", action="append", default=[])
	arguments.add_argument("--undefined-allowed", action="store_true")
	known, rest = arguments.parse_known_args()
	SOURCE_DIRECTORY = os.path.abspath(known.source_directory)
	APPLIED_DIRECTORY = known.applied_directory
	CMAKE = known.cmake
	CONFIGURE_OPTIONS = known.configure_option
	UNDEFINED_REFUSED = not known.undefined_allowed
	unittest.main(argv=[sys.argv[0]] + rest)
