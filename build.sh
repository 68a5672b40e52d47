#!/usr/bin/env bash
# Korvel on Debian 12: installs what is missing, builds, then runs.
#   ./build.sh run    start the program (from the data folder)
#   ./build.sh test   run every test
#   ./build.sh asan   run every test, the windows' too (offscreen), under
#                     AddressSanitizer and UBSan
#   ./build.sh tsan   run the engine, search, thread-pool, game and Hub tests under
#                     ThreadSanitizer (searches on several threads at once)
#   ./build.sh fuzz   build the fuzz harnesses with clang through CMake
#                     (build-fuzz, -DKORVEL_FUZZ=ON) and run each briefly on
#                     its corpus (30 s each, or KORVEL_FUZZ_SECONDS)
#   ./build.sh tables   make the endgame tables of up to five pieces into
#                     build/tables, where the engine and the program find them
#   ./build.sh package  build the Debian package build-pkg/korvel_*.deb, with
#                     the endgame tables of up to five pieces, and check it
#                     with lintian
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-run}

packages=(cmake ninja-build g++ clang-format libgtest-dev libbenchmark-dev libzstd-dev qt6-base-dev qt6-tools-dev qt6-multimedia-dev
  qt6-l10n-tools qt6-translations-l10n fonts-dejavu-core
  desktop-file-utils appstream libxml2-utils shared-mime-info)
# cpack's Debian generator finds the package's dependencies with
# dpkg-shlibdeps, and the files to ask it about with file; lintian checks
# the package as Debian would.
[ "$mode" != package ] || packages+=(dpkg-dev file lintian)
# libFuzzer comes with clang's run-time libraries.
[ "$mode" != fuzz ] || packages+=(clang libclang-rt-14-dev)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

case "$mode" in
  run)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
    # The program alone: the tests, the benchmark and the tools wait for the
    # modes that use them.
    cmake --build build --target korvel
    cd data && exec ../build/src/ui/korvel
    ;;
  test)
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVEL_WERROR=ON
    cmake --build build-test
    ctest --test-dir build-test --output-on-failure -j2
    ;;
  asan)
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVEL_WERROR=ON \
      -DKORVEL_SANITIZE=ON -DKORVEL_BENCH=OFF
    cmake --build build-asan
    # Leaks inside system libraries are theirs, not ours: the file says which.
    LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
      ctest --test-dir build-asan --output-on-failure -j2
    ;;
  tsan)
    cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_WERROR=ON \
      -DKORVEL_TSAN=ON -DKORVEL_GUI=OFF -DKORVEL_BENCH=OFF
    suites=(engine search threads game hub)
    cmake --build build-tsan --target "${suites[@]/%/_tests}"
    # Any report is a failure: a race found once is a race.
    for suite in "${suites[@]}"; do
      TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "build-tsan/tests/$suite/${suite}_tests"
    done
    ;;
  fuzz)
    fuzz/run.sh "${KORVEL_FUZZ_SECONDS:-30}"
    ;;
  tables)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVEL_TABLE_PIECES=5
    cmake --build build --target korvel_tables_data
    ;;
  package)
    # Debian's hardening, as a package built by Debian has it (without -g:
    # the package is stripped).
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
    cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DKORVEL_BENCH=OFF -DKORVEL_TABLE_PIECES=5 -DCMAKE_CXX_FLAGS="${cxxflags//-g /}" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
    cmake --build build-pkg --target korvel_installed
    rm -f build-pkg/korvel_*.deb  # one of an earlier version would be checked too
    (cd build-pkg && cpack -G DEB)
    # Debian's checks of a package: no error and no warning.
    lintian --fail-on error,warning build-pkg/korvel_*.deb
    ;;
  *)
    echo "usage: $0 [run|test|asan|tsan|fuzz|tables|package]" >&2
    exit 2
    ;;
esac
