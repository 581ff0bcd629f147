/*
 * Reads the authority's standard chart from CSV into a map keyed by row number, remembering which
 * rows carry the three section texts, and checks book accounts against it. read takes each
 * non-blank line as a row, requires valid and strictly ascending numbers, and rewraps any row
 * error with the reader's line number; only after the last row must all three sections have been
 * seen. check_mapping looks the target row up, refuses marked rows, then places the number against
 * the assets and liabilities rows according to the account type. The path constructor runs read
 * through the unprotected-file helper and assigns the finished chart to the object.
 */
#include "talvero_engine/records/erst_chart.h"

#include <stdexcept>
#include <string_view>

#include "core/message_builder.h"
#include "talvero_engine/records/book_file.h"

namespace valnor {

namespace {

// These texts are compared with a row's text exactly, so the file must spell them with this case
// and punctuation.
constexpr std::string_view assets_text = "AKTIVER";
constexpr std::string_view liabilities_text = "PASSIVER";
constexpr std::string_view rounding_text = "Øreafrunding/kassedifferencer";

// Section rows are known by their exact text; "aktiver" in lower case is an ordinary row.
void take_section(const Erst_account& row, std::string_view section, Erst_account_number& section_row) {
  if (row.text != section) return;
  // A second row with the same section text is refused, and the message names the row that took
  // the section first.
  if (section_row.is_valid())
    throw std::runtime_error(Message_builder() << "'" << section << "' er allerede defineret - konto " << section_row);
  section_row = row.number;
}

// Being [[noreturn]], a call to this ends the calling code's path, so check_mapping needs no
// return or guard after it.
[[noreturn]] void refuse_mapping(Account_number number, Erst_account_number erst_number, const std::string& why) {
  throw std::runtime_error(Message_builder() << "Konto " << number << " henviser til ERST-konto " << erst_number
                                             << ", der " << why);
}

[[noreturn]] void section_missing(std::string_view section) {
  throw std::runtime_error(Message_builder() << "Problem i ERST kontoplan: '" << section << "' ikke fundet");
}

}  // namespace

Erst_account erst_account_from_row(const csv::Row& row) {
  return Erst_account{parse_erst_account_number(csv::field_or_empty(row, 0)), csv::field_or_empty(row, 1),
                      csv::field_or_empty(row, 2)};
}

Erst_chart::Erst_chart(const std::filesystem::path& path) {
  // The chart is read whole into a temporary and then assigned, so the object only ever holds a
  // chart that passed every check.
  read_unprotected_file(path, "ERST kontoplan", [&](std::istream& input) { *this = read(input); });
}

Erst_chart Erst_chart::read(std::istream& input) {
  Erst_chart chart;
  // The false argument makes the first line a row like any other, since the chart has no header
  // line.
  csv::reader reader(input, false, csv::options{0, true});
  // Holds the last accepted number; a row not above it is refused, so a repeated number such as
  // 1010 after 1010 is rejected as out of sequence, not stored twice.
  Erst_account_number previous;
  csv::Row row;
  while (reader.get_line(row)) {
    if (csv::all_fields_empty(row)) continue;
    try {
      Erst_account account = erst_account_from_row(row);
      if (!account.number.is_valid()) throw std::runtime_error("Ugyldigt kontonummer");
      if (account.number <= previous) throw std::runtime_error("kontonummer er ude af sekvens");
      // Each row is offered to all three sections, but take_section only acts on an exact text
      // match, so at most one of them takes it.
      take_section(account, assets_text, chart.assets_row_);
      take_section(account, liabilities_text, chart.liabilities_row_);
      take_section(account, rounding_text, chart.rounding_row_);
      previous = account.number;
      // Strict ascent already guarantees the key is new, so emplace always inserts.
      chart.accounts_.emplace(account.number, std::move(account));
    } catch (const std::exception& error) {
      // Errors from parsing the number and from take_section alike come out as one message with
      // the line number in front of the original reason.
      throw std::runtime_error(Message_builder() << "Fejl ved behandling af linie " << reader.line_number()
                                                 << " af ERST kontoplan: " << error.what());
    }
  }
  // End of input only sets fail, so bad marks a stream that broke while reading.
  if (input.bad()) throw std::runtime_error("Fejl ved læsning af ERST kontoplan");
  // The sections are checked after the loop, so a missing section is reported by name rather than
  // against a line.
  if (!chart.assets_row_.is_valid()) section_missing(assets_text);
  if (!chart.liabilities_row_.is_valid()) section_missing(liabilities_text);
  if (!chart.rounding_row_.is_valid()) section_missing(rounding_text);
  return chart;
}

// The comparisons are strict, so a regular account can never be mapped to a section row.
void Erst_chart::check_mapping(Account_number number, Account_type type, Erst_account_number erst_number) const {
  // An unset row number means the account is not mapped, so there is nothing to check.
  if (!erst_number.is_valid()) return;
  const auto refuse = [&](const std::string& why) { refuse_mapping(number, erst_number, why); };
  const auto found = accounts_.find(erst_number);
  // refuse_mapping throws, so the dereference of found below only happens when the row exists.
  if (found == accounts_.end()) refuse_mapping(number, erst_number, "ikke findes i ERST_kontoplanen");
  // Any non-empty mark, such as a heading or sum row, makes the row an unfit target.
  if (!found->second.mark.empty())
    refuse_mapping(number, erst_number, Message_builder() << "er markeret som '" << found->second.mark << "'");
  // With AKTIVER at 1000 and PASSIVER at 2000, an income or expense account may map to 999 but not
  // 1000, an asset to 1500 but not 1000 or 2000, and a liability to 2001 but not 2000.
  switch (type) {
    case Account_type::income:
    case Account_type::expense:
      if (!(erst_number < assets_row_)) refuse("ikke er en driftkonto.");
      break;
    case Account_type::asset:
      if (!(assets_row_ < erst_number && erst_number < liabilities_row_)) refuse("ikke er en aktivkonto.");
      break;
    case Account_type::liability:
      if (!(liabilities_row_ < erst_number)) refuse("ikke er en passivkonto.");
      break;
    default:
      // Sum and text accounts cannot carry an ERST number when read from a file.
      break;
  }
}

void Erst_chart::check_account(const Account_description& account) const {
  check_mapping(account.number(), account.type(), account.erst_account_number());
}

void Erst_chart::check_chart_of_accounts(const Chart_of_accounts& chart) const {
  for (const auto& [number, account] : chart.account_descriptions()) check_account(account);
}

Erst_account Erst_chart::get_account(Erst_account_number number) const {
  const auto found = accounts_.find(number);
  return found == accounts_.end() ? Erst_account() : found->second;
}


}  // namespace valnor
