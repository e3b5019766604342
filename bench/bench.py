"""Runs the sorvane benchmark suite against CPython 3, Lua 5.4 and LuaJIT 2.1's
interpreter.

Each program is run by six implementations: sorvane, CPython 3 (module-level
code, so its variables are globals), Lua 5.4 and LuaJIT 2.1 with its compiler
off (`luajit -joff`), each with global variables and with local variables.
Runs are interleaved: every round runs every program in
every implementation once, and the order of the implementations rotates from
round to round. The table gives the median wall time of the child process
(start to exit, as seen by this script), ns per inner turn, the peak RSS of the
child (getrusage through os.wait4) and sorvane's time divided by each peer's.

Every run's answer is checked: the Python and Lua programs assert their result
and print it, the sorvane report's final value is read; the script compares
each against the expected value, computed here by other means (closed forms,
or the parse generator's own evaluation). LuaJIT counts in doubles and prints
14 significant digits, so its line is compared with the expected value as
LuaJIT prints it. A wrong or failed run is reported and makes the script exit
with status 1.

Standard library only. See bench/README.md.
"""

import argparse
import datetime
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

BENCH = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(BENCH)
PROGRAMS = os.path.join(BENCH, "programs")
sys.path.insert(0, BENCH)
import gen_parse  # noqa: E402

IMPLS = ["sorvane", "sorvane-niveau2", "python3", "lua-global", "lua-local", "luajit-global", "luajit-local"]
IMPL_LABEL = {
    "sorvane": "sorvane",
    "sorvane-niveau2": "sorvane niveau 2",
    "python3": "CPython 3",
    "lua-global": "Lua 5.4 globals",
    "lua-local": "Lua 5.4 locals",
    "luajit-global": "LuaJIT 2.1 -joff globals",
    "luajit-local": "LuaJIT 2.1 -joff locals",
}
IMPL_EXT = {"sorvane": "sorvane", "sorvane-niveau2": "niveau2.sorvane", "python3": "py", "lua-global": "lua", "lua-local": "local.lua",
            "luajit-global": "luajit.lua", "luajit-local": "local.luajit.lua"}
# LuaJIT runs the Lua 5.4 program unless the program has a form of its own
# for it (LuaJIT has no `//`).
LUAJIT_FALLBACK_EXT = {"luajit-global": "lua", "luajit-local": "local.lua"}

DIVISORS_LIMIT = 8000  # sum of n for n = 1..8000 = 32,004,000 inner turns
FIB_STEPS = 90
FIB_REPEAT = 400_000
FIB_90 = 2880067194370816120


class Program:
    def __init__(self, name, turns, expected, files, unit="turn", note=""):
        self.name = name          # row label
        self.turns = turns        # inner turns (or statements) per run
        self.expected = expected  # the value every implementation must print
        self.files = files        # impl -> path of the file to run (absent: not run)
        self.unit = unit
        self.note = note


# ---------------------------------------------------------------------------
# Expected values, computed without the benchmark programs' algorithms.

def sum_expected(n):
    return n * (n + 1) // 2


