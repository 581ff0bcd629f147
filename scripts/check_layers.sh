#!/usr/bin/env bash
# Fails when a folder of source/ includes a header that its layer may not use, so that the
# layering holds without anyone remembering it. scripts/test.sh runs it before building.
#
# Which folders may include what; every other folder may not. The standard library, Boost
# (but for Asio), GSL and our own headers are open to all.
#   operating system (POSIX, Linux)   platform
#   OpenSSL, Boost.Asio               platform, remote_backup
#   CUPS                              platform, printing
#   FLTK, X11                         ui_toolkit, talvero_gui
# So the engine (core, talvero_engine, self_check, printing) and the program's start-up
# (talvero) never include FLTK.
set -euo pipefail
cd "$(dirname "$0")/.."

os_headers='sys/|linux/|asm/|netinet/|arpa/|net/'
os_headers+='|(unistd|fcntl|pwd|grp|spawn|dirent|dlfcn|poll|termios|syslog|pthread|sched|netdb|ifaddrs)\.h'
os_headers+='|(glob|fnmatch|wordexp|libgen|ftw|execinfo|err|error|endian|langinfo|mqueue|aio|utmp|windows)\.h'

status=0

# only_in <what> <headers: an extended regular expression> <folder of source/>...
only_in() {
  local what=$1 headers=$2
  shift 2
  local folder hits
  for folder in source/*/; do
    folder=$(basename "$folder")
    [[ " $* " == *" $folder "* ]] && continue
    hits=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' \
      "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($headers)" "source/$folder" || true)
    if [[ -n $hits ]]; then
      echo "Lagdeling: $what må kun inkluderes i source/{$(IFS=,; echo "$*")}, ikke i source/$folder:"
      echo "$hits" | sed 's/^/  /'
      status=1
    fi
  done
}

only_in "styresystemets headere" "$os_headers" platform
only_in "OpenSSL" 'openssl/' platform remote_backup
only_in "Boost.Asio" 'boost/asio' platform remote_backup
only_in "CUPS" 'cups/' platform printing
only_in "FLTK og X11" 'FL/|X11/' ui_toolkit talvero_gui

exit $status
