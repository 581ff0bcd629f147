/*
 * Tests the account dialogue's checks and saves. check_account_entry turns the typed fields into
 * at most one problem and names the field to focus, and save_account_entry converts the typed
 * texts and writes the account into a book, refusing anything the book's own rules reject. Each
 * test builds a fresh book in a temporary environment and, where storage matters, reopens it to
 * read back what was saved. The checks run against small_erst_chart and standard_vat_codes.
 */
#include "talvero_engine/ledger/account_entry.h"

#include "talvero_engine/account_test_support.h"
#include "talvero_engine/book_test_support.h"

#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace valnor {
namespace {

using testing::Book_environment;
using testing::folder_contents;
using testing::small_erst_chart;
using testing::standard_vat_codes;
using Field = Account_entry_field;

// Looks an account up by number by wrapping it for the chart's Account_or_invoice_number lookup.
Account_description find(const Book& book, int number) {
  return book.chart_of_accounts().find_account(Account_or_invoice_number(Account_number(number)));
}

// The entry holds the type as the dialogue's list index, so the tests pass the enum's integer
// value.
int type_index(Account_type type) { return static_cast<int>(type); }

Account_entry entry(const std::string& number, const std::string& name, Account_type type) {
  Account_entry e;
  e.number = number;
  e.name = name;
  e.type_index = type_index(type);
  return e;
}

// One field changed from a valid new income account.
template <class Change>
Account_entry income_with(Change change) {
  // Starts from a valid new income account, 1150 "Andet salg", which each case then breaks in one
  // field.
  Account_entry e = entry("1150", "Andet salg", Account_type::income);
  change(e);
  return e;
}

TEST(account_entry_test, each_problem_names_the_field_that_gets_the_focus) {
  struct Case {
    Account_entry entry;
    std::string message;
    Field field;
  };
  const Account_type sum = Account_type::income_sum;
  // Each case expects exactly one problem, the first the check meets, together with the field the
  // dialogue should focus for it.
  const Case cases[] = {
      // The number first, with the reader's own text after the lead-in.
      {income_with([](Account_entry& e) { e.number = "abc"; }),
       "Kontonummer: \"abc\" er ikke et gyldigt kontonummer", Field::number},
      {income_with([](Account_entry& e) { e.number = "100000"; }),
       "Kontonummer: \"100000\" er ikke et gyldigt kontonummer", Field::number},
      {income_with([](Account_entry& e) { e.name = ""; }), "Kontonavn mangler", Field::name},
      // No type chosen, or one past the list.
      {income_with([](Account_entry& e) { e.type_index = -1; }), "Kontotype: account_type_from_index: range error",
       Field::type},
      {income_with([](Account_entry& e) { e.type_index = 10; }), "Kontotype: account_type_from_index: range error",
       Field::type},
      // A sum account needs where it sums from; an empty text is no number either.
      {entry("1190", "Salg i alt", sum), "Sumfra: \"\" er ikke et gyldigt kontonummer", Field::sum_from},
      {income_with([](Account_entry& e) { e.sum_from = "1000"; }), "Sumfra kan kun angives for sumkonti",
       Field::sum_from},
      {income_with([](Account_entry& e) {
         e.type_index = type_index(Account_type::text);
         e.shortcut = "x";
       }),
       "Genvej kan kun angives for regulære konti", Field::shortcut},
      {income_with([](Account_entry& e) {
         e.type_index = type_index(Account_type::asset);
         e.vat_code = "S25";
       }),
       "Momskode kan kun angives for driftkonti", Field::vat_code},
      // The VAT code is checked before the ERST number.
      {income_with([](Account_entry& e) {
         e.type_index = type_index(Account_type::text);
         e.vat_code = "S25";
         e.erst_number = "10";
       }),
       "Momskode kan kun angives for driftkonti", Field::vat_code},
      {income_with([](Account_entry& e) {
         e.type_index = type_index(sum);
         e.sum_from = "1000";
         e.show_balance = true;
       }),
       "Saldovisning i kassekladde kan kun angives for regulære konti", Field::show_balance},
      {income_with([](Account_entry& e) {
         e.type_index = type_index(sum);
         e.sum_from = "1000";
         e.erst_number = "10";
       }),
       "ERST kontonummer: kan kun angives for regulære konti", Field::erst_number},
      {income_with([](Account_entry& e) { e.erst_number = "abc"; }), "ERST kontonummer: 'abc' er ikke gyldigt",
       Field::erst_number},
      {income_with([](Account_entry& e) { e.erst_number = "10000"; }), "ERST kontonummer: '10000' er ikke gyldigt",
       Field::erst_number},
      // The standard chart's mapping rules.
      {income_with([](Account_entry& e) { e.erst_number = "11"; }),
       "ERST kontonummer: Konto 1150 henviser til ERST-konto 11, der ikke findes i ERST_kontoplanen",
       Field::erst_number},
      {income_with([](Account_entry& e) { e.erst_number = "500"; }),
       "ERST kontonummer: Konto 1150 henviser til ERST-konto 500, der er markeret som 'Sum 10-499'",
       Field::erst_number},
      {income_with([](Account_entry& e) { e.erst_number = "1001"; }),
       "ERST kontonummer: Konto 1150 henviser til ERST-konto 1001, der ikke er en driftkonto.", Field::erst_number},
      {income_with([](Account_entry& e) {
         e.type_index = type_index(Account_type::liability);
         e.erst_number = "1001";
       }),
       "ERST kontonummer: Konto 1150 henviser til ERST-konto 1001, der ikke er en passivkonto.", Field::erst_number},
  };
  // Built once and passed to every check, which takes the ERST mapping rules from it.
  const Erst_chart erst_chart = small_erst_chart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The comparison covers both the message and the field, so a right text with the wrong focus
    // still fails.
    EXPECT_EQ(check_account_entry(c.entry, standard_vat_codes(), erst_chart), (Account_entry_problem{c.message, c.field}));
  }
}

