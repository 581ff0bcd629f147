#!/usr/bin/env bash
# Makes the screenshots of the README's tour again: builds the program and its journeys, runs
# the journeys (each starts the real program on an X server of its own and saves the windows
# it meets), and copies the tour's windows to docs/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j"$(nproc)" --target talvero_e2e_tests
rm -rf build/release/screenshots
(cd build/release && ctest --output-on-failure --no-tests=error -L e2e)

# The windows of the tour, in the README's order.
tour=(hovedvindue kassekladde balance kontokort faktura)
mkdir -p docs
for name in "${tour[@]}"; do
  cp "build/release/screenshots/tur_$name.png" "docs/tur_$name.png"
done
echo "Skærmbillederne ligger i docs/"
