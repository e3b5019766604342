#!/usr/bin/env python3
"""CI's steps on both cores of the machine, each timed.

Each step is a command with the steps it must wait for and its weight, in
halves of a core as the table's processor times measured them. A build or a
CPU-bound test run weighs 5: it takes what the others leave. A browser's
suite weighs 1: it mostly waits on the page, about half a core. A run under
Wine or qemu, or of the packages, weighs 1 too. The machine takes at most 8,
so the steps fall into three lanes: the builds and CPU-bound runs one after
the other, from the first minute to the last; both browsers side by side as
soon as the page is built, since theirs are the longest runs; and the runs
under an emulator one at a time beside them, more once the browsers are
done. A
step marked alone (the terminal tests, the page's speed measurement: both
sensitive to load) runs with nothing beside it. Ready steps start in the
table's order.

Each step's output goes to build-ci/<step>.log; a step that ends prints its
closing lines (the test runners' counts), and a failed one the end of its
log. The first failure starts no further step, lets the running ones end,
and fails the run. Whatever happens, the run ends with a table of every
step's wall time and processor time, then one line with the tests passed
and failed over all.

    .ci/pipeline.py [--only STEP...] [--list]
"""
import argparse
import os
import re
import signal
import subprocess
import sys
import time
from dataclasses import dataclass, field

CAPACITY = 8


@dataclass
class Step:
    name: str
    command: str
    after: tuple = ()
    weight: int = 5
    alone: bool = False
    # Filled in as the run goes.
    state: str = "waiting"
    started: float = 0.0
    ended: float = 0.0
    process: object = field(default=None, repr=False)
    log: object = field(default=None, repr=False)
    # Processor time of the step and every process it waited for, in seconds:
    # how busy it kept the machine, which its weight should match.
    cpu: float = 0.0


def steps():
    return [
        Step("install", "scripts/install-all.sh", weight=1),
        # The builds and CPU-bound runs, in this order: the page first, so
        # that the browsers start early.
        Step("native: build", "scripts/test.sh build", after=("install",)),
        Step("page: build", "scripts/web-test.sh build", after=("native: build",)),
        # Mostly process starts: under a core, beside the page's build.
        Step("native: tests", "scripts/test.sh run -LE console", after=("native: build",), weight=2),
        Step("win32: build", "scripts/cross-test.sh build win32", after=("install",)),
        Step("win64: build", "scripts/cross-test.sh build win64", after=("install",)),
        Step("i686: build", "scripts/cross-test.sh build i686", after=("install",)),
        Step("sanitizers: build", "scripts/test.sh --sanitize build", after=("install",)),
        Step("sanitizers: tests", "scripts/test.sh --sanitize run -LE console", after=("sanitizers: build",)),
        Step("fuzz: build", "scripts/fuzz.sh build", after=("install",)),
        Step("fuzz: run", "scripts/fuzz.sh run 30", after=("fuzz: build",)),
        # Both browsers side by side.
        Step("page: chromium", "scripts/web-test.sh run chromium", after=("page: build",), weight=1),
        Step("page: firefox", "scripts/web-test.sh run firefox", after=("page: build",), weight=1),
        # Runs under an emulator, and of the packages.
        Step("win32: tests", "scripts/cross-test.sh run win32 -LE console", after=("win32: build",), weight=1),
        Step("win64: tests", "scripts/cross-test.sh run win64 -LE console", after=("win64: build",), weight=1),
        Step("Windows packages", "scripts/cross-test.sh packages",
             after=("win64: build", "win32: build", "page: build"), weight=1),
        Step("i686: tests", "scripts/cross-test.sh run i686 -LE console", after=("i686: build",), weight=1),
        Step("Debian packages", "scripts/deb-test.sh", after=("native: build", "i686: build", "page: build"),
             weight=1),
        Step("release files", "scripts/release-test.sh", after=("Windows packages", "Debian packages"), weight=1),
        # Sensitive to load: each alone, once the rest is done.
        Step("native: terminal", "scripts/test.sh run -L console", after=("native: tests",), alone=True),
        Step("sanitizers: terminal", "scripts/test.sh --sanitize run -L console", after=("sanitizers: tests",),
             alone=True),
        Step("win64: terminal", "scripts/cross-test.sh run win64 -L console", after=("win64: tests",), alone=True),
        Step("win32: terminal", "scripts/cross-test.sh run win32 -L console", after=("win32: tests",), alone=True),
        Step("i686: terminal", "scripts/cross-test.sh run i686 -L console", after=("i686: tests",), alone=True),
        Step("page: speed", "scripts/web-test.sh speed", after=("page: chromium", "page: firefox"), alone=True),
    ]


def clock(seconds):
    seconds = int(round(seconds))
    return f"{seconds // 60:d}:{seconds % 60:02d}"


def now():
    return time.strftime("%H:%M:%S")


# Closing lines of the test runners, and what they count: (passed, failed).
# A script that ends with its own "N passed, M failed" over everything it ran
# is taken at its word; otherwise ctest's and node's closing lines add up.
def counts(text):
    plain = runners = None
    for line in text.splitlines():
        m = re.match(r"^(\d+) passed, (\d+) failed$", line)
        if m:
            plain = (int(m.group(1)), int(m.group(2)))
            continue
        m = re.search(r"\d+% tests passed, (\d+) tests? failed out of (\d+)", line)
        if m:
            failed, total = int(m.group(1)), int(m.group(2))
            runners = add(runners, (total - failed, failed))
            continue
        m = re.match(r"^# (pass|fail) (\d+)$", line)
        if m:
            runners = add(runners, (int(m.group(2)), 0) if m.group(1) == "pass" else (0, int(m.group(2))))
    return plain or runners


