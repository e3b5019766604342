#!/usr/bin/env python3
"""record_status.py FILE COMMAND...: runs the command in the terminal and
writes its exit status to FILE (a negative number: killed by that signal).
This wrapper lets the terminal's Ctrl+C through to the command alone."""

import os
import signal
import subprocess
import sys

signal.signal(signal.SIGINT, signal.SIG_IGN)
done = subprocess.run(sys.argv[2:], preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
with open(sys.argv[1] + ".part", "w") as f:
    f.write(f"{done.returncode}\n")
# Whole or not at all: the reader waits for the file to appear.
os.replace(sys.argv[1] + ".part", sys.argv[1])
