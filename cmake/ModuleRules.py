#!/usr/bin/env python3
"""Reads the plugin's <Module>.Build.cs files for the CMake build, so the two can never drift.

The engine's build tool compiles each Build.cs as C#; this reader understands the small part of C# that module rules
use: `using` lines, an optional namespace, one `ModuleRules` class whose constructor adds to the rules' lists
(`X.Add(...)`, `X.AddRange(new string[] { ... })`), sets properties, declares string locals and branches on the target
(`if (Target.bBuildEditor)`, `Target.Platform == UnrealTargetPlatform.Win64`, `&&`, `||`, `!`). Branches are decided
for the targets this build makes: the editor on Linux, and a game on Linux for the modules the plugin's descriptor
gives a type a game loads (Runtime, ...). A module the descriptor keeps off Linux (its WhitelistPlatforms leave Linux
out, or its BlacklistPlatforms name it) is not built, as the build tool of 4.27 reads those lists. Anything else is an
error naming the file and line, so a rule the reader does not understand stops the configure instead of being dropped.

Writes a CMake file that sets, for every module, NORVO_RULES_<Module>_<LIST> to the list's values for the editor (and
NORVO_RULES_<Module>_RUNTIME_LIBRARY_FOLDERS to the folders its binary gets runtime paths to, its dependencies'
included), and for the game's modules (NORVO_RULES_GAME_MODULES) NORVO_GAME_RULES_<Module>_<LIST> for the game; module
names stay names, paths become absolute (PluginDirectory is the plugin's root, ModuleDirectory the Build.cs's folder),
and a runtime library path must name a folder. It also sets what the build checks the modules' dependencies against:
the plugin's name (NORVO_RULES_PLUGIN), its descriptor (NORVO_RULES_DESCRIPTOR) and the plugins the descriptor enables
(NORVO_RULES_PLUGINS).
"""

import glob
import json

import argparse
import os
import re
import sys

sys.dont_write_bytecode = True

MODULE_LISTS = (
	"PublicDependencyModuleNames",
	"PrivateDependencyModuleNames",
	"PublicIncludePathModuleNames",
	"PrivateIncludePathModuleNames",
	"DynamicallyLoadedModuleNames",
)
PATH_LISTS = (
	"PublicIncludePaths",
	"PrivateIncludePaths",
	"PublicAdditionalLibraries",
	"RuntimeDependencies",
	"PublicRuntimeLibraryPaths",
	"PrivateRuntimeLibraryPaths",
)
TEXT_LISTS = (
	"PublicDefinitions",
	"PrivateDefinitions",
	"PublicDelayLoadDLLs",
	"PublicSystemLibraries",
)
LISTS = MODULE_LISTS + PATH_LISTS + TEXT_LISTS

# Properties a module may set, with the type of value each takes.
PROPERTIES = {
	"PCHUsage": "PCHUsageMode",
	"PrivatePCHHeaderFile": "path",
	"CppStandard": "CppStandardVersion",
	"bEnforceIWYU": "bool",
	"bUseUnity": "bool",
	"bLegacyPublicIncludePaths": "bool",
	"ShadowVariableWarningLevel": "WarningLevel",
}

ENUMS = {
	"PCHUsageMode": ("Default", "NoPCHs", "NoSharedPCHs", "UseSharedPCHs", "UseExplicitOrSharedPCHs"),
	"CppStandardVersion": ("Default", "Cpp14", "Cpp17", "Cpp20", "Latest"),
	"WarningLevel": ("Off", "Warning", "Error"),
	"UnrealTargetPlatform": ("Win32", "Win64", "Mac", "Linux", "LinuxAArch64", "IOS", "Android", "TVOS", "HoloLens"),
	"TargetType": ("Game", "Editor", "Client", "Server", "Program"),
	"UnrealTargetConfiguration": ("Debug", "DebugGame", "Development", "Test", "Shipping"),
}

# The target this build makes: the editor, on Linux.
EDITOR_ON_LINUX = {
	"bBuildEditor": True,
	"bBuildWithEditorOnlyData": True,
	"bCompileAgainstEngine": True,
	"bCompileAgainstCoreUObject": True,
	"Platform": ("UnrealTargetPlatform", "Linux"),
	"Type": ("TargetType", "Editor"),
	"Configuration": ("UnrealTargetConfiguration", "Development"),
}