def add(tally, more):
    return more if tally is None else (tally[0] + more[0], tally[1] + more[1])


def closing_lines(text):
    wanted = re.compile(r"(tests passed, \d+ tests? failed|^# (pass|fail) \d+$|^\d+ passed, \d+ failed$"
                        r"|^Left to |^fuzz-.*(DONE|failed)|stat::number_of_executed_units)")
    return [line for line in text.splitlines() if wanted.search(line)]


class Pipeline:
    def __init__(self, chosen, logs):
        self.steps = chosen
        self.logs = logs
        self.failed = False

    def by_name(self, name):
        return next((s for s in self.steps if s.name == name), None)

    def load(self):
        return sum(s.weight for s in self.steps if s.state == "running")

    def running(self):
        return [s for s in self.steps if s.state == "running"]

    def ready(self, step):
        for name in step.after:
            other = self.by_name(name)
            if other is not None and other.state != "passed":
                return False
        return True

    def can_start(self, step):
        busy = self.running()
        if step.alone or any(s.alone for s in busy):
            return not busy
        return self.load() + step.weight <= CAPACITY or not busy

    def start(self, step):
        slug = re.sub(r"[^a-z0-9]+", "-", step.name.lower()).strip("-")
        path = os.path.join(self.logs, f"{slug}.log")
        step.log = open(path, "w+b")
        step.started = time.monotonic()
        step.state = "running"
        print(f"[{now()}] ▶ {step.name}: {step.command}", flush=True)
        step.process = subprocess.Popen(["bash", "-c", step.command], stdin=subprocess.DEVNULL, stdout=step.log,
                                        stderr=subprocess.STDOUT, start_new_session=True)

    def finish(self, step, status):
        step.ended = time.monotonic()
        step.state = "passed" if status == 0 else "failed"
        step.log.seek(0)
        text = step.log.read().decode("utf-8", "replace")
        step.log.close()
        step.counts = counts(text)
        mark = "✔" if status == 0 else f"✘ (status {status})"
        print(f"[{now()}] {mark} {step.name} in {clock(step.ended - step.started)}", flush=True)
        for line in closing_lines(text):
            print(f"    {line}")
        if status != 0:
            self.failed = True
            tail = text.splitlines()[-200:]
            print(f"---- last {len(tail)} lines of {step.log.name}")
            print("\n".join(tail))
            print("----", flush=True)

    def stop_all(self):
        for step in self.running():
            try:
                os.killpg(step.process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass

    def run(self):
        while True:
            if not self.failed:
                for step in self.steps:
                    if step.state == "waiting" and self.ready(step) and self.can_start(step):
                        self.start(step)
            busy = self.running()
            if not busy:
                break
            for step in busy:
                pid, status, usage = os.wait4(step.process.pid, os.WNOHANG)
                if pid:
                    step.process.returncode = os.waitstatus_to_exitcode(status)
                    step.cpu = usage.ru_utime + usage.ru_stime
                    self.finish(step, step.process.returncode)
            time.sleep(0.5)

    def table(self, total):
        for step in self.steps:
            if step.state == "waiting":
                step.state = "not run"
        print()
        print(f"{'step':<24} {'state':<8} {'start':>6} {'time':>6} {'cpu':>6}  tests")
        origin = min((s.started for s in self.steps if s.started), default=0)
        passed = failed = 0
        for step in self.steps:
            took = clock(step.ended - step.started) if step.ended else "-"
            cpu = clock(step.cpu) if step.cpu else "-"
            began = clock(step.started - origin) if step.started else "-"
            tally = getattr(step, "counts", None)
            note = f"{tally[0]} passed, {tally[1]} failed" if tally else ""
            if tally:
                passed += tally[0]
                failed += tally[1]
            print(f"{step.name:<24} {step.state:<8} {began:>6} {took:>6} {cpu:>6}  {note}")
        print(f"{'whole run':<24} {'':<8} {'':>6} {clock(total):>6} {clock(sum(s.cpu for s in self.steps)):>6}")
        print()
        # Every step that failed counts as a failure, whatever it counted.
        failed += sum(1 for s in self.steps if s.state == "failed" and not (getattr(s, "counts", None) or (0, 0))[1])
        print(f"ci: {passed} passed, {failed} failed")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--only", nargs="*", help="these steps alone (their prerequisites are taken as done)")
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    chosen = steps()
    if args.list:
        for step in chosen:
            print(f"{step.name}: {step.command}")
        return 0
    if args.only:
        unknown = [n for n in args.only if not any(s.name == n for s in chosen)]
        if unknown:
            print(f"unknown steps: {unknown}", file=sys.stderr)
            return 2
        chosen = [s for s in chosen if s.name in args.only]
    logs = "build-ci"
    os.makedirs(logs, exist_ok=True)
    pipeline = Pipeline(chosen, logs)
    began = time.monotonic()

    def interrupted(signum, frame):
        pipeline.stop_all()
        raise KeyboardInterrupt

    signal.signal(signal.SIGTERM, interrupted)
    try:
        pipeline.run()
    except KeyboardInterrupt:
        pipeline.failed = True
        for step in pipeline.running():
            step.process.wait()
            pipeline.finish(step, step.process.returncode or 1)
    finally:
        pipeline.table(time.monotonic() - began)
    return 1 if pipeline.failed or any(s.state != "passed" for s in pipeline.steps) else 0


if __name__ == "__main__":
    sys.exit(main())
