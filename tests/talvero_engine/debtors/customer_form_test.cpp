/*
 * Checks check_customer_form, which validates a Customer_form against the register and the
 * customer being edited. It returns either the first failing rule as a field and message or the
 * accepted Customer. A Customer_form is an array of texts indexed by Customer_field, and
 * customer_form converts a Customer back into one. The tests also cover the field labels and the
 * balance label shown under the fields.
 */
#include "talvero_engine/debtors/customer_form.h"

#include "talvero_engine/book/book.h"
#include "talvero_engine/debtors/debtors_test_support.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::Book_environment;
using testing::debtor_book;
using testing::make_customer;

Customer_register two_customers() {
  Customer_register customers;
  customers.add_or_update(make_customer("u-acme", "acme", "Acme ApS"), false);
  customers.add_or_update(make_customer("u-bo", "bo", "Bo Jensen"), false);
  return customers;
}

// Fills only the shortcut and name fields and leaves every other field empty.
Customer_form form(std::string genvej, std::string navn) {
  Customer_form typed;
  typed[static_cast<std::size_t>(Customer_field::genvej)] = std::move(genvej);
  typed[static_cast<std::size_t>(Customer_field::navn)] = std::move(navn);
  return typed;
}

TEST(customer_form_test, the_first_failing_rule_names_its_field_and_message) {
  const Customer_register customers = two_customers();
  const Customer acme = customers.get_by_uuid("u-acme");
  const Customer none;
  struct Case {
    const char* what;
    Customer original;
    Customer_form typed;
    std::optional<Customer_form_problem> expected;  // none when accepted
  };
  // The duplicate message quotes the text exactly as typed, blanks and letter case included.
  const auto taken = [](Customer_field field, const std::string& text) {
    return Customer_form_problem{field, "Kunde med navn eller genvej '" + text + "' findes allerede"};
  };
  // The rules run in order: empty shortcut, empty name, name clash, then shortcut clash. A clash
  // ignores letter case and surrounding blanks and checks both names and shortcuts. An edit may
  // keep its own texts unchanged, yet a change of only letter case in its own name or shortcut is
  // still refused.
  const Case cases[] = {
      {"both empty: the shortcut first", none, form("", ""),
       Customer_form_problem{Customer_field::genvej, "Feltet 'Genvej' må ikke være tomt"}},
      {"empty name", none, form("ny", ""),
       Customer_form_problem{Customer_field::navn, "Feltet 'Navn' må ikke være tomt"}},
      {"a new name that is another's shortcut, in other case and with blanks", none, form("ny", "  ACME "),
       taken(Customer_field::navn, "  ACME ")},
      {"a new shortcut that is another's name", none, form("bo jensen", "Ny"),
       taken(Customer_field::genvej, "bo jensen")},
      {"the name is tested before the shortcut", none, form("bo", "acme aps"), taken(Customer_field::navn, "acme aps")},
      {"a new customer", none, form("ny", "Ny Kunde"), std::nullopt},
      {"a new customer whose name is its own shortcut", none, form("ny", "NY"), std::nullopt},
      {"a name of blanks passes; the book refuses it", none, form("ny", "   "), std::nullopt},
      {"an edit that keeps name and shortcut", acme, form("acme", "Acme ApS"), std::nullopt},
      {"an edit that renames", acme, form("acme", "Acme Holding ApS"), std::nullopt},
      {"an edit to another's name", acme, form("acme", "Bo Jensen"), taken(Customer_field::navn, "Bo Jensen")},
      {"an edit of only the letter case of its own name", acme, form("acme", "ACME APS"),
       taken(Customer_field::navn, "ACME APS")},
      {"an edit of only the letter case of its own shortcut", acme, form("Acme", "Acme ApS"),
       taken(Customer_field::genvej, "Acme")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The outcome is a variant, and the alternative it holds tells refusal from acceptance.
    const Customer_form_outcome outcome = check_customer_form(customers, c.original, c.typed);
    if (c.expected) {
      ASSERT_TRUE(std::holds_alternative<Customer_form_problem>(outcome));
      EXPECT_EQ(std::get<Customer_form_problem>(outcome), *c.expected);
    } else {
      EXPECT_TRUE(std::holds_alternative<Customer>(outcome));
    }
  }
}

TEST(customer_form_test, the_accepted_customer_holds_the_texts_as_typed_and_keeps_what_has_no_field) {
  const Customer_register customers = two_customers();
  Customer_form typed;
  // Every field gets a distinct text with blanks around it, to show that nothing is trimmed.
  for (std::size_t i = 0; i < customer_field_count; ++i) typed[i] = " tekst " + std::to_string(i);

  // A new customer gets a fresh uuid of 36 characters, the length of a textual UUID.
  const Customer added = std::get<Customer>(check_customer_form(customers, Customer(), typed));
  EXPECT_EQ(added.internal_uuid.size(), 36u);
  // Converting the accepted customer back gives exactly the typed form.
  EXPECT_EQ(customer_form(added), typed);

  // mere3 and mere4 have no form field, so an edit must carry them over from the original.
  Customer original = customers.get_by_uuid("u-bo");
  original.mere3 = "m3";
  original.mere4 = "m4";
  const Customer edited = std::get<Customer>(check_customer_form(customers, original, typed));
  EXPECT_EQ(edited.internal_uuid, "u-bo");
  // The form's eleventh field, index 10, is stored in note2.
  EXPECT_EQ(edited.note2, " tekst 10");
  EXPECT_EQ(edited.mere3, "m3");
  EXPECT_EQ(edited.mere4, "m4");

  // An edit that changes nothing is the customer itself, so nothing needs storing.
  EXPECT_EQ(std::get<Customer>(check_customer_form(customers, original, customer_form(original))), original);
  // customer_field_labels is indexed by field in the same way as the form.
  EXPECT_EQ(customer_field_labels[static_cast<std::size_t>(Customer_field::adresse1)], "Adresse 1");
}

// The dialogue once left the typed texts in the caller's customer when "Gem" was refused, and
// the caller stored whatever had an identity when the window was closed with its close
// control. A refused save now yields no customer at all, so a case-only rename that the rules
// refuse never reaches the book.
TEST(customer_form_test, a_refused_save_leaves_nothing_for_the_book_to_store) {
  Book_environment environment;
  Book book = debtor_book(environment, {make_customer("u-acme", "acme", "Acme ApS")}, {});
  const Customer stored = book.customers().get_by_uuid("u-acme");
  Customer_form typed = customer_form(stored);
  typed[static_cast<std::size_t>(Customer_field::navn)] = "ACME APS";
  // A case-only rename of its own name clashes and is refused.
  const Customer_form_outcome outcome = check_customer_form(book.customers(), stored, typed);
  EXPECT_FALSE(std::holds_alternative<Customer>(outcome));
  // The book is updated only when the outcome holds a Customer, so a refusal leaves the stored
  // customer equal to before.
  if (const Customer* accepted = std::get_if<Customer>(&outcome)) book.update_customer(*accepted);
  EXPECT_EQ(book.customers().get_by_uuid("u-acme"), stored);
}

TEST(customer_form_test, the_shown_customer_has_its_balance_under_the_fields) {
  // Amounts use a thousands dot, a decimal comma and a leading minus, followed by " kr".
  EXPECT_EQ(customer_balance_label(Money(0)), "Samlet fakturasaldo: 0,00 kr");
  EXPECT_EQ(customer_balance_label(-Money(1234.56)), "Samlet fakturasaldo: -1.234,56 kr");
}

}  // namespace
}  // namespace valnor
