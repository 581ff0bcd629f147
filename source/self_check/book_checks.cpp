/*
 * Runs the book self-check suite on one fresh book made in a temporary self-check folder.
 * post_test_book passes that book through four checks in a fixed order, and each check relies on
 * the state the previous one left. The first changes the period and name and deletes the unposted
 * account 1002. The second posts a line, after which dates and account 1000 are locked. The third
 * adds and changes accounts, with type changes admitted only after folder.allow_only names
 * account_type_change. The last adds customers.
 */
#include "self_check/suites.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "core/account_or_invoice_number.h"
#include "core/bounded_int.h"
#include "core/simple_date.h"
#include "self_check/self_check.h"
#include "self_check/self_check_book.h"
#include "talvero_engine/records/account_description.h"
#include "talvero_engine/records/account_type.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/records/customer.h"
#include "talvero_engine/book/daybook_commit_call.h"
#include "talvero_engine/records/daybook_entry.h"

namespace valnor {

namespace {

// An income account that is never posted on, and so can be deleted.
const std::string deletable_account = "1002\tsletmig\ti\t\tS\t\t\n";

// Both values are passed to folder.allow_only; check_accounts names old_vouchers again alongside
// account_type_change rather than adding to the earlier call.
constexpr std::size_t old_vouchers = 3;
constexpr std::size_t account_type_change = 4;

// After the rename, book.0.19 expects compose_new_book_name to advance both years by one, from
// 2024-2025 to 2025-2026.
const std::string new_name = "Havets verdensfirma 2024-2025";

// Write protection first, then the period and the name while nothing is posted.
void check_protection_dates_and_name(Book& book) {
  // Both the negation and the plain value are checked, so a book from new_book must report valid,
  // not closed and writable before anything changes.
  check_equal(!book.is_valid(), false, "book0.3");
  check_equal(book.is_valid(), true, "book0.4");
  check_equal(book.closed(), false, "book0.5");
  check_equal(book.read_only(), false, "book0.6");
  // While read-only, the period change, the rename and the deletion must each be refused with a
  // message matching "skrivebeskyttet", and the name must stay as it was.
  book.set_read_only(true);
  check_equal(book.read_only(), true, "book0.7");
  check_throws_matching<std::runtime_error>(
      "book.0.8", [&] { book.change_dates(Simple_date("1.1.24"), Simple_date("1.5.25")); }, "skrivebeskyttet");
  check_throws_matching<std::runtime_error>("book.0.9", [&] { book.rename(new_name); }, "skrivebeskyttet");
  check_equal(book.name(), std::string("verdensfirmaet 2024"), "book.0.10");
  check_throws_matching<std::runtime_error>(
      "book.0.11", [&] { book.delete_account(Account_number(1002)); }, "skrivebeskyttet");
  // Writable again: with nothing posted, the same three changes succeed, even a period from 1.1.24
  // to 1.5.25 that runs past one year.
  book.set_read_only(false);

  check_no_throw("book.0.12", [&] { book.change_dates(Simple_date("1.1.24"), Simple_date("1.5.25")); });
  check_equal(book.start_date(), Simple_date("1.1.24"), "book.0.13");
  check_equal(book.end_date(), Simple_date("1.5.25"), "book.0.14");
  check_equal(book.debtor_accounting_is_used(), false, "book.0.15");
  check_equal(book.has_post_close_daybook_entries(), false, "book.0.16");
  check_no_throw("book.0.17", [&] { book.rename(new_name); });
  check_equal(book.name(), new_name, "book.0.18");
  check_equal(book.compose_new_book_name(), std::string("Havets verdensfirma 2025-2026"), "book.0.19");
  // Account 1002 exists only because post_test_book made the book with deletable_account, and
  // nothing is posted on it.
  check_no_throw("book.0.20 (part FL140)", [&] { book.delete_account(Account_number(1002)); });
}

// Once something is posted the start date is fixed, the end date cannot pass the postings,
// and a posted account stays.
void check_posting(Book& book, Self_check_book_folder& folder) {
  const std::vector<Daybook_entry> lines = {{"1", "1.4.24", "t1a", "o", "S", "", "10000", "b"}};
  folder.allow_only({old_vouchers});
  bool posted = false;
  book.set_read_only(true);
  // The commit object is passed as the callable; posted is shared between the refused read-only
  // attempt and the writable one that follows.
  check_throws_matching<std::runtime_error>("book1.1", Daybook_commit_call(book, lines, posted), "skrivebeskyttet");
  book.set_read_only(false);
  // The date checks below assume a posting exists, so they are skipped when the commit throws.
  if (!check_no_throw("book1.1", Daybook_commit_call(book, lines, posted))) return;

  // With a posting dated 1.4.24, the start date can no longer move, and the end date cannot be set
  // to 1.3.24, before that posting; going back to 31.12.24 is still accepted.
  check_throws_matching<std::runtime_error>(
      "book.1.2", [&] { book.change_dates(Simple_date("2.1.24"), Simple_date("31.12.24")); },
      "Startdato for regnskabet kan ikke ændres");
  check_throws_matching<std::runtime_error>(
      "book.1.3", [&] { book.change_dates(Simple_date("1.1.24"), Simple_date("1.3.24")); }, "der findes posteringer");
  check_no_throw("book.1.4", [&] { book.change_dates(Simple_date("1.1.24"), Simple_date("31.12.24")); });
  check_equal(book.start_date(), Simple_date("1.1.24"), "book.1.5");
  check_equal(book.end_date(), Simple_date("31.12.24"), "book.1.6");
  check_throws_matching<std::runtime_error>(
      "book.1.7 (part FL140)", [&] { book.delete_account(Account_number(1000)); }, "kan ikke slettes");
}

// An expense account with VAT code "K", no sum-from, balance not shown and no standard-chart
// number; only number, name and shortcut vary.
Account_description expense_account(int number, const std::string& name, const std::string& shortcut) {
  return Account_description(Account_number(number), name, Account_type::expense, shortcut, "K", Account_number(),
                             false, Erst_account_number());
}

// The account with one field replaced, and no standard-chart number.
Account_description changed(const Account_description& account, const std::string& name, Account_type type,
                            const std::string& shortcut) {
  return Account_description(account.number(), name, type, shortcut, account.vat_code(), account.sum_from(),
                             account.show_balance(), Erst_account_number());
}

// Numbers, names and shortcuts are unique, the last two without regard to letter case; a type
// changes only when allowed, and the chart's plausibility warning follows the types.
void check_accounts(Book& book, Self_check_book_folder& folder) {
  // The checks below read through chart after each add_account and update_account, and they expect
  // to see those updates.
  const Chart_of_accounts& chart = book.chart_of_accounts();
  book.set_read_only(true);
  check_throws_matching<std::runtime_error>(
      "book.2.1", [&] { book.add_account(expense_account(7400, "små", "s")); }, "skrivebeskyttet");
  book.set_read_only(false);
  // 7400 is taken, so the number clash is reported first. The next cases use 7401 and vary one
  // clash at a time: the name, then shortcut "s", then "S", which shows that shortcuts ignore
  // letter case.
  check_throws_matching<std::runtime_error>(
      "book.2.1", [&] { book.add_account(expense_account(7400, "små", "s")); }, "findes allerede");
  check_throws_matching<std::runtime_error>(
      "book.2.3", [&] { book.add_account(expense_account(7401, "små", "s")); }, "Navnet \"små\" er allerede brugt");
  check_throws_matching<std::runtime_error>(
      "book.2.4", [&] { book.add_account(expense_account(7401, "små2", "s")); }, "Navnet \"s\" er allerede brugt");
  check_throws_matching<std::runtime_error>(
      "book.2.5", [&] { book.add_account(expense_account(7401, "små2", "S")); }, "Navnet \"S\" er allerede brugt");
  check_no_throw("book.2.6", [&] { book.add_account(expense_account(7401, "små2", "s2")); });

  const Account_description a = chart.find_account_by_text("små2");
  check_equal(a.number(), Account_number(7401), "book.2.7");
  check_throws_matching<std::runtime_error>(
      "book.2.8", [&] { book.update_account(changed(a, "små", a.type(), a.shortcut())); },
      "Navnet \"små\" er allerede brugt");
  const auto type_of_a = [&] { return chart.find_account(Account_or_invoice_number(Account_number(7401))).type(); };
  // The type change to income is refused until allow_only admits account_type_change. After that,
  // income and then back to expense both succeed, and the plausibility warning stays empty.
  check_throws_matching<std::runtime_error>(
      "book.2.9", [&] { book.update_account(changed(a, a.name(), Account_type::income, a.shortcut())); },
      "kan ikke ændres");
  folder.allow_only({old_vouchers, account_type_change});
  check_no_throw("book.2.9a", [&] { book.update_account(changed(a, a.name(), Account_type::income, a.shortcut())); });
  check_equal(type_of_a() == Account_type::income, true, "book.2.9.b");
  check_no_throw("book.2.9c", [&] { book.update_account(changed(a, a.name(), Account_type::expense, a.shortcut())); });
  check_equal(type_of_a() == Account_type::expense, true, "book.2.9.c");
  check_equal(chart.plausibility_warning().empty(), true, "book.2.9.d");

  // Sales VAT has a posting; a regular type is still allowed, and an operating account among
  // the balance accounts is what the warning is for.
  const Account_description b = chart.find_account_by_text("86000");
  check_no_throw("book.2.9e", [&] { book.update_account(changed(b, b.name(), Account_type::expense, b.shortcut())); });
  check_equal(chart.plausibility_warning().empty(), false, "book.2.9.f");
  // b is a copy taken before the change, so passing it unchanged restores the original type and
  // clears the warning.
  check_no_throw("book.2.9.g", [&] { book.update_account(b); });
  check_equal(chart.plausibility_warning().empty(), true, "book.2.9.h");

  // Replacing the shortcut frees "s2", so looking it up gives an invalid number, while
  // "lillebitte" now finds 7401.
  check_no_throw("book.2.10", [&] { book.update_account(changed(a, a.name(), a.type(), "lillebitte")); });
  check_equal(chart.find_account_by_text("s2").number().is_valid(), false, "book.2.11");
  check_equal(chart.find_account_by_text("lillebitte").number(), Account_number(7401), "book.2.12");
}

void check_customers(Book& book) {
  struct Case {
    const char* id;
    const char* shortcut;
    const char* name;
    // Applied after the customer was added, then saved as a change; none when empty.
    void (*change)(Customer&);
  };
  // Case 3.1 only adds. Cases 3.2 and 3.3 then change the name or phone number on the same object,
  // keeping the uuid assigned before add_customer, and save it again.
  const Case cases[] = {
      {"book 3.1", "gv", "navnet", nullptr},
      {"book 3.2", "genvej", "a tavle a/s", [](Customer& customer) { customer.navn = "nyt navn"; }},
      {"book 3.3", "J", "Bord Bordhus a/s", [](Customer& customer) { customer.telefon = "10203040"; }},
  };
  for (const Case& c : cases)
    check_no_throw(c.id, [&] {
      Customer customer;
      customer.assign_new_uuid();
      customer.genvej = c.shortcut;
      customer.navn = c.name;
      book.add_customer(customer);
      if (c.change == nullptr) return;
      c.change(customer);
      book.update_customer(customer);
    });
}

}  // namespace

void post_test_book(std::string_view program_path, const std::filesystem::path& temporary_folder) {
  Self_check_book_folder folder(program_path, temporary_folder);
  check_equal(!Book().is_valid(), true, "book0.1");
  check_equal(Book().is_valid(), false, "book0.2");
  // The book is made with deletable_account so the first check has an unposted account to delete.
  Book book = folder.new_book(deletable_account);
  check_protection_dates_and_name(book);
  check_posting(book, folder);
  check_accounts(book, folder);
  check_customers(book);
}

}  // namespace valnor
