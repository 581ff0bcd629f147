#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Talvero need.
# Only what is missing is installed, so a second run is quick and needs no network.
set -euo pipefail

build_packages=(build-essential cmake ninja-build mold pkg-config fluid libfltk1.3-dev libfontconfig-dev
  libboost1.81-dev libboost-locale1.81-dev libboost-date-time1.81-dev libboost-system1.81-dev
  libssl-dev libmsgsl-dev libcups2-dev)
# FLTK's file chooser is GTK's when GTK 2 is there, as on a Debian desktop; with it the
# chooser is the same wherever the scripts installed the program.
run_packages=(xdg-utils fonts-dejavu-core openssl libgtk2.0-0)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev libpng-dev xvfb xauth qpdf poppler-utils tar
  cups-ipp-utils dbus-daemon cups-filters clang libclang-rt-14-dev tzdata xdotool)

missing=()
for package in "${build_packages[@]}" "${run_packages[@]}" "${test_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installerer manglende pakker: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
