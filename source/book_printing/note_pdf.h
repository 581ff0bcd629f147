#pragma once
// A note the user typed, written as a PDF document so that it can be attached as a voucher
// file like a scanned receipt.

#include <filesystem>
#include <string_view>

namespace valnor {

// Writes the text as "notat.pdf" in a new folder of its own under the program's temporary
// folder: lines of at most 80 characters (wrap_lines) in Courier on A4 portrait, 61 to a page.
// Returns the file's path only once the document is finished and in place, so a note that
// failed can never be attached; on failure the folder is removed again and the printer's
// error (such as "Filen '<path>' kunne ikke åbnes") reaches the caller. An empty text (not
// one character) writes nothing and returns an empty path; a text of blanks and line breaks
// is not empty.
std::filesystem::path write_note_pdf(std::string_view text);

}  // namespace valnor
