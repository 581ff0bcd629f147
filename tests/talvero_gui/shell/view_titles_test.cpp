/*
 * Checks that view_title gives each kind of view its window title for a book named "Firma 2024",
 * or no title for views that title themselves, and that now_showing_text gives each kind its log
 * name.
 */
#include "talvero_gui/shell/view_titles.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

using V = Now_showing_type;

TEST(view_titles_test, each_view_has_its_title) {
  struct Case {
    Now_showing_type kind;
    // Empty where view_title must return no title, as for the journal, account and balance views.
    std::optional<std::string> title;
  };
  const Case cases[] = {
      {V::select, "Talvero - Vælg regnskab"},
      {V::metadata, "Talvero - Firma 2024 - Stamdata"},
      {V::daybook, "Talvero - Firma 2024 - Kassekladde"},
      {V::layout, "Talvero - Firma 2024 - Kontoplan"},
      {V::vat_codes, "Talvero - Firma 2024 - Momskoder"},
      {V::transaction_numbers, "Talvero - Firma 2024 - Oversigt over anvendte bilags- og fakturanumre"},
      {V::vouchers, "Talvero - Firma 2024 - Bilagsfiler"},
      {V::customers, "Talvero - Firma 2024 - Kunder"},
      {V::customer_account_sheet, "Talvero - Firma 2024 - Kundekonto"},
      {V::products, "Talvero - Firma 2024 - Varer"},
      {V::invoices, "Talvero - Firma 2024 - Fakturaer/Kreditnotaer"},
      // These views set their own title, with their period or account.
      {V::journal, {}},
      {V::account, {}},
      {V::balance, {}},
      // No view, as after a data folder whose books cannot be listed.
      {V::none, "Talvero"},
  };
  for (const Case& c : cases) {
    // Each failure is traced by the kind's log name, so this loop also relies on now_showing_text.
    SCOPED_TRACE(now_showing_text(c.kind));
    EXPECT_EQ(view_title(c.kind, "Firma 2024"), c.title);
  }
}

TEST(view_titles_test, kinds_have_their_log_names) {
  EXPECT_EQ(now_showing_text(V::none), "undefined");
  EXPECT_EQ(now_showing_text(V::vat_codes), "vat codes");
  EXPECT_EQ(now_showing_text(V::customer_account_sheet), "customer account sheet");
  EXPECT_EQ(now_showing_text(V::invoices), "invoices");
  // A kind made by casting 15 must log as "undefined", the same text as V::none.
  EXPECT_EQ(now_showing_text(static_cast<V>(15)), "undefined");
}

}  // namespace
}  // namespace valnor
