#!/usr/bin/env bash
# Builds one Windows installer package of sorvane with wixl:
#   scripts/build-msi.sh ARCH VERSION EXE PAGE OUTPUT.msi
# ARCH is x64 or x86, VERSION the product version (1.0.0), EXE the sorvane.exe
# to ship, PAGE the browser page (scripts/web.sh), installed as sorvane.html.
# README.md and examples/ come from the source tree, the package's layout
# from packaging/windows/sorvane.wxs.
# Needs wixl and msitools (scripts/install-dist.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "$#" -ne 5 ]; then
  echo "usage: $0 x64|x86 VERSION EXE PAGE OUTPUT.msi" >&2
  exit 2
fi
arch=$1 version=$2 exe=$3 page=$4 out=$5
exe=$(readlink -f "$exe") page=$(readlink -f "$page") out=$(readlink -m "$out")
case "$arch" in
  x64) program_files=ProgramFiles64Folder win64=yes ;;
  x86) program_files=ProgramFilesFolder win64=no ;;
  *) echo "error: ARCH must be x64 or x86, not '$arch'" >&2; exit 2 ;;
esac
[ -f "$exe" ] || { echo "error: no executable at $exe" >&2; exit 1; }
[ -f "$page" ] || { echo "error: no page at $page" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A product code of its own for each version and architecture, the same on
# every build of it, so rebuilding a package does not make a new product.
product_code=$(python3 -c 'import sys, uuid
print(str(uuid.uuid5(uuid.UUID("9f1c2a4e-7b3d-4e58-a6c0-2d8e5f7b9a13"), " ".join(sys.argv[1:]))).upper())' \
  sorvane "$arch" "$version")

# wixl takes only relative source paths: stage what ships beside the sources.
mkdir -p "$work/files"
cp "$exe" "$work/files/sorvane.exe"
cp "$page" "$work/files/sorvane.html"
cp "$root/README.md" "$root/packaging/windows/sorvane.ico" "$work/files/"
cp -r "$root/examples" "$work/files/examples"
cp "$root/packaging/windows/sorvane.wxs" "$work/"
cd "$work"

# One component per example, so adding a file to examples/ needs no edit here.
heat_opts=(-p files/examples/ --component-group Examples --var var.ExamplesDir --directory-ref EXAMPLESDIR)
[ "$win64" = yes ] && heat_opts+=(--win64)
find files/examples -type f -name '*.sorvane' | LC_ALL=C sort | wixl-heat "${heat_opts[@]}" >examples.wxs

msi=$work/sorvane.msi
# wixl only warns about attributes it does not know, and only notes what it
# does not implement; either means the package would silently lack
# something, so it stops the build.
wixl -a "$arch" -o "$msi" \
  -D Version="$version" -D ProductCode="$product_code" \
  -D ProgramFilesDir="$program_files" -D Win64="$win64" \
  -D ExeSource=files/sorvane.exe -D ReadmeSource=files/README.md \
  -D IconSource=files/sorvane.ico -D PageSource=files/sorvane.html -D ExamplesDir=files/examples \
  sorvane.wxs examples.wxs 2>wixl.log || { cat wixl.log >&2; exit 1; }
if grep -qiE "warning|critical|unimplemented" wixl.log; then
  cat wixl.log >&2
  echo "error: wixl warned about the package source" >&2
  exit 1
fi

# The install folder on the system PATH, which wixl cannot compile: an
# Environment table (packaging/windows/path-entry.idt) whose row puts it in
# front of the machine's Path ('*': the machine's, '=': set on install, '-':
# taken out again on uninstall, [~]: the value already there), and the two
# standard actions that apply it. In front rather than behind: Wine's
# msiexec takes an appended entry out but leaves its ';', and the next
# install's ';;' then stops Wine's cmd from searching further; an entry in
# front goes with its ';' and Path is given back exactly as it was found.
msibuild "$msi" -i "$root/packaging/windows/path-entry.idt"
msibuild "$msi" -q "INSERT INTO InstallExecuteSequence (Action, Sequence) VALUES ('RemoveEnvironmentStrings', 3300)"
msibuild "$msi" -q "INSERT INTO InstallExecuteSequence (Action, Sequence) VALUES ('WriteEnvironmentStrings', 5200)"

# wixl's MajorUpgrade replaces only older versions. Include the same version
# too: the x64 and x86 packages share the upgrade code, and installing one
# over the other must replace it, not sit beside it.
msiinfo export "$msi" Upgrade >"$work/Upgrade.idt"
sed -i 's/\t1\t\tWIX_UPGRADE_DETECTED\r$/\t513\t\tWIX_UPGRADE_DETECTED\r/' "$work/Upgrade.idt"
grep -q $'\t513\t\tWIX_UPGRADE_DETECTED\r$' "$work/Upgrade.idt" || {
  echo "error: the Upgrade table wixl wrote is not the one expected:" >&2
  cat "$work/Upgrade.idt" >&2
  exit 1
}
msibuild "$msi" -i "$work/Upgrade.idt"

mkdir -p "$(dirname "$out")"
mv "$msi" "$out"
echo "$out ($(stat -c %s "$out") bytes)"
