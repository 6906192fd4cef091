#!/usr/bin/env python3
"""Fails when plugin code names a part of the stand-in engine that the engine itself does not have.

Such declarations in the stand-in's public headers are marked with STANDIN_TEST_HOOK (test hooks, what the host
drives the stand-in with, and helpers of the stand-in's own). Plugin code may not use a marked name, any STANDIN_
macro, a name starting with StandIn, nor include a header whose file name starts with StandIn.

The check reads the text, whatever the platform a part of it is compiled for: code only Windows builds (under
PLATFORM_WINDOWS) is checked too. So is every header the plugin includes by an engine path ("Windows/WindowsHWrapper.h"):
it must be one of the plugin's own, one of the maker's, or one the stand-in has at that path, as the engine does.

    StandInApiCheck.py --engine <Engine> --source <Source> [--include <folder>]...   checks the plugin
    StandInApiCheck.py --self-test                                                    checks the checker on a made-up tree
"""

import argparse
import os
import re
import sys
import tempfile

MARKER = "STANDIN_TEST_HOOK"
HEADER_EXTENSIONS = (".h", ".hpp", ".inl")
SOURCE_EXTENSIONS = (".h", ".hpp", ".inl", ".cpp", ".cc", ".c")
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z_0-9]*")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)
# Names a stand-in hook shares with an engine function of another class, which the plugin may call: the check goes by
# name alone. UMovieSceneTrack::GetAllSections is the engine's; ISettingsModule's is the stand-in's.
ENGINE_NAMES_SHARED_BY_HOOKS = {"GetAllSections"}


def strip_comments_and_strings(text):
    """The text with comments and string and character literals blanked, line breaks kept."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
        elif c == '"' or c == "'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(" ")
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def declared_name(declaration):
    """The name a marked declaration introduces: the last identifier before '(', ';', '{', '=', a lone ':' or ','."""
    depth = 0
    end = len(declaration)
    i = 0
    while i < len(declaration):
        c = declaration[i]
        if c == "<":
            depth += 1
        elif c == ">" and depth > 0:
            depth -= 1
        elif depth == 0 and c in "(;{=,":
            end = i
            break
        elif depth == 0 and c == ":":
            if declaration.startswith("::", i):
                i += 2
                continue
            end = i
            break
        i += 1
    names = [name for name in IDENTIFIER.findall(declaration[:end]) if not name.endswith("_API")]
    return names[-1] if names else None


def collect_marked_names(engine_dir):
    """Marked name -> 'file:line' of its declaration, from every header under engine_dir."""
    marked = {}
    for root, _, files in os.walk(engine_dir):
        for file_name in files:
            if not file_name.endswith(HEADER_EXTENSIONS):
                continue
            path = os.path.join(root, file_name)
            with open(path, encoding="utf-8", errors="replace") as handle:
                text = strip_comments_and_strings(handle.read())
            for match in re.finditer(r"\b" + MARKER + r"\b", text):
                line_start = text.rfind("\n", 0, match.start()) + 1
                if text[line_start:match.start()].lstrip().startswith("#"):
                    continue  # the macro's own definition
                name = declared_name(text[match.end():match.end() + 2000])
                line = text.count("\n", 0, match.start()) + 1
                if name is None:
                    raise SystemExit("%s:%d: %s marks nothing this check can name" % (path, line, MARKER))
                marked.setdefault(name, "%s:%d" % (path, line))
    return marked


def read_sources(source_dir):
    """Each source file under source_dir, in a stable order, as (path, text)."""
    for root, _, files in sorted(os.walk(source_dir)):
        for file_name in sorted(files):
            if file_name.endswith(SOURCE_EXTENSIONS):
                path = os.path.join(root, file_name)
                with open(path, encoding="utf-8", errors="replace") as handle:
                    yield path, handle.read()


def find_uses(source_dir, marked):
    """Every use in source_dir of a marked name or of the stand-in's own names and headers, as messages."""
    problems = []
    for path, raw in read_sources(source_dir):
        for include in INCLUDE.finditer(raw):
            if os.path.basename(include.group(1)).startswith("StandIn"):
                line = raw.count("\n", 0, include.start()) + 1
                problems.append("%s:%d: includes the stand-in's own header %s" % (path, line, include.group(1)))
        text = strip_comments_and_strings(raw)
        text = re.sub(r"^\s*#\s*include.*$", "", text, flags=re.MULTILINE)
        for match in IDENTIFIER.finditer(text):
            name = match.group(0)
            if name in marked and name not in ENGINE_NAMES_SHARED_BY_HOOKS:
                line = text.count("\n", 0, match.start()) + 1
                problems.append("%s:%d: uses %s, which only the stand-in has (%s)" % (path, line, name, marked[name]))
            elif name.startswith(("StandIn", "FStandIn", "STANDIN_", "__StandIn")):
                line = text.count("\n", 0, match.start()) + 1
                problems.append("%s:%d: uses the stand-in's own name %s" % (path, line, name))
    return problems


