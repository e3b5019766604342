#!/usr/bin/env python3
"""Installs sorvane's Windows packages into a fresh Wine prefix and checks
what a user and the machine get from them:

  - each executable: its architecture, version resource and icon;
  - each MSI, installed silently: the files under Program Files (the
    browser page among them), the .sorvane file type (registry, a shell
    "open" of a file, and its right-click actions "Vérifier" and "Pas à
    pas" through the shell), the two Start-menu shortcuts (the session, and
    the page in the browser), the install folder on the machine's PATH, the
    Programs-and-Features entry, an example run through the PATH;
    uninstalled silently: nothing of it left on disk, in the registry or
    in PATH;
  - upgrades: an older version replaced in place, one architecture replacing
    the other, no downgrade over a newer version;
  - each portable zip: its contents, and an example run from it.

    windows_packages_test.py --packages DIR --page PAGE --prefix PATH [--template PREFIX] [--keep-prefix]

DIR holds what scripts/package-windows.sh makes, PAGE is the page it was
given, which every package must carry. PATH is the Wine prefix to
create (anything there is removed first). Ends with "N passed, M failed",
counting the groups of checks above, and exits non-zero on any failure.
"""
import argparse
import contextlib
import getpass
import pathlib
import re
import struct
import subprocess
import sys
import time
import traceback
import zipfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import pe_resources  # noqa: E402
from wine_prefix import WINE32, WINE64, WinePrefix  # noqa: E402

SOURCE_DIR = pathlib.Path(__file__).resolve().parents[2]
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
START_MENUS = (r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs",
               r"C:\users\{user}\AppData\Roaming\Microsoft\Windows\Start Menu\Programs")

# What differs between the two packages. The x86 one writes its registry
# entries in the 32-bit view, where 32-bit programs (and so the 32-bit shell
# loader and the 32-bit shell_verb.c below) look for them.
ARCHES = {
    "x64": dict(machine="x64", install_dir=r"C:\Program Files\sorvane", view=64, loader=WINE64,
                compiler="x86_64-w64-mingw32-gcc"),
    "x86": dict(machine="x86", install_dir=r"C:\Program Files (x86)\sorvane", view=32, loader=WINE32,
                compiler="i686-w64-mingw32-gcc"),
}

SUM_REPORT = ["   📊 5050\n", "   ✅ Statut: SUCCÈS\n"]


class CheckFailed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise CheckFailed(message)


def version_of_cmake_project():
    text = (SOURCE_DIR / "CMakeLists.txt").read_text()
    return re.search(r"^project\(sorvane VERSION ([0-9.]+)", text, re.M).group(1)


def shipped_files(page):
    """{path relative to the install folder: bytes} of everything but the
    executable, which is checked on its own."""
    files = {"README.md": (SOURCE_DIR / "README.md").read_bytes(), "sorvane.html": page}
    # The examples' folder whole, the level-2 ones in their own folder.
    for example in sorted((SOURCE_DIR / "examples").rglob("*.sorvane")):
        files[f"examples/{example.relative_to(SOURCE_DIR / 'examples').as_posix()}"] = example.read_bytes()
    return files


def ico_images(data):
    count = struct.unpack_from("<H", data, 4)[0]
    images = []
    for i in range(count):
        size, offset = struct.unpack_from("<II", data, 6 + 16 * i + 8)
        images.append(data[offset:offset + size])
    return images


def packed_guid(guid):
    """How Windows Installer writes a GUID in its registry keys."""
    g = guid.strip("{}").replace("-", "")
    pairs = g[16:]
    return (g[0:8][::-1] + g[8:12][::-1] + g[12:16][::-1]
            + "".join(pairs[i:i + 2][::-1] for i in range(0, 16, 2))).upper()


def msi_property(msi, name):
    table = subprocess.run(["msiinfo", "export", str(msi), "Property"], check=True,
                           capture_output=True, text=True).stdout
    for line in table.splitlines():
        key, _, value = line.rstrip("\r").partition("\t")
        if key == name:
            return value
    raise CheckFailed(f"{msi.name} has no {name} property")


