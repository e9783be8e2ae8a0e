#!/usr/bin/env python3
"""Fails when a function body of the sources runs over 80 lines.

Looks at every .h and .cpp under app/ game/ content/ sdk/ engine/ and counts a body from the line
of its opening brace to the line of its closing one. Lambdas and local classes count towards the
function they are written in; the bodies of member functions written inside a class count on
their own. Tables of data (`= {...}`), enums and class bodies are not functions. Prints
"FILE:LINE: NAME runs N lines (at most 80)" for each, LINE being where the name is written, and
exits 1 if any (or if an entry of the allow-list below no longer runs over, so that it goes).

    tools/check_function_length.py [ROOT] [--max N]
"""

import argparse
import os
import re
import sys

MAX_LINES = 80
LAYERS = ("app", "game", "content", "sdk", "engine")

# Functions still being split on other branches, as "path:name". Each entry goes with the change
# that splits it; the check fails once a listed function is short, so the entry is not forgotten.
ALLOWED: set[str] = set()

# Words after a parameter list that still belong to a function's head.
_TRAILING = re.compile(
    r"\)\s*(?:const|volatile|noexcept(?:\s*\([^()]*\))?|override|final|mutable|&&|&|"
    r"->\s*[\w:<>,\s*&]+|requires\b.*|\s)*$",
    re.S,
)
_NAME = re.compile(r"((?:[A-Za-z_]\w*\s*::\s*)*(?:~?[A-Za-z_]\w*|operator\s*[^\s(]+|operator\s*\(\s*\)))\s*$")
_CONTAINER = re.compile(
    r"^\s*(?:template\s*<.*>\s*)?(?:(?:class|struct|union)\b(?![^(]*\()|namespace\b|extern\s*\"\s*\")",
    re.S,
)
_KEYWORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "alignas"}
_TYPE_NAME = re.compile(r"\b(?:class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?(?:alignas\s*\([^)]*\)\s*)?([A-Za-z_]\w*)")


def blank_out(text):
    """The text with comments, string and character literals and preprocessor lines replaced by
    spaces (newlines kept), so that only code braces remain."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if line_start and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append(" \n")
                    i += 2
                    continue
                out.append(" ")
                i += 1
            continue
        line_start = False
        if c == "\n":
            line_start = True
            out.append(c)
            i += 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c == "R" and i + 1 < n and text[i + 1] == '"' and not _ident_char(text, i - 1):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            close = ")" + m.group(1) + '"'
            end = text.find(close, i + m.end())
            end = n if end < 0 else end + len(close)
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2 : end]))
            i = end
        elif c in "\"'":
            if c == "'" and _ident_char(text, i - 1) and text[i - 1].isdigit():
                out.append(" ")  # a digit separator (1'000)
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + (c if j < n else ""))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def _ident_char(text, i):
    return 0 <= i < len(text) and (text[i].isalnum() or text[i] == "_")


def _parameters_start(head):
    """Where the parameter list of a head that ends in one (and its qualifiers) opens, or -1."""
    m = _TRAILING.search(head)
    if not m:
        return -1
    depth = 0
    for k in range(m.start(), -1, -1):
        if head[k] == ")":
            depth += 1
        elif head[k] == "(":
            depth -= 1
            if depth == 0:
                return k
    return -1


def function_name(head):
    """The name of the function whose head this is, or None when the head is no function's."""
    if re.search(r"(?<![=!<>])=\s*$", head):
        return None  # `x = {`: data
    k = _parameters_start(head)
    if k < 0:
        return None
    before = head[:k].rstrip()
    m = _NAME.search(before)
    if m:
        name = re.sub(r"\s+", "", m.group(1))
        return None if name in _KEYWORDS else name
    return "lambda" if before.endswith("]") else None


def _init_list_prefix(head):
    """For a constructor's head with an initialiser list (`Foo::Foo(int a) : a_(a), b_{b}`), the
    part before the list; else None."""
    depth = 0
    for k, c in enumerate(head):
        if c in "([":
            depth += 1
        elif c in ")]":
            depth -= 1
        elif c == ":" and depth == 0:
            if head[k + 1 : k + 2] == ":" or head[k - 1 : k] == ":":
                continue
            prefix = head[:k]
            return prefix if _parameters_start(prefix) >= 0 else None
    return None