TEST(account_entry_test, numbers_are_read_by_their_leading_integer) {
  const Erst_chart erst_chart = small_erst_chart();
  Book_environment environment;
  Book book = environment.new_book("A");
  // Each field holds a value the save must keep or trim. "1150a" reads as account 1150 and "10
  // xyz" as ERST account 10, and the check accepts both.
  Account_entry typed = income_with([](Account_entry& e) {
    e.number = "1150a";
    e.vat_code = "S25";
    e.shortcut = "as";
    e.erst_number = "10 xyz";
    e.show_balance = true;
  });
  EXPECT_EQ(check_account_entry(typed, standard_vat_codes(), erst_chart), std::nullopt);
  // The save returns the number it stored the account under, here the leading integer of the typed
  // text.
  EXPECT_EQ(save_account_entry(book, typed, false, erst_chart), Account_number(1150));
  const Account_description saved = find(book, 1150);
  EXPECT_EQ(saved.name(), "Andet salg");
  EXPECT_EQ(saved.shortcut(), "as");
  EXPECT_EQ(saved.vat_code(), "S25");
  EXPECT_TRUE(saved.show_balance());
  EXPECT_EQ(saved.erst_account_number(), Erst_account_number(10));
}

// The daybook fills an account's VAT code into its lines and posts only the book's codes, so
// the account holds the code as the book writes it, or none.
TEST(account_entry_test, the_vat_code_is_stored_in_capitals_as_the_book_knows_it) {
  struct Case {
    std::string typed;
    std::string stored;
  };
  // Lower case is raised and surrounding whitespace is trimmed; "-" is kept as it is, and a blank
  // entry is stored as no code.
  const Case cases[] = {
      {"s25", "S25"},
      {" kfuld\t", "KFULD"},
      // No code may be used on the account's lines.
      {"-", "-"},
      // An account without a code.
      {"", ""},
      {"  ", ""},
  };
  const Erst_chart erst_chart = small_erst_chart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new environment for each case, so each case adds its 1150 fresh with no earlier save in
    // the way.
    Book_environment environment;
    {
      // The book goes out of scope before it is opened again, so the expectations read the stored
      // accounts back, not the object that saved them.
      Book book = environment.new_book("A");
      save_account_entry(book, income_with([&](Account_entry& e) { e.vat_code = c.typed; }), false, erst_chart);
      // An existing account's code is read the same way.
      Account_entry sale = entry("1100", "Salg af ydelser, Danmark", Account_type::income);
      sale.vat_code = c.typed;
      // true marks 1100 as an existing account, one the standard chart already holds.
      save_account_entry(book, sale, true, erst_chart);
    }
    const Book book = environment.open("A");
    EXPECT_EQ(find(book, 1150).vat_code(), c.stored);
    EXPECT_EQ(find(book, 1100).vat_code(), c.stored);
  }
}

