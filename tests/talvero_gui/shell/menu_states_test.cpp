/*
 * Checks which menu items are active by asking command_active about every command for a given book
 * state and shown view, and comparing the resulting set with sets joined from three named groups.
 * Each case of the first test adds the state-dependent commands to the groups and removes the item
 * of the view on screen, since a shown view greys out the item that would show it. The second test
 * checks that pairing for every book view and the book list through command_showing. The third
 * checks that commands without a menu item stay inactive.
 */
#include "talvero_gui/shell/menu_states.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace valnor {
namespace {

using C = Command;
using V = Now_showing_type;

// The commands whose item is active, in command order.
std::set<Command> active_commands(const Book_state& book, Now_showing_type showing) {
  std::set<Command> active;
  // Each index below command_count is cast to a Command and asked once. The std::set keeps them
  // ordered by value, so the result compares equal to an expected set whatever order a case built
  // that set in.
  for (std::size_t index = 0; index < command_count; ++index)
    if (command_active(static_cast<Command>(index), book, showing)) active.insert(static_cast<Command>(index));
  return active;
}

// Active in every case of the first test, with or without a book, except that the book list greys
// out file_open.
const std::set<Command> always = {C::file_open,       C::file_close,   C::file_new,
                                  C::book_backup,     C::system_backup, C::book_restore,
                                  C::book_restore_from_system_backup, C::system_restore,
                                  C::temporary_settings, C::automatic_backup_setup, C::text_size,
                                  C::help,            C::about};
// The items that need an open book. A case with a book expects these, less the item of the view it
// shows, e.g. daybook when the daybook is shown.
const std::set<Command> with_book = {C::master_data,        C::daybook,      C::chart_of_accounts,
                                     C::account_sheet,      C::journal,      C::result_and_balance,
                                     C::transaction_numbers, C::voucher_files, C::vat_codes,
                                     C::print,              C::print_account_sheets};
// Expected only in the cases whose Book_state has its second flag set (debtor and
// closed_read_only_debtor), besides the chosen view's own item.
const std::set<Command> debtor_items = {C::customers, C::customer_account_sheet, C::products, C::invoices,
                                        C::record_invoice, C::company_information, C::issue_invoice};

// Unites the parts and then erases the given commands; erasing a command that is not there removes
// nothing. Example: joined({always}, {C::file_open}) gives the 13 commands of always less
// file_open, 12 in all.
std::set<Command> joined(std::initializer_list<std::set<Command>> parts, std::set<Command> without = {}) {
  std::set<Command> all;
  for (const auto& part : parts) all.insert(part.begin(), part.end());
  for (const Command command : without) all.erase(command);
  return all;
}

TEST(menu_states_test, the_book_decides_which_items_are_active) {
  struct Case {
    const char* description;
    Book_state book;
    Now_showing_type showing;
    std::set<Command> active;
  };
  // The flags are positional. Going by the case descriptions, the ones after the first mark the
  // debtor module, a closed book, a read-only book and post-close entries. {} below is the state
  // with no book.
  const Book_state open{true, false, false, false, false};
  const Book_state debtor{true, true, false, false, false};
  const Book_state read_only{true, false, false, true, false};
  const Book_state read_only_post_close{true, false, false, true, true};
  const Book_state closed{true, false, true, false, false};
  const Book_state closed_read_only_debtor{true, true, true, true, true};
  // Across these cases, year_end_close is expected only for a writable book that is not closed.
  // Import of post-close entries is expected only when writable, and export only when read-only
  // with post-close entries. activate_debtor_module is expected only while the second flag is off.
  const Case cases[] = {
      {"book list, no book", {}, V::select, joined({always}, {C::file_open})},
      {"empty client area, no book", {}, V::none, always},
      {"open book in the daybook",
       open,
       V::daybook,
       joined({always, with_book, {C::activate_debtor_module, C::year_end_close, C::import_post_close_entries}},
              {C::daybook})},
      {"debtor module, invoices shown",
       debtor,
       V::invoices,
       joined({always, with_book, debtor_items, {C::year_end_close, C::import_post_close_entries}}, {C::invoices})},
      {"read-only: no year-end close, no import",
       read_only,
       V::journal,
       joined({always, with_book, {C::activate_debtor_module}}, {C::journal})},
      {"read-only with post-close entries: export",
       read_only_post_close,
       V::metadata,
       joined({always, with_book, {C::activate_debtor_module, C::export_post_close_entries}}, {C::master_data})},
      {"closed, writable: import but no year-end close",
       closed,
       V::balance,
       joined({always, with_book, {C::activate_debtor_module, C::import_post_close_entries}}, {C::result_and_balance})},
      {"closed, read-only, debtor module, post-close entries",
       closed_read_only_debtor,
       V::customers,
       joined({always, with_book, debtor_items, {C::export_post_close_entries}}, {C::customers})},
  };
  for (const Case& c : cases) {
    // All cases share the one EXPECT below, so the trace is what tells a failing case apart.
    SCOPED_TRACE(c.description);
    EXPECT_EQ(active_commands(c.book, c.showing), c.active);
  }
}

// The debtor state is one in which the debtor module's items are active, per the first test.
TEST(menu_states_test, each_view_greys_out_its_own_item) {
  const Book_state debtor{true, true, false, false, false};
  std::vector<Now_showing_type> kinds(book_view_kinds.begin(), book_view_kinds.end());
  // The book list is checked too: in the first test it greys out file_open while it is shown.
  kinds.push_back(V::select);
  for (const Now_showing_type kind : kinds) {
    SCOPED_TRACE(now_showing_text(kind));
    const std::optional<Command> own = command_showing(kind);
    ASSERT_TRUE(own.has_value());
    EXPECT_FALSE(command_active(*own, debtor, kind));
    EXPECT_TRUE(command_active(*own, debtor, V::none));
    // Sets are not compared here, only sizes: showing a view must cost exactly one active item in
    // number.
    EXPECT_EQ(active_commands(debtor, kind).size() + 1, active_commands(debtor, V::none).size());
  }
  // Nothing shown has no own command, which is why V::none serves as the baseline above.
  EXPECT_FALSE(command_showing(V::none).has_value());
}

TEST(menu_states_test, commands_without_an_item_are_never_active) {
  for (const Command command : {C::book_delete, C::open_chosen_book, C::remote_backup_poll, C::test_playground}) {
    EXPECT_FALSE(has_menu_item(command));
    // Asked with the debtor module and post-close entries set and nothing shown, so no view greys
    // anything out, and still inactive.
    EXPECT_FALSE(command_active(command, {true, true, false, false, true}, V::none));
  }
}

}  // namespace
}  // namespace valnor
