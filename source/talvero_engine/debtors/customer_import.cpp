#include "talvero_engine/debtors/customer_import.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "core/csv.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "platform/file_error_reason.h"
#include "platform/plain_input_file.h"
#include "talvero_engine/debtors/customer_form.h"

namespace valnor {

namespace {

// The report of skipped rows is read in a message box: it names as many as the box shows
// without scrolling (two lines each, and one for the rest), and counts the rest.
constexpr std::size_t listed_skips = 6;

// Columns A to K hold the dialogue's fields; the file has no uuid column and further columns
// would otherwise land in the spare texts.
Customer customer_of(const csv::Row& row) {
  csv::Row fields(1);
  fields.insert(fields.end(), row.begin(), row.begin() + std::min(row.size(), customer_field_count));
  Customer customer = customer_from_row(fields);
  customer.assign_new_uuid();
  return customer;
}

// The text that another customer already has, in the order the user is told about it: the
// name before the shortcut, the book's customers before the file's earlier rows. Null when
// neither is taken.
const std::string* taken_text(const Customer& customer, const Customer_register& existing,
                              const Customer_register& earlier) {
  for (const std::string* text : {&customer.navn, &customer.genvej})
    for (const Customer_register* customers : {&existing, &earlier})
      if (customers->name_or_shortcut_exists(*text)) return text;
  return nullptr;
}

}  // namespace

Customer_import read_customer_import(std::istream& input, const Customer_register& existing) {
  Customer_import result;
  Customer_register earlier;
  std::size_t skipped = 0;
  csv::reader reader(input, true, csv::options{0, true});
  csv::Row row;
  while (reader.get_line(row)) {
    if (row.empty()) continue;
    const int line = reader.line_number();
    try {
      const Customer customer = customer_of(row);
      if (const std::string* taken = taken_text(customer, existing, earlier)) {
        if (++skipped <= listed_skips)
          result.skipped += Message_builder() << "Linje " << line << ": Kunde med navn eller genvej '" << *taken
                                              << "' findes allerede\n- posten overspringes\n";
        continue;
      }
      // The register stores the fields trimmed; the book is to get the customer as stored.
      earlier.add_or_update(customer, false);
      result.customers.push_back(earlier.get_by_uuid(customer.internal_uuid));
    } catch (const std::exception& error) {
      logging::log_debug() << "line " << line << ": " << error.what();
      throw std::runtime_error(Message_builder() << "Linje " << line << ": " << error.what());
    }
  }
  if (input.bad()) throw std::runtime_error("Fejl ved læsning af filen");
  if (skipped > listed_skips)
    result.skipped += Message_builder() << "Yderligere " << skipped - listed_skips
                                        << " poster overspringes af samme grund\n";
  return result;
}

Customer_import read_customer_import_file(const std::filesystem::path& path, const Customer_register& existing) {
  logging::log_debug() << "additional customers from " << path.string();
  std::ifstream input;
  try {
    // The user chose the file: a named pipe there is refused at once, never waited on.
    input = platform::open_plain_input_stream(path, platform::Plain_input_file::Link::followed);
  } catch (const std::system_error& error) {
    throw std::runtime_error(platform::with_file_error_reason(
        "Filen \"" + path.string() + "\" kunne ikke åbnes", error.code(), platform::File_operation::reading));
  }
  return read_customer_import(input, existing);
}

std::string customers_added_text(std::size_t count) { return Message_builder() << count << " kunde(r) tilføjet"; }

}  // namespace valnor
