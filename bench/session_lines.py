"""Times the interactive session over many piped lines, each binding a new
name, and reports its wall time and peak RSS for each line count: the time
per line must not grow with the number of variables, and memory must grow
only with the variables themselves.

  python3 bench/session_lines.py [--sorvane PATH] [--lines 20000,40000,80000,100000] [--names K] [-n ROUNDS]

Each input is lines "name = i" with distinct letter-only names (or, with
--names K, K names bound over and over), then SORTIR; the run must reach the
goodbye banner. Children are started by bench/spawn.cpp
(see bench/README.md, "Peak RSS"). Standard library only.
"""

import argparse
import os
import statistics
import string
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench  # noqa: E402

GOODBYE = "AU REVOIR ET MERCI"


def name_of(i):
    """A distinct name of letters only (digits would end a name)."""
    letters = string.ascii_lowercase
    out = ""
    i += 1
    while i:
        i, r = divmod(i - 1, 26)
        out = letters[r] + out
    return "v" + out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--sorvane", default=os.path.join(bench.ROOT, "build-bench", "sorvane"))
    ap.add_argument("--lines", default="20000,40000,80000,100000")
    ap.add_argument("--names", type=int, default=0, help="cycle over this many names (0: a new name per line)")
    ap.add_argument("-n", "--repetitions", type=int, default=3)
    ap.add_argument("--timeout", type=float, default=300.0)
    args = ap.parse_args()

    with tempfile.TemporaryDirectory(prefix="sorvane-session-") as workdir:
        spawner = bench.build_spawner(workdir)
        if not spawner:
            print("session_lines: a C++ compiler is needed for bench/spawn.cpp", file=sys.stderr)
            return 1
        print("| lines | median wall (s) | µs / line | peak RSS (MiB) |")
        print("|---:|---:|---:|---:|")
        failed = False
        for count in (int(x) for x in args.lines.split(",")):
            path = os.path.join(workdir, f"lines_{count}.txt")
            with open(path, "w", encoding="ascii", newline="\n") as f:
                for i in range(count):
                    f.write(f"{name_of(i % args.names if args.names else i)} = {i}\n")
                f.write("SORTIR\n")
            walls, peak = [], 0
            for _ in range(args.repetitions):
                cmd = ["sh", "-c", 'exec "$0" < "$1"', args.sorvane, path]
                wall, code, rss, text = bench.run_once(cmd, args.timeout, spawner)
                if code != 0 or GOODBYE not in text:
                    print(f"# {count} lines: status {code}, no goodbye", file=sys.stderr)
                    failed = True
                walls.append(wall)
                peak = max(peak, rss)
            median = statistics.median(walls)
            print(f"| {count:,} | {median:.3f} | {median / count * 1e6:.1f} | {peak / 1024:.1f} |", flush=True)
        return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
