#!/usr/bin/env python3
"""Checks sorvane's Debian packages, then installs them on this machine and
checks what a user gets from them:

  - lintian: no error on either package (its whole output is printed);
  - each package's contents (dpkg-deb): name, version, architecture, the
    dependencies on the C++ runtime alone, every file with its owner, mode
    and bytes, a program for the right processor linked to the system's
    runtime;
  - each package's program on every golden transcript, the i386 one through
    qemu-i386 as the i686 tests run it;
  - the desktop entries, the MIME type and the manual page, which documents
    every option that `sorvane --aide` lists;
  - each package installed (amd64 with `apt install ./…deb`, i386 with
    `dpkg -i`): an example run from the installed path, `man -w sorvane`,
    the file type by `xdg-mime`, a file run in its window that waits for
    Enter (Ctrl+C included), the page opened in the browser; then purged
    (with apt, with dpkg): no file of it left, the file type and the manual
    page gone;
  - upgrades from an older version, with dpkg and with apt: the files of
    the new version, none of the old one's left, then removed cleanly.

    debian_package_test.py --packages DIR --page PAGE

DIR holds sorvane_VERSION-1_amd64.deb and sorvane_VERSION-1_i386.deb (made
by scripts/build-deb.sh), PAGE the page they were given. Needs root, and no
sorvane installed. Ends with "N passed, M failed", counting the groups
above, and exits non-zero on any failure.
"""
import argparse
import concurrent.futures
import contextlib
import gzip
import os
import pathlib
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

SOURCE_DIR = pathlib.Path(__file__).resolve().parents[2]
DEBIAN_DIR = SOURCE_DIR / "packaging" / "debian"
ARCHES = {
    # ELF class (1: 32-bit, 2: 64-bit) and machine (3: i386, 62: x86-64).
    "amd64": dict(elf_class=2, machine=62, emulator=[]),
    "i386": dict(elf_class=1, machine=3, emulator=["qemu-i386"]),
}
RUNTIME = {"libc6", "libgcc-s1", "libstdc++6"}
SUM_REPORT = ["   📊 5050\n", "   ✅ Statut: SUCCÈS\n"]
WAIT_PROMPT = "Appuyez sur Entrée pour fermer cette fenêtre..."
MIME_TYPE = "text/x-sorvane"


class CheckFailed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise CheckFailed(message)


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, **kwargs)


def version_of_cmake_project():
    text = (SOURCE_DIR / "CMakeLists.txt").read_text()
    return re.search(r"^project\(sorvane VERSION ([0-9.]+)", text, re.M).group(1)


def expected_files(page):
    """{installed path: (mode, bytes)} of every file a package holds; the
    program, whose bytes differ by architecture, is None."""
    doc = "/usr/share/doc/sorvane"
    files = {
        "/usr/bin/sorvane": (0o755, None),
        "/usr/libexec/sorvane/run-and-wait": (0o755, (DEBIAN_DIR / "run-and-wait").read_bytes()),
        "/usr/libexec/sorvane/open-page": (0o755, (DEBIAN_DIR / "open-page").read_bytes()),
        "/usr/share/sorvane/sorvane.html": (0o644, page),
        "/usr/share/applications/sorvane.desktop": (0o644, (DEBIAN_DIR / "sorvane.desktop").read_bytes()),
        "/usr/share/applications/sorvane-navigateur.desktop":
            (0o644, (DEBIAN_DIR / "sorvane-navigateur.desktop").read_bytes()),
        "/usr/share/mime/packages/sorvane.xml": (0o644, (DEBIAN_DIR / "sorvane.xml").read_bytes()),
        "/usr/share/icons/hicolor/256x256/apps/sorvane.png": (0o644, None),
        "/usr/share/lintian/overrides/sorvane": (0o644, (DEBIAN_DIR / "lintian-overrides").read_bytes()),
        "/usr/share/man/man1/sorvane.1.gz": (0o644, (DEBIAN_DIR / "sorvane.1").read_bytes()),
        f"{doc}/README.md.gz": (0o644, (SOURCE_DIR / "README.md").read_bytes()),
        f"{doc}/changelog.gz": (0o644, (SOURCE_DIR / "CHANGELOG.md").read_bytes()),
        f"{doc}/changelog.Debian.gz": (0o644, (DEBIAN_DIR / "changelog").read_bytes()),
        f"{doc}/copyright": (0o644, (DEBIAN_DIR / "copyright").read_bytes()),
    }
    # The examples' folder whole, the level-2 ones in their own folder.
    for example in sorted((SOURCE_DIR / "examples").rglob("*.sorvane")):
        files[f"{doc}/examples/{example.relative_to(SOURCE_DIR / 'examples').as_posix()}"] = (0o644, example.read_bytes())
    return files


