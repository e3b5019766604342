#!/usr/bin/env python3
"""Runs the built sorvane program on one golden case and compares its whole
standard output, byte for byte, and its exit status with the expected ones.

A case is a folder (see README.md):
  args[-<label>]      arguments, one per line; none of these files: no argument
  stdin[-<label>]     bytes fed to standard input; none: empty input
  *.expand            like the same file without ".expand", where {N*c} stands
                      for N copies of the one character c
  stdout              the expected output
  stdout.windows      the expected output on Windows, when it differs
  status              the expected exit status (default 0)
Every args variant is run with every stdin variant; all must give the same
output. The program runs in a scratch copy of the case folder.

Only two parts of the output move from run to run and are masked: the date
and time of the report header, and the duration of the statistics (which
must still have the duration form).
"""

import argparse
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile

DATE_LINE = re.compile(rb"(\xe2\x95\x91  \xf0\x9f\x93\x85 )\d\d:\d\d:\d\d - \d\d/\d\d/\d\d\d\d")
DATE_MASK = rb"\1HH:MM:SS - DD/MM/YYYY"
DURATION = (
    rb"0s|[1-9]\d{0,2}ns"
    rb"|[1-9]\d{0,2}(?:\.\d{0,2}[1-9])?\xc2\xb5s"
    rb"|[1-9]\d{0,2}(?:\.\d{0,5}[1-9])?ms"
    rb"|(?:[1-9]\d*h[1-5]?\dm|(?:[1-5]\d|[1-9])m)?[1-5]?\d(?:\.\d{0,8}[1-9])?s"
)
DURATION_LINE = re.compile(rb"(Temps d'ex\xc3\xa9cution: )(?:" + DURATION + rb")\n")
DURATION_MASK = rb"\1<DURATION>\n"
EXPANSION = re.compile(rb"\{(\d+)\*(.)\}", re.S)


# A file the program must write in its folder, compared byte for byte:
# written-<name> holds what <name> must hold.
WRITTEN_PREFIX = "written-"


def mask(output):
    output = DATE_LINE.sub(DATE_MASK, output)
    return DURATION_LINE.sub(DURATION_MASK, output)


def read_input(case, name):
    with open(os.path.join(case, name), "rb") as f:
        data = f.read()
    if name.endswith(".expand"):
        data = EXPANSION.sub(lambda m: m.group(2) * int(m.group(1)), data)
    return data


def variants(case, stem):
    """(label, file name) of every stem, stem-<label> and .expand form."""
    found = []
    for name in sorted(os.listdir(case)):
        base = name[: -len(".expand")] if name.endswith(".expand") else name
        if base == stem or base.startswith(stem + "-"):
            found.append((base, name))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True, help="the built sorvane program")
    parser.add_argument("--emulator", action="append", default=[],
                        help="one word of a command that runs the program (repeatable)")
    parser.add_argument("--platform", choices=["posix", "windows"], default="posix")
    parser.add_argument("--source-dir", default="", help="replaces {source_dir} in args")
    parser.add_argument("--update", action="store_true",
                        help="write what the program printed as the expected output")
    parser.add_argument("case")
    opts = parser.parse_args()

    case = os.path.abspath(opts.case)
    expected_name = "stdout"
    if opts.platform == "windows" and os.path.exists(os.path.join(case, "stdout.windows")):
        expected_name = "stdout.windows"
    expected_path = os.path.join(case, expected_name)
    expected = b""
    if os.path.exists(expected_path):
        with open(expected_path, "rb") as f:
            expected = f.read()
    status_path = os.path.join(case, "status")
    expected_status = 0
    if os.path.exists(status_path):
        with open(status_path) as f:
            expected_status = int(f.read().strip())

    arg_sets = []
    for label, name in variants(case, "args") or [("no argument", None)]:
        args = []
        if name is not None:
            text = read_input(case, name).decode("utf-8")
            args = [a.replace("{source_dir}", opts.source_dir) for a in text.split("\n") if a != ""]
        arg_sets.append((label, args))
    stdins = [(label, read_input(case, name)) for label, name in variants(case, "stdin")] or [("empty input", b"")]

    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        workdir = os.path.join(scratch, os.path.basename(case))
        shutil.copytree(case, workdir)
        for args_label, args in arg_sets:
            for stdin_label, stdin in stdins:
                run = subprocess.run(opts.emulator + [os.path.abspath(opts.exe)] + args, input=stdin,
                                     cwd=workdir, capture_output=True, timeout=120)
                output = mask(run.stdout)
                where = f"{os.path.basename(case)} [{args_label}, {stdin_label}]"
                if opts.update:
                    with open(expected_path, "wb") as f:
                        f.write(output)
                    if run.returncode != 0:
                        with open(status_path, "w") as f:
                            f.write(f"{run.returncode}\n")
                    elif os.path.exists(status_path):
                        os.remove(status_path)
                    expected, expected_status = output, run.returncode
                    print(f"updated {where}")
                    continue
                if output != expected:
                    failures += 1
                    first = next((i for i, (a, b) in enumerate(zip(output, expected)) if a != b),
                                 min(len(output), len(expected)))
                    print(f"FAIL {where}: output differs from {expected_name} at byte {first}"
                          f" ({len(output)} bytes printed, {len(expected)} expected)")
                    diff = difflib.unified_diff(
                        expected.decode("utf-8", "backslashreplace").splitlines(keepends=True),
                        output.decode("utf-8", "backslashreplace").splitlines(keepends=True),
                        "expected", "printed")
                    sys.stdout.writelines(line if line.endswith("\n") else line + "\n" for line in diff)
                for written in sorted(os.listdir(case)):
                    if not written.startswith(WRITTEN_PREFIX):
                        continue
                    name = written[len(WRITTEN_PREFIX):]
                    made = os.path.join(workdir, name)
                    with open(os.path.join(case, written), "rb") as f:
                        wanted = f.read()
                    got = None
                    if os.path.exists(made):
                        with open(made, "rb") as f:
                            got = f.read()
                        os.remove(made)
                    if got != wanted:
                        failures += 1
                        print(f"FAIL {where}: the file {name} it wrote differs from {written}:"
                              f" {got!r:.300} instead of {wanted!r:.300}")
                if run.returncode != expected_status:
                    failures += 1
                    print(f"FAIL {where}: exit status {run.returncode}, expected {expected_status}")
                # Nothing may go to standard error, under an emulator either (Wine
                # and qemu are run quiet).
                if run.stderr:
                    failures += 1
                    print(f"FAIL {where}: wrote to standard error: {run.stderr[:200]!r}")
    if failures:
        return 1
    print(f"ok {os.path.basename(case)}: {len(arg_sets) * len(stdins)} run(s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
