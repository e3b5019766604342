#!/usr/bin/env python3
"""job_control.py COMMAND...: runs the command as a job-control shell runs a
foreground job: in a process group of its own that owns the terminal, its
parent in the same session. A stop then stops it (in a group without such a
parent, an orphaned one, the system ignores stop signals); continuing it is
left to whoever stopped it. Exits with the job's status, 128 + N for signal N,
and takes the terminal back."""

import os
import signal
import sys

signal.signal(signal.SIGTTOU, signal.SIG_IGN)
child = os.fork()
if child == 0:
    os.setpgid(0, 0)
    os.tcsetpgrp(0, os.getpid())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    os.execvp(sys.argv[1], sys.argv[1:])
try:
    os.setpgid(child, child)
except OSError:
    pass  # the child did it first
while True:
    _, status = os.waitpid(child, os.WUNTRACED)
    if not os.WIFSTOPPED(status):
        break
os.tcsetpgrp(0, os.getpgrp())
sys.exit(os.WEXITSTATUS(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status))
