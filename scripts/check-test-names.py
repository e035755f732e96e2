#!/usr/bin/env python3
"""Test programs compile their sources in batches, one translation unit each, so the file-level
names of every source of a program share one scope. A name of one source then silently stands in
for a namesake that a later source of its batch means: a constant hides the one of a fixture
namespace the later source opens with `using namespace`, and a helper becomes an overload that a
call may pick instead of the fixture's. No compiler warns, and which sources share a batch changes
whenever a source is added. So the file-level names of a test source (in its anonymous namespace
or at global scope) must differ from those of every other source of its program and from the
namespace-level names of the test headers.

Usage: check-test-names.py [source root]; prints every clash and exits 1 when there is one."""

import collections
import functools
import os
import pathlib
import re
import sys

# The test framework's declaring macros (its registration rejects duplicates), and PrintTo, which
# it finds by the argument's type: each source overloads it for a type of its own.
FRAMEWORK_NAMES = {"TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_SUITE", "INSTANTIATE_TEST_SUITE_P",
                   "MATCHER", "MATCHER_P", "MATCHER_P2", "ACTION", "ACTION_P", "PrintTo"}
KEYWORDS = {"const", "constexpr", "static", "inline", "struct", "class", "enum", "union", "typename", "template",
            "unsigned", "signed", "volatile", "auto", "extern", "final"}

TOKEN = re.compile(r'''//[^\n]*|/\*.*?\*/|R"(?P<delim>[^(]*)\(.*?\)(?P=delim)"|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'|^[ \t]*#[^\n]*(?:\\\n[^\n]*)*|::|[A-Za-z_]\w*|\d[\w.']*|\S''',
                   re.S | re.M)


def tokens(text):
    for match in TOKEN.finditer(text):
        token = match.group(0)
        if token.startswith(("//", "/*", '"', "'", "R\"", "#")):
            continue
        yield token


def declared_name(statement):
    """The name a namespace-level statement declares, or None."""
    while statement and statement[0] == "template":  # the head says nothing about the name
        depth, i = 0, 1
        while i < len(statement):
            depth += {"<": 1, ">": -1}.get(statement[i], 0)
            i += 1
            if depth == 0:
                break
        statement = statement[i:]
    if not statement or statement[0] in ("static_assert", "namespace", "friend", "extern") or "operator" in statement:
        return None
    if statement[0] == "using":  # an alias; not a using-declaration or -directive
        return statement[1] if len(statement) > 2 and statement[2] == "=" else None
    if statement[0] in ("struct", "class", "union", "enum"):
        rest = statement[1:]
        if rest and rest[0] in ("class", "struct"):
            rest = rest[1:]
        return rest[0] if rest and re.match(r"[A-Za-z_]", rest[0]) else None
    # Otherwise the last identifier before the first (, =, [, { or : outside template arguments.
    depth, name = 0, None
    for token in statement:
        if token == "<":
            depth += 1
        elif token == ">":
            depth -= 1
        elif depth <= 0 and token in ("(", "=", "[", "{", ";", ":"):
            break
        elif re.match(r"[A-Za-z_]\w*$", token) and token not in KEYWORDS:
            name = token
    if name in FRAMEWORK_NAMES or (name and name.isupper() and statement[-1] != ";"):
        return None  # a macro of the file's own that declares something
    return name


def alias_target(statement):
    """For `using Name = type`, the type's tokens joined; None for anything else."""
    if len(statement) > 2 and statement[0] == "using" and statement[2] == "=":
        return " ".join(statement[3:])
    return None


@functools.lru_cache(maxsize=None)
def file_level_names(path):
    """Names declared at namespace level (file scope, anonymous or named namespaces), each with
    the type it names when it is an alias."""
    names = {}
    scopes = []  # "namespace", "body" (class, enum or function) or "init" (a braced initialiser)
    statement, paren = [], 0
    for token in tokens(path.read_text(encoding="utf-8")):
        if scopes and scopes[-1] == "init":
            scopes.append("init") if token == "{" else scopes.pop() if token == "}" else None
            continue
        at_namespace_level = "body" not in scopes
        if token == "{":
            if "namespace" in statement[:2] and "=" not in statement:
                scopes.append("namespace")
            elif at_namespace_level and paren == 0 and is_initialiser(statement):
                scopes.append("init")
                continue
            else:
                if at_namespace_level and paren == 0:
                    name = declared_name(statement)
                    if name:
                        names[name] = None
                scopes.append("body")
            statement = []
            continue
        if token == "}":
            if scopes:
                scopes.pop()
            statement = []
            continue
        paren += {"(": 1, ")": -1}.get(token, 0)
        if token == ";" and paren == 0:
            if at_namespace_level:
                name = declared_name(statement)
                if name:
                    names[name] = alias_target(statement)
            statement = []
            continue
        statement.append(token)
    return names


def is_initialiser(statement):
    """Whether a brace after these tokens opens a variable's initialiser rather than a body."""
    if not statement or statement[0] in ("struct", "class", "union", "enum", "namespace", "extern"):
        return False
    if "=" in statement:
        return True
    last = statement[-1]
    return last == "]" or (re.match(r"[A-Za-z_]\w*$", last) is not None
                           and last not in ("const", "override", "noexcept", "final", "mutable"))


INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)


@functools.lru_cache(maxsize=None)
def direct_includes(path, tests):
    """The test headers a file includes itself."""
    headers = []
    for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
        for folder in (path.parent, tests):
            header = pathlib.Path(os.path.normpath(folder / name))
            if header.is_file():
                if tests in header.parents:
                    headers.append(header)
                break
    return headers


def included_headers(source, tests):
    """The test headers a source includes, directly or through others."""
    found, todo = set(), [source]
    while todo:
        for header in direct_includes(todo.pop(), tests):
            if header not in found:
                found.add(header)
                todo.append(header)
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent).resolve()
    tests = root / "tests"
    clashes = []
    for program in sorted(p for p in tests.iterdir() if p.is_dir() and p.name not in ("support", "fuzz")):
        for kind in ("*_test.cpp", "*_bench.cpp"):
            owners = collections.defaultdict(list)  # name: [(file, alias target)]
            headers = set()
            for source in sorted(program.rglob(kind)):
                for name, target in file_level_names(source).items():
                    owners[name].append((source.relative_to(root), target))
                headers |= included_headers(source, tests)
            header_names = collections.defaultdict(list)
            for header in sorted(headers):
                for name, target in file_level_names(header).items():
                    header_names[name].append((header.relative_to(root), target))
            for name, sources in sorted(owners.items()):
                declarations = sources + header_names.get(name, [])
                # Aliases of one type may repeat: either stands for the other.
                targets = {target for _, target in declarations}
                if len(declarations) > 1 and not (len(targets) == 1 and None not in targets):
                    clashes.append(f"{name}: {', '.join(str(where) for where, _ in declarations)}")
    for clash in clashes:
        print(f"check-test-names: a file-level name of several sources of one batched program: {clash}",
              file=sys.stderr)
    return 1 if clashes else 0


if __name__ == "__main__":
    sys.exit(main())
