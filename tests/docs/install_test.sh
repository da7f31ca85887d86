#!/bin/sh
# The install as a user makes it, from the build directory BUILD:
#   install_test.sh BUILD install   cmake --install into a temporary prefix; the
#                                   installed quenor runs the installed example
#   install_test.sh BUILD deb       cpack -G DEB; the package holds the program,
#                                   the manual page and the examples, and names
#                                   the C and C++ runtime libraries it needs
# Exit 77 (skipped) when a tool the check needs is missing.
set -eu
build=$(cd "$1" && pwd)
what=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/quenor-install-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

case $what in
install)
  cmake --install "$build" --prefix "$tmp/prefix" > "$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install failed"; }
  prefix=$tmp/prefix
  for f in bin/quenor share/man/man1/quenor.1 share/doc/quenor/README.md share/doc/quenor/docs/report.md \
           share/doc/quenor/docs/json-schema.json share/doc/quenor/docs/figures/six-faults-stereonet.svg \
           share/doc/quenor/examples/normal.par share/doc/quenor/examples/normal.dat; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
  done
  version=$("$prefix/bin/quenor" --version) || fail "the installed quenor --version failed"
  case $version in "quenor "[0-9]*) ;; *) fail "quenor --version printed '$version'" ;; esac
  # The installed program on the installed example, from another folder.
  cd "$tmp"
  "$prefix/bin/quenor" run "$prefix/share/doc/quenor/examples/normal.par" \
    "$prefix/share/doc/quenor/examples/normal.dat" -o report.txt -q || fail "the installed quenor run failed"
  grep -q 'FIN' report.txt || fail "the report of the installed quenor has no end"
  if command -v man > /dev/null 2>&1; then
    MANPATH="$prefix/share/man" man -w quenor > /dev/null 2>&1 || fail "man does not find the installed page"
  fi
  echo "installed $version into a temporary prefix"
  ;;
deb)
  command -v cpack > /dev/null 2>&1 || exit 77
  command -v dpkg-deb > /dev/null 2>&1 || exit 77
  (cd "$build" && cpack -G DEB -B "$tmp/deb" > "$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; fail "cpack -G DEB failed"; }
  deb=$(ls "$tmp"/deb/quenor_*.deb) || fail "no package made"
  dpkg-deb -c "$deb" > "$tmp/contents"
  for f in ./usr/bin/quenor ./usr/share/man/man1/quenor.1 ./usr/share/doc/quenor/docs/method.md \
           ./usr/share/doc/quenor/examples/normal.dat; do
    grep -q " $f\$" "$tmp/contents" || fail "$f is not in the package"
  done
  depends=$(dpkg-deb -f "$deb" Depends)
  case $depends in *libc6*libstdc++6*|*libstdc++6*libc6*) ;; *) fail "Depends is '$depends'" ;; esac
  [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
  # The packaged program runs.
  dpkg-deb -x "$deb" "$tmp/root"
  "$tmp/root/usr/bin/quenor" --version > /dev/null || fail "the packaged quenor does not run"
  echo "built $(basename "$deb"): Depends: $depends"
  ;;
*) fail "usage: install_test.sh BUILD install|deb" ;;
esac
