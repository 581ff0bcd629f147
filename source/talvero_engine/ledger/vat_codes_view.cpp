#include "talvero_engine/ledger/vat_codes_view.h"

#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/installation.h"
#include "talvero_engine/records/vat_code_spec.h"

namespace valnor {

std::string vat_codes_text(const Book& book) {
  return "Momskoder for regnskabet " + book.name() + "\n\n" + vat_codes_printout(book);
}

std::vector<std::string> vat_codes_print_headings(const Book& book) { return {book.name(), "Momskoder"}; }

std::string vat_codes_printout(const Book& book) {
  std::string text;
  for (const auto& [code, specs] : book.vat_codes().all_specs())
    for (const Vat_code_spec& spec : specs) text += vat_code_spec_description(spec) + "\n";
  return text;
}

// The book's own refresh takes the codes whatever the book's state; the view changes nothing
// in a write-protected book, as every other change of the book is refused there.
void refresh_vat_codes_from_installation(Book& book, const Installation& installation) {
  book.check_not_read_only();
  book.refresh_vat_codes(installation.vat_codes_file());
}

}  // namespace valnor
