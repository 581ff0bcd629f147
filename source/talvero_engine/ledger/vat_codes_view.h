#pragma once
// What the VAT codes view shows and prints of a book's VAT codes, and their refresh from the
// installation.

#include <string>
#include <vector>

namespace valnor {

class Book;
class Installation;

// "Momskoder for regnskabet <name>\n\n", then one line per specification: the codes in byte
// order, each code's specifications oldest first.
std::string vat_codes_text(const Book& book);

// The printout's heading lines: the book's name, then "Momskoder".
std::vector<std::string> vat_codes_print_headings(const Book& book);
// The printout's body: the lines of the view without its heading line and the blank line.
std::string vat_codes_printout(const Book& book);

// What the view tells the user after a refresh.
inline constexpr const char* vat_codes_refreshed_message =
    "Momskoder er opdateret med momskoder fra Talvero installationsfiler";

// Replaces the book's VAT codes with those of the installation's "momskoder.csv" and saves
// them. A write-protected book is refused with "Regnskabet er skrivebeskyttet" and a file that
// cannot be read gives the reader's error naming it; the book then keeps its codes.
void refresh_vat_codes_from_installation(Book& book, const Installation& installation);

}  // namespace valnor
