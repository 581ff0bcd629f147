/*
 * Lists every posted voucher file as a two-column table for the view, works out where the view's
 * cursor lands, and copies files out to be shown or exported. The rows are a snapshot of the
 * vouchers' list, taken by update(). The constructor ends by calling update(), so the cursor is
 * worked out as soon as the object is built. The context is shared with the view: cursor_moved()
 * writes the user's cell and clears the voucher number, and update() reads both to place the
 * cursor.
 */
#include "talvero_engine/voucher_files/posted_voucher_files.h"

#include "core/checks.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "platform/file_error_reason.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/records/text_constants.h"
#include "talvero_engine/voucher_files/voucher_copy_opener.h"
#include "talvero_engine/vouchers/voucher_file_names.h"

#include <algorithm>

namespace valnor {

std::string existing_file_question(const std::filesystem::path& target) {
  return "Filen \"" + target.string() + "\" findes allerede";
}

Posted_voucher_files::Posted_voucher_files(const Vouchers& vouchers, Vouchers_panel_context& context,
                                           const Transaction_or_invoice_number& number)
    : vouchers_(vouchers), context_(context) {
  // An unset number leaves the context alone, so a voucher remembered from an earlier showing
  // still decides where the cursor starts.
  if (number.is_valid()) context_.transaction_number = number;
  update();
}

int Posted_voucher_files::row_count() const { return static_cast<int>(rows_.size()); }

// The name column is the last one, so this gives 2 columns.
int Posted_voucher_files::column_count() const { return name_column + 1; }

Source_cell Posted_voucher_files::cell(int row, int column) const {
  check_precondition(row >= 0 && row < row_count() && column >= 0 && column < column_count(),
                     "Posted_voucher_files::cell", "row < row_count() && column < column_count()");
  const Voucher_record& entry = rows_[static_cast<std::size_t>(row)];
  // The only other column the precondition lets through is name_column, which shows the stored
  // name with the default alignment.
  if (column == number_column) return {entry.transaction_number.to_text(), Cell_alignment::right};
  return {entry.filename};
}

const std::vector<Source_column>& Posted_voucher_files::columns() {
  static const std::vector<Source_column> named = {
      {"bilags-", "nummer", Cell_alignment::right, 8},
      {"filnavn", "", Cell_alignment::left, -25},
  };
  return named;
}

void Posted_voucher_files::update() {
  const std::set<Voucher_record>& entries = vouchers_.voucher_list();
  // The rows follow the set's order, so row indexes stay stable until the next update().
  rows_.assign(entries.begin(), entries.end());
  const Transaction_or_invoice_number& wanted = context_.transaction_number;
  if (!wanted.is_valid()) {
    // An empty list gives max(-1, 0) = 0, so the clamp range is [0, 0] and never inverted. With 3
    // rows and a remembered cell (7, 5), the cursor goes to (2, 1).
    const int last_row = std::max(row_count() - 1, 0);
    cursor_after_update_ = Cursor_cell{std::clamp(context_.cursor_row, 0, last_row),
                                       std::clamp(context_.cursor_column, 0, column_count() - 1)};
    return;
  }
  // If several rows carry the wanted number, the cursor goes to the first of them in row order.
  const auto first = std::find_if(rows_.begin(), rows_.end(),
                                  [&](const Voucher_record& entry) { return entry.transaction_number == wanted; });
  // A reset means the view keeps its cursor where it is, and the context keeps the number.
  if (first == rows_.end())
    cursor_after_update_.reset();
  else
    cursor_after_update_ = Cursor_cell{static_cast<int>(first - rows_.begin()), number_column};
}

void Posted_voucher_files::cursor_moved(int row, int column) {
  // Clearing the number makes the next update() keep the user's cell instead of jumping back to
  // the voucher.
  context_.transaction_number = Transaction_or_invoice_number();
  context_.cursor_row = row;
  context_.cursor_column = column;
}

std::optional<Voucher_record> Posted_voucher_files::current_record() const {
  // update() does not write the clamped cell back to the context, so the remembered row can lie
  // outside a list that has since shrunk.
  if (context_.cursor_row < 0 || context_.cursor_row >= row_count()) return std::nullopt;
  return rows_[static_cast<std::size_t>(context_.cursor_row)];
}

std::set<Voucher_record> Posted_voucher_files::records(int first_row, int end_row) const {
  check_precondition(first_row >= 0 && end_row <= row_count(), "Posted_voucher_files::records",
                     "first_row >= 0 && end_row <= row_count()");
  std::set<Voucher_record> result;
  // end_row is exclusive: first_row == end_row gives an empty set.
  for (int row = first_row; row < end_row; ++row) result.insert(rows_[static_cast<std::size_t>(row)]);
  return result;
}

// Reads the vouchers directly rather than rows_, so the result reflects the list even when
// update() has not run since it changed.
std::set<Voucher_record> Posted_voucher_files::all_records() const { return vouchers_.voucher_list(); }

bool Posted_voucher_files::show_current() const {
  const std::optional<Voucher_record> entry = current_record();
  if (!entry) return false;
  // The target lies in a folder made fresh for this copy, so no overwrite option is needed.
  open_voucher_copy(entry->filename, [&](const std::filesystem::path& target) {
    vouchers_.copy(*entry, target, std::filesystem::copy_options::none);
  });
  return true;
}

Posted_voucher_files::Export_result Posted_voucher_files::export_files(const std::set<Voucher_record>& records,
                                                                      const std::filesystem::path& folder,
                                                                      const Ask_about_existing_file& ask,
                                                                      Talvero_user_files& settings) const {
  Export_result result = Export_result::done;
  try {
    for (const Voucher_record& entry : records) {
      try {
        const std::filesystem::path target = voucher_file_in_folder(folder, entry.filename);
        std::filesystem::copy_options options = std::filesystem::copy_options::none;
        // symlink_status also counts a dangling link at the target as existing, so the user is
        // asked about it instead of having it followed.
        if (std::filesystem::exists(std::filesystem::symlink_status(target))) {
          const Existing_file choice = ask(target);
          logging::log_debug() << "export, choice = " << static_cast<int>(choice);
          if (choice == Existing_file::skip) continue;
          if (choice == Existing_file::abort) {
            result = Export_result::aborted;
            break;
          }
          // Only the overwrite answer gets this far, because skip and abort left the loop above.
          options = std::filesystem::copy_options::overwrite_existing;
        }
        vouchers_.copy(entry, target, options);
      } catch (const std::exception& error) {
        // Any failure for this entry, including one from ask or from the target name, ends up here
        // with the file's name attached, and the outer catch then sees it.
        throw std::runtime_error(Message_builder() << "Fejl ved kopiering af filen " << entry.filename << ": "
                                                   << platform::failure_text(error));
      }
    }
  } catch (const std::exception&) {
    settings.set_remembered_folder(voucher_copy_folder_key, folder);
    throw;
  }
  settings.set_remembered_folder(voucher_copy_folder_key, folder);
  return result;
}

}  // namespace valnor
