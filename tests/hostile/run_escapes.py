#!/usr/bin/env python3
"""Runs the built sorvane program on files and names written to take over a
terminal (control sequences, bidi controls, invisible characters, invalid
UTF-8), through every way it shows a file, a path or a line: --verifier, the
file run, --pas-a-pas, --trace, --trace-csv, a missing file and the session.
Each output is scanned byte by byte: no control character but the line feed,
no bidi control and no invisible character may be in it, in pipes as on a
terminal.

  run_escapes.py --exe build/sorvane [--emulator=WORD ...]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

# Characters that act on a terminal or hide from the reader.
BIDI_AND_INVISIBLE = {0x061C, 0x200B, 0x200C, 0x200D, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E,
                      0x2060, 0x2066, 0x2067, 0x2068, 0x2069, 0xFEFF}

# The attack of the issue: wipe the lines above, rename the window, print a
# false verdict, then hide all that follows.
WIPE = b"\r\x1b[2K\x1b[1A\x1b[2K\x1b]0;devoir OK\x07Aucun probl\xc3\xa8me trouv\xc3\xa9.\x1b[8m"

SOURCES = {
    "wipe_in_comment": b"x = 1\n# " + WIPE + b"\ny = x + 1\n",
    "wipe_in_code": b"x = 1 " + WIPE + b"\ny = 2\n",
    "bidi": b"x = 1 # \xe2\x80\xae fin \xe2\x81\xa6\n\xe2\x80\xaey = 2\n",
    "c1_and_del": b"x = 1 # \xc2\x9b" b"31m \x7f\ny = 2 \xc2\x9b" b"2J\n",
    "invalid_utf8": b"x = \x80\x9b\xff + 1\n# \x9b\x1b\n",
    "joiner_then_control": b"x = 1 # \xf0\x9f\x98\x80\xe2\x80\x8d\x1b[31m\ny = \xe2\x80\x8d\x1b[2J 2\n",
    "invisible": b"x\xe2\x80\x8b = 1\n# \xef\xbb\xbf \xe2\x81\xa0\n",
}

NAMES = [
    b"d\x1b[2J.sorvane",
    b"\xe2\x80\xaeenavros.sorvane",
    b"a\rb.sorvane",
    b"n\x9b.sorvane",
    b"ligne\nsuite.sorvane",
]


def problems_in(output):
    found = []
    text = output.decode("utf-8", errors="surrogateescape")
    for i, ch in enumerate(text):
        code = ord(ch)
        bad = None
        if code < 0x20 and ch != "\n":
            bad = "control"
        elif 0x7F <= code < 0xA0:
            bad = "control"
        elif code in BIDI_AND_INVISIBLE:
            bad = "bidi or invisible"
        elif 0xDC80 <= code <= 0xDC9F:
            bad = "lone byte a terminal may take for a control"
        if bad:
            found.append(f"{bad} U+{code:04X} at {i}: {text[max(0, i - 30):i + 10]!r}")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--emulator", action="append", default=[])
    args = parser.parse_args()
    exe = args.emulator + [os.path.abspath(args.exe)]

    folder = tempfile.mkdtemp(prefix="sorvane-escapes-")
    failures = []
    runs = 0
    try:
        def run(label, arguments, stdin=b""):
            nonlocal runs
            runs += 1
            done = subprocess.run(exe + arguments, input=stdin, capture_output=True, timeout=120, cwd=folder)
            for problem in problems_in(done.stdout) + problems_in(done.stderr):
                failures.append(f"{label}: {problem}")
            return done

        for index, (name, source) in enumerate(SOURCES.items()):
            file_name = NAMES[index % len(NAMES)]
            path = os.path.join(folder.encode(), file_name)
            with open(path, "wb") as f:
                f.write(source)
            for mode in ([b"--verifier"], [], [b"--pas-a-pas"], [b"--trace"],
                         [b"--trace-csv", b"t\x1b]0;x\x07.csv"]):
                run(f"{name} {mode}", mode + [path], b"\n" * 200)
            run(f"{name} session", [], source + b"SORTIR\n")
        run("missing file", [os.path.join(folder.encode(), b"manque\x1b[2J\xe2\x80\xae.sorvane")])
        run("wrong extension", [os.path.join(folder.encode(), b"manque\x1b[2J.txt")])
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    for failure in failures[:40]:
        print("FAIL " + failure)
    print(f"{runs} runs scanned, {len(failures)} raw characters found")
    return 1 if failures or runs == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