def content(path, data):
    """A file's bytes as they were before Debian compressed them."""
    return gzip.decompress(data) if path.endswith(".gz") else data


def elf_header(data):
    """(class, machine, has a program interpreter, has a symbol table)."""
    check(data[:4] == b"\x7fELF", "not an ELF file")
    elf_class = data[4]
    machine = int.from_bytes(data[18:20], "little")
    if elf_class == 2:
        phoff, shoff = int.from_bytes(data[32:40], "little"), int.from_bytes(data[40:48], "little")
        phentsize, phnum, shentsize, shnum = (int.from_bytes(data[i:i + 2], "little") for i in (54, 56, 58, 60))
    else:
        phoff, shoff = int.from_bytes(data[28:32], "little"), int.from_bytes(data[32:36], "little")
        phentsize, phnum, shentsize, shnum = (int.from_bytes(data[i:i + 2], "little") for i in (42, 44, 46, 48))
    interp = any(int.from_bytes(data[phoff + i * phentsize:phoff + i * phentsize + 4], "little") == 3
                 for i in range(phnum))
    symtab = any(int.from_bytes(data[shoff + i * shentsize + 4:shoff + i * shentsize + 8], "little") == 2
                 for i in range(shnum))
    return elf_class, machine, interp, symtab


def package_state():
    result = run(["dpkg-query", "-W", "-f=${db:Status-Status} ${Version} ${Architecture}", "sorvane"], text=True)
    return result.stdout.strip() if result.returncode == 0 else ""


def option_words(help_text):
    """The options a usage text names: --word and -letter."""
    return sorted(set(re.findall(r"(?<![\w-])(--[a-z][a-z-]*|-[a-zA-Z])\b", help_text)))


