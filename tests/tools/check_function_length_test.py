#!/usr/bin/env python3
"""The function-length check on small trees: each case is one source file and the functions the
check must name (as "LINE: NAME runs N lines"), none when it must pass.

    check_function_length_test.py CHECK_SCRIPT
"""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else None


def body(n):
    """The lines of a body that runs n lines from its opening brace to its closing one."""
    return "\n".join(f"    x += {k};" for k in range(n - 2))


# name | file | source | expected reports
CASES = [
    ("over the limit", "engine/core/a.cpp",
     f"int F() {{\n{body(81)}\n}}\n", ["1: F runs 81 lines"]),
    ("at the limit", "engine/core/a.cpp",
     f"int F() {{\n{body(80)}\n}}\n", []),
    ("a member defined outside its class", "sdk/drive/a.cpp",
     f"namespace sdk {{\nvoid Car::Drive(float dt) const {{\n{body(81)}\n}}\n}}\n",
     ["2: Car::Drive runs 81 lines"]),
    ("a member defined inside its class", "engine/ui/a.h",
     f"class Panel : public Base {{\n  public:\n    void Layout() override {{\n{body(90)}\n    }}\n}};\n",
     ["3: Panel::Layout runs 90 lines"]),
    ("a constructor whose initialiser list has braces", "game/play/a.cpp",
     f"Foo::Foo(int a)\n    : a_{{a}}, b_(2), c_{{}} {{\n{body(81)}\n}}\n",
     ["1: Foo::Foo runs 81 lines"]),
    ("a short constructor with braced members, then a long function", "game/play/a.cpp",
     f"Foo::Foo() : a_{{1}} {{}}\nint G() {{\n{body(85)}\n}}\n", ["2: G runs 85 lines"]),
    ("braces inside strings, characters, comments and raw strings", "app/a.cpp",
     "int F() {\n    s = \"{{\"; c = '{'; // {\n    /* { */ r = R\"x({{)x\";\n"
     f"{body(79)}\n}}\n", ["1: F runs 81 lines"]),
    ("a preprocessor line with a brace", "app/a.cpp",
     f"#define OPEN {{\nint F() {{\n{body(40)}\n}}\nint G() {{\n{body(81)}\n}}\n",
     ["42: G runs 81 lines"]),
    ("a lambda counts towards its function", "game/menu/a.cpp",
     f"void Build() {{\n    auto f = [&](int k) {{\n{body(60)}\n    }};\n{body(30)}\n}}\n",
     ["1: Build runs 90 lines"]),
    ("two short functions side by side", "game/menu/a.cpp",
     f"void A() {{\n{body(60)}\n}}\nvoid B() {{\n{body(60)}\n}}\n", []),
    ("tables, enums, classes and namespaces are no functions", "content/a.cpp",
     "namespace content {\nconst int kTable[] = {\n" + "    1,\n" * 90 + "};\n"
     "enum class Kind {\n" + "    K,\n" * 90 + "};\n"
     "struct Row {\n" + "    int x;\n" * 90 + "};\n"
     "const Row kRows[] = {{1}, {2}};\n}\n", []),
    ("a lambda kept at namespace scope", "engine/core/a.cpp",
     f"const auto kStep = [](int k) {{\n{body(81)}\n}};\n", ["1: lambda runs 81 lines"]),
    ("an operator", "engine/core/a.h",
     f"struct V {{\n    bool operator==(const V& o) const {{\n{body(81)}\n    }}\n}};\n",
     ["2: V::operator== runs 81 lines"]),
    ("a trailing return type and a brace on the next line", "engine/core/a.cpp",
     f"template <typename T>\nauto Sum(T a) -> T\n{{\n{body(82)}\n}}\n", ["2: Sum runs 82 lines"]),
    ("control statements inside a function are not functions", "engine/core/a.cpp",
     "int F() {\n    if (a) {\n" + body(50) + "\n    }\n    for (;;) {\n" + body(50) +
     "\n    }\n}\n", ["1: F runs 102 lines"]),
    ("a function in an extern block", "engine/platform/a.cpp",
     f"extern \"C\" {{\nint F() {{\n{body(81)}\n}}\n}}\n", ["2: F runs 81 lines"]),
]


class FunctionLength(unittest.TestCase):
    def run_check(self, files, *args):
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write(text)
            done = subprocess.run([sys.executable, CHECK, root, *args], capture_output=True,
                                  text=True)
            return done.returncode, done.stdout

    def test_cases(self):
        for name, path, source, expected in CASES:
            with self.subTest(name):
                rc, out = self.run_check({path: source}, "--allow")
                want = [f"{path}:{e} (at most 80)" for e in expected]
                self.assertEqual(out.splitlines(), want)
                self.assertEqual(rc, 1 if expected else 0)

    def test_only_the_source_layers_are_looked_at(self):
        long_one = f"int F() {{\n{body(200)}\n}}\n"
        rc, out = self.run_check({"tests/engine/a_test.cpp": long_one,
                                  "bench/a.cpp": long_one, "tools/a.cpp": long_one}, "--allow")
        self.assertEqual((rc, out), (0, ""))

    def test_allow_list(self):
        files = {"game/play/a.cpp": f"int Long() {{\n{body(90)}\n}}\nint Short() {{\n}}\n"}
        rc, out = self.run_check(files, "--allow", "game/play/a.cpp:Long")
        self.assertEqual((rc, out), (0, ""), "a listed long function passes")
        rc, out = self.run_check(files, "--allow", "game/play/a.cpp:Long", "game/play/a.cpp:Short")
        self.assertEqual(rc, 1, "a listed function that is short now must leave the list")
        self.assertIn("game/play/a.cpp:Short: is short now", out)

    def test_limit_can_be_set(self):
        rc, out = self.run_check({"app/a.cpp": f"int F() {{\n{body(30)}\n}}\n"}, "--allow",
                                 "--max", "20")
        self.assertEqual((rc, out), (1, "app/a.cpp:1: F runs 30 lines (at most 20)\n"))


if __name__ == "__main__":
    unittest.main()
