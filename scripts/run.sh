#!/usr/bin/env bash
# Installs what is missing, builds Talvero and starts it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j"$(nproc)"

exec build/release/bin/talvero "$@"
