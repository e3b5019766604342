#!/usr/bin/env python3
"""Runs the built sorvane program in a terminal, as a person meets it, and
reads what the screen shows.

The terminal is a detached tmux session: keys go in with send-keys (Ctrl+C
and Ctrl+D as the bytes a keyboard sends), the screen comes back with
capture-pane. A Windows build runs through its emulator (Wine), which gives
the program a console of its own inside that terminal, as a double-click
does on Windows.

Each case is one behaviour; the case's name is the command-line argument.
A case that does not apply to the platform at hand exits with status 77.
"""

import argparse
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SKIPPED = 77
# Wine needs seconds to start, more for a 32-bit program under qemu.
TIMEOUT = 90

# Characters past U+FFFF (the flag and the other emoji) show as U+FFFD in
# Wine's console whatever writes them: screens of Windows builds are matched
# without them.
FRAME_TOP = "╔" + "═" * 62 + "╗"
FRAME_BOTTOM = "╚" + "═" * 62 + "╝"
LOOP = "BOUCLE i DE 1 A 1000000000000 y = i FIN"
WAIT_TEXT = "Appuyez sur Entrée pour fermer cette fenêtre..."


class CaseFailed(Exception):
    pass


class Terminal:
    """One program in a terminal of its own."""

    def __init__(self, command, cwd, windows):
        self.socket = f"sorvane-console-{os.getpid()}"
        # The pane stays readable after the program ends, with its status,
        # however soon it ends.
        self.config = os.path.join(cwd, ".tmux.conf")
        with open(self.config, "w") as f:
            f.write("set-option -g remain-on-exit on\n")
        self.windows = windows
        if windows:
            # Wine's console leaves the terminal's job-control keys on: a
            # typed Ctrl+Z would suspend Wine instead of reaching the
            # console as a key, as it does on Windows.
            command = ["sh", "-c", 'stty susp undef && exec "$@"', "sh"] + command
        # The status comes from a wrapper: tmux does not always collect it.
        # tmux hands the command to a shell: exec, so that no shell that
        # would die of the terminal's Ctrl+C stands in between.
        self.status_file = os.path.join(cwd, ".status")
        command = [sys.executable, os.path.join(HERE, "record_status.py"), self.status_file] + command
        self.tmux("new-session", "-d", "-s", "main", "-x", "120", "-y", "60", "-c", cwd,
                  "-e", "LANG=C.UTF-8", "exec " + shlex.join(command))

    def tmux(self, *args):
        # -u: the screen is UTF-8 whatever the locale of the caller.
        done = subprocess.run(["tmux", "-u", "-L", self.socket, "-f", self.config, *args],
                              capture_output=True, text=True)
        if done.returncode != 0:
            raise CaseFailed(f"tmux {' '.join(args)}: {done.stderr.strip()}")
        return done.stdout

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "main")

    def type(self, text):
        self.tmux("send-keys", "-t", "main", "-l", text)

    def press(self, *keys):
        self.tmux("send-keys", "-t", "main", *keys)

    def enter(self, line):
        self.type(line)
        self.press("Enter")

    def wait_for(self, what, test, timeout=TIMEOUT):
        deadline = time.monotonic() + timeout
        while True:
            screen = self.screen()
            if test(screen):
                return screen
            if time.monotonic() > deadline:
                raise CaseFailed(f"waited {timeout} s for {what}; the screen shows:\n{screen}")
            time.sleep(0.1)

    def wait_for_text(self, text, count=1):
        return self.wait_for(repr(text) if count == 1 else f"{count} times {text!r}",
                             lambda screen: screen.count(text) >= count)

    def prompts(self, screen):
        # The screen drops the blank at the end of a line.
        return len(re.findall(r">>(?: |$)", screen, re.M))

    def wait_for_prompt(self, count):
        return self.wait_for(f"prompt number {count}", lambda screen: self.prompts(screen) >= count)

    def exit_status(self, timeout=TIMEOUT):
        """The program's status once it has ended."""
        self.wait_for("the end of the program", lambda _: os.path.exists(self.status_file), timeout)
        with open(self.status_file) as f:
            status = int(f.read())
        if status < 0:
            raise CaseFailed(f"the program was killed by signal {-status}")
        return status

    def running(self):
        return not os.path.exists(self.status_file)

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)


def expect(condition, message, screen):
    if not condition:
        raise CaseFailed(f"{message}; the screen shows:\n{screen}")


def lines_after(screen, marker):
    """The screen's lines that follow the last line holding marker."""
    lines = screen.split("\n")
    last = max(i for i, line in enumerate(lines) if marker in line)
    return lines[last + 1:]


# --- the cases -------------------------------------------------------------