def divisors_expected(limit):
    # Pairs (n, d) with d | n, 1 <= d <= n <= limit: each d divides
    # floor(limit / d) of the n.
    return sum(limit // d for d in range(1, limit + 1))


def fib_expected(steps):
    a, b = 0, 1
    for _ in range(steps):
        a, b = b, a + b
    return a


# ---------------------------------------------------------------------------

def template_path(template_name, impl):
    path = os.path.join(PROGRAMS, f"{template_name}.{IMPL_EXT[impl]}")
    if impl in LUAJIT_FALLBACK_EXT and not os.path.exists(path):
        path = os.path.join(PROGRAMS, f"{template_name}.{LUAJIT_FALLBACK_EXT[impl]}")
    return path


def instantiate(template_name, impl, outdir, out_name, params):
    template = template_path(template_name, impl)
    with open(template, encoding="utf-8") as f:
        text = f.read()
    for key, value in params.items():
        text = text.replace(f"@{key}@", str(value))
    if "@" in text:
        raise SystemExit(f"unfilled placeholder in {os.path.basename(template)}")
    path = os.path.join(outdir, f"{out_name}.{IMPL_EXT[impl]}")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return path


def build_programs(args, workdir):
    programs = []
    wanted = set(args.only)

    if "sum" in wanted:
        for n in args.sum_turns:
            expected = sum_expected(n)
            label = "sum" if n == 10_000_000 and len(args.sum_turns) == 1 else f"sum {n:,}"
            out = f"sum_{n}"
            files = {impl: instantiate("sum", impl, workdir, out, {"TURNS": n, "EXPECT": expected})
                     for impl in IMPLS}
            programs.append(Program(label, n, expected, files))

    if "divisors" in wanted:
        expected = divisors_expected(DIVISORS_LIMIT)
        turns = DIVISORS_LIMIT * (DIVISORS_LIMIT + 1) // 2
        files = {impl: instantiate("divisors", impl, workdir, "divisors",
                                   {"LIMIT": DIVISORS_LIMIT, "EXPECT": expected})
                 for impl in IMPLS}
        programs.append(Program("divisors", turns, expected, files))

    if "fib" in wanted:
        expected = fib_expected(FIB_STEPS)
        assert expected == FIB_90
        files = {impl: instantiate("fib", impl, workdir, "fib",
                                   {"STEPS": FIB_STEPS, "REPEAT": FIB_REPEAT, "EXPECT": expected})
                 for impl in IMPLS}
        programs.append(Program("fib", FIB_STEPS * FIB_REPEAT, expected, files))

    if "parse" in wanted:
        t0 = time.perf_counter()
        expected, lines, size = gen_parse.generate(workdir, args.parse_mb)
        print(f"# parse: generated {lines:,} statements, {size / 1e6:.1f} MB of sorvane "
              f"in {time.perf_counter() - t0:.1f}s", flush=True)
        files = {
            "sorvane": os.path.join(workdir, "parse.sorvane"),
            "python3": os.path.join(workdir, "parse.py"),
            "lua-global": os.path.join(workdir, "parse.lua"),
            # No lua-local: Lua allows at most 200 local variables per
            # function and the file uses 300 names. No LuaJIT: the Lua file
            # divides with `//`.
        }
        programs.append(Program("parse", lines, expected, files, unit="line",
                                note="Lua locals: n/a (Lua caps a function at 200 locals; the file uses 300 names); "
                                     "LuaJIT: not run (the Lua file divides with `//`)"))
    return programs


def command(impl, path, sorvane_bin):
    if impl.startswith("sorvane"):
        return [sorvane_bin, path]
    if impl == "python3":
        # -S: no site import. Here site's .pth hooks alone cost 0.1-0.2 s
        # per start, which is this machine's setup, not the interpreter.
        return [sys.executable, "-S", path]
    if impl.startswith("luajit"):
        return ["luajit", "-joff", path]
    return ["lua5.4", path]


RESULT_RE = re.compile(r"✅ RÉSULTAT FINAL:\n   📊 (.*)\n\n")
ERROR_RE = re.compile(r"❌ ERREUR[^\n]*\n(?:   )?([^\n]*)")
TIME_RE = re.compile(r"⏱️  Temps d'exécution: (\S+)")
DURATION_PART_RE = re.compile(r"(\d+(?:\.\d+)?)(h|ms|µs|ns|m|s)")
UNIT_SECONDS = {"h": 3600.0, "m": 60.0, "s": 1.0, "ms": 1e-3, "µs": 1e-6, "ns": 1e-9}


def parse_duration(text):
    """'1m30.5s', '233.771422ms', '1.5µs', '0s' -> seconds."""
    text = text.lstrip("-")
    total, pos = 0.0, 0
    for m in DURATION_PART_RE.finditer(text):
        if m.start() != pos:
            return None
        total += float(m.group(1)) * UNIT_SECONDS[m.group(2)]
        pos = m.end()
    return total if pos == len(text) and pos > 0 else None


def build_spawner(workdir):
    """Compiles bench/spawn.cpp; returns its path, or None without a compiler."""
    for cxx in ("c++", "g++", "clang++"):
        if shutil.which(cxx):
            exe = os.path.join(workdir, "spawn")
            r = subprocess.run([cxx, "-std=c++17", "-O2", "-o", exe, os.path.join(BENCH, "spawn.cpp")],
                               capture_output=True, text=True)
            if r.returncode == 0:
                return exe
            print(f"# {cxx} could not build bench/spawn.cpp:\n{r.stderr}", flush=True)
    return None


def run_once(cmd, timeout, spawner):
    """Runs cmd; returns (wall seconds, exit status, peak RSS KiB, output)."""
    with tempfile.TemporaryFile() as out, tempfile.NamedTemporaryFile("r") as res:
        if spawner:
            subprocess.run([spawner, res.name, str(int(timeout)), *cmd], stdout=out,
                           stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, check=True)
            code, ns, rss = (int(x) for x in res.read().split())
            wall = ns / 1e9
        else:
            # Fallback: the peak RSS then includes this script's own (see spawn.cpp).
            start = time.perf_counter()
            proc = subprocess.Popen(cmd, stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
            timer = threading.Timer(timeout, proc.kill)
            timer.start()
            try:
                _, status, usage = os.wait4(proc.pid, 0)
            finally:
                timer.cancel()
            wall = time.perf_counter() - start
            code = proc.returncode = os.waitstatus_to_exitcode(status)
            rss = usage.ru_maxrss
        out.seek(0)
        text = out.read().decode("utf-8", errors="replace")
    return wall, code, rss, text


def printed_by_luajit(value):
    """The integer value as LuaJIT prints it: LuaJIT counts in doubles and
    writes a number with 14 significant digits (fib(90) gives
    2.8800671943708e+18, while the exact answer is 2880067194370816120)."""
    return "%.14g" % float(value)


def expected_text(impl, value):
    return printed_by_luajit(value) if impl.startswith("luajit") else str(value)


def check(impl, prog, code, text):
    """Returns (ok, message, sorvane eval seconds or None)."""
    if impl.startswith("sorvane"):
        m = RESULT_RE.search(text)
        t = TIME_RE.search(text)
        eval_s = parse_duration(t.group(1)) if t else None
        if code != 0:
            return False, f"exit status {code}", eval_s
        if not m:
            e = ERROR_RE.search(text)
            return False, ("error: " + e.group(1).strip()) if e else "no final value in the report", eval_s
        value = m.group(1).strip()
    else:
        if code != 0:
            lines = [l for l in text.strip().splitlines() if l.strip()]
            return False, f"exit status {code}: {lines[-1] if lines else ''}", None
        lines = text.strip().splitlines()
        value = lines[-1].strip() if lines else ""
        eval_s = None
    expected = expected_text(impl, prog.expected)
    if value != expected:
        return False, f"wrong result {value!r}, expected {expected}", eval_s
    return True, "", eval_s


def ensure_sorvane(args):
    if args.sorvane:
        return os.path.abspath(args.sorvane)
    build = os.path.join(ROOT, "build-bench")
    binary = os.path.join(build, "sorvane")
    if args.no_build:
        if not os.path.exists(binary):
            raise SystemExit(f"{binary} is missing (drop --no-build)")
        return binary
    if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                        "-DSORVANE_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    # Incremental: does nothing when the binary is up to date.
    print("# building build-bench/sorvane (Release)", flush=True)
    subprocess.run(["cmake", "--build", build, "-j2", "--target", "sorvane"], check=True,
                   stdout=subprocess.DEVNULL)
    return binary


def version_line(cmd):
    try:
        r = subprocess.run(cmd, capture_output=True, text=True, timeout=10)
        return (r.stdout or r.stderr).strip().splitlines()[0]
    except Exception as e:  # pragma: no cover - informative only
        return f"? ({e})"


def describe_machine():
    cpu = "?"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return f"{os.cpu_count()} cores, {cpu}, {platform.system()} {platform.release()}"


def git_revision():
    try:
        rev = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"],
                             capture_output=True, text=True).stdout.strip()
        dirty = subprocess.run(["git", "-C", ROOT, "status", "--porcelain", "--untracked-files=no"],
                               capture_output=True, text=True).stdout.strip()
        return rev + (" + uncommitted changes" if dirty else "")
    except OSError:
        return "?"


def fmt_time(s):
    return f"{s:.3f}" if s < 100 else f"{s:.1f}"


def fmt_ratio(r):
    return f"{r:.2f}" if r < 10 else f"{r:.1f}"


def main():
    ap = argparse.ArgumentParser(description="sorvane vs CPython 3 vs Lua 5.4 vs LuaJIT 2.1 -joff benchmarks")
    ap.add_argument("-n", "--repetitions", type=int, default=5, help="rounds (default 5)")
    ap.add_argument("--quick", action="store_true", help="a single round (same as -n 1)")
    ap.add_argument("--only", default="sum,divisors,fib,parse",
                    help="comma-separated programs among sum,divisors,fib,parse")
    ap.add_argument("--sum-turns", default="10000000",
                    help="comma-separated turn counts for sum, e.g. 1000000,100000000 (default 10000000)")
    ap.add_argument("--parse-mb", type=float, default=20.0, help="size of the parse file in MB (default 20)")
    ap.add_argument("--sorvane", help="use this sorvane binary instead of building build-bench/sorvane")
    ap.add_argument("--no-build", action="store_true", help="do not run cmake; use build-bench/sorvane as is")
    ap.add_argument("--timeout", type=float, default=300.0, help="seconds before a run is killed (default 300)")
    ap.add_argument("--keep", action="store_true", help="keep the generated programs (printed path)")
    ap.add_argument("--emit", metavar="DIR",
                    help="only write the selected programs into DIR (for profiling) and run nothing")
    args = ap.parse_args()
    if args.quick:
        args.repetitions = 1
    args.only = [p.strip() for p in args.only.split(",") if p.strip()]
    for p in args.only:
        if p not in ("sum", "divisors", "fib", "parse"):
            ap.error(f"unknown program {p!r}")
    args.sum_turns = [int(float(x)) for x in args.sum_turns.split(",") if x.strip()]
    if args.repetitions < 1:
        ap.error("need at least one repetition")
    for peer in ("lua5.4", "luajit"):
        if not shutil.which(peer):
            raise SystemExit(f"{peer} is not installed (bench/run.sh installs it)")

    if args.emit:
        os.makedirs(args.emit, exist_ok=True)
        for prog in build_programs(args, args.emit):
            print(f"{prog.name}: expected {prog.expected}; " + ", ".join(sorted(prog.files.values())))
        return 0

    sorvane_bin = ensure_sorvane(args)
    workdir = tempfile.mkdtemp(prefix="sorvane-bench-")
    started = datetime.datetime.now()
    load_before = os.getloadavg()
    print(f"# {started:%Y-%m-%d %H:%M}  machine: {describe_machine()}", flush=True)
    print(f"# sorvane {git_revision()} ({sorvane_bin}); {version_line([sys.executable, '--version'])}; "
          f"{version_line(['lua5.4', '-v'])}; {version_line(['luajit', '-v'])}", flush=True)
    try:
        spawner = build_spawner(workdir)
        if not spawner:
            print("# no C++ compiler: peak RSS includes the harness's own (~17 MiB floor)", flush=True)
        programs = build_programs(args, workdir)
        # results[(prog name, impl)] -> list of (wall, rss KiB, eval seconds)
        results = {}
        failures = []
        order = IMPLS[:]
        for rnd in range(args.repetitions):
            t_round = time.perf_counter()
            for prog in programs:
                for impl in order:
                    if impl not in prog.files:
                        continue
                    cmd = command(impl, prog.files[impl], sorvane_bin)
                    wall, code, rss, text = run_once(cmd, args.timeout, spawner)
                    ok, msg, eval_s = check(impl, prog, code, text)
                    if not ok:
                        failures.append(f"round {rnd + 1}, {prog.name}, {IMPL_LABEL[impl]}: {msg}")
                        print(f"# FAILED {failures[-1]}", flush=True)
                    results.setdefault((prog.name, impl), []).append((wall, rss, eval_s, ok))
            print(f"# round {rnd + 1}/{args.repetitions} done in {time.perf_counter() - t_round:.1f}s",
                  flush=True)
            order = order[1:] + order[:1]
    finally:
        if args.keep:
            print(f"# programs kept in {workdir}")
        else:
            shutil.rmtree(workdir, ignore_errors=True)

    load_after = os.getloadavg()
    print()
    print(f"Date: {started:%Y-%m-%d %H:%M}. Machine: {describe_machine()}.")
    print(f"Rounds: {args.repetitions}, interleaved. Load average (1 min) before {load_before[0]:.2f}, "
          f"after {load_after[0]:.2f}.")
    print()
    print("| program | implementation | median wall (s) | min–max (s) | ns / inner turn | "
          "sorvane eval only (s) | peak RSS (MiB) | sorvane ÷ this | check |")
    print("|---|---|---:|---:|---:|---:|---:|---:|---|")
    notes = []
    for prog in programs:
        sv = results.get((prog.name, "sorvane"))
        sv_median = statistics.median(r[0] for r in sv) if sv else None
        for impl in IMPLS:
            runs = results.get((prog.name, impl))
            if not runs:
                continue
            walls = [r[0] for r in runs]
            med = statistics.median(walls)
            rss = max(r[1] for r in runs) / 1024
            evals = [r[2] for r in runs if r[2] is not None]
            ev = fmt_time(statistics.median(evals)) if evals else "—"
            ratio = "—" if impl == "sorvane" or sv_median is None else fmt_ratio(sv_median / med)
            status = "ok" if all(r[3] for r in runs) else f"FAILED {sum(not r[3] for r in runs)}/{len(runs)}"
            per = med * 1e9 / prog.turns
            unit = "" if prog.unit == "turn" else f" per {prog.unit}"
            print(f"| {prog.name} | {IMPL_LABEL[impl]} | {fmt_time(med)} | {fmt_time(min(walls))}–"
                  f"{fmt_time(max(walls))} | {per:,.1f}{unit} | {ev} | {rss:,.1f} | {ratio} | {status} |")
        if prog.note:
            notes.append(f"{prog.name}: {prog.note}")
    print()
    print("Inner turns: " + "; ".join(f"{p.name} {p.turns:,} {p.unit}s" for p in programs) + ".")
    for n in notes:
        print(n + ".")
    if failures:
        print()
        print(f"{len(failures)} run(s) failed:")
        for f in failures:
            print("  " + f)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
