"""Tokens of a C++ header, as far as the reflection generator needs them.

Comments and string literals are read correctly (so markup inside them is ignored), preprocessor lines are
followed just enough to drop branches that are known to be off (`#if 0`, `#if !WITH_EDITOR`), and each token
keeps the documentation comment written right before it and the editor-only conditions it sits in (`#if WITH_EDITOR`,
`#if WITH_EDITORONLY_DATA`): the generated code puts what it writes for that token under the same conditions, so one
generated file serves the editor and a game, as the engine's does.
"""

import re


class HeaderToolError(Exception):
	"""A problem in a header, reported as `file:line: error: message`."""

	def __init__(self, path, line, message):
		super().__init__("%s:%d: error: %s" % (path, line, message))
		self.path = path
		self.line = line
		self.message = message


class Token:
	__slots__ = ("kind", "text", "line", "space_before", "comment", "guard")

	def __init__(self, kind, text, line, space_before, comment, guard=()):
		self.kind = kind  # "id", "num", "str", "char", "punct"
		self.text = text
		self.line = line
		self.space_before = space_before
		self.comment = comment
		# The editor-only conditions around the token, outermost first: "WITH_EDITOR", "WITH_EDITORONLY_DATA", or
		# the text of another condition that names one of them (which no reflected declaration may sit in).
		self.guard = guard

	def __repr__(self):
		return "Token(%r, %d)" % (self.text, self.line)


class Include:
	__slots__ = ("path", "line")

	def __init__(self, path, line):
		self.path = path
		self.line = line


# Values the engine's build gives these macros; conditions on anything else are taken as true.
KNOWN_MACROS = {
	"WITH_EDITOR": 1,
	"WITH_EDITORONLY_DATA": 1,
	"WITH_ENGINE": 1,
	"CPP": 1,
	"UE_BUILD_SHIPPING": 0,
	"UE_BUILD_DEBUG": 0,
	"UE_SERVER": 0,
	"PLATFORM_LINUX": 1,
	"PLATFORM_WINDOWS": 0,
	"PLATFORM_MAC": 0,
	"PLATFORM_DESKTOP": 1,
}

# Macros that a game build sets to 0: code under them exists in the editor only.
EDITOR_MACROS = ("WITH_EDITOR", "WITH_EDITORONLY_DATA")

THREE_CHAR_PUNCT = ("...", "<=>", "->*")
TWO_CHAR_PUNCT = ("::", "->", "++", "--", "&&", "||", "==", "!=", "<=", "+=", "-=", "*=", "/=", "|=", "&=", "^=", "%=", "<<", ".*", "##")
# '>' is always one token: "TArray<TSubclassOf<AActor>>" closes two template lists.
NO_SPLIT_EXCLUDE = (">>", ">=")

IDENT_RE = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
NUMBER_RE = re.compile(r"(\.?[0-9])(?:[0-9A-Za-z_.']|[eEpP][+-])*")


def _evaluate_condition(expression):
	"""True, False, or None when the condition depends on something the tool does not know."""
	expression = re.sub(r"//.*", "", expression)
	expression = re.sub(r"/\*.*?\*/", "", expression).strip()
	if not expression:
		return None
	unknown = [False]

	def replace_defined(match):
		name = match.group(1) or match.group(2)
		if name in KNOWN_MACROS:
			return "1"
		unknown[0] = True
		return "1"

	expression = re.sub(r"defined\s*\(\s*([A-Za-z_]\w*)\s*\)|defined\s+([A-Za-z_]\w*)", replace_defined, expression)

	def replace_identifier(match):
		name = match.group(0)
		if name in KNOWN_MACROS:
			return str(KNOWN_MACROS[name])
		if name in ("true", "false"):
			return "1" if name == "true" else "0"
		unknown[0] = True
		return "1"

	expression = re.sub(r"[A-Za-z_]\w*", replace_identifier, expression)
	if unknown[0]:
		return None
	python = expression.replace("&&", " and ").replace("||", " or ")
	python = re.sub(r"!(?!=)", " not ", python)
	if not re.fullmatch(r"[0-9\s()<>=!andotr+\-*/%]*", python):
		return None
	try:
		return bool(eval(python, {"__builtins__": {}}, {}))
	except Exception:
		return None