# A game on Linux: what a packaged game builds, without the editor and its editor-only data.
GAME_ON_LINUX = dict(EDITOR_ON_LINUX, bBuildEditor=False, bBuildWithEditorOnlyData=False, Type=("TargetType", "Game"))

# Module types of a plugin descriptor whose modules a game target builds; the others (Editor, Developer,
# UncookedOnly, Program, ...) belong to the editor or to tools.
GAME_MODULE_TYPES = ("Runtime", "RuntimeNoCommandlet", "RuntimeAndProgram", "CookedOnly", "ClientOnly",
	"ClientOnlyNoCommandlet")


class RulesError(Exception):
	pass


TOKEN = re.compile(r"""
	(?P<space>\s+)
	| (?P<comment>//[^\n]*|/\*.*?\*/)
	| (?P<string>@"(?:[^"]|"")*"|"(?:[^"\\\n]|\\.)*")
	| (?P<name>[A-Za-z_][A-Za-z_0-9]*)
	| (?P<number>[0-9]+)
	| (?P<op>==|!=|&&|\|\||[{}()\[\];,.=!+:<>])
	""", re.VERBOSE | re.DOTALL)

ESCAPES = {"n": "\n", "t": "\t", "\\": "\\", "\"": "\"", "'": "'", "0": "\0"}


def tokenize(path, text):
	tokens = []
	position = 0
	line = 1
	while position < len(text):
		match = TOKEN.match(text, position)
		if not match:
			raise RulesError("%s:%d: error: unexpected character %r" % (path, line, text[position]))
		kind = match.lastgroup
		value = match.group(kind)
		if kind == "string":
			value = ("str", decode_string(path, line, value))
		elif kind in ("name", "number", "op"):
			value = (kind, value)
		if kind not in ("space", "comment"):
			tokens.append((value, line))
		line += match.group(0).count("\n")
		position = match.end()
	tokens.append((("end", ""), line))
	return tokens


def decode_string(path, line, literal):
	if literal.startswith("@"):
		return literal[2:-1].replace("\"\"", "\"")
	body = literal[1:-1]
	result = []
	index = 0
	while index < len(body):
		character = body[index]
		if character == "\\":
			escaped = body[index + 1]
			if escaped not in ESCAPES:
				raise RulesError("%s:%d: error: unknown escape \\%s in a string" % (path, line, escaped))
			result.append(ESCAPES[escaped])
			index += 2
		else:
			result.append(character)
			index += 1
	return "".join(result)


class ModuleRules:
	def __init__(self, name, build_file):
		self.name = name
		self.build_file = build_file
		self.directory = os.path.dirname(os.path.abspath(build_file))
		self.lists = {name: [] for name in LISTS}
		self.properties = {}


