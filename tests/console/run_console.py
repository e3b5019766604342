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

On POSIX the program runs with HOME set to the case's scratch folder (and
XDG_STATE_HOME and NO_COLOR unset unless the case sets them), so that the
line editor's history never touches the user's own.
"""

import argparse
import os
import re
import shlex
import shutil
import signal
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

    def __init__(self, command, cwd, windows, env=None):
        self.launches = 0
        self.command = command
        self.cwd = cwd
        self.windows = windows
        # The pane stays readable after the program ends, with its status,
        # however soon it ends.
        self.config = os.path.join(cwd, ".tmux.conf")
        with open(self.config, "w") as f:
            f.write("set-option -g remain-on-exit on\n")
        self.status_file = os.path.join(cwd, ".status")
        self.launch(env or {})

    def launch(self, env):
        """Starts the program; env's values override the environment, None
        unsets a variable."""
        # A server of its own each time: a new one on the socket of one just
        # killed may find it still going away.
        self.launches += 1
        self.socket = f"sorvane-console-{os.getpid()}-{self.launches}"
        command = self.command
        if self.windows:
            # Wine's console leaves the terminal's job-control keys on: a
            # typed Ctrl+Z would suspend Wine instead of reaching the
            # console as a key, as it does on Windows.
            command = ["sh", "-c", 'stty susp undef && exec "$@"', "sh"] + command
        else:
            settings = {"HOME": self.cwd, "XDG_STATE_HOME": None, "NO_COLOR": None}
            settings.update(env)
            # env takes its unsets before its assignments.
            command = (["env"] + [arg for name, value in settings.items() if value is None for arg in ["-u", name]]
                       + [f"{name}={value}" for name, value in settings.items() if value is not None] + command)
        # The status comes from a wrapper: tmux does not always collect it.
        # tmux hands the command to a shell: exec, so that no shell that
        # would die of the terminal's Ctrl+C stands in between.
        command = [sys.executable, os.path.join(HERE, "record_status.py"), self.status_file] + command
        self.tmux("new-session", "-d", "-s", "main", "-x", "120", "-y", "60", "-c", self.cwd,
                  "-e", "LANG=C.UTF-8", "exec " + shlex.join(command))

    def relaunch(self, env=None):
        """Ends the program and its terminal, and starts it again."""
        self.close()
        if os.path.exists(self.status_file):
            os.remove(self.status_file)
        self.launch(env or {})

    def tmux(self, *args):
        # -u: the screen is UTF-8 whatever the locale of the caller.
        done = subprocess.run(["tmux", "-u", "-L", self.socket, "-f", self.config, *args],
                              capture_output=True, text=True)
        if done.returncode != 0:
            raise CaseFailed(f"tmux {' '.join(args)}: {done.stderr.strip()}")
        return done.stdout

    def capture(self, *flags):
        # Once the program has ended, tmux writes its "Pane is dead" line
        # below the last row, which scrolls the top row off the screen: a
        # dead pane is read with its history, so that what the program
        # showed stays whole. A pane alive after the capture was alive
        # during it.
        screen = self.tmux("capture-pane", "-p", *flags, "-t", "main")
        if self.tmux("display-message", "-p", "-t", "main", "#{pane_dead}").strip() != "1":
            return screen
        return self.tmux("capture-pane", "-p", *flags, "-S", "-", "-t", "main")

    def screen(self):
        return self.capture()

    def escaped_screen(self):
        """The screen with its colours and attributes as escape sequences."""
        return self.capture("-e")

    def joined_screen(self):
        """The screen with each wrapped line joined back into one."""
        return self.capture("-J")

    def paste(self, text):
        """Pastes text as a terminal does: bracketed when the program asked
        for it, line feeds sent as carriage returns."""
        self.tmux("set-buffer", "-b", "sorvane", text)
        self.tmux("paste-buffer", "-p", "-d", "-b", "sorvane", "-t", "main")

    def resize(self, columns):
        self.tmux("resize-window", "-t", "main", "-x", str(columns))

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


def expect_interrupted_report(term, windows, shown, absent=()):
    """The interrupted report with what the run kept, the window's wait on
    Windows, and status 130."""
    screen = term.wait_for_text("EXÉCUTION TERMINÉE")
    for text in ["❌ ERREUR D'EXÉCUTION:\n   exécution interrompue\n", *shown, "❌ Statut: ERREUR"]:
        expect(text in screen, f"the report should show {text!r}", screen)
    for text, why in absent:
        expect(text not in screen, why, screen)
    if windows:
        term.wait_for_text(WAIT_TEXT)
        term.press("Enter")
    status = term.exit_status()
    expect(status == 130, f"an interrupted run should end with status 130, not {status}", term.screen())


def file_interrupt(term, windows):
    term.wait_for_text(FRAME_BOTTOM)
    time.sleep(1)
    term.press("C-c")
    expect_interrupted_report(term, windows, ["│ x                       │ 7 "])


def file_interrupt_without_loop(term, windows):
    # Seconds of reading and compiling statements, and not one loop turn.
    term.wait_for_text(FRAME_BOTTOM)
    time.sleep(0.3)
    term.press("C-c")
    expect_interrupted_report(term, windows, ["│ x                       │ 7 "],
                              [("│ fin ", "the statements after the stop should not run")])


def step_ctrl_c(term, windows):
    """Ctrl+C while the step mode waits for a key stops as q does: what ran
    stays, in the interrupted report."""
    term.wait_for_text("▶ ligne 1")
    term.press("Enter")
    term.wait_for_text("▶ ligne 3")
    term.press("Enter")
    term.wait_for_text("i : 1 → 2")
    term.press("C-c")
    expect_interrupted_report(term, windows, ["│ y                       │ 2 ", "│ i                       │ 2 "])


def stays_open_until_enter(term, screen, status):
    time.sleep(1)
    expect(term.running(), "the window should stay open until Enter", screen)
    term.press("Enter")
    ended = term.exit_status()
    expect(ended == status, f"the run should end with status {status}, not {ended}", term.screen())


def ends_or_waits(term, windows, screen, status, what, last):
    """In a terminal the program ends by itself; in a window of its own it
    waits for Enter after what it shows last."""
    if not windows:
        expect(term.exit_status(timeout=10) == status, f"{what} should end by itself with status {status}", screen)
        expect(WAIT_TEXT not in term.screen(), "a terminal run never waits", term.screen())
        return
    screen = term.wait_for_text(WAIT_TEXT)
    expect(screen.rstrip().endswith(WAIT_TEXT), f"the wait should come after {last}", screen)
    stays_open_until_enter(term, screen, status)


def window_wait(term, windows):
    screen = term.wait_for_text("EXÉCUTION TERMINÉE")
    ends_or_waits(term, windows, screen, 0, "the run", "the report")


def window_wait_after_failure(term, windows):
    if not windows:
        return SKIPPED
    screen = term.wait_for_text(WAIT_TEXT)
    expect("n'existe pas" in screen, "the start-up failure should show first", screen)
    stays_open_until_enter(term, screen, 1)


def check_window_wait(term, windows):
    """The right-click action "Vérifier": the checker's output, then the
    window waits for Enter when it is the program's own."""
    screen = term.wait_for_text("1 erreur, 0 avertissement")
    expect("faute.sorvane:1:5: erreur: pas de signe moins" in screen and "  suggestion: écrivez 0 - 5" in screen,
           "the diagnostic should show with its suggestion", screen)
    # At a terminal, a level-2 construct in a level-1 file is told where it exists.
    expect("Le signe moins existe au niveau 2" in screen, "the hint to level 2 should show", screen)
    ends_or_waits(term, windows, screen, 1, "a check with an error", "the summary")


