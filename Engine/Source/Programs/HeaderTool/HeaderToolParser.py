"""Reflected declarations of one header: UCLASS/UINTERFACE classes (with their I-classes), USTRUCTs, UENUMs,
their UPROPERTYs and UFUNCTIONs, and whether the header declares dynamic delegates.

Types in declarations are not interpreted: the generated code takes them from the compiler (decltype). Only
parameter types are copied, with const and references taken off, into the parameter structs of functions.
"""

import re

from HeaderToolLexer import HeaderToolError

GENERATED_BODY_MACROS = {
	"GENERATED_BODY": False,
	"GENERATED_USTRUCT_BODY": False,
	"GENERATED_UCLASS_BODY": True,
	"GENERATED_UINTERFACE_BODY": True,
	"GENERATED_IINTERFACE_BODY": True,
	"GENERATED_BODY_LEGACY": True,
}

FUNCTION_PREFIX_KEYWORDS = {"virtual", "static", "inline", "FORCEINLINE", "FORCENOINLINE", "explicit", "constexpr", "RESTRICT"}


class EnumInfo:
	def __init__(self, name, line):
		self.name = name
		self.line = line
		self.cpp_form = "Regular"
		self.underlying = None
		self.entries = []  # (name, metadata dict)
		self.meta = {}


class PropertyInfo:
	def __init__(self, name, line):
		self.name = name
		self.line = line
		self.flags = []
		self.meta = {}
		self.is_bitfield = False
		self.rep_notify = None
		# "WITH_EDITORONLY_DATA" for a property that exists in the editor only.
		self.guard = None


class ParamInfo:
	def __init__(self, name):
		self.name = name
		self.declaration = ""  # as written, without UPARAM and default value
		self.decayed_type = ""
		self.default = None
		self.is_out = False
		self.is_ref = False
		self.is_const = False
		self.is_return = False
		self.ref_specified = False


class FunctionInfo:
	def __init__(self, name, line):
		self.name = name
		self.line = line
		self.return_declaration = "void"
		self.return_decayed = None
		self.params = []
		self.is_static = False
		self.is_const = False
		self.kind = "normal"  # "normal", "implementable", "native_event"
		self.flags = []
		self.meta = {}
		self.access = "public"
		# "WITH_EDITOR" for a function that exists in the editor only.
		self.guard = None


class StructInfo:
	def __init__(self, name, line):
		self.name = name
		self.line = line
		self.base = None
		self.properties = []
		self.generated_line = None
		self.meta = {}
		self.flags = []


class ClassInfo:
	def __init__(self, name, line):
		self.name = name
		self.line = line
		self.super = None
		self.interface_bases = []
		self.is_interface = False
		self.properties = []
		self.functions = []
		self.generated_line = None
		self.generated_legacy = False
		self.has_user_constructor = False
		self.user_implementations = set()
		self.flags = []
		self.config_name = None
		self.within = None
		self.meta = {}
		self.native_interface = None  # the I-class of an interface


class NativeInterfaceInfo:
	"""The I-class of a UINTERFACE: it holds the functions."""

	def __init__(self, name, line):
		self.name = name
		self.line = line
		self.bases = []
		self.functions = []
		self.generated_line = None
		self.generated_legacy = False
		self.user_implementations = set()


class HeaderInfo:
	def __init__(self, path):
		self.path = path
		self.enums = []
		self.structs = []
		self.classes = []
		self.has_delegates = False
		self.generated_include = None

	def has_types(self):
		return bool(self.enums or self.structs or self.classes)


# Specifiers: how each one of the markup changes flags and metadata.

PROPERTY_SPECIFIER_FLAGS = {
	"editanywhere": ["CPF_Edit"],
	"editinstanceonly": ["CPF_Edit", "CPF_DisableEditOnTemplate"],
	"editdefaultsonly": ["CPF_Edit", "CPF_DisableEditOnInstance"],
	"visibleanywhere": ["CPF_Edit", "CPF_EditConst"],
	"visibleinstanceonly": ["CPF_Edit", "CPF_EditConst", "CPF_DisableEditOnTemplate"],
	"visibledefaultsonly": ["CPF_Edit", "CPF_EditConst", "CPF_DisableEditOnInstance"],
	"blueprintreadwrite": ["CPF_BlueprintVisible"],
	"blueprintreadonly": ["CPF_BlueprintVisible", "CPF_BlueprintReadOnly"],
	"blueprintassignable": ["CPF_BlueprintAssignable"],
	"blueprintcallable": ["CPF_BlueprintCallable"],
	"blueprintauthorityonly": ["CPF_BlueprintAuthorityOnly"],
	"config": ["CPF_Config"],
	"globalconfig": ["CPF_GlobalConfig", "CPF_Config"],
	"localized": [],
	"transient": ["CPF_Transient"],
	"duplicatetransient": ["CPF_DuplicateTransient"],
	"textexporttransient": ["CPF_TextExportTransient"],
	"nonpieduplicatetransient": ["CPF_NonPIEDuplicateTransient"],
	"export": ["CPF_ExportObject"],
	"noclear": ["CPF_NoClear"],
	"editfixedsize": ["CPF_EditFixedSize"],
	"replicated": ["CPF_Net"],
	"notreplicated": ["CPF_RepSkip"],
	"interp": ["CPF_Edit", "CPF_BlueprintVisible", "CPF_Interp"],
	"nontransactional": ["CPF_NonTransactional"],
	"instanced": ["CPF_PersistentInstance", "CPF_ExportObject", "CPF_InstancedReference"],
	"assetregistrysearchable": ["CPF_AssetRegistrySearchable"],
	"simpledisplay": ["CPF_SimpleDisplay"],
	"advanceddisplay": ["CPF_AdvancedDisplay"],
	"savegame": ["CPF_SaveGame"],
	"skipserialization": ["CPF_SkipSerialization"],
	"editinline": [],
	"setter": [],
	"getter": [],
	"fieldnotify": [],
	"noexport": [],
}