class RulesParser:
	"""Reads one Build.cs, deciding each branch for the given target."""

	def __init__(self, path, text, plugin_directory, target):
		self.path = path
		self.tokens = tokenize(path, text)
		self.index = 0
		self.target = target
		self.plugin_directory = os.path.abspath(plugin_directory)
		self.locals = {}
		self.rules = None

	# Token helpers.
	def peek(self, offset=0):
		return self.tokens[min(self.index + offset, len(self.tokens) - 1)][0]

	def line(self):
		return self.tokens[min(self.index, len(self.tokens) - 1)][1]

	def fail(self, message):
		raise RulesError("%s:%d: error: %s" % (self.path, self.line(), message))

	def take(self, kind=None, value=None):
		token = self.peek()
		if (kind is not None and token[0] != kind) or (value is not None and token[1] != value):
			wanted = value if value is not None else kind
			found = token[1] if token[0] != "end" else "the end of the file"
			# A missing semicolon belongs to the statement it ends, as compilers report it.
			line = self.tokens[self.index - 1][1] if value == ";" and self.index > 0 else self.line()
			raise RulesError("%s:%d: error: expected %s, found %s" % (self.path, line, wanted, found))
		self.index += 1
		return token

	def accept(self, value):
		if self.peek()[0] in ("op", "name") and self.peek()[1] == value:
			self.index += 1
			return True
		return False

	def qualified_name(self):
		parts = [self.take("name")[1]]
		while self.accept("."):
			parts.append(self.take("name")[1])
		return parts

	# File structure.
	def parse(self):
		while self.peek() == ("name", "using"):
			self.index += 1
			self.qualified_name()
			self.take("op", ";")
		if self.accept("namespace"):
			self.qualified_name()
			self.take("op", "{")
			self.parse_class()
			self.take("op", "}")
		else:
			self.parse_class()
		self.take("end")
		return self.rules

	def parse_class(self):
		expected = os.path.basename(self.path)[:-len(".Build.cs")]
		self.take("name", "public")
		self.take("name", "class")
		name = self.take("name")[1]
		if name != expected:
			self.fail("the class is %s but the file names module %s" % (name, expected))
		self.take("op", ":")
		if self.qualified_name()[-1] != "ModuleRules":
			self.fail("the class must derive from ModuleRules")
		self.rules = ModuleRules(name, self.path)
		self.take("op", "{")
		self.take("name", "public")
		if self.take("name")[1] != name:
			self.fail("expected the constructor of %s" % name)
		self.take("op", "(")
		self.take("name", "ReadOnlyTargetRules")
		self.take("name", "Target")
		self.take("op", ")")
		self.take("op", ":")
		self.take("name", "base")
		self.take("op", "(")
		self.take("name", "Target")
		self.take("op", ")")
		self.parse_block(True)
		self.take("op", "}")

	# Statements; `active` is false inside a branch the target does not take (parsed, not applied).
	def parse_block(self, active):
		self.take("op", "{")
		outer = dict(self.locals)
		while not self.accept("}"):
			self.parse_statement(active)
		self.locals = outer

	def parse_statement(self, active):
		token = self.peek()
		if token == ("op", "{"):
			self.parse_block(active)
		elif token == ("name", "if"):
			self.index += 1
			self.take("op", "(")
			condition = self.parse_condition()
			self.take("op", ")")
			self.parse_statement(active and condition)
			if self.accept("else"):
				self.parse_statement(active and not condition)
		elif token in (("name", "string"), ("name", "var")):
			self.index += 1
			name = self.take("name")[1]
			if name in self.locals:
				self.fail("%s is declared twice" % name)
			self.take("op", "=")
			self.locals[name] = self.parse_text()
			self.take("op", ";")
		elif token[0] == "name":
			self.parse_member_statement(active)
		else:
			self.fail("unexpected %s" % token[1])

	def parse_member_statement(self, active):
		name = self.take("name")[1]
		if self.accept("."):
			method = self.take("name")[1]
			if name not in LISTS:
				self.fail("%s is not a list of the module rules this build reads" % name)
			self.take("op", "(")
			if method == "Add":
				values = [self.parse_text()]
			elif method == "AddRange":
				values = self.parse_string_array()
			else:
				self.fail("%s.%s: only Add and AddRange are understood" % (name, method))
			values = [self.resolve(name, value) for value in values]
			self.take("op", ")")
			self.take("op", ";")
			if active:
				self.rules.lists[name].extend(values)
			return
		if name not in PROPERTIES:
			self.fail("%s is not a property of the module rules this build reads" % name)
		self.take("op", "=")
		kind = PROPERTIES[name]
		if kind == "bool":
			value = self.parse_bool()
		elif kind == "path":
			value = self.resolve_module_path(self.parse_text())
		else:
			value = self.parse_enum(kind)
		self.take("op", ";")
		if active:
			self.rules.properties[name] = value

	def parse_string_array(self):
		self.take("name", "new")
		self.take("name", "string")
		self.take("op", "[")
		self.take("op", "]")
		self.take("op", "{")
		values = []
		while not self.accept("}"):
			values.append(self.parse_text())
			if not self.accept(","):
				self.take("op", "}")
				break
		return values

	# Expressions.
	def parse_text(self):
		value = self.parse_text_term()
		while self.accept("+"):
			value += self.parse_text_term()
		return value

	def parse_text_term(self):
		token = self.peek()
		if token[0] == "str":
			self.index += 1
			return token[1]
		if token[0] != "name":
			self.fail("expected a string, found %s" % token[1])
		if token[1] == "new":
			# RuntimeDependencies.Add(new RuntimeDependency(path)) names a file as a plain path does.
			self.index += 1
			self.take("name", "RuntimeDependency")
			self.take("op", "(")
			value = self.parse_text()
			self.take("op", ")")
			return value
		parts = self.qualified_name()
		if parts == ["Path", "Combine"]:
			self.take("op", "(")
			pieces = [self.parse_text()]
			while self.accept(","):
				pieces.append(self.parse_text())
			self.take("op", ")")
			return os.path.join(*pieces)
		if parts == ["PluginDirectory"]:
			return self.plugin_directory
		if parts == ["ModuleDirectory"]:
			return os.path.dirname(os.path.abspath(self.path))
		if len(parts) == 1 and parts[0] in self.locals:
			return self.locals[parts[0]]
		self.fail("%s is not a string this build knows" % ".".join(parts))

	def parse_bool(self):
		token = self.take("name")
		if token[1] not in ("true", "false"):
			self.fail("expected true or false, found %s" % token[1])
		return token[1] == "true"

	def parse_enum(self, kind):
		parts = self.qualified_name()
		if parts[0] == "ModuleRules":
			parts = parts[1:]
		if len(parts) != 2 or parts[0] != kind or parts[1] not in ENUMS[kind]:
			self.fail("expected a %s value, found %s" % (kind, ".".join(parts)))
		return (kind, parts[1])

	def parse_condition(self):
		value = self.parse_and()
		while self.accept("||"):
			right = self.parse_and()
			value = value or right
		return value

	def parse_and(self):
		value = self.parse_unary()
		while self.accept("&&"):
			right = self.parse_unary()
			value = value and right
		return value

	def parse_unary(self):
		if self.accept("!"):
			return not self.parse_unary()
		if self.accept("("):
			value = self.parse_condition()
			self.take("op", ")")
			return value
		left = self.parse_value()
		if self.peek() in (("op", "=="), ("op", "!=")):
			equal = self.take("op")[1] == "=="
			right = self.parse_value()
			if type(left) is not type(right) or (isinstance(left, tuple) and left[0] != right[0]):
				self.fail("compares values of different kinds")
			return (left == right) == equal
		if not isinstance(left, bool):
			self.fail("a condition must be true or false")
		return left

	def parse_value(self):
		parts = self.qualified_name()
		if parts == ["true"] or parts == ["false"]:
			return parts[0] == "true"
		if parts[0] == "Target":
			if len(parts) != 2 or parts[1] not in self.target:
				self.fail("%s is not a target property this build knows" % ".".join(parts))
			return self.target[parts[1]]
		if len(parts) == 2 and parts[0] in ENUMS and parts[1] in ENUMS[parts[0]]:
			return (parts[0], parts[1])
		self.fail("%s is not a value this build knows" % ".".join(parts))

	# Values as the lists hold them.
	def resolve(self, list_name, value):
		if list_name in MODULE_LISTS:
			if not re.fullmatch(r"[A-Za-z_][A-Za-z_0-9]*", value):
				self.fail("%r is not a module name" % value)
			return value
		if list_name in PATH_LISTS:
			without_folders = value.replace("$(PluginDir)", "").replace("$(ModuleDir)", "")
			if list_name.endswith("RuntimeLibraryPaths") and "$" in without_folders:
				# The build tool takes such a path as written ($ORIGIN/...); this build writes runtime paths from folders.
				self.fail("%r is not a folder: a runtime library path names the folder of the libraries" % value)
			return self.resolve_module_path(value)
		return value

	def resolve_module_path(self, value):
		directory = os.path.dirname(os.path.abspath(self.path))
		value = value.replace("$(PluginDir)", self.plugin_directory).replace("$(ModuleDir)", directory)
		return os.path.normpath(os.path.join(directory, value)).replace(os.sep, "/")