def no_wait_from_command_prompt(term, windows):
    if not windows:
        return SKIPPED
    screen = term.wait_for_text("EXÉCUTION TERMINÉE")
    expect(term.exit_status(timeout=30) == 0, "a run from a command prompt should end by itself", screen)
    expect(WAIT_TEXT not in term.screen(), "a run from a command prompt never waits", term.screen())


# --- what only a person at a terminal is told -------------------------------

def option_slip(term, windows):
    """A slip on an option gets the fixed answer, then the option meant."""
    screen = term.wait_for_text("Toutes les options : sorvane --aide")
    expect("Le fichier doit avoir l'extension .sorvane" in screen, "the fixed answer should come first", screen)
    expect("Vouliez-vous dire --verifier ?" in screen, "the option meant should be named", screen)
    ends_or_waits(term, windows, screen, 1, "a slip on an option", "the hint")


def option_unknown(term, windows):
    screen = term.wait_for_text("Toutes les options : sorvane --aide")
    expect("« --compiler » : option inconnue." in screen, "an option far from all should be said unknown", screen)
    ends_or_waits(term, windows, screen, 1, "an unknown option", "the hint")


def busy_notice(term, windows):
    """A run that computes for seconds says so on one line, which is gone
    once the report shows."""
    term.wait_for_text(FRAME_BOTTOM)
    screen = term.wait_for_text("⏳ en cours… (Ctrl+C pour arrêter)")
    term.press("C-c")
    screen = term.wait_for_text("EXÉCUTION TERMINÉE")
    expect("en cours…" not in screen, "the notice should be erased before the report", screen)
    expect_interrupted_report(term, windows, ["│ x                       │ 7 "])


