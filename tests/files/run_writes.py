#!/usr/bin/env python3
"""Runs the built sorvane program where its writing can fail, and checks that
a failure is said in French with status 1 and that nothing is lost: the old
CSV stays whole, the program is never overwritten, no temporary file is left.

  run_writes.py --exe build/sorvane [--emulator=WORD ...] CASE

A case that cannot run here (a POSIX feature under an emulator) exits with
status 77, which CTest reports as skipped.
"""

import argparse
import os
import resource
import signal
import subprocess
import sys
import tempfile

SKIPPED = 77
BOM = "\ufeff"
OLD_CSV = b"ancien;contenu\r\n1;2\r\n"
# The two-statement program and its CSV, worked out by hand: a row per
# statement, the columns in the order the variables were first bound, an
# unbound variable's cell empty.
SMALL_PROGRAM = b"a = 1\nb = a + 1\n"
SMALL_CSV = (BOM + "étape;ligne;a;b\r\n1;1;1;\r\n2;2;1;2\r\n").encode()
FAILURE_PREFIX = "\n❌ ERREUR: Tableau de suivi non écrit: "


class Case:
    def __init__(self, exe, emulator, folder):
        self.exe = exe
        self.emulator = emulator
        self.folder = folder
        self.failures = []

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, data, mode=None):
        with open(self.path(name), "wb") as f:
            f.write(data)
        if mode is not None:
            os.chmod(self.path(name), mode)
        return self.path(name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def run(self, args, **extra):
        return subprocess.run(self.emulator + [self.exe] + args, cwd=self.folder, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=300, **extra)

    def check(self, condition, what):
        if not condition:
            self.failures.append(what)

    def check_refused(self, result, reason):
        out = result.stdout.decode("utf-8", "replace")
        self.check(result.returncode == 1, "status %r, not 1" % result.returncode)
        self.check(out.startswith(FAILURE_PREFIX), "no French failure message: %r" % out[:300])
        self.check(reason in out, "the reason %r is not told: %r" % (reason, out[:300]))
        self.check("SUCCÈS" not in out, "a success is reported")
        self.check(result.stderr == b"", "standard error: %r" % result.stderr[:300])

    def check_no_leftovers(self, folder, expected):
        left = sorted(os.listdir(folder))
        self.check(left == sorted(expected), "files left in %s: %r" % (folder, left))


def posix_only(case):
    if case.emulator or os.name != "posix":
        sys.exit(SKIPPED)


# --- the CSV's target ---

def csv_written(case):
    case.write("prog.sorvane", SMALL_PROGRAM)
    case.write("t.csv", OLD_CSV, 0o640)
    result = case.run(["--trace-csv", "t.csv", "prog.sorvane"])
    case.check(result.returncode == 0, "status %r" % result.returncode)
    case.check(case.read("t.csv") == SMALL_CSV, "CSV: %r" % case.read("t.csv"))
    if os.name == "posix" and not case.emulator:
        # A file replaced keeps the permissions it had.
        case.check(os.stat(case.path("t.csv")).st_mode & 0o777 == 0o640, "mode not kept")
    case.check_no_leftovers(case.folder, ["prog.sorvane", "t.csv"])


def csv_target_folder(case):
    case.write("prog.sorvane", SMALL_PROGRAM)
    os.mkdir(case.path("dossier"))
    case.check_refused(case.run(["--trace-csv", "dossier", "prog.sorvane"]), "est un dossier")
    case.check(os.listdir(case.path("dossier")) == [], "the folder was written into")


def csv_missing_folder(case):
    case.write("prog.sorvane", SMALL_PROGRAM)
    case.check_refused(case.run(["--trace-csv", os.path.join("absent", "t.csv"), "prog.sorvane"]), "n'existe pas")
    case.check_no_leftovers(case.folder, ["prog.sorvane"])


def csv_device(case):
    posix_only(case)
    case.write("prog.sorvane", SMALL_PROGRAM)
    case.check_refused(case.run(["--trace-csv", "/dev/full", "prog.sorvane"]), "n'est pas un fichier ordinaire")


def csv_link_to_program(case):
    posix_only(case)
    program = case.write("prog.sorvane", SMALL_PROGRAM)
    os.symlink("prog.sorvane", case.path("t.csv"))
    os.link(program, case.path("autre.csv"))
    for target in ["t.csv", "autre.csv", os.path.join(".", "prog.sorvane") + "/../prog.sorvane"]:
        if target.endswith("/../prog.sorvane"):
            continue  # a path through a file names nothing
        case.check_refused(case.run(["--trace-csv", target, "prog.sorvane"]), "est le programme lui-même")
    case.check(case.read("prog.sorvane") == SMALL_PROGRAM, "the program was overwritten")
    case.check(os.path.islink(case.path("t.csv")), "the link was replaced")
    case.check_no_leftovers(case.folder, ["prog.sorvane", "t.csv", "autre.csv"])


def csv_link_kept(case):
    posix_only(case)
    case.write("prog.sorvane", SMALL_PROGRAM)
    os.mkdir(case.path("tableaux"))
    case.write(os.path.join("tableaux", "vrai.csv"), OLD_CSV)
    os.symlink(os.path.join("tableaux", "vrai.csv"), case.path("t.csv"))
    result = case.run(["--trace-csv", "t.csv", "prog.sorvane"])
    case.check(result.returncode == 0, "status %r" % result.returncode)
    case.check(os.path.islink(case.path("t.csv")), "the link became a plain file")
    case.check(case.read(os.path.join("tableaux", "vrai.csv")) == SMALL_CSV, "the link's target was not written")
    case.check_no_leftovers(case.path("tableaux"), ["vrai.csv"])


def csv_upper_case_program_name(case):
    case.write("prog.sorvane", SMALL_PROGRAM)
    case.write("PROG.SORVANE", b"x = 1\n")
    result = case.run(["--trace-csv", "PROG.SORVANE", "prog.sorvane"])
    case.check(result.returncode == 1, "status %r" % result.returncode)
    case.check(case.read("PROG.SORVANE") == b"x = 1\n", "the upper-case program was overwritten")


def csv_not_permitted(case):
    posix_only(case)
    case.write("prog.sorvane", SMALL_PROGRAM)
    os.mkdir(case.path("ferme"))
    case.write(os.path.join("ferme", "t.csv"), OLD_CSV)
    os.chmod(case.path("ferme"), 0o555)
    os.chmod(case.folder, 0o755)
    drop = None
    if os.geteuid() == 0:
        # Root writes anywhere: the program runs as nobody.
        def drop():
            os.setgid(65534)
            os.setuid(65534)
    result = case.run(["--trace-csv", os.path.join("ferme", "t.csv"), "prog.sorvane"], preexec_fn=drop)
    case.check_refused(result, "permission refusée")
    case.check(case.read(os.path.join("ferme", "t.csv")) == OLD_CSV, "the old CSV changed")
    case.check_no_leftovers(case.path("ferme"), ["t.csv"])


def csv_full_disk(case):
    posix_only(case)
    # Two hundred variables that stay as they are and a loop of three
    # thousand turns: the CSV repeats every cell on every row (megabytes),
    # well past a limit of one mebibyte on the size of any file written.
    names = ["v" + chr(97 + k // 26) + chr(97 + k % 26) for k in range(200)]
    program = "".join(name + " = 0\n" for name in names) + "BOUCLE i DE 1 A 3000\nx = i\nFIN\n"
    case.write("prog.sorvane", program.encode())
    case.write("t.csv", OLD_CSV)
    limit = 1 << 20

    def small_disk():
        # What a full disk does to a write, for this process alone.
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

    result = case.run(["--trace-csv", "t.csv", "--trace-max", "100000", "prog.sorvane"], preexec_fn=small_disk)
    case.check_refused(result, "fichier trop grand")
    case.check("l'ancien fichier est resté tel quel" in result.stdout.decode(), "the old file is not said to be whole")
    case.check(case.read("t.csv") == OLD_CSV, "the old CSV changed")
    case.check_no_leftovers(case.folder, ["prog.sorvane", "t.csv"])


# --- standard output ---

def long_output_program(case):
    # A trace of twenty thousand rows: far more than any pipe holds.
    return case.write("long.sorvane", b"s = 0\nBOUCLE i DE 1 A 10000\ns = s + i\nFIN\n")


def stdout_full(case):
    posix_only(case)
    long_output_program(case)
    with open("/dev/full", "wb") as full:
        result = subprocess.run([case.exe, "--trace", "--trace-max", "100000", "long.sorvane"], cwd=case.folder,
                                stdin=subprocess.DEVNULL, stdout=full, stderr=subprocess.PIPE, timeout=300)
    case.check(result.returncode == 1, "status %r" % result.returncode)
    case.check(result.stderr == "erreur d'écriture\n".encode(), "stderr %r" % result.stderr)


def stdout_closed(case):
    posix_only(case)
    case.write("prog.sorvane", SMALL_PROGRAM)
    result = subprocess.run([case.exe, "--trace-csv", "t.csv", "prog.sorvane"], cwd=case.folder,
                            stdin=subprocess.DEVNULL, stdout=None, stderr=subprocess.PIPE, timeout=300,
                            preexec_fn=lambda: os.close(1))
    case.check(result.returncode == 1, "status %r" % result.returncode)
    case.check(result.stderr == "erreur d'écriture\n".encode(), "stderr %r" % result.stderr)
    # Nothing meant for the screen went into a file opened meanwhile.
    case.check(case.read("t.csv") == SMALL_CSV, "CSV: %r" % case.read("t.csv")[:200])


def stdout_reader_gone(case):
    posix_only(case)
    long_output_program(case)
    # As `sorvane ... | head -c 1`: the reader takes a byte and leaves.
    writer = subprocess.Popen([case.exe, "--trace", "--trace-max", "100000", "long.sorvane"], cwd=case.folder,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
    writer.stdout.read(1)
    writer.stdout.close()
    err = writer.stderr.read()
    status = writer.wait(timeout=300)
    case.check(status in (0, -signal.SIGPIPE), "status %r: neither a quiet end nor the pipe's signal" % status)
    case.check(err == b"", "a message for a reader that left: %r" % err)


CASES = {f.__name__: f for f in [
    csv_written, csv_target_folder, csv_missing_folder, csv_device, csv_link_to_program, csv_link_kept,
    csv_upper_case_program_name, csv_not_permitted, csv_full_disk, stdout_full, stdout_closed, stdout_reader_gone]}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--emulator", action="append", default=[])
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        case = Case(os.path.abspath(args.exe), args.emulator, folder)
        try:
            CASES[args.case](case)
        finally:
            os.chmod(folder, 0o700)
            for root, dirs, _ in os.walk(folder):
                for d in dirs:
                    os.chmod(os.path.join(root, d), 0o700)
    for failure in case.failures:
        print("FAIL %s: %s" % (args.case, failure))
    if case.failures:
        return 1
    print("ok %s" % args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