def read_rules(path, plugin_directory, target=None):
	with open(path, "r", encoding="utf-8-sig") as source:
		text = source.read()
	return RulesParser(path, text, plugin_directory, target or EDITOR_ON_LINUX).parse()


def order_dynamic_modules(modules):
	"""Keeps, of each module's dynamically loaded modules, those it can be built before.

	A module often loads by name a module that links it (the runtime module and its editor module); the build then
	orders the linking side only, since each is built before it is loaded."""
	after = {name: set(rules.lists["PublicDependencyModuleNames"]) | set(rules.lists["PrivateDependencyModuleNames"])
		for name, rules in modules.items()}

	def reaches(start, goal):
		seen = set()
		pending = [start]
		while pending:
			current = pending.pop()
			if current == goal:
				return True
			if current in seen:
				continue
			seen.add(current)
			pending.extend(after.get(current, ()))
		return False

	ordered = {}
	for name in sorted(modules):
		ordered[name] = []
		for loaded in modules[name].lists["DynamicallyLoadedModuleNames"]:
			if not reaches(loaded, name):
				after[name].add(loaded)
				ordered[name].append(loaded)
	return ordered


def runtime_library_paths(modules, name):
	"""The folders the engine's build tool gives the binary of module `name` runtime paths to: those its own rules name
	(PublicRuntimeLibraryPaths, PrivateRuntimeLibraryPaths), and the public ones each plugin module it depends on passes
	on, with what that module's public dependencies pass on in turn. `modules` maps the plugin's module names to rules."""

	def passed_on(module, seen):
		if module not in modules or module in seen:
			return []
		seen.add(module)
		lists = modules[module].lists
		further = [path for other in lists["PublicDependencyModuleNames"] for path in passed_on(other, seen)]
		return lists["PublicRuntimeLibraryPaths"] + further

	lists = modules[name].lists
	folders = lists["PublicRuntimeLibraryPaths"] + lists["PrivateRuntimeLibraryPaths"]
	for other in lists["PublicDependencyModuleNames"] + lists["PrivateDependencyModuleNames"]:
		folders += passed_on(other, set())
	return list(dict.fromkeys(folders))


