#!/usr/bin/env python3
"""The key reference check, on copies of keys.h and README.md with a key
planted in one of them: each difference must fail the check and be named."""
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[1]
CHECK = HERE / "check_key_reference.py"

keys_h = (ROOT / "src" / "core" / "keys.h").read_text(encoding="utf-8")
readme = (ROOT / "README.md").read_text(encoding="utf-8")
planted_key = "inline constexpr ConfigKey kSplashDelay{kApplicationSection, \"Splash Delay\"};\n"
# A key added with its section written out rather than as a constant.
planted_literal = "inline constexpr ConfigKey kSplashDelay{\"Application\", \"Splash Delay\"};\n"
end_of_keys = "}  // namespace keys"

cases = [
    # name, keys.h, README.md, exit code, texts the output must hold
    ("the checkout as it is", keys_h, readme, 0, []),
    ("a key the README leaves out", keys_h.replace(end_of_keys, planted_key + end_of_keys),
     readme, 1, ["leaves out", "[Application] Splash Delay"]),
    ("a key with its section as a string", keys_h.replace(end_of_keys, planted_literal + end_of_keys),
     readme, 1, ["[Application] Splash Delay"]),
    ("a misspelt key in the README", keys_h,
     readme.replace("| `Single Instance` |", "| `Single Instanse` |"), 1,
     ["does not read", "[Application] Single Instanse", "leaves out", "[Application] Single Instance"]),
    ("a key under the wrong section", keys_h,
     readme.replace("#### `[Java Runtime Environment]`", "#### `[Application]`", 1), 1,
     ["[Application] Main Jar", "[Java Runtime Environment] Main Jar"]),
    ("a commented-out key is no key", keys_h.replace(end_of_keys, "// " + planted_key + end_of_keys),
     readme, 0, []),
]

failures = 0
with tempfile.TemporaryDirectory() as folder:
    for name, keys_text, readme_text, expected_code, expected_texts in cases:
        keys_path = Path(folder) / "keys.h"
        readme_path = Path(folder) / "README.md"
        keys_path.write_text(keys_text, encoding="utf-8")
        readme_path.write_text(readme_text, encoding="utf-8")
        result = subprocess.run(
            [sys.executable, str(CHECK), "--keys", str(keys_path), "--readme", str(readme_path)],
            capture_output=True, text=True, check=False)
        output = result.stdout + result.stderr
        problems = []
        if result.returncode != expected_code:
            problems.append(f"exit code {result.returncode}, expected {expected_code}")
        problems += [f"no \"{text}\" in the output" for text in expected_texts if text not in output]
        if problems:
            failures += 1
            print(f"FAIL {name}: {'; '.join(problems)}\n{output}")
        else:
            print(f"ok   {name}")
sys.exit(1 if failures else 0)