def failed_run_explained(term, windows):
    """A failed run is followed by what the failure means, with its line;
    a short run shows no notice of a long one."""
    def explained(screen):
        end = screen.find("EXÉCUTION TERMINÉE")
        return end >= 0 and re.search(r"^\S* ?Ligne 3 : ", screen[end:], re.M)
    screen = term.wait_for("the explanation after the report", explained)
    expect("en cours" not in screen, "a short run shows no notice of a long one", screen)
    ends_or_waits(term, windows, screen, 1, "a failed run", "the explanation")


def checker_errors_named(term, windows):
    """A run of a program the checker finds wrong ends by naming the check
    that shows why."""
    screen = term.wait_for_text(" la montre.")
    expect("Le vérificateur trouve 1 erreur dans ce programme : sorvane --verifier faute.sorvane la montre." in screen,
           "the line should name the check and the file", screen)
    ends_or_waits(term, windows, screen, 0, "a run that succeeded", "the checker's line")


def session_hint(term, windows):
    """A session line the checker flags gets its hint after the echo; a
    sound line gets none."""
    term.wait_for_prompt(1)
    term.enter("x = -5")
    term.wait_for_prompt(2)
    screen = term.joined_screen()
    after = lines_after(screen, ">> x = -5")
    expect(len(after) >= 3 and after[0].endswith("x = 5 = 5") and after[1].endswith("Variables: x=null"),
           "the echo should come first, unchanged", screen)
    # A Windows console wraps long lines itself: the hint is read with its
    # lines joined, up to the next prompt.
    hint = " ".join(" ".join(after[2:]).split(">>")[0].split())
    expect("colonne 5 : pas de signe moins" in hint and "Suggestion : écrivez 0 - 5." in hint,
           "the checker's hint should follow the echo", screen)
    term.enter("y = 2")
    screen = term.wait_for_prompt(3)
    rest = screen.split(">> y = 2")[-1]
    expect("colonne" not in rest and "Suggestion" not in rest, "a sound line gets no hint", screen)


# --- the line editor (POSIX terminals) --------------------------------------

PROMPT = "🇫🇷 >> "
SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def colour_set(text):
    """Whether text sets a colour or an attribute; the resets tmux writes at
    the start of a row after an attribute do not count."""
    return any(set(match.split(";")) - {"", "0", "39", "49"} for match in SGR.findall(text))


def answer_to(screen, line):
    """The screen's lines after the last prompt that shows line, which must
    be there exactly."""
    lines = screen.split("\n")
    shown = [i for i, text in enumerate(lines) if text.rstrip() == (PROMPT + line).rstrip()]
    expect(shown, f"the screen should show the line {line!r} after the prompt", screen)
    return lines[shown[-1] + 1:]


def expect_answer(screen, line, answer):
    after = answer_to(screen, line)
    expect(after and after[0] == answer, f"{line!r} should be answered with {answer!r}", screen)


