#include "talvero_engine/invoicing/invoice_item_editor.h"

#include <gtest/gtest.h>

#include "support/expect_error.h"
#include "talvero_engine/invoicing/invoice_draft.h"
#include "talvero_engine/invoicing/invoice_item_rows.h"
#include "talvero_engine/invoicing/invoice_test_support.h"

namespace valnor {
namespace {

using testing::expect_runtime_error;
using testing::Invoice_book;
using testing::product;

// The line dialogue over a book whose products are the consulting hours, the fee, a product
// on an account the chart lacks and one with a VAT code the book does not define.
struct Line_dialogue : Invoice_book {
  std::vector<Product> products = {testing::consulting(), testing::fee(),
                                   product("ukendt", "Ukendt konto", "10,00", "", 4711, ""),
                                   product("xmoms", "Forkert moms", "10,00", "", 1100, "X99")};

  Invoice_item_editor editor(bool allow_text_line = true, Invoice_item item = {}) {
    return Invoice_item_editor(book, products, allow_text_line, std::move(item));
  }
};

TEST(invoice_item_editor_test, a_product_with_a_unit_fills_quantity_unit_and_prices) {
  Line_dialogue dialogue;
  Invoice_item_editor editor = dialogue.editor();
  editor.product_changed("timer");
  Invoice_item_fields fields = editor.fields();
  EXPECT_EQ(fields.text, "Konsulenttimer");
  EXPECT_EQ(fields.account, "1100, Salg af ydelser, Danmark, momskode S25");
  EXPECT_EQ(fields.quantity, "1");
  EXPECT_EQ(fields.unit, "timer");
  EXPECT_EQ(fields.unit_price, "850,00");
  EXPECT_EQ(fields.price, "850,00");
  EXPECT_TRUE(fields.quantity_active && fields.unit_price_active && fields.price_active);

  editor.quantity_changed("2,5");
  EXPECT_EQ(editor.fields().price, "2.125,00");
  editor.unit_price_changed("100");
  EXPECT_EQ(editor.fields().price, "250,00");
}

TEST(invoice_item_editor_test, a_typed_price_empties_the_quantity) {
  Line_dialogue dialogue;
  Invoice_item_editor editor = dialogue.editor();
  editor.product_changed("timer");
  editor.quantity_changed("3");
  editor.price_changed("80,00");
  EXPECT_EQ(editor.fields().quantity, "");
  EXPECT_EQ(editor.fields().price, "80,00");
  editor.accept();
  EXPECT_EQ(editor.result().line_text(), "Konsulenttimer");
  EXPECT_EQ(editor.result().line_total, Money(80));
}

TEST(invoice_item_editor_test, a_product_without_a_unit_takes_only_a_price) {
  Line_dialogue dialogue;
  Invoice_item_editor editor = dialogue.editor();
  editor.product_changed("gebyr");
  const Invoice_item_fields fields = editor.fields();
  EXPECT_FALSE(fields.quantity_active);
  EXPECT_FALSE(fields.unit_price_active);
  EXPECT_TRUE(fields.price_active);
  EXPECT_EQ(fields.price, "200,00");
  // Without a unit the unit price is not the user's to change.
  editor.unit_price_changed("1,00");
  EXPECT_EQ(editor.fields().price, "200,00");
}

TEST(invoice_item_editor_test, accept_names_the_first_thing_missing) {
  struct Case {
    const char* name;
    bool allow_text_line;
    const char* product;
    const char* text;      // typed after the product; nullptr leaves the product's
    const char* unit_price;  // typed; nullptr types nothing
    const char* price;       // typed; nullptr types nothing
    const char* message;
  };
  const Case cases[] = {
      {"only a text, where no text lines are allowed", false, "", "Tekst", nullptr, nullptr, "Vælg produkt"},
      {"nothing at all", true, "", "", nullptr, nullptr, "Vælg produkt"},
      {"a product whose text was erased", true, "timer", "", nullptr, nullptr, "Produkttekst mangler"},
      {"a unit price that is no amount", true, "timer", nullptr, "gratis", nullptr,
       "Angiv antal enheder eller totalpris"},
      {"a price that is no amount", true, "gebyr", nullptr, nullptr, "gratis", "Angiv pris"},
      {"a VAT code the book lacks", true, "xmoms", nullptr, nullptr, nullptr,
       "Varens momskode 'X99' findes ikke - ret varen!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line_dialogue dialogue;
    Invoice_item_editor editor = dialogue.editor(c.allow_text_line);
    editor.product_changed(c.product);
    if (c.text) editor.text_changed(c.text);
    if (c.unit_price) editor.unit_price_changed(c.unit_price);
    if (c.price) editor.price_changed(c.price);
    expect_runtime_error([&] { editor.accept(); }, c.message);
    EXPECT_FALSE(editor.accepted());
    EXPECT_TRUE(editor.result().text.empty());
  }
}

// "Tilføj post", "Redigér", "Sle&t" and "Ryk op" as the invoice dialogues run them.
TEST(invoice_item_editor_test, the_invoice_takes_product_and_text_lines_and_drops_the_rest) {
  Line_dialogue dialogue;
  Invoice_draft draft;

  Invoice_item_editor text = dialogue.editor();
  text.text_changed("Levering uge 12");
  text.accept();
  EXPECT_TRUE(draft.add_line(text.result()));

  Invoice_item_editor hours = dialogue.editor();
  hours.product_changed("timer");
  hours.quantity_changed("2");
  hours.accept();
  EXPECT_TRUE(draft.add_line(hours.result()));

  // A price typed for a product whose account the chart lacks closes the dialogue, but the
  // line has nothing to be posted on and is dropped.
  Invoice_item_editor unknown = dialogue.editor();
  unknown.product_changed("ukendt");
  EXPECT_TRUE(unknown.fields().price_active);
  unknown.price_changed("10,00");
  unknown.accept();
  EXPECT_FALSE(draft.add_line(unknown.result()));

  // Leaving the dialogue without "Gem" adds nothing, and leaves an edited line as it was.
  Invoice_item_editor cancelled = dialogue.editor(true, draft.items[1]);
  cancelled.quantity_changed("7");
  EXPECT_FALSE(draft.add_line(cancelled.result()));
  EXPECT_FALSE(draft.edit_line(1, cancelled.result()));
  EXPECT_EQ(draft.items[1].line_total, Money(1700));

  Invoice_item_editor edited = dialogue.editor(true, draft.items[1]);
  edited.quantity_changed("3");
  edited.accept();
  EXPECT_TRUE(draft.edit_line(1, edited.result()));
  EXPECT_FALSE(draft.edit_line(2, edited.result()));

  const Invoice_item_rows rows(draft.items);
  ASSERT_EQ(rows.row_count(), 2);
  const auto row = [&](int r) {
    std::vector<std::string> texts;
    for (int column = 0; column < rows.column_count(); ++column) texts.push_back(rows.cell(r, column).text);
    return texts;
  };
  EXPECT_EQ(row(0), (std::vector<std::string>{"Levering uge 12", "", "", ""}));
  EXPECT_EQ(row(1), (std::vector<std::string>{"Konsulenttimer, 3 timer à kr 850,00",
                                              "1100, Salg af ydelser, Danmark", "S25", "2.550,00"}));
  EXPECT_EQ(rows.cell(1, Invoice_item_rows::amount_column).alignment, Cell_alignment::right);
  EXPECT_EQ(rows.cell(1, Invoice_item_rows::vat_code_column).alignment, Cell_alignment::centre);

  EXPECT_FALSE(draft.move_line_up(0));
  EXPECT_FALSE(draft.move_line_up(2));
  EXPECT_TRUE(draft.move_line_up(1));
  EXPECT_EQ(row(0)[0], "Konsulenttimer, 3 timer à kr 850,00");
  EXPECT_FALSE(draft.delete_line(2));
  EXPECT_TRUE(draft.delete_line(0));
  EXPECT_EQ(rows.row_count(), 1);
  EXPECT_EQ(row(0)[0], "Levering uge 12");
}

TEST(invoice_item_editor_test, fields_read_what_is_no_number_as_nothing) {
  EXPECT_FALSE(read_quantity_field("to").is_valid());
  EXPECT_EQ(read_quantity_field(" 1,5 ").value(), 1.5);
  EXPECT_EQ(read_money_field("12,50"), Money(12.5));
  EXPECT_EQ(read_money_field("gratis"), Money());
  // An amount no book can store is no amount either.
  EXPECT_EQ(read_money_field("99.000.000.000.000,00"), Money());
}

}  // namespace
}  // namespace valnor
