#!/usr/bin/env python3
"""The folders of src/ as floors of one building: a file may include its own
folder and the floors below it, never a floor above nor a folder beside it on
the same floor. A new folder must be given a floor here before it builds.

    check_layers.py SRC_DIR
"""
import pathlib
import re
import sys

# The lower a floor, the fewer folders it may lean on.
FLOORS = [
    ("text", "runtime", "token", "files"),  # how text looks; values and the store; tokens; files written safely
    ("lexer", "ast", "stepper", "exercise"),  # source to tokens; the tree; what a step shows; an exercise's text
    ("parser", "compiler"),
    ("checker", "machine"),  # static checks; the machine that runs code
    ("evaluator", "explain"),  # a program run piece by piece; run-time errors told in French
    ("repl", "lineedit"),  # the session; a generic line editor that knows nothing of it
    ("platform",),  # consoles, terminals, signals
    ("frontend",),  # what both front ends print
    ("sorvane", "web"),  # the console program and the page's entry
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+)/')


def floor_of(folder):
    for number, folders in enumerate(FLOORS):
        if folder in folders:
            return number
    return None


def problems(src):
    found = []
    for folder in sorted(p for p in src.iterdir() if p.is_dir()):
        own = floor_of(folder.name)
        if own is None:
            found.append(f"{folder.relative_to(src.parent)}: a folder with no floor in tests/layers/check_layers.py")
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix not in (".h", ".cpp", ".inc"):
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match or match.group(1) == folder.name:
                    continue
                other = floor_of(match.group(1))
                if other is None or other >= own:
                    where = "an unknown folder" if other is None else ("its own floor" if other == own else "a floor above")
                    found.append(f"{path.relative_to(src.parent)}:{number}: includes {match.group(1)}/, {where}")
    return found


def main():
    found = problems(pathlib.Path(sys.argv[1]))
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