def history_recall(term, windows):
    term.wait_for_prompt(1)
    term.enter("x = 5")
    term.wait_for_prompt(2)
    term.enter("y = x + 1")
    term.wait_for_prompt(3)
    term.press("Up")
    term.wait_for_text(PROMPT + "y = x + 1", 2)
    term.press("Up")
    term.wait_for_text(PROMPT + "x = 5", 2)
    term.press("Enter")
    screen = term.wait_for_prompt(4)
    expect_answer(screen, "x = 5", "📊 x = 5 = 5")
    expect(screen.count("📊 x = 5 = 5") == 2, "Up then Enter should run x = 5 a second time", screen)
    # Down comes back to the empty line being typed.
    term.press("Up", "Down")
    term.enter("x")
    screen = term.wait_for_prompt(5)
    expect_answer(screen, "x", "📊 x = 5")


EDITS = [
    # (typed, then these keys, then typed, the line that runs, its answer)
    ("y = 1 + 999", ["C-w"], "2", "y = 1 + 2", "📊 y = (1 + 2) = 3"),
    ("z = 4 # supprimé", ["C-a"] + ["Right"] * 5, "", None, None),
    ("", ["C-k"], "", "z = 4", "📊 z = 4 = 4"),
    ("faux départ", ["C-u"], "w = 6", "w = 6", "📊 w = 6 = 6"),
    ("= 8", ["Home"], "v ", None, None),
    ("", ["End", "BSpace"], "9", "v = 9", "📊 v = 9 = 9"),
    ("u = 12", ["Left", "Left", "Delete"], "3", "u = 32", "📊 u = 32 = 32"),
    ("t = 5 # ça", ["C-a", "C-f", "C-f", "C-f", "C-f", "C-d"], "6", "t = 6 # ça", "📊 t = 6 = 6"),
]


def edit_mid_line(term, windows):
    term.wait_for_prompt(1)
    # Accents move and delete as single characters: three Lefts go back over
    # "été", not into the middle of its bytes.
    term.type("x = 2 # été")
    term.press("Left", "Left", "Left")
    term.type("ça ")
    term.press("Home", "Right", "Right", "Right", "Right", "Delete")
    term.type("7")
    term.press("Enter")
    screen = term.wait_for_prompt(2)
    expect_answer(screen, "x = 7 # ça été", "📊 x = 7 = 7")
    prompts = 2
    for before, keys, after, line, answer in EDITS:
        if before:
            term.type(before)
        term.press(*keys)
        if after:
            term.type(after)
        if line is None:
            continue
        term.press("Enter")
        prompts += 1
        screen = term.wait_for_prompt(prompts)
        expect_answer(screen, line, answer)


def history_across_sessions(term, windows):
    term.wait_for_prompt(1)
    term.enter("memoire = 41 + 1 # gardée")
    term.wait_for_prompt(2)
    term.enter("SORTIR")
    expect(term.exit_status() == 0, "SORTIR should end the session", term.screen())
    path = os.path.join(term.cwd, ".local", "state", "sorvane", "history")
    expect(os.path.exists(path), f"the history should be kept in {path}", term.screen())

    term.relaunch()
    term.wait_for_prompt(1)
    term.press("Up", "Up")
    term.wait_for_text(PROMPT + "memoire = 41 + 1 # gardée")
    term.press("Enter")
    screen = term.wait_for_prompt(2)
    expect_answer(screen, "memoire = 41 + 1 # gardée", "📊 memoire = (41 + 1) = 42")

    # XDG_STATE_HOME, when set, is where the history goes instead.
    state = os.path.join(term.cwd, "state")
    term.relaunch({"XDG_STATE_HOME": state})
    term.wait_for_prompt(1)
    term.enter("ailleurs = 1")
    term.wait_for_prompt(2)
    with open(os.path.join(state, "sorvane", "history"), encoding="utf-8") as f:
        expect(f.read() == "ailleurs = 1\n", "the history should start afresh under XDG_STATE_HOME", term.screen())


