#include "talvero_engine/records/company_information.h"

#include <stdexcept>

#include "core/bounded_int.h"
#include "core/csv.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "talvero_engine/records/book_file.h"

namespace valnor {

namespace {

const csv::options stored_as{';', true};

constexpr int default_payment_term = 14;

// The company data dialogue hands over whatever was typed; text that the file would give
// back changed (a line break, a blank at an end, more than a field holds) is refused here
// rather than altered behind the user's back on the next load.
void check_storable(const std::string& key, const std::string& value) {
  if (const std::string problem = csv::field_round_trip_problem(key, stored_as); !problem.empty())
    throw std::runtime_error(Message_builder() << "Nøglen \"" << key << "\" kan ikke gemmes i firmadata: " << problem);
  if (const std::string problem = csv::field_round_trip_problem(value, stored_as); !problem.empty())
    throw std::runtime_error(Message_builder()
                             << "Værdien af \"" << key << "\" kan ikke gemmes i firmadata: " << problem);
}

}  // namespace

Company_information::Company_information(Key_values entries) {
  for (const auto& [key, value] : entries) check_storable(key, value);
  entries_ = std::move(entries);
}

std::string Company_information::get(const std::string& key) const { return key_value_or_empty(entries_, key); }

void Company_information::set(const std::string& key, const std::string& value) {
  check_storable(key, value);
  entries_[key] = value;
}

int Company_information::payment_term() const {
  const Payment_term days(get("respit"));
  return days.is_valid() ? static_cast<int>(days.value()) : default_payment_term;
}

void Company_information::set_payment_term(const std::string& text) {
  // Read without exceptions: a number of any length that is no term is the user's mistake.
  const Payment_term days(text);
  if (!days.is_valid())
    throw std::runtime_error(Message_builder() << '"' << text << "\" er ikke en gyldig værdi for betalingsfrist");
  set("respit", days.to_text());
}

Company_information read_company_information(const std::filesystem::path& path) {
  Company_information information;
  read_book_file(path, "firmadata", [&](std::istream& input) {
    Key_values entries;
    read_key_value_csv(input, entries);
    information = Company_information(std::move(entries));
  });
  return information;
}

void write_company_information(const std::filesystem::path& path, const Company_information& information) {
  write_book_file(path, "firmadata",
                  [&](std::ostream& output) { write_key_value_csv(output, information.entries()); });
  logging::log_debug() << "company information saved to \"" << path.string() << "\"";
}

}  // namespace valnor
