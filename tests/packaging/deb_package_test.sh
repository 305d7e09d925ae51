#!/usr/bin/env bash
# The Debian package, made as a user makes it: a release build of the program alone and
# `cpack -G DEB`. Unpacked into a temporary root, it holds the files it should, depends on the
# libraries the binary links (and not on a sanitizer's), and its program prints the version and
# writes, on a copy of the packaged demo database, the same report as the build under test, and
# imports a GEDCOM file through its Unicode module as the build under test does.
# Usage: deb_package_test.sh SOURCE_DIR BUILD_DIR VERSION KINREL_UNDER_TEST CXX_COMPILER
set -euo pipefail
source_dir=$1
build_dir=$2
version=$3
kinrel_under_test=$4
compiler=$5

fail() {
  echo "$*" >&2
  exit 1
}

# As the package preset configures, in a build directory that stays between runs, so that a
# second run builds only what changed.
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKR_PROGRAM_ONLY=ON \
      -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
cmake --build "$build_dir" -j 4 >/dev/null
rm -f "$build_dir"/*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
debs=("$build_dir"/kindrex_"$version"_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no kindrex_${version}_*.deb in $build_dir"
deb=${debs[0]}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libncursesw6 libfmt libicu; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
[[ $depends != *asan* && $depends != *ubsan* ]] || fail "Depends names a sanitizer: $depends"
[[ $(dpkg-deb -f "$deb" Maintainer) == "Kindrex maintainers <"*@*">" ]] ||
  fail "Maintainer: $(dpkg-deb -f "$deb" Maintainer)"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "the package has no description"
# dot draws the pictures of --format svg.
suggests=$(dpkg-deb -f "$deb" Suggests)
[[ $suggests == *graphviz* ]] || fail "Suggests lacks graphviz: $suggests"
# Debian's own checks of a package: any error is a fault of ours (warnings are said, not failed).
command -v lintian >/dev/null || fail "lintian is not installed (scripts/setup installs it)"
lintian_out=$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1) ||
  fail "lintian finds errors in the package:
$lintian_out"
lintian_out=$(grep -v 'running with root privileges' <<<"$lintian_out" || true)
[ -z "$lintian_out" ] || echo "lintian: $lintian_out" >&2

root=$tmp/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/kinrel usr/share/man/man1/kinrel.1.gz usr/share/man/man5/kinrel-gedcom.5.gz \
            usr/share/bash-completion/completions/kinrel usr/share/doc/kindrex/README.md \
            usr/share/doc/kindrex/copyright usr/share/doc/kindrex/changelog.gz \
            usr/share/kinrel/demo/INDIV2.DAT usr/share/kinrel/demo/MARR2.DAT \
            usr/share/kinrel/demo/NAME2.DAT usr/share/kinrel/demo.ged; do
  [ -f "$root/$file" ] || fail "the package lacks /$file"
done
modules=("$root"/usr/lib/*/kinrel/kinrel-unicode.so)
[ -f "${modules[0]}" ] || fail "the package lacks /usr/lib/<arch>/kinrel/kinrel-unicode.so"
# ICU is the module's alone: a run that imports no text needing it does not load it.
! readelf -d "$root/usr/bin/kinrel" | grep -q 'NEEDED.*libicu' || fail "/usr/bin/kinrel links ICU"
pdf_modules=("$root"/usr/lib/*/kinrel/kinrel-pdf.so)
[ -f "${pdf_modules[0]}" ] || fail "the package lacks /usr/lib/<arch>/kinrel/kinrel-pdf.so"
# So are Cairo and Pango the PDF module's: only a run that makes a PDF loads them.
! readelf -d "$root/usr/bin/kinrel" | grep -Eq 'NEEDED.*lib(cairo|pango|glib)' ||
  fail "/usr/bin/kinrel links Cairo, Pango or GLib"
zcat "$root/usr/share/man/man1/kinrel.1.gz" | cmp -s - "$source_dir/man/kinrel.1" ||
  fail "the packaged man page is not man/kinrel.1"
zcat "$root/usr/share/man/man5/kinrel-gedcom.5.gz" | cmp -s - "$source_dir/man/kinrel-gedcom.5" ||
  fail "the packaged man page is not man/kinrel-gedcom.5"

version_line=$("$root/usr/bin/kinrel" --version)
[[ $version_line =~ ^kinrel\ ${version//./\\.}(\ \(commit\ [0-9a-f]{7}(,\ modified)?\))?$ ]] ||
  fail "kinrel --version printed: $version_line"

# The packaged demo is read-only for users; the report writes its work files beside it.
cp -r "$root/usr/share/kinrel/demo" "$tmp/demo"
mkdir "$tmp/expected-demo"
cp "$source_dir"/examples/demo/{INDIV2,MARR2,NAME2}.DAT "$tmp/expected-demo"
"$root/usr/bin/kinrel" --report 1 --output "$tmp/packaged.txt" "$tmp/demo" ||
  fail "the packaged kinrel failed the report of RIN 1 (status $?)"
"$kinrel_under_test" --report 1 --output "$tmp/expected.txt" "$tmp/expected-demo"
[ -s "$tmp/packaged.txt" ] || fail "the packaged kinrel wrote an empty report"
cmp "$tmp/packaged.txt" "$tmp/expected.txt" || fail "the packaged kinrel's report differs"
leftover=$(ls "$tmp/demo" | grep -vxE 'INDIV2.DAT|MARR2.DAT|NAME2.DAT' || true)
[ -z "$leftover" ] || fail "the report left files in the demo copy: $leftover"
# The GEDCOM source gives the same report where it is installed, through the user's cache.
XDG_CACHE_HOME="$tmp/cache" "$root/usr/bin/kinrel" --report 1 --output "$tmp/from-ged.txt" \
  "$root/usr/share/kinrel/demo.ged" 2>/dev/null || fail "the packaged demo.ged did not open (status $?)"
cmp "$tmp/from-ged.txt" "$tmp/expected.txt" || fail "the report of the packaged demo.ged differs"
# The packaged program finds its Unicode module where the package puts it, and only there (never
# relative to the program, so not in the unpacked root): texts with letters the code page lacks,
# in UTF-8 (Zoë with a combining diaeresis) and in ANSI, make the same database as with the build
# under test. The unpacked module is shown at its installed place in a mount namespace of the
# test's own, where the machine allows one; the system is not touched.
module_dir=$(dirname "${modules[0]}")
installed_module_dir=${module_dir#"$root"}
packaged_kinrel() {
  unshare --mount sh -c 'mount -t overlay overlay -o "lowerdir=$1:$2" "$1" && shift 2 && exec "$@"' \
    sh "$(dirname "$installed_module_dir")" "$(dirname "$module_dir")" "$root/usr/bin/kinrel" "$@"
}
if ! packaged_kinrel --version >/dev/null 2>&1; then
  echo "no mount namespace here: the packaged Unicode module is not tried" >&2
  exit 0
fi
printf '0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Zoe\xcc\x88 \xc5\x81ucja /\xc3\x98rsted/\n0 TRLR\n' \
  >"$tmp/utf8.ged"
printf '0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME \xc5se /Berg/\n0 TRLR\n' >"$tmp/ansi.ged"
for set in utf8 ansi; do
  packaged_kinrel --import "$tmp/$set.ged" "$tmp/packaged-$set" >/dev/null ||
    fail "the packaged kinrel failed to import $set.ged (status $?)"
  "$kinrel_under_test" --import "$tmp/$set.ged" "$tmp/expected-$set" >/dev/null
  for file in INDIV2.DAT MARR2.DAT NAME2.DAT; do
    cmp "$tmp/packaged-$set/$file" "$tmp/expected-$set/$file" ||
      fail "the packaged kinrel's import of $set.ged differs in $file"
  done
done