// The refusal of a code that the installation's VAT codes lack.
std::string unknown_vat_code(const std::string& code) {
  // The refusal lists the installation's codes, then advises leaving the field empty.
  return "Momskode \"" + code +
         "\" findes ikke i regnskabet.\n"
         "Regnskabets momskoder er:\nEUV, EUY, IMPV, IMPY, KFRI, KFULD, KHALV, KREST, S25, SEKV, SEKY, SEUV, SEUY, "
         "SFRI\nLad feltet stå tomt for en konto uden momskode.";
}

TEST(account_entry_test, a_vat_code_the_book_lacks_is_refused_with_the_codes_it_has) {
  const Account_entry typed = income_with([](Account_entry& e) { e.vat_code = "xyz"; });
  const Erst_chart erst_chart = small_erst_chart();
  // The code is reported in capitals, as it would be stored, and the focus goes to the VAT code
  // field.
  EXPECT_EQ(check_account_entry(typed, standard_vat_codes(), erst_chart),
            (Account_entry_problem{unknown_vat_code("XYZ"), Field::vat_code}));
  // With an empty Vat_codes, the message says the book has no codes instead of listing them.
  EXPECT_EQ(check_account_entry(typed, Vat_codes(), erst_chart),
            (Account_entry_problem{"Momskode \"XYZ\" findes ikke i regnskabet.\nRegnskabet har ingen momskoder.\n"
                                   "Lad feltet stå tomt for en konto uden momskode.",
                                   Field::vat_code}));
  // Only a code within the text counts; the ERST number after it is not reached.
  EXPECT_EQ(check_account_entry(income_with([](Account_entry& e) {
                                  e.vat_code = "S 25";
                                  e.erst_number = "abc";
                                }),
                                standard_vat_codes(), erst_chart)
                ->field,
            Field::vat_code);
}

TEST(account_entry_test, accounts_are_added_and_changed_through_the_book) {
  const Erst_chart erst_chart = small_erst_chart();
  Book_environment environment;
  {
    Book book = environment.new_book("A");
    // A sum account summing from 1100 is added as new; the bank account 5310 already exists and is
    // changed, its ERST number set to 1001.
    Account_entry sum = entry("1195", "Salg i alt", Account_type::income_sum);
    sum.sum_from = "1100";
    EXPECT_EQ(save_account_entry(book, sum, false, erst_chart), Account_number(1195));
    Account_entry bank = entry("5310", "Bankkonto", Account_type::asset);
    bank.erst_number = "1001";
    EXPECT_EQ(save_account_entry(book, bank, true, erst_chart), Account_number(5310));
  }
  const Book book = environment.open("A");
  EXPECT_EQ(find(book, 1195).sum_from(), Account_number(1100));
  EXPECT_EQ(find(book, 5310).name(), "Bankkonto");
  EXPECT_EQ(find(book, 5310).erst_account_number(), Erst_account_number(1001));
  // The typed values are the whole account: the unticked box takes the balance off the daybook.
  EXPECT_FALSE(find(book, 5310).show_balance());
}