def history_unwritable(term, windows):
    # HOME is a file: no history can be written under it, whoever runs this.
    term.wait_for_prompt(1)
    term.enter("x = 1")
    term.wait_for_prompt(2)
    term.press("Up", "Enter")
    screen = term.wait_for_prompt(3)
    expect(screen.count("📊 x = 1 = 1") == 2, "Up should still recall the line within the session", screen)
    expect(not any(word in screen.lower() for word in ["error", "erreur", "histor"]),
           "a history that cannot be written says nothing", screen)
    expect(term.running(), "the session must go on", screen)


COLOURED_LINE = "y = SI 1 PLUS_GRAND 0 ALORS 2 SINON 3 FIN # ok"


def typed_line_row(term):
    term.type(COLOURED_LINE)
    plain = term.wait_for_text(PROMPT + COLOURED_LINE)
    escaped = term.escaped_screen()
    rows = [row for row in escaped.split("\n") if re.sub(r"\x1b\[[0-9;:]*m", "", row).startswith(PROMPT + "y = SI")]
    expect(rows, "the typed line should be on the screen", plain)
    return rows[-1], escaped


def colour_while_typing(term, windows):
    term.wait_for_prompt(1)
    row, escaped = typed_line_row(term)
    for word in ["SI", "PLUS_GRAND", "ALORS", "1", "=", "# ok"]:
        expect(re.search(r"\x1b\[[0-9;:]*m" + re.escape(word), row),
               f"{word!r} should be coloured", escaped.replace("\x1b", "^["))
    expect(not re.search(r"\x1b\[[0-9;:]*my ", row), "a variable name keeps the terminal's colour",
           escaped.replace("\x1b", "^["))
    term.press("Enter")
    term.wait_for_prompt(2)
    escaped = term.escaped_screen()
    answers = [row for row in escaped.split("\n") if "📊" in row or "💾" in row]
    expect(answers and not any(colour_set(row) for row in answers), "the session's answer stays plain",
           escaped.replace("\x1b", "^["))


def colour_level_two(term, windows):
    """A session opened with --niveau 2 colours level 2's words as it types."""
    term.wait_for_prompt(1)
    line = "AFFICHER VRAI ET NON FAUX, 7 % 2"
    term.type(line)
    term.wait_for_text(PROMPT + line)
    escaped = term.escaped_screen()
    rows = [row for row in escaped.split("\n") if re.sub(r"\x1b\[[0-9;:]*m", "", row).startswith(PROMPT + "AFFICHER")]
    expect(rows, "the typed line should be on the screen", term.screen())
    for word in ["AFFICHER", "VRAI", "ET", "NON", "FAUX", "%"]:
        expect(re.search(r"\x1b\[[0-9;:]*m" + re.escape(word), rows[-1]),
               f"{word!r} should be coloured", escaped.replace("\x1b", "^["))
    term.press("Enter")
    term.wait_for_prompt(2)


def no_colour(term, windows):
    for env in [{"TERM": "xterm-256color", "NO_COLOR": "1"}, {"TERM": "xterm-256color", "NO_COLOR": ""},
                {"TERM": "dumb"}]:
        term.relaunch(env)
        term.wait_for_prompt(1)
        row, escaped = typed_line_row(term)
        expect(not colour_set(escaped), f"nothing should be coloured with {env}", escaped.replace("\x1b", "^["))
        term.press("Enter")
        screen = term.wait_for_prompt(2)
        expect_answer(screen, COLOURED_LINE, "📊 y = SI (1 PLUS_GRAND 0) ALORS 2 SINON 3 FIN = 2")


def arrow_keys_never_text(term, windows):
    term.wait_for_prompt(1)
    # Keys with no history or nothing to move over, keys the editor does not
    # use, and sequences no terminal sends for a key: none may leave a trace.
    term.press("Up", "Down", "Left", "Right", "Home", "End", "F1", "F5", "F12", "PageUp", "PageDown", "Insert",
               "M-x", "S-F3", "C-Up", "BTab")
    term.tmux("send-keys", "-t", "main", "-H", "1b", "5b", "39", "39", "7e")          # ESC [ 9 9 ~
    term.tmux("send-keys", "-t", "main", "-H", "1b", "5b", "3f", "31", "3b", "32", "63")  # a terminal's reply
    term.tmux("send-keys", "-t", "main", "-H", "1b")                                  # Escape alone
    time.sleep(0.5)
    term.type("x = 5")
    term.press("Left")
    term.type("1")
    term.press("Enter")
    screen = term.wait_for_prompt(2)
    expect_answer(screen, "x = 15", "📊 x = 15 = 15")
    for trace in ["[A", "[D", "^[", "~", "OP", "[1"]:
        expect(trace not in screen, f"{trace!r} must not reach the screen", screen)


