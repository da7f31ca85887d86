#!/bin/sh
# The install as a user makes it, from the build directory BUILD:
#   install_test.sh BUILD install   cmake --install into a temporary prefix; the
#                                   installed quenor runs the installed example,
#                                   and the compressed manual page names the
#                                   guides' folder of that prefix
#   install_test.sh BUILD deb       cpack -G DEB; the package holds the program,
#                                   the manual page, the examples, the copyright
#                                   and the changelog, names the C and C++
#                                   runtime libraries it needs, and lintian
#                                   (when installed) finds no error in it
# Exit 77 (skipped) when a tool the check needs is missing.
set -eu
build=$(cd "$1" && pwd)
what=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/quenor-install-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }
# PATH as roff text, as the installed manual page writes it.
roff() { printf '%s' "$1" | sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e 's/ /\\ /g' -e 's/"/\\(dq/g'; }

case $what in
install)
  cmake --install "$build" --prefix "$tmp/prefix" > "$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install failed"; }
  prefix=$tmp/prefix
  for f in bin/quenor share/man/man1/quenor.1.gz share/doc/quenor/README.md share/doc/quenor/docs/report.md \
           share/doc/quenor/docs/json-schema.json share/doc/quenor/docs/figures/six-faults-stereonet.svg \
           share/doc/quenor/examples/normal.par share/doc/quenor/examples/normal.dat \
           share/doc/quenor/copyright share/doc/quenor/changelog.gz; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
  done
  version=$("$prefix/bin/quenor" --version) || fail "the installed quenor --version failed"
  case $version in "quenor "[0-9]*) ;; *) fail "quenor --version printed '$version'" ;; esac
  # The installed program on the installed example, from another folder.
  cd "$tmp"
  "$prefix/bin/quenor" run "$prefix/share/doc/quenor/examples/normal.par" \
    "$prefix/share/doc/quenor/examples/normal.dat" -o report.txt -q || fail "the installed quenor run failed"
  grep -q 'FIN' report.txt || fail "the report of the installed quenor has no end"
  # The page names the guides and examples where they were installed.
  page=$prefix/share/man/man1/quenor.1.gz
  gzip -dc "$page" > "$tmp/quenor.1" || fail "the installed manual page is not gzip"
  for d in docs examples; do
    grep -qF "$(roff "$prefix/share/doc/quenor/$d/")" "$tmp/quenor.1" || fail "the manual page does not name $prefix/share/doc/quenor/$d/"
  done
  if grep -n /usr/share/doc "$tmp/quenor.1"; then fail "the manual page names /usr/share/doc"; fi
  if command -v man > /dev/null 2>&1; then
    MANPATH="$prefix/share/man" man -w quenor > /dev/null 2>&1 || fail "man does not find the installed page"
    LC_ALL=C MANWIDTH=250 man --warnings -l "$page" > "$tmp/page.txt" 2> "$tmp/man.log" || { cat "$tmp/man.log"; fail "man cannot read the installed page"; }
    [ ! -s "$tmp/man.log" ] || { cat "$tmp/man.log"; fail "man warns on the installed page"; }
    grep -qF "$prefix/share/doc/quenor/examples/" "$tmp/page.txt" || fail "the page read by man does not show $prefix/share/doc/quenor/examples/"
  fi
  echo "installed $version into a temporary prefix"
  ;;
deb)
  command -v cpack > /dev/null 2>&1 || exit 77
  command -v dpkg-deb > /dev/null 2>&1 || exit 77
  (cd "$build" && cpack -G DEB -B "$tmp/deb" > "$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; fail "cpack -G DEB failed"; }
  deb=$(ls "$tmp"/deb/quenor_*.deb) || fail "no package made"
  dpkg-deb -c "$deb" > "$tmp/contents"
  for f in ./usr/bin/quenor ./usr/share/man/man1/quenor.1.gz ./usr/share/doc/quenor/docs/method.md \
           ./usr/share/doc/quenor/examples/normal.dat ./usr/share/doc/quenor/copyright \
           ./usr/share/doc/quenor/changelog.gz; do
    grep -q " $f\$" "$tmp/contents" || fail "$f is not in the package"
  done
  depends=$(dpkg-deb -f "$deb" Depends)
  case $depends in *libc6*libstdc++6*|*libstdc++6*libc6*) ;; *) fail "Depends is '$depends'" ;; esac
  maintainer=$(dpkg-deb -f "$deb" Maintainer)
  case $maintainer in *localhost*|*localdomain*) fail "Maintainer is '$maintainer'" ;; ?*" <"?*@?*.?*">") ;;
    *) fail "Maintainer is '$maintainer'" ;; esac
  dpkg-deb -x "$deb" "$tmp/root"
  # The changelog's latest entry is this version; the manual page names the
  # examples under /usr (not in the folder cpack staged them in).
  version=$(dpkg-deb -f "$deb" Version)
  head=$(gzip -dc "$tmp/root/usr/share/doc/quenor/changelog.gz" | head -n 1)
  case $head in "quenor ($version) "*) ;; *) fail "the changelog starts '$head', not version $version" ;; esac
  gzip -dc "$tmp/root/usr/share/man/man1/quenor.1.gz" > "$tmp/quenor.1"
  grep -q '^\.IR /usr/share/doc/quenor/examples/ \.$' "$tmp/quenor.1" || fail "the manual page does not name /usr/share/doc/quenor/examples/"
  # The packaged program runs.
  "$tmp/root/usr/bin/quenor" --version > /dev/null || fail "the packaged quenor does not run"
  # lintian (Debian package lintian): no error; its warnings are shown.
  if command -v lintian > /dev/null 2>&1; then
    mkdir "$tmp/lintian"
    status=0
    TMPDIR="$tmp/lintian" lintian "$deb" > "$tmp/lintian.log" 2>&1 || status=$?
    if grep -q '^E:' "$tmp/lintian.log" || [ "$status" -ne 0 ]; then
      cat "$tmp/lintian.log"
      fail "lintian finds errors (exit status $status)"
    fi
    grep '^W:' "$tmp/lintian.log" || true
  else
    echo "lintian is not installed: the package is not checked by it"
  fi
  echo "built $(basename "$deb"): Depends: $depends"
  ;;
*) fail "usage: install_test.sh BUILD install|deb" ;;
esac