def _editor_guard(expression):
	"""(guard of the branch, guard of its #else) for an #if on the editor macros; (None, None) for other conditions."""
	expression = re.sub(r"//.*|/\*.*?\*/", "", expression).strip()
	match = re.fullmatch(r"(!?)\s*(%s)" % "|".join(EDITOR_MACROS), expression)
	if match:
		return (None, match.group(2)) if match.group(1) else (match.group(2), None)
	if re.search(r"\b(%s)\b" % "|".join(EDITOR_MACROS), expression):
		return expression, expression
	return None, None


class _Conditionals:
	"""The #if stack: whether the current line is in an active branch, and under which editor-only conditions."""

	def __init__(self, path):
		self.path = path
		# Each frame: [active, branch_known_taken, guard of the active branch, guard of an #else]
		self.stack = []

	def active(self):
		return all(frame[0] for frame in self.stack)

	def guard(self):
		return tuple(frame[2] for frame in self.stack if frame[2] is not None)

	def handle(self, directive, argument, line):
		if directive in ("if", "ifdef", "ifndef"):
			guard = else_guard = None
			if directive == "if":
				value = _evaluate_condition(argument)
				guard, else_guard = _editor_guard(argument)
			elif directive == "ifdef":
				name = argument.strip()
				value = True if name in KNOWN_MACROS else None
			else:
				name = argument.strip()
				value = False if name in KNOWN_MACROS else None
			# Unknown conditions keep their code: the tool cannot tell, and usually it is a guard.
			self.stack.append([value is not False, value is True, guard, else_guard])
		elif directive == "elif":
			if not self.stack:
				raise HeaderToolError(self.path, line, "#elif without #if")
			frame = self.stack[-1]
			value = _evaluate_condition(argument)
			if frame[1]:
				frame[0] = False
			else:
				frame[0] = value is not False
				frame[1] = value is True
			frame[2], frame[3] = _editor_guard(argument)
		elif directive == "else":
			if not self.stack:
				raise HeaderToolError(self.path, line, "#else without #if")
			frame = self.stack[-1]
			frame[0] = not frame[1]
			frame[1] = True
			frame[2] = frame[3]
		elif directive == "endif":
			if not self.stack:
				raise HeaderToolError(self.path, line, "#endif without #if")
			self.stack.pop()


def _clean_doc_comment(text):
	"""The text of a documentation comment without its delimiters and leading asterisks."""
	if text.startswith("/*"):
		text = text[2:]
		if text.endswith("*/"):
			text = text[:-2]
		marker = "*"
	else:
		marker = "/"
	return "\n".join(raw.strip().lstrip(marker).strip() for raw in text.split("\n")).strip()


