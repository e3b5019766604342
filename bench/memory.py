#!/usr/bin/env python3
"""Peak memory (resident set) of sorvane on the inputs that once made it grow
without bound: the checker on large files, long and wide traces.

  python3 bench/memory.py [--sorvane build/sorvane] [--only NAME,...] [--seconds 20]

Each case runs the program once, in a scratch folder, and prints its peak RSS
as the system counts it for that child (wait4). Not a test: nothing fails,
the figures are for the reader (and for a before/after comparison, run it
with --sorvane pointing at each build).
"""

import argparse
import os
import resource
import signal
import subprocess
import sys
import tempfile
import time

LINE = b"total = total + 123456789 # une somme\n"


# A mistake on every line: the checker past its limit of diagnostics.
MISTAKE = b"x = 1 % 2\n"


def write_source(folder, name, size, line=LINE):
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(b"total = 0\n")
        chunk = line * (1 << 14)
        written = 0
        while written < size:
            f.write(chunk)
            written += len(chunk)
    return path


def letters(k):
    name = ""
    for _ in range(4):
        name = chr(97 + k % 26) + name
        k //= 26
    return "v" + name


def run(command, folder, seconds=None, cap=None):
    """Runs command, stopped after seconds if given; returns (peak KiB, wall
    seconds, how it ended)."""
    start = time.monotonic()
    with open(os.devnull, "wb") as null:
        def limit():
            if cap:
                resource.setrlimit(resource.RLIMIT_AS, (cap << 20, cap << 20))
        child = subprocess.Popen(command, cwd=folder, stdin=subprocess.DEVNULL, stdout=null, stderr=null,
                                 preexec_fn=limit)
        ended = None
        if seconds is not None:
            deadline = start + seconds
            while time.monotonic() < deadline:
                pid, status, usage = os.wait4(child.pid, os.WNOHANG)
                if pid != 0:
                    ended = (status, usage)
                    break
                time.sleep(0.2)
            if ended is None:
                child.send_signal(signal.SIGKILL)
        if ended is None:
            _, status, usage = os.wait4(child.pid, 0)
        else:
            status, usage = ended
        child.returncode = 0  # collected above
    wall = time.monotonic() - start
    how = "stopped after %d s" % seconds if seconds is not None and ended is None else "status %d" % (
        os.waitstatus_to_exitcode(status))
    return usage.ru_maxrss, wall, how


def case_check(size_mb):
    def case(exe, folder, opts):
        path = write_source(folder, "gros.sorvane", size_mb * 1_000_000)
        return [exe, "--verifier", path], None, "--verifier on a %d MB file" % size_mb
    return case


def case_check_mistakes(size_mb):
    def case(exe, folder, opts):
        path = write_source(folder, "fautes.sorvane", size_mb * 1_000_000, MISTAKE)
        return [exe, "--verifier", path], None, "--verifier on a %d MB file with a mistake a line" % size_mb
    return case


def case_endless_trace(exe, folder, opts):
    path = os.path.join(folder, "sans_fin.sorvane")
    with open(path, "w") as f:
        f.write("BOUCLE i DE 1 A 1000000000000\ny = i\nFIN\n")
    return ([exe, "--trace", "--trace-max", "1000000000", path], opts.seconds,
            "an endless loop traced (--trace-max 10^9) for %d s" % opts.seconds)


def case_wide_trace(exe, folder, opts):
    path = os.path.join(folder, "larges.sorvane")
    with open(path, "w") as f:
        f.write("".join("%s = %d\n" % (letters(k), k) for k in range(opts.variables)))
    return ([exe, "--trace", "--trace-max", "1000000000", path], opts.wide_seconds,
            "%d variables traced (--trace-max 10^9)" % opts.variables)


def case_long_csv(exe, folder, opts):
    path = os.path.join(folder, "long.sorvane")
    with open(path, "w") as f:
        # A step a turn, and one for the loop's start.
        f.write("BOUCLE i DE 1 A 10000000\ny = i\nFIN\n")
    return ([exe, "--trace-csv", os.path.join(folder, "t.csv"), "--trace-max", "10000000", path], None,
            "--trace-csv --trace-max 10^7 on a 10^7-step loop")


CASES = {
    "check10": case_check(10),
    "check100": case_check(100),
    "mistakes10": case_check_mistakes(10),
    "endless": case_endless_trace,
    "wide": case_wide_trace,
    "csv": case_long_csv,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sorvane", default="build/sorvane")
    parser.add_argument("--only", default=",".join(CASES))
    parser.add_argument("--seconds", type=int, default=20, help="how long the endless loop runs")
    parser.add_argument("--variables", type=int, default=20000)
    parser.add_argument("--cap-mib", type=int, default=0,
                        help="address-space cap, for a build that would take the machine's memory")
    parser.add_argument("--wide-seconds", type=int, default=300, help="limit for the wide trace")
    opts = parser.parse_args()
    exe = os.path.abspath(opts.sorvane)
    for name in opts.only.split(","):
        with tempfile.TemporaryDirectory(prefix="sorvane-memory-") as folder:
            command, seconds, what = CASES[name](exe, folder, opts)
            peak, wall, how = run(command, folder, seconds, opts.cap_mib)
            print("%-9s %9.1f MiB peak  %7.1f s  %-18s %s" % (name, peak / 1024, wall, how, what), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