def paste_three_lines(term, windows):
    term.wait_for_prompt(1)
    term.paste("a = 1\nb = a + 1\nc = b * 3\n")
    screen = term.wait_for_prompt(4)
    expect_answer(screen, "a = 1", "📊 a = 1 = 1")
    expect_answer(screen, "b = a + 1", "📊 b = (a + 1) = 2")
    expect_answer(screen, "c = b * 3", "📊 c = (b * 3) = 6")
    # Without a line break at its end, the last pasted line waits for Enter.
    term.paste("d = c + 1")
    term.wait_for_text(PROMPT + "d = c + 1")
    time.sleep(1)
    screen = term.screen()
    expect("📊 d" not in screen and term.prompts(screen) == 4, "the last line should wait for Enter", screen)
    term.press("Enter")
    screen = term.wait_for_prompt(5)
    expect_answer(screen, "d = c + 1", "📊 d = (c + 1) = 7")


LONG_LINE = "total = " + " + ".join(str(n) for n in range(1, 41)) + " # somme éàü 😀 🇫🇷 fin"


def wrap_and_resize(term, windows):
    term.wait_for_prompt(1)
    term.type(LONG_LINE)
    # Go back to the start of the sum, over the wrapped row, and edit there.
    term.press("Home")
    term.press(*["Right"] * len("total = "))
    term.type("1000 + ")
    edited = LONG_LINE.replace("total = ", "total = 1000 + ")
    term.wait_for(f"the edited line {edited!r}", lambda _: PROMPT + edited in term.joined_screen())
    for columns in [50, 37, 120]:
        term.resize(columns)
        time.sleep(0.5)
        joined = term.wait_for(f"the line redrawn at {columns} columns",
                               lambda _: PROMPT + edited in term.joined_screen(), timeout=10)
        expect(joined.count("total =") == 1 and joined.count(">>") == 1,
               f"at {columns} columns the line should show once, whole", joined)
    term.press("Enter")
    screen = term.wait_for_prompt(2)
    expect(f"📊 Résultat: {1000 + sum(range(1, 41))}" in screen, "the edited line should run", screen)


def program_pid(term):
    """The pid of the program the case started: the one process running the
    built program in the case's folder."""
    exe = os.path.realpath(term.exe)
    with open(exe, "rb") as f:
        header = f.read(5)
    if header[:4] == b"\x7fELF" and header[4] == 1 and os.uname().machine == "x86_64":
        # A 32-bit program here runs inside qemu-user, which is the process
        # the system sees and which stands between it and every signal: the
        # signal cases are checked on the native builds.
        print(f"{os.path.basename(exe)} runs under qemu-user: no process of its own to signal")
        sys.exit(SKIPPED)
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            if os.readlink(f"/proc/{entry}/exe") == exe and os.readlink(f"/proc/{entry}/cwd") == term.cwd:
                return int(entry)
        except OSError:
            continue
    raise CaseFailed("the program's process was not found")


def terminal_settings(term):
    """The terminal's settings as stty shows them, read from outside."""
    tty = term.tmux("display-message", "-p", "-t", "main", "#{pane_tty}").strip()
    return subprocess.run(["stty", "-a", "-F", tty], capture_output=True, text=True, check=True).stdout


def settings_file(term, name):
    path = os.path.join(term.cwd, name)
    term.wait_for(f"the file {name}", lambda _: os.path.exists(path) and os.path.getsize(path) > 0)
    with open(path) as f:
        return f.read()


def ended_by_signal(number):
    def case(term, windows):
        term.wait_for_prompt(1)
        term.type("x = 1")
        term.wait_for_text(">> x = 1")
        os.kill(program_pid(term), number)
        status = term.exit_status()
        before = settings_file(term, ".stty-before")
        after = settings_file(term, ".stty-after")
        # The shell that ran the program saw it die of the signal.
        expect(status == 128 + number, f"status {status}, not {128 + number}", term.screen())
        expect(before == after, f"the terminal was left changed:\n{before}\n---\n{after}", term.screen())
    return case


