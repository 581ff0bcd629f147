#pragma once
// The name proposed for the file that carries a closed book's post-close entries to the next
// period's book.

#include <string>
#include <string_view>

namespace valnor {

// The local time, " efterposteringer fra " and the book's name for a file name, without an
// extension (the file chooser adds ".csv"): "20250314T093015 efterposteringer fra Butik 2024".
std::string post_close_entries_file_name(std::string_view book_name);

}  // namespace valnor