# The platform this build makes its targets for, as a descriptor names it.
THIS_PLATFORM = "Linux"


class PluginDescriptor:
	"""What the build needs of the plugin's descriptor: its file, the type of each module it lists by name, the modules
	it builds for this platform, and the plugins it enables (those its modules may depend on)."""

	def __init__(self, path, types, plugins, platform_modules=None):
		self.path = path
		self.name = os.path.splitext(os.path.basename(path))[0]
		self.types = types
		self.plugins = plugins
		self.platform_modules = set(types) if platform_modules is None else set(platform_modules)


def is_built_for_platform(module, platform):
	"""Whether the engine's build tool builds a module entry of a descriptor for the platform: its lists under the names
	4.27 reads (WhitelistPlatforms, BlacklistPlatforms) decide; the names of later engines (PlatformAllowList, ...) are
	not read, so a module listing its platforms only under them is built for every platform, as 4.27 builds it."""
	allowed = module.get("WhitelistPlatforms", [])
	denied = module.get("BlacklistPlatforms", [])
	if not isinstance(allowed, list) or not isinstance(denied, list):
		raise TypeError("the platform lists of module %s are not lists" % module.get("Name"))
	return (not allowed or platform in allowed) and platform not in denied


def read_descriptor(plugin_directory):
	"""The plugin's descriptor: the one .uplugin in its folder."""
	descriptors = glob.glob(os.path.join(glob.escape(plugin_directory), "*.uplugin"))
	if len(descriptors) != 1:
		raise RulesError("%s: error: expected one plugin descriptor (.uplugin) in the folder, found %d" % (plugin_directory, len(descriptors)))
	try:
		with open(descriptors[0], "r", encoding="utf-8-sig") as source:
			descriptor = json.load(source)
		modules = descriptor.get("Modules", [])
		types = {module["Name"]: module.get("Type", "") for module in modules}
		platform_modules = [module["Name"] for module in modules if is_built_for_platform(module, THIS_PLATFORM)]
		plugins = [plugin["Name"] for plugin in descriptor.get("Plugins", []) if plugin.get("Enabled", False)]
		return PluginDescriptor(os.path.abspath(descriptors[0]).replace(os.sep, "/"), types, plugins, platform_modules)
	except (OSError, ValueError, KeyError, TypeError, AttributeError) as error:
		raise RulesError("%s:1: error: cannot read the modules and plugins of the descriptor (%s)" % (descriptors[0], error))


def cmake_quote(value):
	return "\"" + value.replace("\\", "\\\\").replace("\"", "\\\"").replace("$", "\\$").replace(";", "\\;") + "\""