// What a failed save tells the dialogue: the text, and the field to focus when it names one.
struct Refusal {
  std::string message;
  std::optional<Field> field;
};

// Runs the action and turns its exception into a Refusal. An Account_entry_error keeps its field,
// any other runtime_error gives none, and an action that does not throw adds a test failure and
// returns an empty Refusal.
template <class Action>
Refusal refusal_of(Action&& action) {
  try {
    action();
  } catch (const Account_entry_error& error) {
    return {error.what(), error.field};
  } catch (const std::runtime_error& error) {
    return {error.what(), std::nullopt};
  }
  ADD_FAILURE() << "not refused";
  return {};
}

TEST(account_entry_test, a_refused_save_changes_nothing_and_names_a_field_only_for_the_typed_values) {
  struct Case {
    const char* what;
    Account_entry entry;
    bool existing;
    bool read_only;
    std::string message;
    std::optional<Field> field;
  };
  // A sum account whose sum-from, 2000, lies above its own number, 1195. The field checks pass, so
  // the book's own rule refuses it, with no field to focus.
  Account_entry sum_from_above = entry("1195", "Salg i alt", Account_type::income_sum);
  sum_from_above.sum_from = "2000";
  // Only the first three cases fail on the typed values and name a field. A number or name already
  // in the chart, the book's sum rule and write protection give plain refusals.
  const Case cases[] = {
      {"a typed value",
       income_with([](Account_entry& e) {
         e.type_index = type_index(Account_type::asset);
         e.vat_code = "S25";
       }),
       false, false, "Momskode kan kun angives for driftkonti", Field::vat_code},
      {"a VAT code the book lacks, on a new account", income_with([](Account_entry& e) { e.vat_code = "XYZ"; }),
       false, false, unknown_vat_code("XYZ"), Field::vat_code},
      {"a VAT code the book lacks, on an existing account",
       [] {
         Account_entry sale = entry("1100", "Salg af ydelser, Danmark", Account_type::income);
         sale.vat_code = "s26";
         return sale;
       }(),
       true, false, unknown_vat_code("S26"), Field::vat_code},
      {"the account's own rule", sum_from_above, false, false,
       "Sum-fra er ikke lavere end kontonummeret for Sumkontoen", std::nullopt},
      {"a number in use", entry("1100", "Salg", Account_type::income), false, false,
       "Konto 1100 findes allerede i kontoplanen", std::nullopt},
      {"a name in use", entry("1150", "Bank", Account_type::income), false, false,
       "Navnet \"Bank\" er allerede brugt til konto 5310", std::nullopt},
      {"a write-protected book", entry("1100", "Salg", Account_type::income), true, true,
       "Regnskabet er skrivebeskyttet", std::nullopt},
  };
  const Erst_chart erst_chart = small_erst_chart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Book_environment environment;
    Book book = environment.new_book("A");
    if (c.read_only) book.set_read_only(true);
    // The folder's contents before the save; comparing them afterwards shows that a refused save
    // writes nothing, whatever refused it.
    const auto files = folder_contents(book.folder());
    const Refusal refusal = refusal_of([&] { save_account_entry(book, c.entry, c.existing, erst_chart); });
    EXPECT_EQ(refusal.message, c.message);
    EXPECT_EQ(refusal.field, c.field);
    EXPECT_EQ(folder_contents(book.folder()), files);
  }
}

TEST(account_entry_test, an_erst_account_reads_as_its_number_mark_and_text) {
  // The number and the non-empty parts are joined with ", ", so an empty mark is left out.
  EXPECT_EQ(erst_account_text({Erst_account_number(10), "", "Salg"}), "10, Salg");
  EXPECT_EQ(erst_account_text({Erst_account_number(500), "Sum 10-499", "Omsætning i alt"}),
            "500, Sum 10-499, Omsætning i alt");
  // The row a standard chart lacks.
  EXPECT_EQ(erst_account_text({}), "");
}

}  // namespace
}  // namespace valnor
