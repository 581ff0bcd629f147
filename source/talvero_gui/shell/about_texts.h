#pragma once
// The texts of the about dialogue: the version with the conditions of use and the licences,
// and the version with the version history, from the installation's text files.

#include <string>

namespace valnor {

class Installation;

// Where the user finds new versions.
inline constexpr const char* update_page_address = "https://talvero.dk/opdateringer";

// The version, the update page, then "betingelser.txt" and "tredjepartslicenser.txt", each
// after a separator line. A file that is missing or empty ends the text where it would stand.
// Line ends are shown as line breaks whether a file has them as LF or CRLF.
std::string about_text(const Installation& installation);

// The version, the update page, a note, then "versionshistorik.txt" after a separator line,
// as above.
std::string version_history_text(const Installation& installation);

}  // namespace valnor