def tokenize(path, text):
	"""Returns (tokens, includes) of the active code of a header."""
	tokens = []
	includes = []
	conditionals = _Conditionals(path)
	length = len(text)
	pos = 0
	line = 1
	at_line_start = True
	space_before = False
	pending_comment = None
	pending_comment_is_doc = False

	while pos < length:
		char = text[pos]

		if char == "\n":
			line += 1
			pos += 1
			at_line_start = True
			space_before = True
			continue
		if char in " \t\r\f\v":
			pos += 1
			space_before = True
			continue
		if char == "\\" and pos + 1 < length and text[pos + 1] == "\n":
			pos += 2
			line += 1
			continue

		# Comments
		if text.startswith("//", pos):
			end = text.find("\n", pos)
			if end < 0:
				end = length
			comment = text[pos:end]
			if not at_line_start:
				# A comment after code on the same line belongs to that code, not to what follows.
				pos = end
				space_before = True
				continue
			# Consecutive line comments form one comment.
			if pending_comment is not None and pending_comment.startswith("//") and not pending_comment_is_doc:
				pending_comment += "\n" + comment
			else:
				pending_comment = comment
				pending_comment_is_doc = False
			pos = end
			space_before = True
			continue
		if text.startswith("/*", pos):
			end = text.find("*/", pos + 2)
			if end < 0:
				raise HeaderToolError(path, line, "unterminated comment")
			comment = text[pos:end + 2]
			line += comment.count("\n")
			pending_comment = comment
			pending_comment_is_doc = comment.startswith("/**")
			pos = end + 2
			space_before = True
			continue

		# Preprocessor lines
		if char == "#" and at_line_start:
			start_line = line
			end = pos
			directive_text = []
			while end < length:
				newline = text.find("\n", end)
				if newline < 0:
					newline = length
				segment = text[end:newline]
				if segment.rstrip().endswith("\\"):
					directive_text.append(segment.rstrip()[:-1])
					end = newline + 1
					line += 1
					continue
				directive_text.append(segment)
				end = newline
				break
			body = " ".join(directive_text)[1:].strip()
			# Comments inside a directive line are not documentation of what follows.
			body = re.sub(r"/\*.*?\*/", " ", body)
			match = re.match(r"([A-Za-z_]+)\s*(.*)", body)
			if match:
				directive, argument = match.group(1), match.group(2)
				if directive in ("if", "ifdef", "ifndef", "elif", "else", "endif"):
					conditionals.handle(directive, argument, start_line)
				elif directive == "include" and conditionals.active():
					include_match = re.match(r'["<]([^">]+)[">]', argument.strip())
					if include_match:
						includes.append(Include(include_match.group(1), start_line))
			pos = end
			pending_comment = None
			continue

		at_line_start = False
		active = conditionals.active()
		guard = conditionals.guard()

		def emit(kind, value, token_line):
			nonlocal pending_comment, space_before
			if active:
				tokens.append(Token(kind, value, token_line, space_before, _clean_doc_comment(pending_comment) if pending_comment else None, guard))
			pending_comment = None
			space_before = False

		# String and character literals, with their prefixes (L, u, U, u8, R).
		match = re.match(r'(?:u8|[LuU])?R"([^()\\\s]{0,16})\(', text[pos:pos + 40])
		if match:
			delimiter = ")" + match.group(1) + '"'
			end = text.find(delimiter, pos + match.end())
			if end < 0:
				raise HeaderToolError(path, line, "unterminated raw string literal")
			literal = text[pos:end + len(delimiter)]
			emit("str", literal, line)
			line += literal.count("\n")
			pos = end + len(delimiter)
			continue
		match = re.match(r'(?:u8|[LuU])?(["\'])', text[pos:pos + 3])
		if match and (char in "\"'" or IDENT_RE.match(text, pos).end() == pos + match.end() - 1):
			quote = match.group(1)
			end = pos + match.end()
			while end < length and text[end] != quote:
				if text[end] == "\\":
					end += 1
				elif text[end] == "\n":
					raise HeaderToolError(path, line, "unterminated %s literal" % ("string" if quote == '"' else "character"))
				end += 1
			if end >= length:
				raise HeaderToolError(path, line, "unterminated %s literal" % ("string" if quote == '"' else "character"))
			emit("str" if quote == '"' else "char", text[pos:end + 1], line)
			pos = end + 1
			continue

		match = IDENT_RE.match(text, pos)
		if match:
			emit("id", match.group(0), line)
			pos = match.end()
			continue
		match = NUMBER_RE.match(text, pos)
		if match:
			emit("num", match.group(0), line)
			pos = match.end()
			continue
		for candidate in THREE_CHAR_PUNCT + TWO_CHAR_PUNCT:
			if text.startswith(candidate, pos):
				emit("punct", candidate, line)
				pos += len(candidate)
				break
		else:
			emit("punct", char, line)
			pos += 1

	if conditionals.stack:
		raise HeaderToolError(path, line, "#if without #endif")
	return tokens, includes
