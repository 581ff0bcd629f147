#!/usr/bin/env bash
# Fails when a folder of source/ includes a header that its layer may not use, so that the
# layering holds without anyone remembering it. scripts/test.sh runs it before building.
#
# scripts/check_layers.sh [tree]: checks the source/ of the tree, by default this repository's.
#
# Which folders may include what; every other folder may not. The standard library, Boost
# (but for Asio), GSL and our own headers are open to all. Our own headers count however they are
# included, "talvero_engine/book/book.h" or <talvero_engine/book/book.h>.
#   operating system (POSIX, Linux)   platform
#   OpenSSL, Boost.Asio               platform, remote_backup
#   CUPS                              platform, printing
#   FLTK, X11                         ui_toolkit, talvero_gui
# So the engine (core, talvero_engine, self_check, printing, book_printing) and the program's
# start-up (talvero) never include FLTK.
#
# And which of our own folders each folder may include, lowest first:
#   platform → core → talvero_engine → remote_backup, self_check → talvero_gui → talvero
#                core → printing → ui_toolkit → talvero_gui
#             talvero_engine, printing → book_printing → talvero_gui
# Printing and the widget layer (ui_toolkit) know no bookkeeping, so they include neither the
# engine nor what is above it: the printouts of the engine's records are book_printing's. And
# a view folder under talvero_gui includes only the shared folders (shell, selection) beside
# its own, never another view folder, and never the main window itself: a view reaches it
# through its host.
#
# Inside the engine, its rooms (the folders of source/talvero_engine) depend one way too,
# lowest first:
#   records → vouchers → data_folder → book → ledger, backup, debtors, daybook
#   → year_end, invoicing, voucher_files
# A room includes its own headers and those of the rooms below it; rooms of one step know
# nothing of each other. The widget layer's rooms (the folders of source/ui_toolkit) likewise:
#   style → windows → widgets → fields → dispatch → dialogues → tables → selection
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

os_headers='sys/|linux/|asm/|netinet/|arpa/|net/'
os_headers+='|(unistd|fcntl|pwd|grp|spawn|dirent|dlfcn|poll|termios|syslog|pthread|sched|netdb|ifaddrs)\.h'
os_headers+='|(glob|fnmatch|wordexp|libgen|ftw|execinfo|err|error|endian|langinfo|mqueue|aio|utmp|windows)\.h'

status=0

# The start of an include of one of our headers: any in quotes, or one of our folders' in angle
# brackets.
own_folders=$(cd source && printf '%s\n' */ | sed 's|/$||' | paste -sd'|')
our_include="^[[:space:]]*#[[:space:]]*include[[:space:]]*(\"|<($own_folders)/)"
# included <a|b>: an include, in either form, of a header below one of the folders of source/.
included() {
  echo "#[[:space:]]*include[[:space:]]*[<\"]($1)/"
}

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

# own_includes <folder> <folders it may include>...: files below source/<folder> include our
# headers only from those folders.
own_includes() {
  local folder=$1
  shift
  local allowed hits
  allowed=$(IFS='|'; echo "$*")
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "$our_include" "source/$folder" |
    grep -vE "$(included "$allowed")" || true)
  if [[ -n $hits ]]; then
    echo "Lagdeling: source/$folder må kun inkludere fra {$(IFS=,; echo "$*")}:"
    echo "$hits" | sed 's/^/  /'
    status=1
  fi
}

# check_rooms <library> <steps>...: each room (folder) of source/<library> includes, of the
# library's own headers, only those of its own room and of the rooms of the steps before its
# own. A step's rooms are separated by spaces; every room must stand in a step.
check_rooms() {
  local library=$1
  shift
  local steps=("$@")
  local room room_step step allowed hits
  for room in "source/$library"/*/; do
    room=$(basename "$room")
    room_step=
    for step in "${!steps[@]}"; do
      [[ " ${steps[$step]} " == *" $room "* ]] && room_step=$step
    done
    if [[ -z $room_step ]]; then
      echo "Lagdeling: source/$library/$room står ikke i rækkefølgen for $library i $0"
      status=1
      continue
    fi
    allowed=("$room")
    for ((step = 0; step < room_step; ++step)); do allowed+=(${steps[$step]}); done
    hits=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*$(included "$library")" "source/$library/$room" |
      grep -vE "$(included "$library/($(IFS='|'; echo "${allowed[*]}"))")" || true)
    if [[ -n $hits ]]; then
      echo "Lagdeling: source/$library/$room må kun inkludere fra rummene {$(IFS=,; echo "${allowed[*]}")}:"
      echo "$hits" | sed 's/^/  /'
      status=1
    fi
  done
}

check_rooms talvero_engine "records" "vouchers" "data_folder" "book" "ledger backup debtors daybook" \
  "year_end invoicing voucher_files"
check_rooms ui_toolkit "style" "windows" "widgets" "fields" "dispatch" "dialogues" "tables" "selection"

below_views='platform|core|talvero_engine|printing|book_printing|remote_backup|self_check|ui_toolkit'
own_includes platform platform
own_includes core platform core
own_includes talvero_engine platform core talvero_engine
own_includes printing platform core printing
own_includes book_printing platform core talvero_engine printing book_printing
own_includes remote_backup platform core talvero_engine remote_backup
own_includes self_check platform core talvero_engine self_check
own_includes ui_toolkit platform core printing ui_toolkit
own_includes talvero_gui/selection "$below_views" talvero_gui/selection
own_includes talvero_gui/shell "$below_views" talvero_gui/selection talvero_gui/shell
for view in source/talvero_gui/*/; do
  view=$(basename "$view")
  [[ $view == shell || $view == selection ]] && continue
  own_includes "talvero_gui/$view" "$below_views" talvero_gui/selection talvero_gui/shell "talvero_gui/$view"
  hits=$(grep -rnE "#[[:space:]]*include[[:space:]]*[<\"]talvero_gui/shell/talvero_main_window" \
    "source/talvero_gui/$view" || true)
  if [[ -n $hits ]]; then
    echo "Lagdeling: visningen source/talvero_gui/$view når hovedvinduet gennem sin vært, ikke direkte:"
    echo "$hits" | sed 's/^/  /'
    status=1
  fi
done

exit $status