def rules_lines(prefix, rules, dynamic_modules):
	lines = []
	for list_name in LISTS:
		values = rules.lists[list_name]
		if list_name == "DynamicallyLoadedModuleNames":
			values = dynamic_modules
		lines.append("set(%s%s %s)" % (prefix, list_name, " ".join(cmake_quote(value) for value in values)))
	pch = rules.properties.get("PrivatePCHHeaderFile", "")
	lines.append("set(%sPrivatePCHHeaderFile %s)" % (prefix, cmake_quote(pch)))
	return lines


def write_cmake(descriptor, modules, game_modules, output):
	ordered = order_dynamic_modules(modules)
	lines = ["# Written by cmake/ModuleRules.py from the modules' Build.cs files; do not edit."]
	lines.append("set(NORVO_RULES_PLUGIN %s)" % cmake_quote(descriptor.name))
	lines.append("set(NORVO_RULES_DESCRIPTOR %s)" % cmake_quote(descriptor.path))
	lines.append("set(NORVO_RULES_PLUGINS %s)" % " ".join(cmake_quote(plugin) for plugin in descriptor.plugins))
	lines.append("set(NORVO_RULES_MODULES %s)" % " ".join(sorted(modules)))
	lines.append("set(NORVO_RULES_GAME_MODULES %s)" % " ".join(sorted(game_modules)))
	for name in sorted(modules):
		rules = modules[name]
		prefix = "NORVO_RULES_%s_" % name
		lines.append("set(%sBUILD_FILE %s)" % (prefix, cmake_quote(os.path.abspath(rules.build_file).replace(os.sep, "/"))))
		lines.append("set(%sDIR %s)" % (prefix, cmake_quote(rules.directory.replace(os.sep, "/"))))
		lines.extend(rules_lines(prefix, rules, ordered[name]))
		lines.append("set(%sRUNTIME_LIBRARY_FOLDERS %s)" % (prefix, " ".join(cmake_quote(folder) for folder in runtime_library_paths(modules, name))))
	# A game loads no module by name at build time: its dynamically loaded modules are only listed.
	for name in sorted(game_modules):
		rules = game_modules[name]
		lines.extend(rules_lines("NORVO_GAME_RULES_%s_" % name, rules, rules.lists["DynamicallyLoadedModuleNames"]))
	text = "\n".join(lines) + "\n"
	try:
		with open(output, "r", encoding="utf-8") as existing:
			if existing.read() == text:
				return
	except OSError:
		pass
	with open(output, "w", encoding="utf-8") as destination:
		destination.write(text)


def main(argv=None):
	parser = argparse.ArgumentParser(description=__doc__)
	parser.add_argument("--plugin-directory", required=True)
	parser.add_argument("--output", required=True)
	parser.add_argument("build_files", nargs="+")
	args = parser.parse_args(argv)

	modules = {}
	game_modules = {}
	errors = []
	try:
		descriptor = read_descriptor(args.plugin_directory)
	except RulesError as error:
		print(str(error), file=sys.stderr)
		return 1
	for path in sorted(args.build_files):
		try:
			rules = read_rules(path, args.plugin_directory)
			if rules.name not in descriptor.types:
				raise RulesError("%s:1: error: module %s is not in the plugin's descriptor" % (path, rules.name))
			if rules.name not in descriptor.platform_modules:
				# The descriptor keeps the module off this platform: the build tool does not build it here.
				continue
			if descriptor.types[rules.name] in GAME_MODULE_TYPES:
				game_modules[rules.name] = read_rules(path, args.plugin_directory, GAME_ON_LINUX)
		except RulesError as error:
			errors.append(str(error))
			continue
		except (OSError, UnicodeError) as error:
			errors.append("%s:1: error: cannot read the module rules (%s)" % (path, error))
			continue
		if os.path.basename(rules.directory) != rules.name:
			errors.append("%s:1: error: module %s must sit in a folder of its name" % (path, rules.name))
			continue
		modules[rules.name] = rules
	if errors:
		for error in errors:
			print(error, file=sys.stderr)
		return 1
	write_cmake(descriptor, modules, game_modules, args.output)
	return 0


if __name__ == "__main__":
	sys.exit(main())