def collect_header_paths(folders):
    """Every ending of a header's path under folders ("B.h", "A/B.h", ...): what an include can name."""
    endings = set()
    for folder in folders:
        for root, _, files in os.walk(folder):
            for file_name in files:
                if not file_name.endswith(HEADER_EXTENSIONS):
                    continue
                parts = os.path.relpath(os.path.join(root, file_name), folder).split(os.sep)
                for start in range(len(parts)):
                    endings.add("/".join(parts[start:]))
    return endings


def find_unresolved_includes(source_dir, headers):
    """Every quoted include in source_dir that names no header the plugin, the maker or the stand-in has, as messages."""
    problems = []
    for path, raw in read_sources(source_dir):
        for include in re.finditer(r'^\s*#\s*include\s*"([^"]+)"', raw, re.MULTILINE):
            name = include.group(1)
            # The header tool writes these when it builds the module.
            if name.endswith(".generated.h") or name in headers:
                continue
            line = raw.count("\n", 0, include.start()) + 1
            problems.append("%s:%d: includes %s, which neither the plugin, the maker nor the engine has" % (path, line, name))
    return problems


def check(engine_dir, source_dir, minimum_marks, include_dirs=()):
    marked = collect_marked_names(engine_dir)
    if len(marked) < minimum_marks:
        print("Only %d names are marked %s under %s; expected at least %d" % (len(marked), MARKER, engine_dir, minimum_marks))
        return 1
    problems = find_uses(source_dir, marked)
    problems += find_unresolved_includes(source_dir, collect_header_paths([engine_dir, source_dir] + list(include_dirs)))
    for problem in problems:
        print(problem)
    if problems:
        print("%d use(s) of stand-in-only names or headers the engine lacks in %s" % (len(problems), source_dir))
        return 1
    print("%d stand-in-only names; none used in %s" % (len(marked), source_dir))
    return 0