def banner_renders(term, windows):
    screen = term.wait_for_prompt(1)
    for text in [FRAME_TOP, "LANGAGE DE PROGRAMMATION FRANÇAIS", "Version 1.0", FRAME_BOTTOM,
                 "Utilisez 'sorvane.exe fichier.sorvane' pour exécuter un fichier"]:
        expect(text in screen, f"the banner should show {text!r}", screen)
    if not windows:
        expect("🇫🇷 LANGAGE" in screen and "🇫🇷 >>" in screen, "the flags should show", screen)
    expect("\ufffd" not in screen or windows, "no character should show as U+FFFD", screen)
    # Box drawing and accented letters are in the Basic Multilingual Plane:
    # they must render everywhere, Wine included.
    expect(not re.search("\ufffd[═║╔╗╚╝É]|[═║╔╗╚╝É]\ufffd", screen), "frames and accents must be whole", screen)


def typed_accent(term, windows):
    term.wait_for_prompt(1)
    term.enter("x = 1")
    term.wait_for_prompt(2)
    # An "é" that reached the session as UTF-8 is two illegal bytes: a line of
    # statements with no value, answered by the summary alone. Lost, it would
    # be an empty line (no answer); read as NUL, an empty program.
    term.enter("é")
    screen = term.wait_for_prompt(3)
    after = lines_after(screen, ">> é")
    expect(after and after[0].endswith("Variables: x=1"), "the typed é should reach the session", screen)
    expect("Expression invalide" not in screen, "the é must not arrive as NUL", screen)


def interrupt_loop(term, windows):
    term.wait_for_prompt(1)
    term.enter("x = 7")
    term.wait_for_prompt(2)
    term.enter(LOOP)
    time.sleep(1)
    term.press("C-c")
    screen = term.wait_for_prompt(3)
    after = lines_after(screen, LOOP)
    expect(after and after[0].endswith("❌ Erreur: exécution interrompue"), "the loop should stop with the message",
           screen)
    expect(re.match(r".*Variables: x=7, i=\d+, y=\d+$", after[1]), "the summary should follow", screen)
    # The assignment that was running binds nothing.
    term.enter("z = " + LOOP)
    time.sleep(1)
    term.press("C-c")
    term.wait_for_prompt(4)
    term.enter("z")
    term.wait_for_prompt(5)
    term.enter("x")
    screen = term.wait_for_prompt(6)
    expect("❌ Erreur: identifier not found: z" in screen, "z must stay unbound", screen)
    expect(lines_after(screen, ">> x")[0].endswith(" x = 7"), "the session should keep x", screen)


def interrupt_prompt(term, windows):
    term.wait_for_prompt(1)
    term.type("abc")
    term.wait_for_text(">> abc")
    term.press("C-c")
    screen = term.wait_for_prompt(2)
    expect(any("Tapez 'SORTIR' pour quitter" in line for line in lines_after(screen, ">> abc")),
           "Ctrl+C at the prompt should answer how to quit", screen)
    # What was typed before Ctrl+C is gone, and the session goes on.
    term.enter("x = 2")
    screen = term.wait_for_prompt(3)
    expect(lines_after(screen, ">> x = 2")[0].endswith(" x = 2 = 2"), "the next line should run alone", screen)
    expect(term.running(), "Ctrl+C must not end the session", screen)


def end_of_input(term, windows):
    term.wait_for_prompt(1)
    if windows:
        # Ctrl+Z inside a line is an ordinary character...
        term.type("x = 3")
        term.press("C-z")
        term.press("Enter")
        screen = term.wait_for_prompt(2)
        expect(term.running(), "Ctrl+Z after other text must not end the input", screen)
        # ...and first on a line, followed by Enter, the end of the input.
        term.press("C-z")
        term.press("Enter")
    else:
        term.press("C-d")
    status = term.exit_status()
    screen = term.screen()
    expect(status == 0, f"the session should end with status 0, not {status}", screen)
    expect("AU REVOIR" not in screen, "the end of input writes no goodbye", screen)


def file_interrupt(term, windows):
    term.wait_for_text(FRAME_BOTTOM)
    time.sleep(1)
    term.press("C-c")
    screen = term.wait_for_text("EXÉCUTION TERMINÉE")
    for text in ["❌ ERREUR D'EXÉCUTION:\n   exécution interrompue\n", "│ x                       │ 7 ",
                 "❌ Statut: ERREUR"]:
        expect(text in screen, f"the report should show {text!r}", screen)
    if windows:
        term.wait_for_text(WAIT_TEXT)
        term.press("Enter")
    status = term.exit_status()
    expect(status == 130, f"an interrupted run should end with status 130, not {status}", term.screen())


