#!/usr/bin/env python3
"""Runs the ready exercises of examples/exercices/ against their solutions.

For each exercise:
  - its solution (corriges/) passes every case: status 0 and "N cas sur N
    réussis", N being the number of CAS lines of the exercise;
  - --exercice on the solution writes back the exercise byte for byte: the
    expected values, computed by hand in the exercise, are the solution's;
  - an empty program passes no case: each case expects something a program
    must compute.
Prints one line per failure and ends with "N passed, M failed".
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

from tally import Tally


def run(exe, emulator, args):
    result = subprocess.run(emulator + [exe] + args, capture_output=True, timeout=120)
    return result.returncode, result.stdout.decode("utf-8", "replace"), result.stderr


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--emulator", action="append", default=[])
    parser.add_argument("--source-dir", required=True)
    opts = parser.parse_args()
    exe = os.path.abspath(opts.exe)
    folder = os.path.join(opts.source_dir, "examples", "exercices")
    names = sorted(n for n in os.listdir(folder) if n.endswith(".sorvane"))
    tally = Tally()
    check = tally.check

    if len(names) != 12:
        check(False, f"douze exercices attendus, {len(names)} trouvés")
    with tempfile.TemporaryDirectory() as scratch:
        empty = os.path.join(scratch, "vide.sorvane")
        open(empty, "w").close()
        for name in names:
            exercise = os.path.join(folder, name)
            solution = os.path.join(folder, "corriges", name)
            with open(exercise, "rb") as f:
                text = f.read()
            cases = len(re.findall(rb"^# *CAS\b", text, re.M | re.I))
            check(cases >= 3, f"{name}: au moins trois cas ({cases})")

            status, out, err = run(exe, opts.emulator, ["--corriger", exercise, solution])
            check(status == 0 and out.endswith(f"\n{cases} cas sur {cases} réussis\n") and not err,
                  f"{name}: la solution réussit chaque cas", out)

            written = os.path.join(scratch, name)
            status, out, err = run(exe, opts.emulator, ["--exercice", solution, "-o", written])
            same = status == 0 and os.path.exists(written) and open(written, "rb").read() == text
            check(same, f"{name}: --exercice réécrit l'exercice à l'identique", out)

            status, out, err = run(exe, opts.emulator, ["--corriger", exercise, empty])
            check(status == 1 and out.endswith(f"\n0 cas sur {cases} réussi\n"),
                  f"{name}: un programme vide ne réussit aucun cas", out)
    return tally.end()


if __name__ == "__main__":
    sys.exit(main())
