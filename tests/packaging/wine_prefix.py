"""A fresh Wine prefix of its own, for installing packages into and looking
at what they changed: programs run with their output kept in files, registry
keys read back, Windows paths turned into the prefix's Unix paths."""
import os
import pathlib
import shutil
import subprocess
import tempfile

WINE_DIR = pathlib.Path("/usr/lib/wine")
WINE64 = str(WINE_DIR / "wine64")
WINE32 = str(WINE_DIR / "wine")
WINESERVER = str(WINE_DIR / "wineserver64")
TIMEOUT = 300


class Result:
    def __init__(self, status, stdout, stderr):
        self.status = status
        self.stdout = stdout
        self.stderr = stderr

    def describe(self):
        return (f"status {self.status}\n--- stdout\n{self.stdout.decode('utf-8', 'replace')}"
                f"--- stderr\n{self.stderr.decode('utf-8', 'replace')}")


class WinePrefix:
    """Created empty on entry (any earlier prefix at the path is removed
    first), as a copy of template when one is given (a prefix freshly booted
    with the same settings and never used), with one wineserver for its whole
    life; the server is stopped on exit, and the prefix removed unless keep
    is set."""

    def __init__(self, path, keep=False, template=None):
        self.path = pathlib.Path(path)
        self.keep = keep
        self.template = pathlib.Path(template) if template else None
        self.env = dict(os.environ)
        self.env.update({
            "WINEPREFIX": str(self.path),
            "WINEDEBUG": "-all",
            # No Gecko or Mono prompts, and no menu entries or file types
            # copied onto the host's desktop.
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
            "LANG": "C.UTF-8",
        })
        for name in ("DISPLAY", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)

    def __enter__(self):
        quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=self.env)
        if self.path.exists():
            # An earlier run's server must not outlive the files it serves.
            subprocess.run([WINESERVER, "-k"], timeout=TIMEOUT, **quiet)
            subprocess.run([WINESERVER, "-w"], timeout=TIMEOUT, **quiet)
            shutil.rmtree(self.path)
        self.path.parent.mkdir(parents=True, exist_ok=True)
        if self.template and (self.template / "system.reg").is_file():
            shutil.copytree(self.template, self.path, symlinks=True)
        subprocess.run([WINE64, "wineboot", "--init"], timeout=TIMEOUT, **quiet)
        subprocess.run([WINESERVER, "-w"], timeout=TIMEOUT, **quiet)
        if not (self.path / "system.reg").is_file():
            raise RuntimeError(f"wineboot did not create the prefix {self.path}")
        # A persistent server, and Wine's background services started now with
        # their output on /dev/null, so that none of them holds on to the
        # files of a program run later.
        subprocess.run([WINESERVER, "-p"], timeout=TIMEOUT, **quiet)
        subprocess.run([WINE64, "cmd", "/c", "exit", "0"], timeout=TIMEOUT, **quiet)
        return self

    def __exit__(self, *exc):
        subprocess.run([WINESERVER, "-k"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=TIMEOUT)
        subprocess.run([WINESERVER, "-w"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=TIMEOUT)
        if not self.keep:
            shutil.rmtree(self.path, ignore_errors=True)
        return False

    def run(self, args, loader=WINE64, cwd=None):
        """Runs a Windows program; its output goes through files, never pipes
        that a lingering Wine process could keep open."""
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            status = subprocess.run([loader, *args], cwd=cwd, env=self.env, stdin=subprocess.DEVNULL,
                                    stdout=out, stderr=err, timeout=TIMEOUT).returncode
            out.seek(0)
            err.seek(0)
            return Result(status, out.read(), err.read())

    def unix_path(self, windows_path):
        """C:\\a\\b -> <prefix>/drive_c/a/b"""
        drive, _, rest = windows_path.partition(":")
        assert drive.upper() == "C", windows_path
        return self.path / "drive_c" / rest.strip("\\").replace("\\", "/")

    def windows_path(self, unix_path):
        """Any host path, through Wine's Z: drive."""
        return "Z:" + str(pathlib.Path(unix_path).resolve()).replace("/", "\\")

    def registry_export(self, key, view):
        """Text of `reg export` of key in the 32- or 64-bit registry view, or
        None if the key does not exist."""
        target = self.path / "drive_c" / "registry-export.reg"
        target.unlink(missing_ok=True)
        result = self.run(["reg", "export", key, r"C:\registry-export.reg", f"/reg:{view}", "/y"])
        if result.status != 0:
            return None
        return target.read_bytes().decode("utf-16")

    def registry_string_values(self, key, view):
        """{(subkey, value name): text} of the string values under key ('' is
        the key itself, '@' the default value), or None if there is no key."""
        text = self.registry_export(key, view)
        if text is None:
            return None
        key_path = key.split("\\", 1)[1].lower() if "\\" in key else ""
        values = {}
        section = None
        for line in text.splitlines():
            if line.startswith("[") and line.endswith("]"):
                # [HKEY_CLASSES_ROOT\key\sub] -> sub
                full = line[1:-1].split("\\", 1)[1] if "\\" in line else ""
                at = full.lower().find(key_path)
                section = full[at + len(key_path):].lstrip("\\") if at >= 0 else None
                continue
            name, sep, value = line.partition("=")
            if not sep or section is None or not value.startswith('"'):
                continue
            name = "@" if name == "@" else _unquote(name)
            values[(section, name)] = _unquote(value)
        return values

    def environment_value(self, name):
        """A value of the machine's environment, as stored in the registry."""
        result = self.run(["reg", "query", r"HKLM\System\CurrentControlSet\Control\Session Manager\Environment",
                           "/v", name])
        if result.status != 0:
            raise RuntimeError(f"cannot read the machine's {name}:\n{result.describe()}")
        for line in result.stdout.decode("utf-8", "replace").splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) == 3 and parts[0].lower() == name.lower() and parts[1].startswith("REG_"):
                return parts[2]
        return ""


def _unquote(text):
    assert text.startswith('"') and text.endswith('"'), text
    out = []
    i = 1
    while i < len(text) - 1:
        if text[i] == "\\" and i + 1 < len(text) - 1:
            i += 1
        out.append(text[i])
        i += 1
    return "".join(out)