def quit_key_while_editing(term, windows):
    term.wait_for_prompt(1)
    term.type("x = 5")
    term.wait_for_text(">> x = 5")
    # A key like any other while a line is edited: it raises no signal, which
    # would end the program and leave the terminal raw.
    term.press("C-\\")
    term.press("Enter")
    screen = term.wait_for_prompt(2)
    expect(term.running(), "Ctrl+\\ ended the program", screen)
    expect(lines_after(screen, ">> x = 5")[0].endswith(" x = 5 = 5"), "the line should run as typed", screen)


def stop_and_continue(term, windows):
    term.wait_for_prompt(1)
    term.type("x = 4")
    term.wait_for_text(">> x = 4")
    before = settings_file(term, ".stty-before")
    pid = program_pid(term)
    os.kill(pid, signal.SIGTSTP)
    term.wait_for("the program to stop", lambda _: open(f"/proc/{pid}/stat").read().split(") ")[1][0] == "T")
    stopped = terminal_settings(term)
    expect(stopped == before, f"a stopped program leaves its terminal changed:\n{before}\n---\n{stopped}",
           term.screen())
    # What a shell writes when its job stops, then continues it.
    tty = term.tmux("display-message", "-p", "-t", "main", "#{pane_tty}").strip()
    with open(tty, "w") as f:
        f.write("\n[1]+  Stoppé\n")
    term.wait_for_text("[1]+  Stoppé")
    os.kill(pid, signal.SIGCONT)
    # Raw mode again: the line typed before the stop is drawn anew below
    # what the shell wrote, and goes on being edited.
    term.wait_for("the line drawn again", lambda screen: screen.count(">> x = 4") >= 2)
    expect(lines_after(term.screen(), "Stoppé")[0].endswith(">> x = 4"), "the line is not drawn below", term.screen())
    term.wait_for("raw mode taken back", lambda _: terminal_settings(term) != before)
    term.type("2")
    term.press("Enter")
    screen = term.wait_for_prompt(3)
    expect(lines_after(screen, ">> x = 42")[0].endswith(" x = 42 = 42"), "the edited line should run", screen)
    term.enter("SORTIR")
    status = term.exit_status()
    after = settings_file(term, ".stty-after")
    expect(status == 0, f"status {status}", term.screen())
    expect(after == before, f"the terminal was left changed:\n{before}\n---\n{after}", term.screen())


