#pragma once
// Customers read from a CSV file that the user chose, checked whole against the book's
// customers and against one another before any of them is added.

#include <cstddef>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "talvero_engine/records/customer.h"
#include "talvero_engine/records/customer_register.h"

namespace valnor {

// What the user is told before choosing the file.
inline constexpr std::string_view customer_import_instructions =
    "Filen skal være en csv-fil i utf-8 kodning, og kolonnerne indlæses som følger:\n"
    "A  genvej\nB  navn\nC  email\nD  telefon\nE  adresse 1\nF  adresse 2\nG  adresse 3\nH  adresse 4\n"
    "I  cvr\nJ  note 1\nK  note 2\nØverste linje overspringes (overskrift)";

struct Customer_import {
  // The customers to add, in file order, each with a new random uuid and its fields trimmed;
  // book.add_customers takes them all or none.
  std::vector<Customer> customers;
  // One paragraph for each of the first six rows left out because its name or shortcut is
  // taken: "Linje <n>: Kunde med navn eller genvej '<x>' findes allerede\n- posten
  // overspringes\n"; when more rows were left out, then "Yderligere <count> poster
  // overspringes af samme grund\n". Empty when none.
  std::string skipped;
};

// Reads the rows after the header line: columns A to K are genvej, navn, email, telefon,
// adresse1 to adresse4, cvr, note1 and note2; missing columns are empty and further ones are
// ignored; the separator (';', TAB or ',') is chosen from the header; empty rows are passed
// over. A row whose name or shortcut (letter case and surrounding blanks aside) is already a
// name or shortcut of the book's customers, or of an earlier row, is left out and reported;
// <x> is the name when the name is taken, else the shortcut.
// Every other row must be a customer the register takes: otherwise std::runtime_error
// "Linje <n>: <reason>", such as "Linje 4: Kundenavn må ikke være tomt", and nothing of the
// file is to be added. The CSV reader's own errors (a UTF-16 file, text that is not UTF-8)
// pass unchanged, and a stream that broke throws "Fejl ved læsning af filen".
Customer_import read_customer_import(std::istream& input, const Customer_register& existing);

// The same from a file; one that cannot be opened, or is no regular file (a named pipe is
// refused at once), throws std::runtime_error "Filen \"<path>\" kunne ikke åbnes" with the reason.
Customer_import read_customer_import_file(const std::filesystem::path& path, const Customer_register& existing);

// "<count> kunde(r) tilføjet", also for none.
std::string customers_added_text(std::size_t count);

}  // namespace valnor
