#!/usr/bin/env bash
# Installs what is missing, builds Talvero and starts it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j"$(nproc)"

program=build/release/bin/talvero
if [ ! -x "$program" ]; then
  echo "Programmet talvero findes endnu ikke: kun bibliotekerne og testene er bygget; scripts/test.sh kører testene."
  exit 0
fi
exec "$program" "$@"
