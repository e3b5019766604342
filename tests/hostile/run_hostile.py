#!/usr/bin/env python3
"""Runs the built sorvane program on one hostile input and checks that it ends
in order: the expected exit status, no output on standard error, a whole
report or session, and no more than a time limit.

  run_hostile.py --exe build/sorvane [--emulator=WORD ...] [--sanitized] CASE

Inputs are generated into a scratch folder, so nothing large is checked in.
A case that cannot run on the build at hand says so and exits with status 77,
which CTest reports as skipped.
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

FOOTER_END = "╚" + "═" * 62 + "╝\n"
GOODBYE_LINE = "👋 AU REVOIR ET MERCI !"
OUT_OF_MEMORY = "\n❌ ERREUR: Mémoire insuffisante\n\n"
# Exit status of a case that cannot run on this build (CTest's SKIP_RETURN_CODE).
SKIPPED = 77


def write(folder, name, data):
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(data)
    return path


def random_bytes(folder):
    data = random.Random(20261215).randbytes(1 << 20)
    return [write(folder, "aleatoire.sorvane", data)], b"", {"report": True}


def nested_parentheses(folder):
    n = 1_000_000
    return [write(folder, "parentheses.sorvane", b"(" * n + b"1" + b")" * n)], b"", {"report": True}


def nested_conditionals(folder):
    n = 100_000
    data = b"SI 1 ALORS " * n + b"2" + b" FIN" * n
    return [write(folder, "conditions.sorvane", data)], b"", {"report": True}


def nested_loops(folder):
    n = 100_000
    data = b"BOUCLE i DE 1 A 1\n" * n + b"x = i\n" + b"FIN\n" * n
    return [write(folder, "boucles.sorvane", data)], b"", {"report": True}


def operator_chain(folder):
    data = b"1" + b" + 1" * 999_999 + b"\n"
    return [write(folder, "chaine.sorvane", data)], b"", {"report": True, "contains": "   📊 1000000\n"}


def hundred_megabytes(folder):
    line = b"total = total + 123456789\n"
    count = 100_000_000 // len(line)
    data = b"total = 0\n" + line * count
    expected = "   📊 %d\n" % (123456789 * count)
    return [write(folder, "cent_mega.sorvane", data)], b"", {
        "report": True,
        "contains": expected,
        # A 32-bit build may run out of address space: it must then say so.
        "or_out_of_memory": True,
    }


def memory_exhausted(folder):
    # Native POSIX builds and qemu-user ones: the address space is capped below
    # what the tree of this file needs, so the run must end with the memory
    # message. The file is one loop, a single statement whose tree is whole
    # before it can be compiled.
    line = b"total = total + 123456789\n"
    data = b"total = 0\nBOUCLE i DE 1 A 1\n" + line * (40_000_000 // len(line)) + b"FIN\n"
    return [write(folder, "trop_grand.sorvane", data)], b"", {"address_space": 256 << 20, "out_of_memory": True}


def long_path(folder):
    # Nested folders until the whole path is 300 characters long.
    path = folder
    while len(path) < 300 - len("/prog.sorvane") - 10:
        path = os.path.join(path, "dossier")
    path = os.path.join(path, "d" * (300 - len(path) - len("/prog.sorvane") - 1))
    os.makedirs(path)
    target = os.path.join(path, "prog.sorvane")
    assert len(target) == 300, len(target)
    write(path, "prog.sorvane", b"x = 6 * 7\n")
    return [target], b"", {"report": True, "contains": "   📊 42\n"}


def session_many_lines(folder):
    # A long session with the clear command in between must stay orderly.
    lines = []
    for i in range(20_000):
        lines.append(b"v%s = %d" % (bytes([97 + i % 26]), i))
        if i % 1000 == 999:
            lines.append(b"EFFACER")
    lines.append(b"SORTIR")
    return [], b"\n".join(lines) + b"\n", {"session": True}


# A line of step keys longer than the address space the run is given: the key
# reader keeps only its first bytes, so the run goes on in bounded memory.
KEY_LINE_BYTES = 512 << 20
STEPPED = b"a = 1\nb = a + 1\nc = b * 3\n"


def step_key_line_huge(folder):
    # The huge line is no key: one step further. Then "c" runs to the end, so
    # line 2's heading shows and line 3's does not.
    return ["--pas-a-pas", write(folder, "pas.sorvane", STEPPED)], b"x" * KEY_LINE_BYTES + b"\nc\n", {
        "address_space": 256 << 20,
        "report": True,
        "contains": ["▶ ligne 2 │ b = a + 1\n", "   📊 6\n"],
        "absent": ["▶ ligne 3"],
    }


def step_key_line_unended(folder):
    # Keys that end inside a line that is no key stop the run at its first step.
    return ["--pas-a-pas", write(folder, "pas.sorvane", STEPPED)], b"x" * KEY_LINE_BYTES, {
        "address_space": 256 << 20,
        "report": True,
        "status": 130,
        "contains": ["▶ ligne 1 │ a = 1\n", "   exécution interrompue\n"],
        "absent": ["▶ ligne 2"],
    }


CASES = {
    "random_bytes": random_bytes,
    "nested_parentheses": nested_parentheses,
    "nested_conditionals": nested_conditionals,
    "nested_loops": nested_loops,
    "operator_chain": operator_chain,
    "hundred_megabytes": hundred_megabytes,
    "memory_exhausted": memory_exhausted,
    "long_path": long_path,
    "session_many_lines": session_many_lines,
    "step_key_line_huge": step_key_line_huge,
    "step_key_line_unended": step_key_line_unended,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--emulator", action="append", default=[])
    parser.add_argument("--timeout", type=float, default=600)
    parser.add_argument("--sanitized", action="store_true", help="the program is built with the sanitizers")
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="sorvane-hostile-")
    try:
        arguments, stdin, expect = CASES[args.case](folder)
        command = args.emulator + [os.path.abspath(args.exe)] + arguments
        limit = None
        if "address_space" in expect:
            cap = expect["address_space"]
            if args.sanitized:
                # The sanitizers reserve far more address space than the cap.
                print(f"skipped {args.case}: needs a build without sanitizers")
                return SKIPPED
            if args.emulator and os.path.basename(args.emulator[0]).startswith("qemu-"):
                # qemu-user caps the guest's address space itself (a limit on
                # the qemu process would stop qemu, not the program).
                command = args.emulator[:1] + ["-R", str(cap)] + command[1:]
            elif args.emulator or os.name != "posix":
                print(f"skipped {args.case}: needs a native POSIX build or qemu-user")
                return SKIPPED
            else:
                import resource

                def limit():
                    resource.setrlimit(resource.RLIMIT_AS, (cap, cap))

        try:
            done = subprocess.run(command, input=stdin, capture_output=True, timeout=args.timeout, cwd=folder,
                                  preexec_fn=limit)
        except subprocess.TimeoutExpired:
            print(f"FAIL {args.case}: no end within {args.timeout:.0f} s")
            return 1
        out = done.stdout.decode("utf-8", errors="replace")
        problems = []
        if done.stderr:
            problems.append(f"wrote to standard error: {done.stderr[:200]!r}")
        ran_out = OUT_OF_MEMORY in out and done.returncode == 1
        if expect.get("out_of_memory"):
            if not ran_out:
                problems.append(f"expected the memory message and status 1, got status {done.returncode}")
        elif ran_out and expect.get("or_out_of_memory"):
            print(f"note: {args.case} ran out of memory and said so")
        else:
            # A run whose program failed says so by its status as well.
            expected_status = expect.get("status", 1 if "❌ Statut: ERREUR\n" in out else 0)
            if done.returncode != expected_status:
                problems.append(f"exit status {done.returncode}, expected {expected_status}")
            if expect.get("report") and not out.endswith(FOOTER_END):
                problems.append("the report does not end with its footer")
            if expect.get("session") and GOODBYE_LINE not in out:
                problems.append("the session did not reach its goodbye")
            wanted = expect.get("contains", [])
            for text in [wanted] if isinstance(wanted, str) else wanted:
                if text not in out:
                    problems.append(f"missing {text!r}")
            for text in expect.get("absent", []):
                if text in out:
                    problems.append(f"unexpected {text!r}")
        if problems:
            print(f"FAIL {args.case}: " + "; ".join(problems))
            print(out[-2000:])
            return 1
        print(f"ok {args.case}")
        return 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
