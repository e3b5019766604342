#!/usr/bin/env python3
"""A class run: --corriger on a folder of generated copies.

The copies of the sum exercise (examples/exercices/somme.sorvane, 4 cases)
are right, wrong on some cases, looping, failing, unreadable, or no program
at all; the class run must give one line per program in name order, leave
the other files aside and say so, write the CSV (UTF-8 with BOM, ";", CRLF)
with the right counts, and never stop on one copy. Without the looping
copies, 35 copies take under 2 s (timed on the native optimised build only).
Ends with "N passed, M failed".
"""

import argparse
import csv
import io
import os
import subprocess
import sys
import tempfile
import time

from tally import Tally

RIGHT = "somme = 0\nBOUCLE i DE 1 A n\nsomme = somme + i\nFIN\n"
# Cases of the exercise: n = 0, 1, 10, 100, sums 0, 1, 55, 5050.
KINDS = {
    # name: (program, cases passed, worked out by hand)
    "juste": (RIGHT, 4),
    "decale": ("somme = 0\nBOUCLE i DE 1 A n - 1\nsomme = somme + i\nFIN\n", 1),  # only n = 0: 0
    "formule": ("somme = n * (n + 1) / 2\n", 4),
    "double": ("somme = 0\nBOUCLE i DE 1 A n\nsomme = somme + 2 * i\nFIN\n", 1),  # n = 0 gives 0
    "erreur": ("somme = 1 / (n - n)\n", 0),
    "vide": ("", 0),
}
LOOP = ("somme = 0\nBOUCLE i DE 1 A 9223372036854775806\nsomme = somme + i\nFIN\n", 0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--emulator", action="append", default=[])
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--sanitized", action="store_true", help="a sanitizer build: time not held to the bound")
    opts = parser.parse_args()
    exe = [*opts.emulator, os.path.abspath(opts.exe)]
    exercise = os.path.join(opts.source_dir, "examples", "exercices", "somme.sorvane")
    tally = Tally()
    check = tally.check

    with tempfile.TemporaryDirectory() as scratch:
        copies = os.path.join(scratch, "copies")
        os.mkdir(copies)
        expected = {}
        kinds = list(KINDS.items())
        for i in range(33):
            kind, (program, wins) = kinds[i % len(kinds)]
            name = f"eleve{i:02d}-{kind}.sorvane"
            with open(os.path.join(copies, name), "w") as f:
                f.write(program)
            expected[name] = wins
        for i in range(2):
            name = f"eleve{33 + i:02d}-boucle.sorvane"
            with open(os.path.join(copies, name), "w") as f:
                f.write(LOOP[0])
            expected[name] = 0
        with open(os.path.join(copies, "consignes.txt"), "w") as f:
            f.write("pas un programme\n")
        os.mkdir(os.path.join(copies, "brouillons"))
        notes = os.path.join(scratch, "notes.csv")

        result = subprocess.run(exe + ["--corriger", exercise, copies, "--notes", notes, "--limite", "0,2"],
                                capture_output=True, timeout=300)
        out = result.stdout.decode("utf-8")
        check(result.returncode == 1, f"status 1 when some copy fails, got {result.returncode}", out)
        check(result.stderr == b"", "nothing on standard error", result.stderr.decode("utf-8", "replace"))
        lines = [line for line in out.split("\n") if line.startswith(("✅ ", "❌ "))]
        names = [line[2:].split(" : ")[0] for line in lines]
        check(names == sorted(expected), "one line per program, in name order", out)
        for line in lines:
            name = line[2:].split(" : ")[0]
            wins = expected.get(name, -1)
            word = "réussis" if wins > 1 else "réussi"
            check(f" : {wins} cas sur 4 {word} · " in line and line.startswith("✅ " if wins == 4 else "❌ "),
                  f"{name}: {wins} cases passed", line)
        check("consignes.txt" in out and "brouillons" in out and "Laissés de côté" in out,
              "the other files are listed as left aside", out)
        whole = sum(1 for wins in expected.values() if wins == 4)
        check(f"\n35 programmes, {whole} réussissent tous les cas\n" in out, "the closing count", out)

        data = open(notes, "rb").read() if os.path.exists(notes) else b""
        check(data.startswith(b"\xef\xbb\xbf"), "the CSV starts with a byte-order mark")
        check(data.count(b"\r\n") == 36 and data.count(b"\n") == 36, "the CSV ends its 36 lines with CRLF")
        rows = list(csv.reader(io.StringIO(data.decode("utf-8-sig"), newline=""), delimiter=";"))
        check(rows and rows[0][:5] == ["fichier", "cas réussis", "cas", "erreurs", "temps (ms)"], "the CSV heading",
              repr(rows[:1]))
        got = {row[0]: int(row[1]) for row in rows[1:] if len(row) >= 3}
        check(got == expected, "the CSV's counts", repr(got))

        # The time of a class, the looping copies left out.
        for i in range(2):
            os.remove(os.path.join(copies, f"eleve{33 + i:02d}-boucle.sorvane"))
        for i in range(2):
            with open(os.path.join(copies, f"eleve{33 + i:02d}-juste.sorvane"), "w") as f:
                f.write(RIGHT)
        start = time.monotonic()
        result = subprocess.run(exe + ["--corriger", exercise, copies], capture_output=True, timeout=300)
        took = time.monotonic() - start
        print(f"35 copies x 4 cas : {took:.2f} s")
        if not opts.emulator and not opts.sanitized:
            check(took < 2.0, f"35 copies under 2 s, took {took:.2f} s")
    return tally.end()


if __name__ == "__main__":
    sys.exit(main())
