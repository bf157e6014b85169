#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer build from scratch and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
rm -rf build/asan
cmake --preset asan
cmake --build --preset asan
# Twice as many tests as cores: many of them wait (for a deadline, real-time sound, a desktop) more
# than they compute, and a core left idle by one is work for another.
ctest --preset asan -j "$((2 * $(nproc)))" "$@"
