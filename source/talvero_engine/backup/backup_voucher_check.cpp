#include "talvero_engine/backup/backup_voucher_check.h"

#include "core/csv.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "core/text_cleaning.h"
#include "platform/file_error_reason.h"
#include "talvero_engine/records/book_file_names.h"
#include "talvero_engine/vouchers/voucher_file_names.h"
#include "talvero_engine/vouchers/voucher_list_file.h"

#include <system_error>

namespace valnor {

namespace {

// Beyond this many lines for one book the rest are counted: the box must fit on the screen.
constexpr std::size_t lines_shown_per_book = 15;

std::string shown_quoted(std::string_view name) { return "\"" + sanitize_utf8(name, 200) + "\""; }

// Whether the named file of the folder is a plain file a backup can hold; a name that is no
// plain file name cannot be one.
bool is_plain_file_in(const std::filesystem::path& folder, const std::string& name) {
  try {
    std::error_code error;
    return std::filesystem::symlink_status(voucher_file_in_folder(folder, name), error).type() ==
           std::filesystem::file_type::regular;
  } catch (const std::runtime_error&) {
    return false;
  }
}

// Adds a line for each row of the list whose file lacks. stored_column names the file in the
// folder, shown_column the name the user knows.
void check_list(const std::filesystem::path& list_file, const std::filesystem::path& folder, std::string_view kind,
                std::size_t shown_column, std::size_t stored_column, std::vector<std::string>& lacking) {
  std::error_code error;
  if (!std::filesystem::exists(list_file, error) && !error) return;  // a book that never had vouchers
  try {
    read_voucher_list(list_file, "bilagsliste", [&](const csv::Row& row, int) {
      const std::string stored = csv::field_or_empty(row, stored_column);
      if (!is_plain_file_in(folder, stored))
        lacking.push_back(Message_builder() << kind << " " << csv::field_or_empty(row, 0) << ": "
                                            << shown_quoted(csv::field_or_empty(row, shown_column)));
    });
  } catch (const std::exception& failure) {
    logging::log_error() << "vouchers_lacking_in_folder: " << failure.what();
    lacking.push_back(Message_builder() << "Listen " << shown_quoted(list_file.string())
                                        << " kunne ikke læses, så det vides ikke, hvilke bilag den nævner: "
                                        << platform::failure_text(failure));
  }
}

}  // namespace

std::vector<std::string> vouchers_lacking_in_folder(const std::filesystem::path& book_folder) {
  std::vector<std::string> lacking;
  check_list(vouchers_list_file_path(book_folder), vouchers_folder_path(book_folder), "Bilag", 1, 1, lacking);
  check_list(daybook_vouchers_list_file_path(book_folder), daybook_vouchers_folder_path(book_folder), "Kladdebilag",
             2, 3, lacking);
  return lacking;
}

Command_report backup_done_report(const std::string& done_text, const std::vector<Book_lacking_vouchers>& lacking) {
  Message_builder text;
  for (const Book_lacking_vouchers& book : lacking) {
    if (book.vouchers.empty()) continue;
    text << "\n\nRegnskabet " << shown_quoted(book.book_name) << ":";
    for (std::size_t i = 0; i < book.vouchers.size() && i < lines_shown_per_book; ++i) text << "\n" << book.vouchers[i];
    if (book.vouchers.size() > lines_shown_per_book)
      text << "\n- og " << book.vouchers.size() - lines_shown_per_book << " bilag mere";
  }
  const std::string books = text;
  if (books.empty()) return {Command_report::Kind::information, "Talvero", done_text, 0.0};
  return {Command_report::Kind::error, "Sikkerhedskopien mangler bilagsfiler",
          done_text +
              "\n\nSikkerhedskopien mangler dog disse bilagsfiler, som regnskabet har registreret, men som ikke "
              "findes som almindelige filer i regnskabets mappe:" +
              books + "\n\nLæg filerne på plads igen, og tag derefter en ny sikkerhedskopi.",
          0.0};
}

}  // namespace valnor