def self_test():
    """Runs the check on a small engine and plugin tree: a clean plugin passes, each kind of use fails."""
    engine_header = (
        "#pragma once\n"
        "#define STANDIN_TEST_HOOK\n"
        "class ENGINE_API UEngine\n{\npublic:\n"
        "\tbool Exec(const TCHAR* Cmd);\n"
        "\t/** Every command given to Exec. */\n"
        "\tSTANDIN_TEST_HOOK TArray<FString> GetExecutedCommands() const;\n"
        "\tSTANDIN_TEST_HOOK static TMap<FName, TArray<FString>> GetRecords(int32 Count = 0);\n"
        "\tSTANDIN_TEST_HOOK const FOnX::FDelegate& GetHookDelegate();\n"
        "};\n"
        "STANDIN_TEST_HOOK class ENGINE_API FHostLoop : public IEngineLoop\n{\n};\n"
        "STANDIN_TEST_HOOK extern CORE_API bool GHostFlag;\n"
        "STANDIN_TEST_HOOK CORE_API void SetHostMode(bool bInMode);\n")
    clean = "void F()\n{\n\tGEngine->Exec(TEXT(\"GetExecutedCommands\"));\n\t// GetExecutedCommands in a comment\n}\n"
    cases = {
        "clean": (clean, 0),
        "member": ("void F()\n{\n\tGEngine->GetExecutedCommands();\n}\n", 1),
        "templated return": ("void F()\n{\n\tUEngine::GetRecords();\n}\n", 1),
        "qualified return": ("void F()\n{\n\tGEngine->GetHookDelegate();\n}\n", 1),
        "class": ("FHostLoop* Loop = nullptr;\n", 1),
        "global": ("bool b = GHostFlag;\n", 1),
        "function": ("void F()\n{\n\tSetHostMode(true);\n}\n", 1),
        "header": ("#include \"StandInPackages.h\"\n", 1),
        "prefix": ("STANDIN_DECLARE_CLASS(A, B)\n", 1),
    }
    include_cases = {
        "engine path": ('#include "Windows/AllowWindowsPlatformTypes.h"\n', 0),
        "own header": ('#include "Plugin.h"\n#include "Plugin.generated.h"\n', 0),
        "system header": ("#include <windows.h>\n", 0),
        "missing": ('#if PLATFORM_WINDOWS\n#include "Windows/WindowsHWraper.h"\n#endif\n', 1),
    }
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        engine_dir = os.path.join(folder, "Engine")
        os.makedirs(os.path.join(engine_dir, "Public"))
        with open(os.path.join(engine_dir, "Public", "Engine.h"), "w") as handle:
            handle.write(engine_header)
        marked = collect_marked_names(engine_dir)
        expected = {"GetExecutedCommands", "GetRecords", "GetHookDelegate", "FHostLoop", "GHostFlag", "SetHostMode"}
        if set(marked) != expected:
            print("self-test: marked %s, expected %s" % (sorted(marked), sorted(expected)))
            failures += 1
        for name, (text, expected_problems) in cases.items():
            source_dir = os.path.join(folder, "Source-" + name.replace(" ", "-"))
            os.makedirs(source_dir)
            with open(os.path.join(source_dir, "Plugin.cpp"), "w") as handle:
                handle.write(text)
            problems = find_uses(source_dir, marked)
            if len(problems) != expected_problems:
                print("self-test case '%s': %d problem(s), expected %d: %s" % (name, len(problems), expected_problems, problems))
                failures += 1
        os.makedirs(os.path.join(engine_dir, "Public", "Windows"))
        open(os.path.join(engine_dir, "Public", "Windows", "AllowWindowsPlatformTypes.h"), "w").close()
        for name, (text, expected_problems) in include_cases.items():
            source_dir = os.path.join(folder, "Includes-" + name.replace(" ", "-"))
            os.makedirs(source_dir)
            open(os.path.join(source_dir, "Plugin.h"), "w").close()
            with open(os.path.join(source_dir, "Plugin.cpp"), "w") as handle:
                handle.write(text)
            problems = find_unresolved_includes(source_dir, collect_header_paths([engine_dir, source_dir]))
            if len(problems) != expected_problems:
                print("self-test include case '%s': %d problem(s), expected %d: %s" % (name, len(problems), expected_problems, problems))
                failures += 1
    print("self-test %s" % ("failed" if failures else "passed"))
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--engine", help="the stand-in engine's folder (Engine/: its modules and its plugins')")
    parser.add_argument("--source", help="the plugin's Source folder")
    parser.add_argument("--minimum-marks", type=int, default=1, help="fail when fewer names are marked")
    parser.add_argument("--include", action="append", default=[], help="a further folder of headers the plugin includes (the maker's)")
    parser.add_argument("--self-test", action="store_true")
    arguments = parser.parse_args()
    if arguments.self_test:
        return self_test()
    if not arguments.engine or not arguments.source:
        parser.error("--engine and --source are needed")
    return check(arguments.engine, arguments.source, arguments.minimum_marks, arguments.include)


if __name__ == "__main__":
    sys.exit(main())
