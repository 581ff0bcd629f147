/*
 * Decides which main-menu commands are active. book_state_of reduces a Book to five flags, and
 * rule_allows applies each command's rule to them. command_active combines that rule with
 * has_menu_item and, through command_showing, with the view on screen.
 */
#include "talvero_gui/shell/menu_states.h"

#include "talvero_engine/book/book.h"

namespace valnor {

Book_state book_state_of(const Book& book) {
  // Without a valid book all five flags are false, so every rule that needs a book fails.
  if (!book.is_valid()) return {};
  // Initialised by position, so this order must follow the field order of Book_state.
  return {true, book.debtor_accounting_is_used(), book.closed(), book.read_only(),
          !book.post_close_entries().empty()};
}

namespace {

// The rule of the menu item, before the view on screen is taken into account.
bool rule_allows(Command command, const Book_state& book) {
  // No default label, so a Command added to the enum without a case here draws the compiler's
  // switch warning where that is enabled, and otherwise yields false.
  switch (command) {
    case Command::file_open:
    case Command::file_close:
    case Command::file_new:
    case Command::book_backup:
    case Command::system_backup:
    case Command::book_restore:
    case Command::book_restore_from_system_backup:
    case Command::system_restore:
    case Command::temporary_settings:
    case Command::automatic_backup_setup:
    case Command::text_size:
    case Command::help:
    case Command::about:
      return true;
    case Command::master_data:
    case Command::daybook:
    case Command::chart_of_accounts:
    case Command::account_sheet:
    case Command::journal:
    case Command::result_and_balance:
    case Command::transaction_numbers:
    case Command::voucher_files:
    case Command::vat_codes:
    case Command::print:
    case Command::print_account_sheets:
      return book.open;
    case Command::customers:
    case Command::customer_account_sheet:
    case Command::products:
    case Command::invoices:
    case Command::record_invoice:
    case Command::company_information:
    case Command::issue_invoice:
      return book.open && book.debtor_module;
    case Command::activate_debtor_module:
      return book.open && !book.debtor_module;
    case Command::year_end_close:
      return book.open && !book.closed && !book.read_only;
    case Command::export_post_close_entries:
      return book.open && book.has_post_close_entries;
    case Command::import_post_close_entries:
      return book.open && !book.read_only;
    // These four have no menu item; has_menu_item lists the same four, and the two lists must be
    // kept in step.
    case Command::book_delete:
    case Command::open_chosen_book:
    case Command::remote_backup_poll:
    case Command::test_playground:
      break;
  }
  return false;
}

}  // namespace

bool has_menu_item(Command command) {
  return command != Command::book_delete && command != Command::open_chosen_book &&
         command != Command::remote_backup_poll && command != Command::test_playground;
}

bool command_active(Command command, const Book_state& book, Now_showing_type showing) {
  // Compares an optional with a command. For showing none it is nullopt, which is unequal to any
  // command; on the book list (select) it is file_open, so "Åbn eksisterende regnskab" is inactive
  // there.
  return has_menu_item(command) && rule_allows(command, book) && command_showing(showing) != command;
}

std::optional<Command> command_showing(Now_showing_type kind) {
  switch (kind) {
    case Now_showing_type::select: return Command::file_open;
    case Now_showing_type::metadata: return Command::master_data;
    case Now_showing_type::daybook: return Command::daybook;
    // The layout view belongs to the chart-of-accounts item.
    case Now_showing_type::layout: return Command::chart_of_accounts;
    case Now_showing_type::journal: return Command::journal;
    case Now_showing_type::account: return Command::account_sheet;
    case Now_showing_type::vat_codes: return Command::vat_codes;
    case Now_showing_type::balance: return Command::result_and_balance;
    case Now_showing_type::transaction_numbers: return Command::transaction_numbers;
    case Now_showing_type::vouchers: return Command::voucher_files;
    case Now_showing_type::customers: return Command::customers;
    case Now_showing_type::customer_account_sheet: return Command::customer_account_sheet;
    case Now_showing_type::products: return Command::products;
    case Now_showing_type::invoices: return Command::invoices;
    // none maps to no command, so no item is disabled for it.
    case Now_showing_type::none: break;
  }
  return std::nullopt;
}

}  // namespace valnor