def file_interrupt_without_loop(term, windows):
    # Seconds of reading and compiling statements, and not one loop turn.
    term.wait_for_text(FRAME_BOTTOM)
    time.sleep(0.3)
    term.press("C-c")
    screen = term.wait_for_text("EXÉCUTION TERMINÉE")
    for text in ["❌ ERREUR D'EXÉCUTION:\n   exécution interrompue\n", "│ x                       │ 7 ",
                 "❌ Statut: ERREUR"]:
        expect(text in screen, f"the report should show {text!r}", screen)
    expect("│ fin " not in screen, "the statements after the stop should not run", screen)
    if windows:
        term.wait_for_text(WAIT_TEXT)
        term.press("Enter")
    status = term.exit_status()
    expect(status == 130, f"an interrupted run should end with status 130, not {status}", term.screen())


def stays_open_until_enter(term, screen, status):
    time.sleep(1)
    expect(term.running(), "the window should stay open until Enter", screen)
    term.press("Enter")
    ended = term.exit_status()
    expect(ended == status, f"the run should end with status {status}, not {ended}", term.screen())


def window_wait(term, windows):
    screen = term.wait_for_text("EXÉCUTION TERMINÉE")
    if not windows:
        expect(term.exit_status(timeout=10) == 0, "the run should end by itself with status 0", screen)
        expect(WAIT_TEXT not in term.screen(), "a terminal run never waits", term.screen())
        return
    screen = term.wait_for_text(WAIT_TEXT)
    expect(screen.rstrip().endswith(WAIT_TEXT), "the wait should come after the report", screen)
    stays_open_until_enter(term, screen, 0)


def window_wait_after_failure(term, windows):
    if not windows:
        return SKIPPED
    screen = term.wait_for_text(WAIT_TEXT)
    expect("n'existe pas" in screen, "the start-up failure should show first", screen)
    stays_open_until_enter(term, screen, 1)


def no_wait_from_command_prompt(term, windows):
    if not windows:
        return SKIPPED
    screen = term.wait_for_text("EXÉCUTION TERMINÉE")
    expect(term.exit_status(timeout=30) == 0, "a run from a command prompt should end by itself", screen)
    expect(WAIT_TEXT not in term.screen(), "a run from a command prompt never waits", term.screen())


LONG_RUN = "x = 7\nBOUCLE i DE 1 A 1000000000000\ny = i\nFIN\n"
# About 150 MB of assignments, then one that must never run.
LONG_WITHOUT_LOOP = "x = 7\n" + "y = x * 2 + x / 3 - (x + 1)\n" * 5_500_000 + "fin = 1\n"

# name: (function, arguments, source files to create, run through the command prompt)
CASES = {
    "banner_renders": (banner_renders, [], {}, False),
    "typed_accent": (typed_accent, [], {}, False),
    "interrupt_loop": (interrupt_loop, [], {}, False),
    "interrupt_prompt": (interrupt_prompt, [], {}, False),
    "end_of_input": (end_of_input, [], {}, False),
    "file_interrupt": (file_interrupt, ["longue.sorvane"], {"longue.sorvane": LONG_RUN}, False),
    "file_interrupt_without_loop": (file_interrupt_without_loop, ["longue.sorvane"],
                                    {"longue.sorvane": LONG_WITHOUT_LOOP}, False),
    "window_wait": (window_wait, ["somme.sorvane"], {"somme.sorvane": "total = 0\nBOUCLE i DE 1 A 100\n"
                                                                      "total = total + i\nFIN\ntotal\n"}, False),
    "window_wait_after_failure": (window_wait_after_failure, ["absent.sorvane"], {}, False),
    "no_wait_from_command_prompt": (no_wait_from_command_prompt, ["somme.sorvane"],
                                    {"somme.sorvane": "total = 5050\n"}, True),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--emulator", action="append", default=[])
    parser.add_argument("--platform", choices=["posix", "windows"], default="posix")
    parser.add_argument("case", choices=sorted(CASES))
    opts = parser.parse_args()
    windows = opts.platform == "windows"

    function, arguments, files, through_prompt = CASES[opts.case]
    if through_prompt and not windows:
        return SKIPPED
    if shutil.which("tmux") is None:
        print("tmux is missing: scripts/install-deps.sh installs it")
        return 1
    folder = tempfile.mkdtemp(prefix="sorvane-console-")
    exe = os.path.abspath(opts.exe)
    if windows:
        # Next to its files, so that the command prompt finds it by name too.
        shutil.copy(exe, os.path.join(folder, "sorvane.exe"))
        exe = "sorvane.exe"
    for name, text in files.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)
    command = opts.emulator + (["cmd", "/c", exe] if through_prompt else [exe]) + arguments
    term = Terminal(command, folder, windows)
    try:
        outcome = function(term, windows)
        if outcome == SKIPPED:
            print(f"skipped {opts.case}: not a behaviour of this platform")
            return SKIPPED
        print(f"ok {opts.case}")
        return 0
    except CaseFailed as failure:
        print(f"FAIL {opts.case}: {failure}")
        return 1
    finally:
        term.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