class PackageTests:
    def __init__(self, wine, packages, page, version, work):
        self.wine = wine
        self.packages = packages
        self.page = page
        self.version = version
        self.work = work
        self.user = getpass.getuser()
        self.exes = {}
        for arch in ARCHES:
            with zipfile.ZipFile(self.zip_path(arch)) as archive:
                self.exes[arch] = archive.read(f"{self.zip_folder(arch)}/sorvane.exe")
        self.traces = self.trace_strings()
        self.baseline = self.registry_traces()
        self.path_before = self.wine.environment_value("Path")
        self.shell_files = self.make_shell_files()

    # --- names ------------------------------------------------------------
    def msi(self, arch, version=None):
        return self.packages / f"sorvane-{version or self.version}-{arch}.msi"

    def zip_folder(self, arch):
        return f"sorvane-{self.version}-windows-{arch}"

    def zip_path(self, arch):
        return self.packages / f"{self.zip_folder(arch)}.zip"

    # --- actions ------------------------------------------------------------
    def msiexec(self, action, msi):
        """Runs msiexec with a verbose log; a failed run's result carries the
        log's lines that tell why."""
        log = self.work / "msiexec.log"
        log.unlink(missing_ok=True)
        result = self.wine.run(["msiexec", action, self.wine.windows_path(msi), "/qn",
                                "/l*v", self.wine.windows_path(log)])
        if result.status != 0 and log.exists():
            lines = log.read_bytes().decode("utf-8", "replace").splitlines()
            telling = [line for line in lines if re.search(r"error|return value 3|failed", line, re.I)]
            result.stderr += ("\n--- msiexec log\n" + "\n".join(telling[-20:]) + "\n").encode()
        return result

    def install(self, msi):
        result = self.msiexec("/i", msi)
        check(result.status == 0, f"msiexec /i {msi.name} /qn failed: {result.describe()}")

    def uninstall(self, msi):
        result = self.msiexec("/x", msi)
        check(result.status == 0, f"msiexec /x {msi.name} /qn failed: {result.describe()}")

    # --- what can be seen of an installation --------------------------------
    def start_menu_shortcuts(self):
        found = []
        for folder in START_MENUS:
            directory = self.wine.unix_path(folder.format(user=self.user))
            found += sorted(directory.glob("sorvane*.lnk")) if directory.is_dir() else []
        return found

    def product_entries(self):
        """{view: [(key, DisplayName, DisplayVersion)]} of Programs and Features."""
        entries = {}
        for view in (32, 64):
            values = self.wine.registry_string_values(UNINSTALL_KEY, view) or {}
            names = {sub: v for (sub, name), v in values.items() if name == "DisplayName" and sub}
            entries[view] = [(sub, name, values.get((sub, "DisplayVersion")))
                             for sub, name in sorted(names.items()) if "sorvane" in name.lower()]
        return [(view, *entry) for view in entries for entry in entries[view]]

    def trace_strings(self):
        """Texts by which the packages' registry entries can be found."""
        codes = {"sorvane"}
        for arch in ARCHES:
            for name in ("ProductCode", "UpgradeCode"):
                guid = msi_property(self.msi(arch), name)
                codes |= {guid.strip("{}"), packed_guid(guid)}
        return codes

    def registry_traces(self):
        """Lines of the whole registry, both views, that mention sorvane or
        the packages' product and upgrade codes."""
        lines = set()
        for root in ("HKLM", "HKCU"):
            for view in (32, 64):
                text = self.wine.registry_export(root, view) or ""
                lines |= {f"{root}/{view}: {line}" for line in text.splitlines()
                          if any(code.lower() in line.lower() for code in self.traces)}
        return lines

    def files_on_disk(self):
        """Names under C: that mention sorvane, outside this test's folders."""
        drive = self.wine.path / "drive_c"
        return sorted(str(p.relative_to(drive)) for p in drive.rglob("*")
                      if "sorvane" in p.name.lower() and not p.is_relative_to(self.work))

    def make_shell_files(self):
        """Programs to open through the file type: one that succeeds, one
        whose run fails (exit status 1), one with a mistake the checker
        finds; and, for each architecture, shell_verb.c built to open them
        through a verb of their file type."""
        folder = self.work / "shell"
        folder.mkdir(parents=True)
        (folder / "reussit.sorvane").write_text("x = 1\n")
        (folder / "echoue.sorvane").write_text("x = 1 / 0\n")
        (folder / "faute.sorvane").write_text("x = -5\n")
        for arch, layout in ARCHES.items():
            subprocess.run([layout["compiler"], "-municode", "-O2", "-o", str(folder / f"shell_verb-{arch}.exe"),
                            str(SOURCE_DIR / "tests/packaging/shell_verb.c"), "-lshell32"], check=True)
        return folder

    # --- groups of checks ---------------------------------------------------
    def test_executables(self):
        icon = ico_images((SOURCE_DIR / "packaging/windows/sorvane.ico").read_bytes())
        for arch, exe in self.exes.items():
            pe = pe_resources.PeFile(exe)
            check(pe.machine == ARCHES[arch]["machine"], f"{arch} package holds a {pe.machine} executable")
            info = pe_resources.version_info(pe)
            expected = {
                "ProductName": "sorvane",
                "ProductVersion": self.version,
                "FileVersion": self.version,
                "FileVersion (fixed)": f"{self.version}.0",
                "ProductVersion (fixed)": f"{self.version}.0",
                "OriginalFilename": "sorvane.exe",
                "FileDescription": "Interpréteur du langage sorvane, en français",
            }
            for field, value in expected.items():
                check(info.get(field) == value, f"{arch} executable: {field} is {info.get(field)!r}, not {value!r}")
            resources = pe.resources()
            check(len(resources.get(pe_resources.RT_GROUP_ICON, [])) == 1,
                  f"{arch} executable has no icon group")
            check(sorted(resources.get(pe_resources.RT_ICON, [])) == sorted(icon),
                  f"{arch} executable's icons are not those of packaging/windows/sorvane.ico")

    def check_installed(self, arch, version):
        layout = ARCHES[arch]
        install_dir = layout["install_dir"]
        folder = self.wine.unix_path(install_dir)
        exe = install_dir + r"\sorvane.exe"

        # Files: exactly what ships, byte for byte.
        check(folder.is_dir(), f"{arch}: nothing installed in {install_dir}")
        expected = shipped_files(self.page)
        present = sorted(str(p.relative_to(folder)) for p in folder.rglob("*") if p.is_file())
        check(present == sorted([*expected, "sorvane.exe"]),
              f"{arch}: {install_dir} holds {present}, expected sorvane.exe and {sorted(expected)}")
        for name, data in expected.items():
            check((folder / name).read_bytes() == data, f"{arch}: installed {name} differs from the source")
        check((folder / "sorvane.exe").read_bytes() == self.exes[arch],
              f"{arch}: installed sorvane.exe differs from the zip's")

        # File type, in the registry view the package writes to.
        extension = self.wine.registry_string_values(r"HKCR\.sorvane", layout["view"])
        check(extension is not None, f"{arch}: no HKCR\\.sorvane key")
        check(extension.get(("", "@")) == "sorvane.Programme",
              f"{arch}: HKCR\\.sorvane points to {extension.get(('', '@'))!r}")
        progid = self.wine.registry_string_values(r"HKCR\sorvane.Programme", layout["view"]) or {}
        wanted = {
            ("shell\\open", "@"): "Exécuter",
            ("shell\\open\\command", "@"): f'"{exe}" "%1"',
            ("shell\\verifier", "@"): "Vérifier",
            ("shell\\verifier\\command", "@"): f'"{exe}" --verifier "%1"',
            ("shell\\pasapas", "@"): "Pas à pas",
            ("shell\\pasapas\\command", "@"): f'"{exe}" --pas-a-pas "%1"',
            ("DefaultIcon", "@"): f"{exe},0",
        }
        for (sub, name), value in wanted.items():
            check(progid.get((sub, name)) == value,
                  f"{arch}: HKCR\\sorvane.Programme\\{sub} is {progid.get((sub, name))!r}, not {value!r}")

        # Opening a file the way Explorer does (ShellExecute through the file
        # type): the program's exit status comes back through start /wait.
        for name, status in (("reussit.sorvane", 0), ("echoue.sorvane", 1)):
            result = self.wine.run(["start", "/wait", name], loader=layout["loader"], cwd=self.shell_files)
            check(result.status == status and not result.stderr.strip(),
                  f"{arch}: opening {name} through the file type: expected status {status}, "
                  f"got {result.describe()}")

        # The right-click action "Vérifier", through the shell as Explorer
        # takes it: the checker's output and its status. (In a window of its
        # own the program then waits for Enter: tests/console, check_window_wait.)
        # The action "Pas à pas" the same way; with no key to read, the run
        # goes on to its end after the first step.
        for verb, name, status, shown in (
                ("verifier", "faute.sorvane", 1, "faute.sorvane:1:5: erreur: pas de signe moins"),
                ("verifier", "reussit.sorvane", 0, "Aucun problème trouvé."),
                ("pasapas", "reussit.sorvane", 0, "▶ ligne 1 │ x = 1\n   x : 1   ✨ nouvelle variable\n")):
            result = self.wine.run([f"shell_verb-{arch}.exe", verb, name, "--same-console"],
                                   loader=layout["loader"], cwd=self.shell_files)
            output = result.stdout.decode("utf-8", "replace")
            check(result.status == status and shown in output and not result.stderr.strip(),
                  f"{arch}: the action {verb} on {name}: expected status {status} and {shown!r}, "
                  f"got {result.describe()}")

        # Start menu: the session, and the page, which the shortcut opens
        # through the file's own type, in the default browser.
        shortcuts = {link.name: link.read_bytes() for link in self.start_menu_shortcuts()}
        targets = {"sorvane.lnk": exe, "sorvane (navigateur).lnk": install_dir + r"\sorvane.html"}
        check(sorted(shortcuts) == sorted(targets),
              f"{arch}: Start-menu shortcuts found: {sorted(shortcuts) or 'none'}, expected {sorted(targets)}")
        for name, target in targets.items():
            link = shortcuts[name]
            for other in set(targets.values()) - {target}:
                check(not any(form in link for form in (other.encode("cp1252"), other.encode("utf-16-le"))),
                      f"{arch}: the Start-menu shortcut {name} points to {other}")
            check(target.encode("cp1252") in link or target.encode("utf-16-le") in link,
                  f"{arch}: the Start-menu shortcut {name} does not point to {target}")

        # PATH: the install folder in front of what was there.
        path = self.wine.environment_value("Path")
        check(path == f"{install_dir}\\;{self.path_before}",
              f"{arch}: the machine's PATH is {path!r}, expected {install_dir}\\ in front of {self.path_before!r}")

        # Programs and Features: one entry, this version.
        products = self.product_entries()
        check(len(products) == 1 and products[0][0] == layout["view"] and products[0][3] == version,
              f"{arch}: expected one sorvane {version} entry in the {layout['view']}-bit uninstall list, "
              f"found {products}")

        # An installed example, run by name from a command prompt: sorvane is
        # found through PATH. (Started from the folder above, so that no
        # process has its current directory in the installation.)
        example = r"sorvane\examples\somme.sorvane"
        result = self.wine.run(["cmd", "/c", "sorvane", example], cwd=folder.parent)
        output = result.stdout.decode("utf-8", "replace")
        check(result.status == 0 and all(line in output for line in SUM_REPORT),
              f"{arch}: `sorvane {example}` from {install_dir}\\..: {result.describe()}")

    def check_nothing_left(self, what):
        check(self.files_on_disk() == [], f"{what}: left on disk: {self.files_on_disk()}")
        for arch, layout in ARCHES.items():
            check(not self.wine.unix_path(layout["install_dir"]).exists(), f"{what}: {layout['install_dir']} is left")
        check(self.start_menu_shortcuts() == [], f"{what}: Start-menu shortcut left")
        path = self.wine.environment_value("Path")
        check(path == self.path_before, f"{what}: PATH is {path!r}, was {self.path_before!r}")
        new = sorted(self.registry_traces() - self.baseline)
        check(new == [], "{}: left in the registry:\n  {}".format(what, "\n  ".join(new)))

    @contextlib.contextmanager
    def cleaned_up_on_failure(self, *msis):
        """A failed group still uninstalls what it installed, so that the
        next group starts from a clean machine."""
        try:
            yield
        except BaseException:
            for msi in msis:
                self.msiexec("/x", msi)
            raise

    def test_install_and_uninstall(self, arch):
        with self.cleaned_up_on_failure(self.msi(arch)):
            self.install(self.msi(arch))
            self.check_installed(arch, self.version)
            self.uninstall(self.msi(arch))
        self.check_nothing_left(f"{arch} uninstalled")

    def test_upgrades(self):
        older_version = "0.9.0"
        older = self.work / f"sorvane-{older_version}-x64.msi"
        exe = self.work / "sorvane-x64.exe"
        exe.write_bytes(self.exes["x64"])
        page = self.work / "sorvane.html"
        page.write_bytes(self.page)
        subprocess.run([str(SOURCE_DIR / "scripts/build-msi.sh"), "x64", older_version, str(exe), str(page),
                        str(older)],
                       check=True, stdout=subprocess.DEVNULL)

        with self.cleaned_up_on_failure(older, self.msi("x64"), self.msi("x86")):
            self.install(older)
            products = self.product_entries()
            check([p[3] for p in products] == [older_version], f"after installing {older_version}: {products}")

            self.install(self.msi("x64"))
            self.check_installed("x64", self.version)

            # The other architecture, same version: replaces, does not add.
            self.install(self.msi("x86"))
            self.check_installed("x86", self.version)
            check(not self.wine.unix_path(ARCHES["x64"]["install_dir"]).exists(),
                  "x86 over x64: the x64 installation is left")

            # An older version never goes over a newer one.
            result = self.msiexec("/i", older)
            check(result.status != 0, f"{older_version} installed over {self.version}")
            self.check_installed("x86", self.version)

            self.uninstall(self.msi("x86"))
        self.check_nothing_left("after the upgrades, x86 uninstalled")

    def test_portable_zip(self, arch):
        folder = self.zip_folder(arch)
        with zipfile.ZipFile(self.zip_path(arch)) as archive:
            names = sorted(n for n in archive.namelist() if not n.endswith("/"))
            expected = sorted(f"{folder}/{name}" for name in [*shipped_files(self.page), "sorvane.exe"])
            check(names == expected, f"{arch} zip holds {names}, expected {expected}")
            target = self.work / f"portable-{arch}"
            archive.extractall(target)
        for name, data in shipped_files(self.page).items():
            check((target / folder / name).read_bytes() == data, f"{arch} zip: {name} differs from the source")
        result = self.wine.run([r"sorvane.exe", r"examples\somme.sorvane"], loader=ARCHES[arch]["loader"],
                               cwd=target / folder)
        output = result.stdout.decode("utf-8", "replace")
        check(result.status == 0 and all(line in output for line in SUM_REPORT),
              f"{arch} zip: sorvane.exe examples\\somme.sorvane: {result.describe()}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--packages", required=True, type=pathlib.Path)
    parser.add_argument("--page", required=True, type=pathlib.Path)
    parser.add_argument("--prefix", required=True, type=pathlib.Path)
    parser.add_argument("--keep-prefix", action="store_true")
    parser.add_argument("--template", type=pathlib.Path, help="a freshly booted prefix to copy, not boot")
    args = parser.parse_args()

    version = version_of_cmake_project()
    passed = failed = 0
    with WinePrefix(args.prefix, keep=args.keep_prefix, template=args.template) as wine:
        work = wine.path / "drive_c" / "package-tests"
        tests = PackageTests(wine, args.packages.resolve(), args.page.read_bytes(), version, work)
        groups = [
            ("executables: architecture, version resource, icon", tests.test_executables),
            ("x64 MSI: install, check, uninstall", lambda: tests.test_install_and_uninstall("x64")),
            ("x86 MSI: install, check, uninstall", lambda: tests.test_install_and_uninstall("x86")),
            ("upgrades: 0.9.0 -> x64 -> x86, no downgrade", tests.test_upgrades),
            ("x64 zip", lambda: tests.test_portable_zip("x64")),
            ("x86 zip", lambda: tests.test_portable_zip("x86")),
        ]
        for name, run in groups:
            started = time.monotonic()
            try:
                run()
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
        if failed:
            print(f"(prefix {'kept at ' + str(wine.path) if args.keep_prefix else 'removed'})")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
