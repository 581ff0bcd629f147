#!/usr/bin/env bash
# scripts/check_layers.sh refuses an include that breaks the layering whether it is written
# with quotes or with angle brackets, and passes the tree as it is with allowed includes of
# both forms added. Each include is planted in a copy of source/.
#
# check_layers_test.sh <repository>
set -euo pipefail
repository=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cp -r "$repository/source" "$tree/source"

# plant <folder of source/> <include line>...: a new file in the folder with the lines; says
# its name below the tree.
plant() {
  local folder=$1 file
  shift
  file=$(mktemp "$tree/source/$folder/planted_XXXXXX.h")
  printf '%s\n' "$@" >"$file"
  echo "${file#"$tree"/}"
}

failures=0
fail() {
  echo "FEJL: $*"
  failures=$((failures + 1))
}

# Allowed: a room includes a room below it, the widget layer includes printing, a view folder
# includes its host, and anyone includes the standard library and Boost.
plant talvero_engine/vouchers '#include <talvero_engine/records/account.h>' '#include "talvero_engine/records/account.h"' >/dev/null
plant ui_toolkit '#include <printing/pdf_writer.h>' '#include <boost/locale.hpp>' '#include <string>' >/dev/null
plant ui_toolkit/windows '#include "ui_toolkit/style/drawing_scopes.h"' >/dev/null
plant talvero_gui/ledger '#include <talvero_gui/shell/view_host.h>' '#include "talvero_gui/selection/account_field.h"' >/dev/null
if ! output=$("$repository/scripts/check_layers.sh" "$tree" 2>&1); then
  fail "allowed includes were refused:"
  echo "$output"
fi

# Refused, each in both forms.
refused=(
  # a room includes a room above it
  "$(plant talvero_engine/records '#include <talvero_engine/book/book.h>')"
  "$(plant talvero_engine/records '#include "talvero_engine/book/book.h"')"
  # a room of the widget layer includes a room above it
  "$(plant ui_toolkit/windows '#include <ui_toolkit/widgets/labels.h>')"
  "$(plant ui_toolkit/windows '#include "ui_toolkit/widgets/labels.h"')"
  # the widget layer includes the engine
  "$(plant ui_toolkit '#include <talvero_engine/book/book.h>')"
  "$(plant ui_toolkit '#include "talvero_engine/book/book.h"')"
  # the engine includes the widget layer
  "$(plant core '#include <ui_toolkit/style/ui_style.h>')"
  "$(plant core '#include "ui_toolkit/style/ui_style.h"')"
  # a view includes another view
  "$(plant talvero_gui/ledger '#include <talvero_gui/daybook/daybook_panel.h>')"
  "$(plant talvero_gui/ledger '#include "talvero_gui/daybook/daybook_panel.h"')"
  # a view includes the main window rather than reaching it through its host
  "$(plant talvero_gui/ledger '#include <talvero_gui/shell/talvero_main_window.h>')"
  "$(plant talvero_gui/ledger '#include "talvero_gui/shell/talvero_main_window.h"')"
)
if output=$("$repository/scripts/check_layers.sh" "$tree" 2>&1); then
  fail "the planted includes passed"
fi
for file in "${refused[@]}"; do
  [[ $output == *"  $file:1:#"* ]] || fail "$file was not refused"
done
if ((failures > 0)); then
  echo "$output"
  exit 1
fi
echo "check_layers_test: ${#refused[@]} planted includes refused, the allowed ones passed"
