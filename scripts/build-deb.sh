#!/usr/bin/env bash
# Builds one Debian package of sorvane with dpkg-deb:
#   scripts/build-deb.sh ARCH EXE PAGE OUTPUT.deb
# ARCH is amd64 or i386; EXE the program for it, built as the target
# sorvane-debian (packaging/debian/CMakeLists.txt: linked to the system's C++
# runtime); PAGE the browser page (scripts/web.sh). The version is the one in
# CMakeLists.txt, Debian revision 1; everything else comes from
# packaging/debian/, README.md, CHANGELOG.md and examples/.
# Needs dpkg-dev and, for i386, the i386 C++ runtime that dpkg-shlibdeps
# reads the program's dependencies from (scripts/install-dist.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "$#" -ne 4 ]; then
  echo "usage: $0 amd64|i386 EXE PAGE OUTPUT.deb" >&2
  exit 2
fi
arch=$1 exe=$(readlink -f "$2") page=$(readlink -f "$3") out=$(readlink -m "$4")
case "$arch" in
  amd64) strip=x86_64-linux-gnu-strip machine="Advanced Micro Devices X86-64" ;;
  i386) strip=i686-linux-gnu-strip machine="Intel 80386" ;;
  *) echo "error: ARCH must be amd64 or i386, not '$arch'" >&2; exit 2 ;;
esac
[ -f "$exe" ] || { echo "error: no program at $exe" >&2; exit 1; }
[ -f "$page" ] || { echo "error: no page at $page" >&2; exit 1; }
readelf -h "$exe" | grep -q "Machine: *$machine\$" || {
  echo "error: $exe is not a program for $arch" >&2; exit 1; }
readelf -l "$exe" | grep -q 'Requesting program interpreter' || {
  echo "error: $exe is statically linked; Debian wants the system's runtime (target sorvane-debian)" >&2; exit 1; }

upstream=$(sed -n 's/^project(sorvane VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
version=$upstream-1
changelog_version=$(sed -n '1s/^sorvane (\([^)]*\)).*/\1/p' "$root/packaging/debian/changelog")
[ "$changelog_version" = "$version" ] || {
  echo "error: packaging/debian/changelog starts at $changelog_version, not $version" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
umask 022
# dpkg-shlibdeps reads the package's name from a debian/control beside it.
mkdir -p "$work/debian"
printf 'Source: sorvane\n\nPackage: sorvane\nArchitecture: any\n' >"$work/debian/control"
stage=$work/debian/sorvane
doc=$stage/usr/share/doc/sorvane
mkdir -p "$stage/DEBIAN" "$stage/usr/bin" "$stage/usr/libexec/sorvane" "$stage/usr/share/man/man1" \
  "$doc/examples" "$stage/usr/share/applications" "$stage/usr/share/mime/packages" "$stage/usr/share/sorvane"

# What dh_strip keeps of a program: no symbols, no comments or build notes.
"$strip" --strip-unneeded --remove-section=.comment --remove-section=.note -o "$stage/usr/bin/sorvane" "$exe"
chmod 0755 "$stage/usr/bin/sorvane"
install -m 0755 "$root/packaging/debian/run-and-wait" "$root/packaging/debian/open-page" \
  "$stage/usr/libexec/sorvane/"

# Documentation as Debian keeps it: gzip -9, no name or time stored, and the
# README compressed since it is over 4 kB.
gzip -9nc "$root/packaging/debian/sorvane.1" >"$stage/usr/share/man/man1/sorvane.1.gz"
gzip -9nc "$root/packaging/debian/changelog" >"$doc/changelog.Debian.gz"
gzip -9nc "$root/CHANGELOG.md" >"$doc/changelog.gz"
gzip -9nc "$root/README.md" >"$doc/README.md.gz"
install -m 0644 "$root/packaging/debian/copyright" "$doc/"
# The examples' folder whole, as the Windows packages have it: the level-2
# examples and the exercises in folders of their own.
(cd "$root/examples" && find . -name '*.sorvane' -print0) | while IFS= read -r -d '' example; do
  install -D -m 0644 "$root/examples/$example" "$doc/examples/$example"
done

install -m 0644 "$root/packaging/debian/sorvane.desktop" "$root/packaging/debian/sorvane-navigateur.desktop" \
  "$stage/usr/share/applications/"
install -m 0644 "$root/packaging/debian/sorvane.xml" "$stage/usr/share/mime/packages/"
install -m 0644 "$page" "$stage/usr/share/sorvane/sorvane.html"
# The menus' icon: the 256-pixel image of the Windows icon, which is a PNG.
python3 - "$root/packaging/windows/sorvane.ico" "$stage/usr/share/icons/hicolor/256x256/apps/sorvane.png" <<'EOF'
import pathlib, struct, sys
ico = pathlib.Path(sys.argv[1]).read_bytes()
for entry in range(struct.unpack_from("<H", ico, 4)[0]):
    width = ico[6 + 16 * entry]
    size, offset = struct.unpack_from("<II", ico, 6 + 16 * entry + 8)
    if width == 0 and ico[offset:offset + 8] == b"\x89PNG\r\n\x1a\n":
        target = pathlib.Path(sys.argv[2])
        target.parent.mkdir(parents=True)
        target.write_bytes(ico[offset:offset + size])
        target.chmod(0o644)
        break
else:
    sys.exit(f"error: {sys.argv[1]} has no 256-pixel PNG image")
EOF
mkdir -p "$stage/usr/share/lintian/overrides"
install -m 0644 "$root/packaging/debian/lintian-overrides" "$stage/usr/share/lintian/overrides/sorvane"
chmod 0644 "$stage"/usr/share/man/man1/* "$doc"/*.gz

depends=$(cd "$work" && DEB_HOST_ARCH=$arch dpkg-shlibdeps -O debian/sorvane/usr/bin/sorvane |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "error: dpkg-shlibdeps found no dependency for $exe" >&2; exit 1; }
# As dpkg-gencontrol counts it: each file's size in KiB rounded up, and one
# for each folder.
installed_size=$(cd "$stage" && find usr \( -type f -printf '%s\n' \) -o \( -type d -printf '1024\n' \) |
  awk '{ total += int(($1 + 1023) / 1024) } END { print total }')
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@INSTALLED_SIZE@/$installed_size/" \
    -e "s/@DEPENDS@/$depends/" "$root/packaging/debian/control.in" >"$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

mkdir -p "$(dirname "$out")"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$out" >/dev/null
echo "$out ($(stat -c %s "$out") bytes)"
