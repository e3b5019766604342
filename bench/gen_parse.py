"""Writes the `parse` program: one large file of assignment lines over a few
hundred letter-only names, in sorvane, Python and Lua, all computing the same
value.

The generator is deterministic (fixed seed). It evaluates every line itself
while writing it, so it knows the expected final value independently of the
three interpreters. Every value stays in [0, 2**40): no 64-bit wrap-around and
no negative operand to `/`, so truncating division (sorvane), `//` (Python)
and `//` (Lua) agree and Python's unbounded integers give the same result.

Usable alone:  python3 bench/gen_parse.py OUTDIR [MEGABYTES]
"""

import keyword
import os
import random
import sys

MODULUS = 1_000_003
BOUND = 1 << 40
NAME_COUNT = 300
SEED = 20240611

LUA_KEYWORDS = {
    "and", "break", "do", "else", "elseif", "end", "false", "for", "function",
    "goto", "if", "in", "local", "nil", "not", "or", "repeat", "return", "then",
    "true", "until", "while",
}
LETTERS = "abcdefghijklmnopqrstuvwxyz"


def make_names(rng):
    """NAME_COUNT distinct lowercase names made of letters and '_' only."""
    taken = set(keyword.kwlist) | LUA_KEYWORDS
    names = []
    while len(names) < NAME_COUNT:
        length = rng.randint(3, 9)
        name = "".join(rng.choice(LETTERS) for _ in range(length))
        if rng.random() < 0.3:
            cut = rng.randint(1, length - 1)
            name = name[:cut] + "_" + name[cut:]
        if name in taken:
            continue
        taken.add(name)
        names.append(name)
    return names


class Writer:
    """Writes one statement to the three files and keeps the byte count of
    the sorvane file."""

    def __init__(self, outdir):
        self.files = {
            "sorvane": open(os.path.join(outdir, "parse.sorvane"), "w", encoding="utf-8", newline="\n"),
            "py": open(os.path.join(outdir, "parse.py"), "w", encoding="utf-8", newline="\n"),
            "lua": open(os.path.join(outdir, "parse.lua"), "w", encoding="utf-8", newline="\n"),
        }
        self.bytes = 0
        self.lines = 0

    def emit(self, sorvane, py, lua):
        self.files["sorvane"].write(sorvane + "\n")
        self.files["py"].write(py + "\n")
        self.files["lua"].write(lua + "\n")
        self.bytes += len(sorvane) + 1
        self.lines += 1

    def close(self):
        for f in self.files.values():
            f.close()


def mod_line(x, y, z, c):
    s = f"{x} = ({y} * {c} + {z}) - ({y} * {c} + {z}) / {MODULUS} * {MODULUS}"
    p = f"{x} = ({y} * {c} + {z}) - ({y} * {c} + {z}) // {MODULUS} * {MODULUS}"
    return s, p, p


def generate(outdir, megabytes=20.0):
    """Writes parse.sorvane, parse.py and parse.lua into outdir. Returns
    (expected value, number of statements, size of the sorvane file)."""
    rng = random.Random(SEED)
    names = make_names(rng)
    values = {}
    w = Writer(outdir)
    target = int(megabytes * 1_000_000)

    for name in names:
        v = rng.randint(0, MODULUS - 1)
        values[name] = v
        w.emit(f"{name} = {v}", f"{name} = {v}", f"{name} = {v}")

    # Leave room for the closing checksum lines.
    body_target = target - 80 * (NAME_COUNT + 2)
    while w.bytes < body_target:
        x, y, z = rng.choice(names), rng.choice(names), rng.choice(names)
        vy, vz = values[y], values[z]
        c = rng.randint(2, 999)
        kind = rng.randrange(7)
        if kind == 0:
            result = vy + vz
            line = (f"{x} = {y} + {z}",) * 3
        elif kind == 1 and vy >= vz:
            result = vy - vz
            line = (f"{x} = {y} - {z}",) * 3
        elif kind == 2:
            result = vy * c
            line = (f"{x} = {y} * {c}",) * 3
        elif kind == 3:
            result = vy // c
            line = (f"{x} = {y} / {c}", f"{x} = {y} // {c}", f"{x} = {y} // {c}")
        elif kind == 4:
            word = rng.random() < 0.5
            result = vy if vy < vz else vz + c
            line = (
                f"{x} = SI {y} {'PLUS_PETIT' if word else '<'} {z} ALORS {y} SINON {z} + {c} FIN",
                f"{x} = {y} if {y} < {z} else {z} + {c}",
                f"{x} = ({y} < {z}) and {y} or {z} + {c}",
            )
        elif kind == 5:
            result = rng.randint(0, MODULUS - 1)
            line = (f"{x} = {result}",) * 3
        else:
            result = (vy * c + vz) % MODULUS
            line = mod_line(x, y, z, c)
        if result >= BOUND:
            # Too big to stay exact everywhere: reduce instead.
            result = (vy * c + vz) % MODULUS
            line = mod_line(x, y, z, c)
        values[x] = result
        w.emit(*line)

    # A checksum over every name, so each one's final value counts.
    check = 0
    w.emit("check = 0", "check = 0", "check = 0")
    for name in names:
        check = (check * 31 + values[name]) % MODULUS
        w.emit(*mod_line("check", "check", name, 31))
    w.emit("check", "assert check == %d, check" % check,
           'if check ~= %d then error("wrong result: " .. tostring(check)) end' % check)
    # The Python and Lua files also print it, as the sorvane report does.
    w.files["py"].write("print(check)\n")
    w.files["lua"].write("print(check)\n")
    w.close()
    return check, w.lines, w.bytes


if __name__ == "__main__":
    out = sys.argv[1]
    mb = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
    os.makedirs(out, exist_ok=True)
    print(generate(out, mb))
