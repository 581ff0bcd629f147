#pragma once
// Cells as the clipboard carries them between programs: the program's CSV dialect with TAB
// between the cells, every cell in double quotes (an empty one too, so that a row ending in
// one pastes back whole), one line per row.

#include "core/csv.h"

#include <string>
#include <vector>

namespace valnor {

inline constexpr csv::options clipboard_csv{'\t', true, true};

// The rows of a clipboard text. A control character in a cell, or text that is no CSV, throws
// the CSV reader's error.
std::vector<csv::Row> read_clipboard_text(const std::string& text);

}  // namespace valnor
