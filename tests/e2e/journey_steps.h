#pragma once
// Steps that several journeys take through the real program, as a user takes them: the
// windows' titles, a book created through its dialogue, daybook lines typed cell by cell and
// posted through the warnings.

#include "e2e/talvero_driver.h"

#include <filesystem>
#include <string>
#include <vector>

namespace valnor::testing {

inline const std::string book_list_title = "Talvero - Vælg regnskab";
inline const std::string new_book_title = "Opret nyt regnskab";
inline const std::string warnings_title = "Talvero fandt mulige fejltagelser i kassekladden";
inline const std::string files_added_title = "Bilagsfiler tilføjet";
inline const std::string backup_recommended_title = "Sikkerhedskopiering anbefales";

inline std::string daybook_title(const std::string& book) { return "Talvero - " + book + " - Kassekladde"; }

// Drops the files on a line of the daybook in the main window, counted from 1, as a file
// manager drops them: in the middle of the line, found from the table's layout at the
// program's sizes.
void drop_on_daybook_line(Talvero_driver& talvero, unsigned long daybook, int line,
                          const std::vector<std::filesystem::path>& files);

// A daybook line as the user types it, cell by cell: bilag, dato, tekst, konto, moms, debet,
// kredit, modkonto. An empty cell is stepped over.
using Typed_line = std::vector<std::string>;

// The sales, purchases and bank transfers of Demo ApS's first quarter of 2025.
extern const std::vector<Typed_line> first_quarter;

// Creates the book from the installation's first standard chart, "Handelsvirksomhed ApS",
// through the dialogue opened from the book list, and waits for its daybook.
unsigned long create_book(Talvero_driver& talvero, const std::string& name, const std::string& start,
                          const std::string& end);

// The period is over by the machine's clock: posting its vouchers, older than 60 days, is
// allowed in the temporary settings (the fourth box).
void allow_old_vouchers(Talvero_driver& talvero, unsigned long window);

// Types the lines from the cursor of an empty daybook, Enter after each cell; a typed cell
// replaces what the daybook proposed.
void type_lines(Talvero_driver& talvero, unsigned long daybook, const std::vector<Typed_line>& lines);

// F10 posts: the warnings (no voucher files) are accepted, the printout declined; waits until
// the book's journal on the disk holds the text.
void post_daybook(Talvero_driver& talvero, unsigned long daybook, const std::filesystem::path& book_folder,
                  const std::string& text_in_journal);

// What the file chooser's field holds when it opens: the name a save chooser proposes, or
// nothing (the location field of the others, a save chooser that proposes no name).
enum class Chooser_field { proposed_name, empty };

// Types the path into the file chooser with this title, as a user types it over whatever the
// chooser proposes, once the proposal is in its field, and accepts it; waits until the chooser
// has gone.
void choose_path(Talvero_driver& talvero, const std::string& chooser_title, Chooser_field field,
                 const std::filesystem::path& path);

}  // namespace valnor::testing