FUNCTION_SPECIFIERS = {
	"blueprintcallable",
	"blueprintpure",
	"blueprintimplementableevent",
	"blueprintnativeevent",
	"callineditor",
	"exec",
	"category",
	"meta",
	"blueprintauthorityonly",
	"blueprintcosmetic",
	"server",
	"client",
	"netmulticast",
	"reliable",
	"unreliable",
	"withvalidation",
	"sealedevent",
	"blueprintgetter",
	"blueprintsetter",
	"serviceresponse",
	"servicerequest",
	"displayname",
	"const",
	"fieldnotify",
}

CLASS_SPECIFIERS = {
	"abstract": ["CLASS_Abstract"],
	"defaultconfig": ["CLASS_DefaultConfig"],
	"globaluserconfig": ["CLASS_GlobalUserConfig"],
	"projectuserconfig": ["CLASS_ProjectUserConfig"],
	"perobjectconfig": ["CLASS_PerObjectConfig"],
	"configdonotcheckdefaults": ["CLASS_ConfigDoNotCheckDefaults"],
	"transient": ["CLASS_Transient"],
	"nontransient": [],
	"notplaceable": ["CLASS_NotPlaceable"],
	"placeable": [],
	"blueprintable": [],
	"notblueprintable": [],
	"blueprinttype": [],
	"notblueprinttype": [],
	"minimalapi": ["CLASS_MinimalAPI"],
	"requiredapi": ["CLASS_RequiredAPI"],
	"const": ["CLASS_Const"],
	"editinlinenew": ["CLASS_EditInlineNew"],
	"noteditinlinenew": [],
	"hidedropdown": ["CLASS_HideDropDown"],
	"deprecated": ["CLASS_Deprecated"],
	"collapsecategories": ["CLASS_CollapseCategories"],
	"dontcollapsecategories": [],
	"defaulttoinstanced": ["CLASS_DefaultToInstanced"],
	"customconstructor": ["CLASS_CustomConstructor"],
	"intrinsic": ["CLASS_Intrinsic"],
	"noexport": ["CLASS_NoExport"],
	"hidden": ["CLASS_Hidden"],
	"optional": [],
	"conversionroot": [],
	"advancedclassdisplay": [],
	"dontautocollapsecategories": [],
	"config": [],
	"within": [],
	"dependson": [],
	"classgroup": [],
	"hidecategories": [],
	"showcategories": [],
	"autoexpandcategories": [],
	"autocollapsecategories": [],
	"hidefunctions": [],
	"showfunctions": [],
	"componentwrapperclass": [],
	"sparseclassdatatypes": [],
	"meta": [],
	"displayname": [],
	"experimental": [],
	"earlyaccesspreview": [],
}

STRUCT_SPECIFIERS = {"blueprinttype", "atomic", "immutable", "noexport", "meta", "isalwaysaccessible", "hasdefaults", "hasnodefaults", "displayname"}
ENUM_SPECIFIERS = {"blueprinttype", "meta", "flags", "displayname"}


def _unquote(text):
	"""The value of a C string literal (or the text itself when it is not one)."""
	match = re.fullmatch(r'(?:u8|[LuU])?"((?:[^"\\]|\\.)*)"', text, re.S)
	if not match:
		return text
	value = match.group(1)
	return re.sub(r'\\(.)', lambda m: {"n": "\n", "t": "\t", "r": "\r"}.get(m.group(1), m.group(1)), value)


def join_tokens(tokens):
	"""Source text of tokens, with a space where the source had whitespace between them."""
	text = ""
	for index, token in enumerate(tokens):
		if index > 0 and (token.space_before or (token.kind == "id" and tokens[index - 1].kind == "id")):
			text += " "
		text += token.text
	return text


def normalize_default_value(tokens):
	"""A parameter's default value as the engine's metadata writes it (CPP_Default_<Param>)."""
	text = join_tokens(tokens)
	compact = re.sub(r"\s+", "", text)
	strings = [token for token in tokens if token.kind == "str"]
	wrappers = {"FString", "FName", "FText", "FromString", "TEXT", "::", "(", ")"}
	if len(strings) == 1 and all(token.kind == "str" or token.text in wrappers for token in tokens):
		return _unquote(strings[0].text)
	if compact in ("NAME_None", "nullptr", "NULL"):
		return "None"
	if compact in ("true", "false"):
		return compact
	match = re.fullmatch(r"([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)[fF]?", compact)
	if match:
		return match.group(1)
	match = re.fullmatch(r"[A-Za-z_]\w*::([A-Za-z_]\w*)", compact)
	if match:
		return match.group(1)
	return text


def clean_tooltip(comment):
	return comment.strip() if comment else None


