#!/bin/sh
# Builds the Debian package of Ларвента with CPack into build-package/ and checks it with lintian,
# which must report no error. Prints the package's path last.
# JOBS limits the parallel compile jobs (default: one per processor).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-package"
"$root/scripts/install-deps.sh" --package

# Debian's hardening flags; CMake reads no CPPFLAGS, so they go with the compiler flags.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS

# CMake's default generator, as Debian's tooling builds a package; a tree configured by another
# generator is made anew.
unset CMAKE_GENERATOR
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Unix Makefiles' "$build/CMakeCache.txt"; then
    rm -rf "$build"
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DLARVENTA_TESTS=OFF -DLARVENTA_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "${JOBS:-$(nproc)}"
rm -f "$build"/larventa_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/larventa_*.deb)

echo "lintian $package"
lintian --fail-on error --info "$package"
echo "$package"