class DebianTests:
    def __init__(self, packages, page, version, work):
        self.page = page
        self.version = version
        self.work = work
        self.debs = {arch: packages / f"sorvane_{version}-1_{arch}.deb" for arch in ARCHES}
        for deb in self.debs.values():
            check(deb.is_file(), f"no package {deb}")
        self.extracted = {}
        for arch, deb in self.debs.items():
            folder = work / f"extracted-{arch}"
            subprocess.run(["dpkg-deb", "-x", str(deb), str(folder)], check=True)
            self.extracted[arch] = folder

    # --- what dpkg-deb tells --------------------------------------------------
    def field(self, arch, name):
        return run(["dpkg-deb", "-f", str(self.debs[arch]), name], text=True, check=True).stdout.strip()

    def listing(self, arch):
        """{path: (kind, mode, owner)} of dpkg-deb --contents."""
        entries = {}
        lines = run(["dpkg-deb", "--contents", str(self.debs[arch])], text=True, check=True).stdout.splitlines()
        for line in lines:
            perms, owner, _size, _date, _time, name = line.split(None, 5)
            path = name[1:].rstrip("/") or "/"
            mode = sum(0o400 >> i for i, c in enumerate(perms[1:]) if c != "-")
            entries[path] = (perms[0], mode, owner)
        return entries

    # --- groups of checks -----------------------------------------------------
    def test_lintian(self):
        result = run(["lintian", "--display-info", "--pedantic", "--display-experimental", "--show-overrides",
                      *map(str, self.debs.values())], text=True)
        print("     lintian says:")
        print("".join(f"       {line}\n" for line in result.stdout.splitlines()) or "       (nothing)", end="")
        errors = [line for line in result.stdout.splitlines() if line.startswith("E: ")]
        check(result.returncode in (0, 2) and not errors,
              f"lintian found errors (status {result.returncode}): {errors or result.stderr}")

    def test_contents(self, arch):
        expected = expected_files(self.page)
        check(self.field(arch, "Package") == "sorvane", f"{arch}: Package is {self.field(arch, 'Package')!r}")
        check(self.field(arch, "Version") == f"{self.version}-1", f"{arch}: Version is {self.field(arch, 'Version')!r}")
        check(self.field(arch, "Architecture") == arch, f"{arch}: Architecture is {self.field(arch, 'Architecture')!r}")
        depends = {re.match(r"[a-z0-9.+-]+", d.strip()).group() for d in self.field(arch, "Depends").split(",")}
        check(depends == RUNTIME, f"{arch}: depends on {sorted(depends)}, expected {sorted(RUNTIME)}")

        listing = self.listing(arch)
        files = {path for path, (kind, _mode, _owner) in listing.items() if kind != "d"}
        check(files == set(expected), f"{arch}: files {sorted(files ^ set(expected))} differ from those expected")
        for path, (kind, mode, owner) in listing.items():
            check(owner == "root/root", f"{arch}: {path} is owned by {owner}")
            want = 0o755 if kind == "d" else expected[path][0]
            check(kind in "d-" and mode == want, f"{arch}: {path} is {kind}{mode:o}, expected {want:o}")

        root = self.extracted[arch]
        for path, (_mode, data) in expected.items():
            if data is not None:
                got = content(path, (root / path[1:]).read_bytes())
                check(got == data, f"{arch}: {path} differs from its source")
        icon = (root / "usr/share/icons/hicolor/256x256/apps/sorvane.png").read_bytes()
        check(icon.startswith(b"\x89PNG\r\n\x1a\n") and icon[16:24] == (256).to_bytes(4, "big") * 2,
              f"{arch}: the icon is not a 256-pixel PNG")

        elf_class, machine, interp, symtab = elf_header((root / "usr/bin/sorvane").read_bytes())
        layout = ARCHES[arch]
        check((elf_class, machine) == (layout["elf_class"], layout["machine"]),
              f"{arch}: /usr/bin/sorvane is ELF class {elf_class}, machine {machine}")
        check(interp, f"{arch}: /usr/bin/sorvane is linked statically")
        check(not symtab, f"{arch}: /usr/bin/sorvane is not stripped")

    def test_golden(self, arch):
        program = self.extracted[arch] / "usr/bin/sorvane"
        emulator = [f"--emulator={word}" for word in ARCHES[arch]["emulator"]]
        cases = [case for case in sorted((SOURCE_DIR / "tests/golden").iterdir()) if case.is_dir()]

        def transcript(case):
            return case, run([sys.executable, str(SOURCE_DIR / "tests/golden/run_golden.py"), "--exe", str(program),
                              *emulator, "--platform", "posix", "--source-dir", str(SOURCE_DIR), str(case)],
                             text=True)

        # Each transcript mostly waits on its program (under qemu for i386):
        # two at a time keep both cores busy.
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            failed = [f"{case.name}:\n{result.stdout}{result.stderr}"
                      for case, result in pool.map(transcript, cases) if result.returncode != 0]
        check(cases, f"{arch}: no golden transcript found")
        check(not failed, f"{arch}: golden transcripts failed:\n" + "\n".join(failed))

    def test_desktop_files(self):
        root = self.extracted["amd64"]
        for name in ("sorvane.desktop", "sorvane-navigateur.desktop"):
            result = run(["desktop-file-validate", str(root / "usr/share/applications" / name)], text=True)
            check(result.returncode == 0 and not result.stdout.strip(),
                  f"{name}: desktop-file-validate says: {result.stdout}{result.stderr}")
        mime = (root / "usr/share/mime/packages/sorvane.xml").read_text()
        check(f'type="{MIME_TYPE}"' in mime and 'pattern="*.sorvane"' in mime, f"sorvane.xml does not map *.sorvane")

        # The manual page renders without a warning from groff, and documents
        # every option of the program's own usage text.
        env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
        page = root / "usr/share/man/man1/sorvane.1.gz"
        rendered = run(["man", "--warnings", "-E", "UTF-8", "-l", str(page)], env=env, text=True)
        check(rendered.returncode == 0 and not rendered.stderr, f"man -l sorvane.1.gz: {rendered.stderr}")
        text = re.sub(r".\x08", "", rendered.stdout)
        usage = run([str(root / "usr/bin/sorvane"), "--aide"], text=True)
        check(usage.returncode == 0 and not usage.stderr, f"sorvane --aide: status {usage.returncode}, {usage.stderr}")
        options = option_words(usage.stdout)
        check("--version" in options and "--verifier" in options, f"sorvane --aide names only {options}")
        missing = [option for option in options if not re.search(rf"(?<![\w-]){re.escape(option)}\b", text)]
        check(not missing, f"the manual page does not document {missing}")
        statuses = text.split("CODE DE RETOUR", 1)[-1].split("ENVIRONNEMENT", 1)[0]
        for status in ("0", "1", "130"):
            check(re.search(rf"^\s+{status}\s", statuses, re.M), f"the manual page does not give exit status {status}")

    # --- an installed package ---------------------------------------------------
    def apt(self, *args):
        result = run(["apt", "-y", "-o", "DPkg::Lock::Timeout=900", *args], text=True,
                     env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
        check(result.returncode == 0, f"apt {' '.join(args)}: status {result.returncode}\n{result.stdout}{result.stderr}")

    def dpkg(self, *args):
        result = run(["dpkg", *args], text=True)
        check(result.returncode == 0, f"dpkg {' '.join(args)}: status {result.returncode}\n{result.stdout}{result.stderr}")

    def filetype(self, name):
        folder = self.work / "filetype"
        folder.mkdir(exist_ok=True)
        (folder / name).write_text("x = 1\n")
        return run(["xdg-mime", "query", "filetype", str(folder / name)], text=True).stdout.strip()

    def check_installed(self, arch):
        state = package_state()
        check(state == f"installed {self.version}-1 {arch}", f"{arch}: dpkg says {state!r}")
        verify = run(["dpkg", "--verify", "sorvane"], text=True)
        check(verify.returncode == 0 and not verify.stdout, f"{arch}: dpkg --verify: {verify.stdout}{verify.stderr}")

        # An example, run from the installed path by its name alone.
        check(shutil.which("sorvane") == "/usr/bin/sorvane", f"{arch}: sorvane is found at {shutil.which('sorvane')}")
        result = run(["sorvane", "examples/somme.sorvane"], cwd="/usr/share/doc/sorvane", text=True)
        check(result.returncode == 0 and not result.stderr and all(line in result.stdout for line in SUM_REPORT),
              f"{arch}: sorvane examples/somme.sorvane: status {result.returncode}\n{result.stdout}{result.stderr}")

        where = run(["man", "-w", "sorvane"], text=True)
        check(where.stdout.strip() == "/usr/share/man/man1/sorvane.1.gz", f"{arch}: man -w sorvane: {where}")
        check(self.filetype("programme.sorvane") == MIME_TYPE,
              f"{arch}: xdg-mime gives {self.filetype('programme.sorvane')!r} for programme.sorvane")
        default = run(["xdg-mime", "query", "default", MIME_TYPE], text=True).stdout.strip()
        check(default == "sorvane.desktop", f"{arch}: the default application of {MIME_TYPE} is {default!r}")
        self.check_window_runs(arch)
        self.check_page_opens(arch)

    def check_window_runs(self, arch):
        """What sorvane.desktop starts in a terminal: each case gives the
        script's standard input, whether the wait for Enter must show, and
        the status it must end with."""
        folder = self.work / "window"
        folder.mkdir(exist_ok=True)
        (folder / "reussit.sorvane").write_text("x = 1\n")
        (folder / "echoue.sorvane").write_text("x = 1 / 0\n")
        (folder / "boucle.sorvane").write_text("t = 0\nBOUCLE i DE 1 A 1000000000000\nt = t + i\nFIN\n")
        for args, stdin, waits, status, shows in (
            (["reussit.sorvane"], "\n", True, 0, "SUCCÈS"),
            (["echoue.sorvane"], "\n", True, 1, "ERREUR"),
            ([], "SORTIR\n", False, 0, "AU REVOIR"),
        ):
            result = run(["/usr/libexec/sorvane/run-and-wait", *args], input=stdin, cwd=folder, text=True)
            check(result.returncode == status and not result.stderr and shows in result.stdout
                  and (WAIT_PROMPT in result.stdout) == waits,
                  f"{arch}: run-and-wait {args} with {stdin!r}: status {result.returncode}\n"
                  f"{result.stdout}{result.stderr}")

        # Ctrl+C reaches the whole foreground group, as in a terminal: the
        # run stops, and the window still waits for Enter. The group takes
        # Ctrl+C whatever started this test: one started in the background
        # has the signal ignored, and a shell cannot trap what it was
        # started ignoring.
        with subprocess.Popen(["/usr/libexec/sorvane/run-and-wait", "boucle.sorvane"], cwd=folder,
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              start_new_session=True,
                              preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL)) as process:
            deadline = time.monotonic() + 60

            def read_until(text, what):
                seen = b""
                while text.encode() not in seen:
                    ready, _, _ = select.select([process.stdout], [], [], max(0, deadline - time.monotonic()))
                    check(ready, f"{arch}: {what} within a minute:\n{seen.decode(errors='replace')}")
                    chunk = os.read(process.stdout.fileno(), 4096)
                    check(chunk, f"{arch}: run-and-wait ended before {what}:\n{seen.decode(errors='replace')}")
                    seen += chunk
                return seen

            try:
                read_until("EXÉCUTION", "the run began")
                time.sleep(0.5)
                os.killpg(process.pid, signal.SIGINT)
                read_until(WAIT_PROMPT, "after Ctrl+C, the wait for Enter")
                time.sleep(0.5)
                check(process.poll() is None, f"{arch}: after Ctrl+C the window closed without Enter")
                process.stdin.write(b"\n")
                process.stdin.close()
                check(process.wait(timeout=30) == 130, f"{arch}: Ctrl+C then Enter ends with {process.returncode}")
                check(process.stderr.read() == b"", f"{arch}: run-and-wait wrote to standard error")
            finally:
                if process.poll() is None:
                    os.killpg(process.pid, signal.SIGKILL)

    def check_page_opens(self, arch):
        """What sorvane-navigateur.desktop starts: the page, handed to
        xdg-open, or to x-www-browser where there is no xdg-open. Stand-ins
        for both record what they are given."""
        page = "/usr/share/sorvane/sorvane.html"
        check(pathlib.Path(page).read_bytes() == self.page, f"{arch}: {page} is not the page")
        record = self.work / "opened"
        with_xdg, without_xdg = self.work / "with-xdg-open", self.work / "without-xdg-open"
        for folder, names in ((with_xdg, ("xdg-open", "x-www-browser")), (without_xdg, ("x-www-browser",))):
            folder.mkdir(exist_ok=True)
            for name in names:
                (folder / name).write_text(f'#!/bin/sh\necho "{name} $*" >>{record}\n')
                (folder / name).chmod(0o755)
        for path, expected in ((f"{with_xdg}:/usr/bin:/bin", f"xdg-open {page}"),
                               (str(without_xdg), f"x-www-browser {page}")):
            record.unlink(missing_ok=True)
            result = run(["/usr/libexec/sorvane/open-page"], env={"PATH": path}, text=True)
            opened = record.read_text().strip() if record.exists() else ""
            check(result.returncode == 0 and opened == expected,
                  f"{arch}: open-page with PATH={path} ran {opened!r}, expected {expected!r}: {result.stderr}")

    def check_nothing_left(self, what, arch):
        state = package_state()
        check(state in ("", "not-installed"), f"{what}: dpkg still knows sorvane: {state!r}")
        left = [path for path, (kind, _mode, _owner) in self.listing(arch).items()
                if (kind != "d" or "sorvane" in path) and os.path.lexists(path)]
        check(not left, f"{what}: left on disk: {left}")
        check(not pathlib.Path(f"/usr/share/mime/{MIME_TYPE}.xml").exists(), f"{what}: the MIME database keeps {MIME_TYPE}")
        check(self.filetype("programme.sorvane") != MIME_TYPE, f"{what}: xdg-mime still knows {MIME_TYPE}")
        cache = pathlib.Path("/usr/share/applications/mimeinfo.cache")
        check(not cache.exists() or "sorvane" not in cache.read_text(), f"{what}: mimeinfo.cache names sorvane")
        check(run(["man", "-w", "sorvane"]).returncode != 0, f"{what}: man -w still finds sorvane")

    @contextlib.contextmanager
    def purged_on_failure(self):
        try:
            yield
        except BaseException:
            run(["dpkg", "--purge", "sorvane"])
            raise

    def test_install_and_purge(self, arch, tool):
        with self.purged_on_failure():
            if tool == "apt":
                self.apt("install", str(self.debs[arch]))
            else:
                self.dpkg("-i", str(self.debs[arch]))
            self.check_installed(arch)
            self.remove(tool)
        self.check_nothing_left(f"{arch}, {tool}: purged", arch)

    def remove(self, tool):
        """apt purge, or dpkg's two steps: remove, then purge."""
        if tool == "apt":
            self.apt("purge", "sorvane")
        else:
            self.dpkg("-r", "sorvane")
            check(package_state() in ("", "not-installed", "config-files"), f"dpkg -r left {package_state()!r}")
            self.dpkg("--purge", "sorvane")

    def older_package(self):
        """The amd64 package as version 0.9.0-1, with one example that the
        current version no longer has."""
        older = self.work / "sorvane_0.9.0-1_amd64.deb"
        if not older.exists():
            tree = self.work / "older"
            subprocess.run(["dpkg-deb", "-R", str(self.debs["amd64"]), str(tree)], check=True)
            control = tree / "DEBIAN/control"
            control.write_text(re.sub(r"^Version: .*$", "Version: 0.9.0-1", control.read_text(), flags=re.M))
            gone = tree / "usr/share/doc/sorvane/examples/ancienne.sorvane"
            gone.write_text("x = 1\n")
            gone.chmod(0o644)
            with open(tree / "DEBIAN/md5sums", "a") as sums:
                sums.write(run(["md5sum", "usr/share/doc/sorvane/examples/ancienne.sorvane"], cwd=tree,
                               text=True, check=True).stdout)
            subprocess.run(["dpkg-deb", "--root-owner-group", "-b", str(tree), str(older)], check=True,
                           stdout=subprocess.DEVNULL)
        return older

    def test_upgrade(self, tool):
        older = self.older_package()
        with self.purged_on_failure():
            self.dpkg("-i", str(older))
            check(package_state() == "installed 0.9.0-1 amd64", f"{tool}: after installing 0.9.0-1: {package_state()!r}")
            if tool == "apt":
                self.apt("install", str(self.debs["amd64"]))
            else:
                self.dpkg("-i", str(self.debs["amd64"]))
            check(package_state() == f"installed {self.version}-1 amd64", f"{tool}: after the upgrade: {package_state()!r}")
            check(not os.path.lexists("/usr/share/doc/sorvane/examples/ancienne.sorvane"),
                  f"{tool}: the upgrade left the older version's example")
            verify = run(["dpkg", "--verify", "sorvane"], text=True)
            check(verify.returncode == 0 and not verify.stdout, f"{tool}: dpkg --verify after the upgrade: {verify.stdout}")
            check(self.filetype("programme.sorvane") == MIME_TYPE, f"{tool}: the file type is lost in the upgrade")
            self.remove(tool)
        self.check_nothing_left(f"{tool}: after the upgrade, purged", "amd64")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--packages", required=True, type=pathlib.Path)
    parser.add_argument("--page", required=True, type=pathlib.Path)
    args = parser.parse_args()

    if os.geteuid() != 0:
        sys.exit("error: installing the packages needs root")
    if package_state() not in ("", "not-installed"):
        sys.exit(f"error: sorvane is installed on this machine ({package_state()}); remove it first")

    version = version_of_cmake_project()
    passed = failed = 0
    with tempfile.TemporaryDirectory(prefix="sorvane-deb-") as work:
        tests = DebianTests(args.packages.resolve(), args.page.read_bytes(), version, pathlib.Path(work))
        groups = [
            ("lintian: no error", tests.test_lintian),
            ("amd64 package: contents", lambda: tests.test_contents("amd64")),
            ("i386 package: contents", lambda: tests.test_contents("i386")),
            ("amd64 program: golden transcripts", lambda: tests.test_golden("amd64")),
            ("i386 program: golden transcripts under qemu-i386", lambda: tests.test_golden("i386")),
            ("desktop entries, MIME type, manual page", tests.test_desktop_files),
            ("amd64: apt install, use, apt purge", lambda: tests.test_install_and_purge("amd64", "apt")),
            ("i386: dpkg -i, use, dpkg -r and --purge", lambda: tests.test_install_and_purge("i386", "dpkg")),
            ("upgrade 0.9.0-1 -> current with dpkg, dpkg -r and --purge", lambda: tests.test_upgrade("dpkg")),
            ("upgrade 0.9.0-1 -> current with apt, apt purge", lambda: tests.test_upgrade("apt")),
        ]
        for name, run_group in groups:
            started = time.monotonic()
            try:
                run_group()
            except CheckFailed as failure:
                failed += 1
                print(f"FAIL {name}\n     {failure}", flush=True)
                continue
            except Exception:
                failed += 1
                print(f"FAIL {name}: the test itself broke\n{traceback.format_exc()}", flush=True)
                continue
            passed += 1
            print(f"ok   {name} ({time.monotonic() - started:.0f} s)", flush=True)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