class HeaderParser:
	def __init__(self, path, tokens, includes):
		self.path = path
		self.tokens = tokens
		self.includes = includes
		self.info = HeaderInfo(path)
		self.expected_interfaces = {}

	# Cursor helpers

	def error(self, index, message):
		line = self.tokens[index].line if 0 <= index < len(self.tokens) else (self.tokens[-1].line if self.tokens else 1)
		raise HeaderToolError(self.path, line, message)

	def text(self, index):
		return self.tokens[index].text if index < len(self.tokens) else ""

	def expect(self, index, text, what=None):
		if self.text(index) != text:
			self.error(index, "expected '%s'%s, found '%s'" % (text, (" " + what) if what else "", self.text(index) or "end of file"))
		return index + 1

	def matching(self, index, open_text, close_text):
		"""Index of the token closing the bracket at index."""
		depth = 0
		start = index
		while index < len(self.tokens):
			text = self.tokens[index].text
			if text == open_text:
				depth += 1
			elif text == close_text:
				depth -= 1
				if depth == 0:
					return index
			index += 1
		self.error(start, "'%s' is never closed" % open_text)

	# Specifiers

	def parse_specifiers(self, index):
		"""Reads "(A, B=Value, meta=(K=V))" at index; returns (list of (key, value), index after)."""
		index = self.expect(index, "(")
		items = []
		while True:
			token = self.tokens[index] if index < len(self.tokens) else None
			if token is None:
				self.error(index, "unterminated specifier list")
			if token.text == ")":
				return items, index + 1
			if token.kind not in ("id", "str"):
				self.error(index, "expected a specifier name, found '%s'" % token.text)
			key = _unquote(token.text)
			index += 1
			value = None
			if self.text(index) == "=":
				index += 1
				if self.text(index) == "(":
					value, index = self.parse_specifiers(index)
				else:
					parts = []
					while index < len(self.tokens) and self.text(index) not in (",", ")"):
						if self.text(index) == "(":
							close = self.matching(index, "(", ")")
							parts.extend(self.tokens[index:close + 1])
							index = close + 1
							continue
						parts.append(self.tokens[index])
						index += 1
					if not parts:
						self.error(index, "specifier '%s' has no value" % key)
					value = _unquote(parts[0].text) if len(parts) == 1 else "".join(part.text for part in parts)
			items.append((key, value))
			if self.text(index) == ",":
				index += 1
			elif self.text(index) != ")":
				self.error(index, "expected ',' or ')' in the specifier list, found '%s'" % self.text(index))

	@staticmethod
	def metadata_of(value):
		"""meta=(K=V, K2) as a dict."""
		meta = {}
		if isinstance(value, list):
			for key, item in value:
				if isinstance(item, list):
					item = " ".join(k for k, _ in item)
				meta[key] = "true" if item is None else item
		return meta

	@staticmethod
	def list_text(value):
		if isinstance(value, list):
			return " ".join(key for key, _ in value)
		return value or ""

	# Top level

	def parse(self):
		index = 0
		count = len(self.tokens)
		# Kinds of the open braces around the current token: reflected types may not sit in a namespace.
		braces = []
		next_brace_is_namespace = False
		while index < count:
			token = self.tokens[index]
			if token.text == "{":
				braces.append("namespace" if next_brace_is_namespace else "block")
				next_brace_is_namespace = False
				index += 1
				continue
			if token.text == "}":
				if braces:
					braces.pop()
				index += 1
				continue
			if token.text == ";":
				next_brace_is_namespace = False
			if token.kind != "id":
				index += 1
				continue
			text = token.text
			if text == "namespace":
				next_brace_is_namespace = True
				index += 1
				continue
			if text in ("UENUM", "USTRUCT", "UCLASS", "UINTERFACE") and "namespace" in braces:
				self.error(index, "%s in a namespace is not supported: reflected types are declared in the global namespace" % text)
			if text in ("UENUM", "USTRUCT", "UCLASS", "UINTERFACE", "UDELEGATE") and token.guard:
				self.error(index, "%s inside #if %s: reflected types exist in every build" % (text, token.guard[-1]))
			if text == "UENUM":
				index = self.parse_enum(index)
			elif text == "USTRUCT":
				index = self.parse_struct(index)
			elif text in ("UCLASS", "UINTERFACE"):
				index = self.parse_class(index, text == "UINTERFACE")
			elif text == "UDELEGATE" or text.startswith("DECLARE_DYNAMIC_"):
				self.info.has_delegates = True
				index += 1
			elif text in ("class", "struct") and self.is_native_interface_at(index):
				index = self.parse_native_interface(index)
			elif text in GENERATED_BODY_MACROS:
				self.error(index, "%s outside a UCLASS, USTRUCT or UINTERFACE" % text)
			elif text in ("UPROPERTY", "UFUNCTION"):
				self.error(index, "%s outside a UCLASS or USTRUCT" % text)
			else:
				index += 1
		for name, uclass in self.expected_interfaces.items():
			if uclass.native_interface is None:
				raise HeaderToolError(self.path, uclass.line, "UINTERFACE %s has no native class %s in the same header" % (uclass.name, name))
		self.find_generated_include()
		return self.info

	def find_generated_include(self):
		import os

		base = os.path.splitext(os.path.basename(self.path))[0]
		expected = base + ".generated.h"
		for position, include in enumerate(self.includes):
			if os.path.basename(include.path) == expected:
				self.info.generated_include = include
				if position != len(self.includes) - 1:
					later = self.includes[position + 1]
					raise HeaderToolError(self.path, later.line, '#include "%s" must be the last include of the header' % expected)
		if (self.info.has_types() or self.info.has_delegates) and self.info.generated_include is None:
			line = (self.info.classes or self.info.structs or self.info.enums)[0].line if self.info.has_types() else 1
			raise HeaderToolError(self.path, line, 'reflected types need #include "%s" (as the last include)' % expected)

	def skip_api_macros(self, index):
		while self.tokens[index].kind == "id" and (re.fullmatch(r"\w+_API", self.text(index)) or self.text(index) in ("DLLEXPORT", "DLLIMPORT")):
			index += 1
		while self.text(index) == "alignas":
			index = self.matching(index + 1, "(", ")") + 1
		return index

	# Enums

	def parse_enum(self, index):
		macro = self.tokens[index]
		specifiers, index = self.parse_specifiers(index + 1)
		if self.text(index) == "namespace":
			self.error(index, "UENUM in a namespace is not supported: declare an enum class")
		index = self.expect(index, "enum", "after UENUM(...)")
		enum_info = None
		cpp_form = "Regular"
		if self.text(index) in ("class", "struct"):
			cpp_form = "EnumClass"
			index += 1
		if self.tokens[index].kind != "id":
			self.error(index, "expected the enum's name")
		enum_info = EnumInfo(self.text(index), macro.line)
		enum_info.cpp_form = cpp_form
		index += 1
		if self.text(index) == ":":
			start = index + 1
			while self.text(index) != "{":
				if index >= len(self.tokens) or self.text(index) == ";":
					self.error(index, "expected '{' after the enum's underlying type")
				index += 1
			enum_info.underlying = join_tokens(self.tokens[start:index])
		if self.text(index) != "{":
			self.error(index, "expected the enum's body")
		close = self.matching(index, "{", "}")
		self.parse_enum_entries(enum_info, index + 1, close)
		if self.text(close + 1) != ";":
			self.error(close + 1, "expected ';' after the enum")
		for key, value in specifiers:
			lowered = key.lower()
			if lowered not in ENUM_SPECIFIERS:
				self.error(self.find_line_token(macro.line), "unknown UENUM specifier '%s'" % key)
			if lowered == "meta":
				enum_info.meta.update(self.metadata_of(value))
			elif lowered == "blueprinttype":
				enum_info.meta["BlueprintType"] = "true"
			elif lowered == "displayname":
				enum_info.meta["DisplayName"] = value or ""
			elif lowered == "flags":
				enum_info.meta["Bitflags"] = "true"
		if macro.comment:
			enum_info.meta.setdefault("ToolTip", clean_tooltip(macro.comment))
		if not enum_info.entries:
			raise HeaderToolError(self.path, macro.line, "UENUM %s has no entries" % enum_info.name)
		self.info.enums.append(enum_info)
		return close + 2

	def find_line_token(self, line):
		for index, token in enumerate(self.tokens):
			if token.line == line:
				return index
		return 0

	def parse_enum_entries(self, enum_info, index, end):
		while index < end:
			token = self.tokens[index]
			if token.kind != "id":
				self.error(index, "expected an enum entry name, found '%s'" % token.text)
			name = token.text
			meta = {}
			if token.comment:
				meta["ToolTip"] = clean_tooltip(token.comment)
			index += 1
			# "A = Value" and "A UMETA(...)" in either order.
			while index < end and self.text(index) not in (",",):
				if self.text(index) == "UMETA":
					specifiers, index = self.parse_specifiers(index + 1)
					for key, value in specifiers:
						meta[key] = "true" if value is None else (self.list_text(value) if isinstance(value, list) else value)
				elif self.text(index) == "=":
					index += 1
					depth = 0
					while index < end and not (depth == 0 and self.text(index) in (",", "UMETA")):
						if self.text(index) == "(":
							depth += 1
						elif self.text(index) == ")":
							depth -= 1
						index += 1
				else:
					self.error(index, "unexpected '%s' in enum entry %s" % (self.text(index), name))
			enum_info.entries.append((name, meta))
			if index < end and self.text(index) == ",":
				index += 1

	# Structs

	def parse_struct(self, index):
		macro = self.tokens[index]
		specifiers, index = self.parse_specifiers(index + 1)
		index = self.expect(index, "struct", "after USTRUCT(...)")
		index = self.skip_api_macros(index)
		if self.tokens[index].kind != "id":
			self.error(index, "expected the struct's name")
		struct_info = StructInfo(self.text(index), macro.line)
		if not re.match(r"F[A-Z0-9_]", struct_info.name) and struct_info.name != "F":
			self.error(index, "USTRUCT %s: struct names start with F" % struct_info.name)
		index += 1
		if self.text(index) == "final":
			index += 1
		if self.text(index) == ":":
			bases = self.parse_bases(index + 1)
			index = bases[1]
			if bases[0]:
				struct_info.base = bases[0][0]
		if self.text(index) != "{":
			self.error(index, "expected the struct's body")
		close = self.matching(index, "{", "}")
		body = self.parse_body(index + 1, close, struct_info.name, "struct")
		struct_info.properties = body["properties"]
		struct_info.generated_line = body["generated_line"]
		if body["functions"]:
			raise HeaderToolError(self.path, body["functions"][0].line, "USTRUCT %s: structs cannot have UFUNCTIONs" % struct_info.name)
		if struct_info.generated_line is None:
			raise HeaderToolError(self.path, macro.line, "USTRUCT %s needs GENERATED_BODY()" % struct_info.name)
		if self.text(close + 1) != ";":
			self.error(close + 1, "expected ';' after the struct")
		for key, value in specifiers:
			lowered = key.lower()
			if lowered not in STRUCT_SPECIFIERS:
				raise HeaderToolError(self.path, macro.line, "unknown USTRUCT specifier '%s'" % key)
			if lowered == "meta":
				struct_info.meta.update(self.metadata_of(value))
			elif lowered == "blueprinttype":
				struct_info.meta["BlueprintType"] = "true"
			elif lowered == "atomic":
				struct_info.flags.append("STRUCT_Atomic")
			elif lowered == "immutable":
				struct_info.flags.append("STRUCT_Immutable")
			elif lowered == "displayname":
				struct_info.meta["DisplayName"] = value or ""
		if macro.comment:
			struct_info.meta.setdefault("ToolTip", clean_tooltip(macro.comment))
		self.info.structs.append(struct_info)
		return close + 2

	def parse_bases(self, index):
		"""Reads "public A, public IB" up to '{'; returns (names, index of '{')."""
		names = []
		current = []
		depth = 0
		while index < len(self.tokens):
			text = self.text(index)
			if text == "{" and depth == 0:
				break
			if text == "<":
				depth += 1
			elif text == ">":
				depth -= 1
			if text == "," and depth == 0:
				names.append(current)
				current = []
			elif text not in ("public", "protected", "private", "virtual") or depth > 0:
				current.append(self.tokens[index])
			index += 1
		if current:
			names.append(current)
		return [join_tokens(name) for name in names if name], index

	# Classes

	def parse_class(self, index, is_interface):
		macro = self.tokens[index]
		specifiers, index = self.parse_specifiers(index + 1)
		index = self.expect(index, "class", "after %s(...)" % macro.text)
		index = self.skip_api_macros(index)
		if self.tokens[index].kind != "id":
			self.error(index, "expected the class's name")
		class_info = ClassInfo(self.text(index), macro.line)
		class_info.is_interface = is_interface
		if not re.match(r"[UA][A-Z0-9_]", class_info.name):
			self.error(index, "%s: reflected class names start with U (objects) or A (actors)" % class_info.name)
		if is_interface and not class_info.name.startswith("U"):
			self.error(index, "UINTERFACE %s: the interface's class name starts with U" % class_info.name)
		index += 1
		if self.text(index) == "final":
			index += 1
		if self.text(index) != ":":
			self.error(index, "%s needs a super class (UObject or another reflected class)" % class_info.name)
		bases, index = self.parse_bases(index + 1)
		if not bases:
			self.error(index, "%s needs a super class" % class_info.name)
		class_info.super = bases[0]
		class_info.interface_bases = [base for base in bases[1:] if re.fullmatch(r"I[A-Z]\w*", base)]
		if self.text(index) != "{":
			self.error(index, "expected the class's body")
		close = self.matching(index, "{", "}")
		body = self.parse_body(index + 1, close, class_info.name, "class")
		class_info.properties = body["properties"]
		class_info.functions = body["functions"]
		class_info.generated_line = body["generated_line"]
		class_info.generated_legacy = body["generated_legacy"]
		class_info.has_user_constructor = body["has_user_constructor"]
		class_info.user_implementations = body["user_implementations"]
		if class_info.generated_line is None:
			raise HeaderToolError(self.path, macro.line, "%s needs GENERATED_BODY()" % class_info.name)
		if self.text(close + 1) != ";":
			self.error(close + 1, "expected ';' after the class")
		self.apply_class_specifiers(class_info, specifiers, macro)
		if is_interface:
			class_info.flags += ["CLASS_Interface", "CLASS_Abstract"]
			if class_info.functions or class_info.properties:
				raise HeaderToolError(self.path, macro.line, "UINTERFACE %s: declare functions in its native class I%s" % (class_info.name, class_info.name[1:]))
			self.expected_interfaces["I" + class_info.name[1:]] = class_info
		self.info.classes.append(class_info)
		return close + 2

	def apply_class_specifiers(self, class_info, specifiers, macro):
		for key, value in specifiers:
			lowered = key.lower()
			if lowered not in CLASS_SPECIFIERS:
				raise HeaderToolError(self.path, macro.line, "unknown %s specifier '%s'" % (macro.text, key))
			class_info.flags += CLASS_SPECIFIERS[lowered]
			if lowered == "config":
				if not value:
					raise HeaderToolError(self.path, macro.line, "config needs a name, as in config=Game")
				class_info.config_name = value
				class_info.flags.append("CLASS_Config")
			elif lowered == "within":
				class_info.within = value
				class_info.meta["ClassWithin"] = value or ""
			elif lowered == "meta":
				class_info.meta.update(self.metadata_of(value))
			elif lowered == "blueprintable":
				class_info.meta["IsBlueprintBase"] = "true"
				class_info.meta["BlueprintType"] = "true"
			elif lowered == "notblueprintable":
				class_info.meta["IsBlueprintBase"] = "false"
			elif lowered == "blueprinttype":
				class_info.meta["BlueprintType"] = "true"
			elif lowered == "notblueprinttype":
				class_info.meta["NotBlueprintType"] = "true"
			elif lowered == "displayname":
				class_info.meta["DisplayName"] = value or ""
			elif lowered in ("hidecategories", "showcategories", "autoexpandcategories", "autocollapsecategories", "hidefunctions", "showfunctions"):
				names = {"hidecategories": "HideCategories", "showcategories": "ShowCategories", "autoexpandcategories": "AutoExpandCategories", "autocollapsecategories": "AutoCollapseCategories", "hidefunctions": "HideFunctions", "showfunctions": "ShowFunctions"}
				class_info.meta[names[lowered]] = self.list_text(value)
			elif lowered == "classgroup":
				class_info.meta["ClassGroupNames"] = self.list_text(value)
		if macro.comment:
			class_info.meta.setdefault("ToolTip", clean_tooltip(macro.comment))

	def is_native_interface_at(self, index):
		cursor = index + 1
		while cursor < len(self.tokens) and self.tokens[cursor].kind == "id" and re.fullmatch(r"\w+_API", self.text(cursor)):
			cursor += 1
		return self.text(cursor) in self.expected_interfaces and self.text(cursor + 1) in (":", "{")

	def parse_native_interface(self, index):
		index = self.skip_api_macros(index + 1)
		name = self.text(index)
		uclass = self.expected_interfaces[name]
		native = NativeInterfaceInfo(name, self.tokens[index].line)
		index += 1
		if self.text(index) == ":":
			native.bases, index = self.parse_bases(index + 1)
		close = self.matching(index, "{", "}")
		body = self.parse_body(index + 1, close, name, "interface")
		if body["properties"]:
			raise HeaderToolError(self.path, body["properties"][0].line, "interfaces cannot have UPROPERTYs")
		native.functions = body["functions"]
		native.generated_line = body["generated_line"]
		native.generated_legacy = body["generated_legacy"]
		native.user_implementations = body["user_implementations"]
		if native.generated_line is None:
			raise HeaderToolError(self.path, native.line, "%s needs GENERATED_BODY()" % name)
		uclass.native_interface = native
		return close + 2

	# Bodies

	def parse_body(self, index, end, owner_name, kind):
		result = {"properties": [], "functions": [], "generated_line": None, "generated_legacy": False, "has_user_constructor": False, "user_implementations": set()}
		access = "public" if kind == "struct" else "private"
		while index < end:
			token = self.tokens[index]
			text = token.text
			if text in ("public", "protected", "private") and self.text(index + 1) == ":":
				access = text
				index += 2
				continue
			if text in GENERATED_BODY_MACROS:
				if token.guard:
					self.error(index, "%s inside #if %s: the generated body exists in every build" % (text, token.guard[-1]))
				if result["generated_line"] is not None:
					self.error(index, "%s has more than one %s" % (owner_name, text))
				result["generated_line"] = token.line
				result["generated_legacy"] = GENERATED_BODY_MACROS[text]
				index = self.matching(index + 1, "(", ")") + 1
				if kind != "struct":
					access = "public" if GENERATED_BODY_MACROS[text] else "private"
				continue
			if text == "UPROPERTY":
				prop, index = self.parse_property(index, end, access)
				result["properties"].append(prop)
				continue
			if text == "UFUNCTION":
				function, index = self.parse_function(index, end, access, owner_name)
				if any(existing.name == function.name for existing in result["functions"]):
					raise HeaderToolError(self.path, function.line, "%s::%s: overloaded UFUNCTIONs are not supported" % (owner_name, function.name))
				result["functions"].append(function)
				continue
			if text in ("UCLASS", "USTRUCT", "UENUM", "UINTERFACE"):
				self.error(index, "%s inside %s: reflected types are declared at file scope" % (text, owner_name))
			if token.kind == "id" and text == owner_name and self.text(index + 1) == "(" and (index == 0 or self.text(index - 1) != "~"):
				result["has_user_constructor"] = True
			if token.kind == "id" and text.endswith("_Implementation") and self.text(index + 1) == "(":
				result["user_implementations"].add(text[: -len("_Implementation")])
			if text == "{":
				index = self.matching(index, "{", "}") + 1
				continue
			index += 1
		return result

	def declaration_end(self, index, end, allow_body):
		"""Index of the ';' (or of the '{' of a body, when allowed) ending the declaration at index."""
		depth = 0
		while index < end:
			text = self.text(index)
			if text in ("(", "["):
				depth += 1
			elif text in (")", "]"):
				depth -= 1
			elif depth == 0 and text == ";":
				return index
			elif depth == 0 and text == "{" and allow_body:
				return index
			elif depth == 0 and text == "{":
				index = self.matching(index, "{", "}")
			index += 1
		self.error(index - 1, "declaration is not terminated with ';'")

	# Properties

	def editor_guard(self, index, allowed, what):
		"""The editor-only condition the declaration at index sits in, if any: only `allowed` may guard it."""
		guard = self.tokens[index].guard
		for condition in guard:
			if condition != allowed:
				self.error(index, "%s inside #if %s: %ss may sit only in #if %s blocks" % (what, condition, what, allowed))
		return allowed if guard else None

	def parse_property(self, index, end, access):
		macro = self.tokens[index]
		guard = self.editor_guard(index, "WITH_EDITORONLY_DATA", "UPROPERTY")
		specifiers, index = self.parse_specifiers(index + 1)
		stop = self.declaration_end(index, end, False)
		declaration = self.tokens[index:stop]
		if not declaration:
			self.error(index, "UPROPERTY without a declaration")
		# The name is the last identifier before the initializer, bitfield width or array size.
		angle = 0
		paren = 0
		split = len(declaration)
		for position, token in enumerate(declaration):
			if token.text == "(":
				paren += 1
			elif token.text == ")":
				paren -= 1
			elif token.text == "<" and paren == 0:
				angle += 1
			elif token.text == ">" and paren == 0 and angle > 0:
				angle -= 1
			elif paren == 0 and angle == 0 and token.text in ("=", "{", ":", "["):
				split = position
				break
			elif paren == 0 and angle == 0 and token.text == ",":
				raise HeaderToolError(self.path, token.line, "declare one property per UPROPERTY")
		declarator = declaration[:split]
		if len(declarator) < 2 or declarator[-1].kind != "id":
			raise HeaderToolError(self.path, macro.line, "cannot read the property declaration '%s'" % join_tokens(declaration))
		type_tokens = declarator[:-1]
		if any(token.text in ("static", "constexpr") for token in type_tokens):
			raise HeaderToolError(self.path, macro.line, "UPROPERTY %s cannot be static" % declarator[-1].text)
		if any(token.text == "(" for token in type_tokens):
			raise HeaderToolError(self.path, macro.line, "cannot read the property declaration '%s'" % join_tokens(declaration))
		prop = PropertyInfo(declarator[-1].text, declarator[-1].line)
		rest = declaration[split:]
		if rest and rest[0].text == ":":
			if len(rest) < 2 or rest[1].text != "1":
				raise HeaderToolError(self.path, prop.line, "bitfield UPROPERTY %s must be one bit wide" % prop.name)
			prop.is_bitfield = True
		self.apply_property_specifiers(prop, specifiers, macro)
		if guard:
			prop.guard = guard
			prop.flags.append("CPF_EditorOnly")
		prop.flags.append({"public": "CPF_NativeAccessSpecifierPublic", "protected": "CPF_NativeAccessSpecifierProtected", "private": "CPF_NativeAccessSpecifierPrivate"}[access])
		if macro.comment:
			prop.meta.setdefault("ToolTip", clean_tooltip(macro.comment))
		return prop, stop + 1

	def apply_property_specifiers(self, prop, specifiers, macro):
		for key, value in specifiers:
			lowered = key.lower()
			if lowered == "category":
				prop.meta["Category"] = value or ""
			elif lowered == "meta":
				prop.meta.update(self.metadata_of(value))
			elif lowered == "replicatedusing":
				prop.flags += ["CPF_Net", "CPF_RepNotify"]
				prop.rep_notify = value
			elif lowered in ("blueprintsetter", "blueprintgetter"):
				prop.flags.append("CPF_BlueprintVisible")
				prop.meta["BlueprintSetter" if lowered == "blueprintsetter" else "BlueprintGetter"] = value or ""
			elif lowered == "instanced":
				prop.flags += PROPERTY_SPECIFIER_FLAGS[lowered]
				prop.meta["EditInline"] = "true"
			elif lowered == "displayname":
				prop.meta["DisplayName"] = value or ""
			elif lowered in PROPERTY_SPECIFIER_FLAGS:
				prop.flags += PROPERTY_SPECIFIER_FLAGS[lowered]
			else:
				raise HeaderToolError(self.path, macro.line, "unknown UPROPERTY specifier '%s'" % key)

	# Functions

	def parse_function(self, index, end, access, owner_name):
		macro = self.tokens[index]
		guard = self.editor_guard(index, "WITH_EDITOR", "UFUNCTION")
		specifiers, index = self.parse_specifiers(index + 1)
		stop = self.declaration_end(index, end, True)
		declaration = self.tokens[index:stop]
		after = stop + 1
		if self.text(stop) == "{":
			after = self.matching(stop, "{", "}") + 1
			if self.text(after) == ";":
				after += 1
		# Leading attributes and deprecation markers.
		cursor = 0
		prefix = []
		while cursor < len(declaration):
			text = declaration[cursor].text
			if text == "UE_DEPRECATED" or text == "DEPRECATED":
				close = self.matching(self.tokens.index(declaration[cursor + 1]), "(", ")")
				cursor = close - self.tokens.index(declaration[0]) + 1
				continue
			if text == "[" and cursor + 1 < len(declaration) and declaration[cursor + 1].text == "[":
				while cursor < len(declaration) and not (declaration[cursor].text == "]" and cursor + 1 < len(declaration) and declaration[cursor + 1].text == "]"):
					cursor += 1
				cursor += 2
				continue
			break
		declaration = declaration[cursor:]
		# Name: the identifier before the first '(' outside template arguments.
		angle = 0
		open_index = None
		for position, token in enumerate(declaration):
			if token.text == "<":
				angle += 1
			elif token.text == ">" and angle > 0:
				angle -= 1
			elif token.text == "(" and angle == 0:
				open_index = position
				break
		if open_index is None or open_index == 0 or declaration[open_index - 1].kind != "id":
			raise HeaderToolError(self.path, macro.line, "cannot read the function declaration after UFUNCTION")
		function = FunctionInfo(declaration[open_index - 1].text, declaration[open_index - 1].line)
		function.access = access
		head = declaration[:open_index - 1]
		return_tokens = []
		for token in head:
			if token.text == "static":
				function.is_static = True
			elif token.text in FUNCTION_PREFIX_KEYWORDS or re.fullmatch(r"\w+_API", token.text):
				continue
			elif token.text == "friend":
				raise HeaderToolError(self.path, macro.line, "UFUNCTION %s cannot be a friend" % function.name)
			else:
				return_tokens.append(token)
		if not return_tokens:
			raise HeaderToolError(self.path, macro.line, "UFUNCTION %s has no return type" % function.name)
		function.return_declaration = join_tokens(return_tokens)
		close_index = open_index
		depth = 0
		for position in range(open_index, len(declaration)):
			if declaration[position].text == "(":
				depth += 1
			elif declaration[position].text == ")":
				depth -= 1
				if depth == 0:
					close_index = position
					break
		for token in declaration[close_index + 1:]:
			if token.text == "const":
				function.is_const = True
		function.params = self.parse_params(declaration[open_index + 1:close_index], function, macro)
		if function.return_declaration != "void":
			decayed, ref, is_const = self.decay(return_tokens)
			function.return_decayed = decayed
			function.return_is_ref = ref is not None
		else:
			function.return_is_ref = False
		self.apply_function_specifiers(function, specifiers, macro)
		if guard:
			function.guard = guard
			function.flags.append("FUNC_EditorOnly")
		if macro.comment:
			function.meta.setdefault("ToolTip", clean_tooltip(macro.comment))
		if function.kind != "normal" and function.return_is_ref:
			raise HeaderToolError(self.path, macro.line, "event %s cannot return a reference" % function.name)
		if function.kind != "normal" and function.is_static:
			raise HeaderToolError(self.path, macro.line, "event %s cannot be static" % function.name)
		return function, after

	def decay(self, tokens):
		"""(type without top-level const and reference, reference kind, whether it was const)."""
		texts = list(tokens)
		ref = None
		if texts and texts[-1].text in ("&", "&&"):
			ref = texts.pop().text
		is_const = False
		if texts and texts[-1].text == "const":
			texts.pop()
			is_const = True
		is_pointer = bool(texts) and texts[-1].text == "*"
		if texts and texts[0].text == "const" and not is_pointer:
			texts = texts[1:]
			is_const = True
		if not is_pointer and len(texts) > 1 and texts[-1].text == "const":
			texts = texts[:-1]
			is_const = True
		return join_tokens(texts), ref, is_const

	def parse_params(self, tokens, function, macro):
		if not tokens or (len(tokens) == 1 and tokens[0].text == "void"):
			return []
		pieces = []
		current = []
		paren = 0
		angle = 0
		seen_default = False
		for token in tokens:
			text = token.text
			if text in ("(", "[", "{"):
				paren += 1
			elif text in (")", "]", "}"):
				paren -= 1
			elif text == "=" and paren == 0:
				seen_default = True
			elif text == "<" and paren == 0 and not seen_default:
				angle += 1
			elif text == ">" and paren == 0 and not seen_default and angle > 0:
				angle -= 1
			if text == "," and paren == 0 and angle == 0:
				pieces.append(current)
				current = []
				seen_default = False
				continue
			current.append(token)
		pieces.append(current)
		params = []
		for number, piece in enumerate(pieces, start=1):
			ref_specified = False
			param_meta = {}
			if piece and piece[0].text == "UPARAM":
				start = self.tokens.index(piece[0])
				specifiers, after = self.parse_specifiers(start + 1)
				consumed = after - start
				piece = piece[consumed:]
				for key, value in specifiers:
					if key.lower() == "ref":
						ref_specified = True
					elif key.lower() == "displayname":
						param_meta["DisplayName"] = value or ""
					elif key.lower() == "meta":
						param_meta.update(self.metadata_of(value))
			default = None
			for position, token in enumerate(piece):
				if token.text == "=":
					default = piece[position + 1:]
					piece = piece[:position]
					break
			if not piece or piece[-1].kind != "id" or len(piece) < 2:
				raise HeaderToolError(self.path, macro.line, "parameter %d of UFUNCTION %s needs a type and a name" % (number, function.name))
			if piece[-1].text == "]":
				raise HeaderToolError(self.path, macro.line, "parameter %d of UFUNCTION %s: array parameters are not supported" % (number, function.name))
			param = ParamInfo(piece[-1].text)
			type_tokens = piece[:-1]
			param.declaration = join_tokens(piece)
			param.decayed_type, ref, param.is_const = self.decay(type_tokens)
			param.is_ref = ref is not None
			if ref == "&&":
				raise HeaderToolError(self.path, macro.line, "parameter %s of UFUNCTION %s: rvalue references are not supported" % (param.name, function.name))
			param.is_out = ref == "&" and not param.is_const
			param.ref_specified = ref_specified
			param.meta = param_meta
			if default is not None:
				if not default:
					raise HeaderToolError(self.path, macro.line, "parameter %s of UFUNCTION %s has an empty default value" % (param.name, function.name))
				param.default = normalize_default_value(default)
			params.append(param)
		return params

	def apply_function_specifiers(self, function, specifiers, macro):
		flags = []
		is_rpc = False
		for key, value in specifiers:
			lowered = key.lower()
			if lowered not in FUNCTION_SPECIFIERS:
				raise HeaderToolError(self.path, macro.line, "unknown UFUNCTION specifier '%s'" % key)
			if lowered == "blueprintcallable":
				flags.append("FUNC_BlueprintCallable")
			elif lowered == "blueprintpure":
				if value is None or str(value).lower() == "true":
					flags += ["FUNC_BlueprintCallable", "FUNC_BlueprintPure"]
				else:
					flags.append("FUNC_BlueprintCallable")
			elif lowered == "blueprintimplementableevent":
				function.kind = "implementable"
				flags += ["FUNC_Event", "FUNC_BlueprintEvent"]
			elif lowered == "blueprintnativeevent":
				function.kind = "native_event"
				flags += ["FUNC_Event", "FUNC_BlueprintEvent"]
			elif lowered == "callineditor":
				function.meta["CallInEditor"] = "true"
			elif lowered == "exec":
				flags.append("FUNC_Exec")
			elif lowered == "category":
				function.meta["Category"] = value or ""
			elif lowered == "meta":
				function.meta.update(self.metadata_of(value))
			elif lowered == "displayname":
				function.meta["DisplayName"] = value or ""
			elif lowered == "blueprintauthorityonly":
				flags.append("FUNC_BlueprintAuthorityOnly")
			elif lowered == "blueprintcosmetic":
				flags.append("FUNC_BlueprintCosmetic")
			elif lowered in ("server", "client", "netmulticast"):
				is_rpc = True
				flags += ["FUNC_Net", {"server": "FUNC_NetServer", "client": "FUNC_NetClient", "netmulticast": "FUNC_NetMulticast"}[lowered]]
			elif lowered == "reliable":
				flags.append("FUNC_NetReliable")
			elif lowered == "withvalidation":
				flags.append("FUNC_NetValidate")
			elif lowered in ("blueprintgetter", "blueprintsetter"):
				flags += ["FUNC_BlueprintCallable"]
				if lowered == "blueprintgetter":
					flags.append("FUNC_BlueprintPure")
		if is_rpc and function.kind == "normal":
			# Remote calls run their _Implementation, as native events do.
			function.kind = "native_event"
			flags.append("FUNC_Event")
		if function.kind != "implementable":
			flags.append("FUNC_Native")
		if function.is_static:
			flags.append("FUNC_Static")
		if function.is_const:
			flags.append("FUNC_Const")
		if any(param.is_out for param in function.params):
			flags.append("FUNC_HasOutParms")
		if any(param.default is not None for param in function.params):
			flags.append("FUNC_HasDefaults")
		flags.append({"public": "FUNC_Public", "protected": "FUNC_Protected", "private": "FUNC_Private"}[function.access])
		function.flags = flags
		for param in function.params:
			if param.default is not None:
				function.meta["CPP_Default_" + param.name] = param.default
