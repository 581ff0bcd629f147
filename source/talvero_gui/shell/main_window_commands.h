#pragma once
// The commands of the main window: what its menu items, the book list's buttons and its
// timers run. Each is a function object of the window, bound to one of its members once the
// code of that command exists; a command left empty is not offered.

#include <array>
#include <cstddef>
#include <functional>

namespace valnor {

// In the order the window keeps them.
enum class Command : std::size_t {
  file_open,
  file_close,
  file_new,
  book_delete,
  book_backup,
  system_backup,
  book_restore,
  book_restore_from_system_backup,
  system_restore,
  master_data,
  daybook,
  chart_of_accounts,
  account_sheet,
  journal,
  result_and_balance,
  transaction_numbers,
  voucher_files,
  vat_codes,
  activate_debtor_module,
  customers,
  customer_account_sheet,
  products,
  invoices,
  record_invoice,
  company_information,
  issue_invoice,
  temporary_settings,
  year_end_close,
  export_post_close_entries,
  import_post_close_entries,
  help,
  about,
  print,
  print_account_sheets,
  open_chosen_book,
  automatic_backup_setup,
  text_size,
  remote_backup_poll,
  test_playground,
};

inline constexpr std::size_t command_count = static_cast<std::size_t>(Command::test_playground) + 1;

using Command_table = std::array<std::function<void()>, command_count>;

inline std::function<void()>& command_in(Command_table& table, Command command) {
  return table[static_cast<std::size_t>(command)];
}

}  // namespace valnor