def level_two_prompts(term, windows):
    """At level 2 the line editor draws the prompt the session wrote: '.. '
    while a block waits for its FIN, LIRE's question while it reads."""
    term.wait_for_prompt(1)
    term.enter("n = 0")
    term.wait_for_prompt(2)
    term.enter("TANTQUE n < 3")
    # Typing redraws the line, prompt included.
    term.type("n = n + 1")
    screen = term.wait_for_text(".. n = n + 1")
    expect(PROMPT + "n = n + 1" not in screen, "a continuation line should not show the usual prompt", screen)
    term.press("Enter")
    term.enter("FIN")
    screen = term.wait_for_prompt(3)
    expect("💾 Variables: n=3" in screen, "the block should run once whole", screen)
    term.enter("LIRE a")
    term.wait_for_text("❓ a ?")
    term.type("douze")
    term.wait_for_text("❓ a ? douze")
    term.press("Enter")
    term.wait_for_text("« douze » n'est pas un nombre entier")
    term.type("12")
    # Home redraws the line: its prompt must be the question's.
    term.press("Home")
    term.type(" ")
    screen = term.wait_for_text("❓ a ?  12")
    expect(PROMPT + " 12" not in screen, "the reply should be drawn after LIRE's question", screen)
    term.press("Enter")
    screen = term.wait_for_prompt(4)
    expect("💾 Variables: n=3, a=12" in screen, "LIRE should have read 12", screen)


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
    "step_ctrl_c": (step_ctrl_c, ["--pas-a-pas", "boucle.sorvane"],
                    {"boucle.sorvane": "y = 0\nBOUCLE i DE 1 A 5\ny = i\nFIN\n"}, False),
    "check_window_wait": (check_window_wait, ["--verifier", "faute.sorvane"], {"faute.sorvane": "x = -5\n"}, False),
    "no_wait_from_command_prompt": (no_wait_from_command_prompt, ["somme.sorvane"],
                                    {"somme.sorvane": "total = 5050\n"}, True),
    "option_slip": (option_slip, ["--verif", "somme.sorvane"], {"somme.sorvane": "total = 1\n"}, False),
    "option_unknown": (option_unknown, ["--compiler"], {}, False),
    "busy_notice": (busy_notice, ["longue.sorvane"], {"longue.sorvane": LONG_RUN}, False),
    "failed_run_explained": (failed_run_explained, ["division.sorvane"],
                             {"division.sorvane": "x = 5\nzero = 0\ny = x / zero\n"}, False),
    "checker_errors_named": (checker_errors_named, ["faute.sorvane"], {"faute.sorvane": "x = -5\n"}, False),
    "session_hint": (session_hint, [], {}, False),
    "history_recall": (history_recall, [], {}, False),
    "edit_mid_line": (edit_mid_line, [], {}, False),
    "history_across_sessions": (history_across_sessions, [], {}, False),
    "history_unwritable": (history_unwritable, [], {}, False),
    "colour_while_typing": (colour_while_typing, [], {}, False),
    "no_colour": (no_colour, [], {}, False),
    "colour_level_two": (colour_level_two, ["--niveau", "2"], {}, False),
    "arrow_keys_never_text": (arrow_keys_never_text, [], {}, False),
    "paste_three_lines": (paste_three_lines, [], {}, False),
    "wrap_and_resize": (wrap_and_resize, [], {}, False),
    "signal_term": (ended_by_signal(signal.SIGTERM), [], {}, False),
    "signal_hangup": (ended_by_signal(signal.SIGHUP), [], {}, False),
    "signal_quit": (ended_by_signal(signal.SIGQUIT), [], {}, False),
    "stop_and_continue": (stop_and_continue, [], {}, False),
    "quit_key_while_editing": (quit_key_while_editing, [], {}, False),
    "level_two_prompts": (level_two_prompts, ["--niveau", "2"], {}, False),
}

# Cases run inside a shell that saves the terminal's settings before the
# program starts and after it ends, as a job of its own (see job_control.py).
SETTINGS_CASES = {"signal_term", "signal_hangup", "signal_quit", "stop_and_continue"}

# The line editor is the POSIX session's; a Windows console edits lines
# itself. The environment each of its cases starts with.
EDITOR_CASES = {
    "history_recall": {},
    "edit_mid_line": {},
    "history_across_sessions": {},
    "history_unwritable": {"HOME": "{folder}/not-a-folder"},
    "colour_while_typing": {"TERM": "xterm-256color"},
    "no_colour": {"TERM": "xterm-256color", "NO_COLOR": "1"},
    "colour_level_two": {"TERM": "xterm-256color"},
    "arrow_keys_never_text": {},
    "paste_three_lines": {},
    "wrap_and_resize": {},
    "signal_term": {},
    "signal_hangup": {},
    "signal_quit": {},
    "stop_and_continue": {},
    "quit_key_while_editing": {},
    "level_two_prompts": {},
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
    if opts.case in EDITOR_CASES and windows:
        print(f"skipped {opts.case}: a Windows console edits lines itself")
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
    env = {name: value.format(folder=folder) for name, value in EDITOR_CASES.get(opts.case, {}).items()}
    if opts.case == "history_unwritable":
        with open(os.path.join(folder, "not-a-folder"), "w") as f:
            f.write("HOME is a file here\n")
    if opts.case in SETTINGS_CASES:
        command = (["sh", "-c", 'stty -a > .stty-before; "$@"; s=$?; stty -a > .stty-after; exit $s', "sh",
                    sys.executable, os.path.join(HERE, "job_control.py")] + command)
    term = Terminal(command, folder, windows, env)
    term.exe = exe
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