def _line_numbers(code):
    line_of = [0] * (len(code) + 1)
    ln = 1
    for k, c in enumerate(code):
        line_of[k] = ln
        if c == "\n":
            ln += 1
    line_of[len(code)] = ln
    return line_of


def find_long_functions(text, limit=MAX_LINES):
    """Yields (name line, body lines, name) for each function body in text over limit lines."""
    code = blank_out(text)
    line_of = _line_numbers(code)
    # Scopes, innermost last: ("container", class name or None) for namespaces and classes,
    # ("function", brace line, name, name line), ("data",) and ("inner",).
    stack = []
    head_start = 0
    depth_in_function = 0
    i, n = 0, len(code)
    while i < n:
        c = code[i]
        at_declarations = depth_in_function == 0 and (not stack or stack[-1][0] == "container")
        if c == "{" and at_declarations:
            head = code[head_start:i]
            prefix = _init_list_prefix(head)
            if prefix is not None and head.rstrip()[-1:] not in (")", "}"):
                i = _skip_braces(code, i)  # a member's braced initialiser in the list
                continue
            if prefix is not None:
                name, name_end = function_name(prefix), head_start + len(prefix)
            elif _CONTAINER.match(head):
                name, name_end = None, i
            else:
                name, name_end = function_name(head), i
            if name:
                owners = [s[1] for s in stack if s[0] == "container" and s[1]]
                if owners and "::" not in name:
                    name = "::".join(owners + [name])
                where = _name_position(code, head_start, name_end, name)
                stack.append(("function", line_of[i], name, line_of[where]))
                depth_in_function += 1
            elif _CONTAINER.match(head):
                tm = _TYPE_NAME.search(head)
                stack.append(("container", tm.group(1) if tm else None))
            else:
                stack.append(("data",))
            head_start = i + 1
        elif c == "{":
            stack.append(("inner",))
            if depth_in_function:
                depth_in_function += 1
        elif c == "}":
            if stack:
                top = stack.pop()
                if depth_in_function:
                    depth_in_function -= 1
                if top[0] == "function" and line_of[i] - top[1] + 1 > limit:
                    yield top[3], line_of[i] - top[1] + 1, top[2]
            head_start = i + 1
        elif c == ";" and at_declarations:
            head_start = i + 1
        elif c == ":" and at_declarations:
            if re.search(r"\b(public|private|protected)\s*$", code[head_start:i]):
                head_start = i + 1  # an access label ends a head
        i += 1


def _skip_braces(code, i):
    depth = 0
    for k in range(i, len(code)):
        if code[k] == "{":
            depth += 1
        elif code[k] == "}":
            depth -= 1
            if depth == 0:
                return k + 1
    return len(code)


def _name_position(code, head_start, end, name):
    bare = name.split("::")[-1]
    k = code.rfind(bare, head_start, end) if bare != "lambda" else -1
    return k if k >= 0 else end


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", nargs="?", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--max", type=int, default=MAX_LINES)
    parser.add_argument("--allow", nargs="*", metavar="PATH:NAME", help="instead of the list above")
    args = parser.parse_args()
    allowed = ALLOWED if args.allow is None else set(args.allow)

    bad = False
    seen_allowed = set()
    for layer in LAYERS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(args.root, layer)):
            dirnames.sort()
            for fname in sorted(filenames):
                if not fname.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, fname)
                rel = os.path.relpath(path, args.root)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for line, lines, name in find_long_functions(text, args.max):
                    if f"{rel}:{name}" in allowed:
                        seen_allowed.add(f"{rel}:{name}")
                        continue
                    print(f"{rel}:{line}: {name} runs {lines} lines (at most {args.max})")
                    bad = True
    for entry in sorted(allowed - seen_allowed):
        print(f"{entry}: is short now (or gone): remove it from ALLOWED in tools/check_function_length.py")
        bad = True
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
