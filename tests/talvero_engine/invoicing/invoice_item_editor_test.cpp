/*
 * Checks the editor behind the invoice line dialogue. Each test builds a Line_dialogue, opens an
 * Invoice_item_editor over its book and products, and drives it through the *_changed calls as
 * typing would. It then reads fields(), or calls accept() and result(). A refusal arrives as an
 * Invoice_item_error carrying the message and the field to mend, and expect_refusal checks both.
 * An optional check callback lets an Invoice_draft veto a line against the whole invoice during
 * accept. The later tests pass accepted results to the draft's add, edit, move and delete calls,
 * read them back through Invoice_item_rows, and test the free field readers.
 */
#include "talvero_engine/invoicing/invoice_item_editor.h"

#include <gtest/gtest.h>

#include "support/expect_error.h"
#include "talvero_engine/invoicing/invoice_draft.h"
#include "talvero_engine/invoicing/invoice_item_rows.h"
#include "talvero_engine/invoicing/invoice_test_support.h"

namespace valnor {
namespace {

using testing::Invoice_book;
using testing::product;

// The line dialogue over a book whose products are the consulting hours, the fee, a product
// on an account the chart lacks, one on a sum account and one with a VAT code the book does
// not define.
struct Line_dialogue : Invoice_book {
  // The last three products each trip one refusal in accept: account 4711 is not in the chart,
  // 1190 is a sum account, and VAT code X99 is not defined. A test may push more products before
  // calling editor(), since the vector is read only when an editor is opened.
  std::vector<Product> products = {testing::consulting(), testing::fee(),
                                   product("ukendt", "Ukendt konto", "10,00", "", 4711, ""),
                                   product("sum", "Sumkonto", "10,00", "", 1190, ""),
                                   product("xmoms", "Forkert moms", "10,00", "", 1100, "X99")};

  // The defaults open a new, empty line with text lines allowed and no invoice-level check. Tests
  // that edit an existing line pass that line, and tests that weigh a line against a draft pass a
  // check that calls Invoice_draft::check_line.
  Invoice_item_editor editor(bool allow_text_line = true, Invoice_item item = {}, Invoice_line_check check = {}) {
    return Invoice_item_editor(book, products, allow_text_line, std::move(item), std::move(check));
  }
};

// The refusal's text and the field it names.
template <class Action>
void expect_refusal(Action&& action, Invoice_item_field field, const std::string& message) {
  // A call that returns normally is reported as a failure rather than passing silently. Any
  // exception other than Invoice_item_error escapes the catch and fails the test as well.
  try {
    action();
    ADD_FAILURE() << "nothing was refused";
  } catch (const Invoice_item_error& error) {
    EXPECT_EQ(error.what(), message);
    EXPECT_EQ(error.field(), field);
  }
}

// A product with a unit starts at quantity 1, so the price is 1 × 850,00. Every field is active
// because each of them can still be changed.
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

  // 2,5 × 850,00 = 2.125,00, read with the decimal comma and shown with the thousands dot.
  editor.quantity_changed("2,5");
  EXPECT_EQ(editor.fields().price, "2.125,00");
  // The quantity of 2,5 stays when the unit price changes, so 2,5 × 100 gives 250,00.
  editor.unit_price_changed("100");
  EXPECT_EQ(editor.fields().price, "250,00");
}

TEST(invoice_item_editor_test, a_typed_price_empties_the_quantity) {
  Line_dialogue dialogue;
  Invoice_item_editor editor = dialogue.editor();
  editor.product_changed("timer");
  editor.quantity_changed("3");
  // A typed total overrides the calculation. The quantity is emptied so the line total is 80,00
  // itself and not 3 × 850,00, and the accepted line's text no longer names a quantity and unit.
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

// The expected field is where the dialogue would send the user. A unit price that is no amount
// names the quantity field, because the message asks for a quantity or a total price.
TEST(invoice_item_editor_test, accept_names_the_first_thing_missing_and_its_field) {
  using Field = Invoice_item_field;
  struct Case {
    const char* name;
    bool allow_text_line;
    const char* product;
    const char* text;      // typed after the product; nullptr leaves the product's
    const char* unit_price;  // typed; nullptr types nothing
    const char* price;       // typed; nullptr types nothing
    Field field;
    const char* message;
  };
  const Case cases[] = {
      {"only a text, where no text lines are allowed", false, "", "Tekst", nullptr, nullptr, Field::product,
       "Vælg produkt"},
      {"nothing at all", true, "", "", nullptr, nullptr, Field::product, "Vælg produkt"},
      {"a product whose text was erased", true, "timer", "", nullptr, nullptr, Field::text, "Produkttekst mangler"},
      {"a unit price that is no amount", true, "timer", nullptr, "gratis", nullptr, Field::quantity,
       "Angiv antal enheder eller totalpris"},
      {"a price that is no amount", true, "gebyr", nullptr, nullptr, "gratis", Field::price, "Angiv pris"},
      {"a VAT code the book lacks", true, "xmoms", nullptr, nullptr, nullptr, Field::product,
       "Varens momskode 'X99' findes ikke - ret varen!"},
      // Such a line could never be posted; it is not dropped without a word either.
      {"an account the chart lacks", true, "ukendt", nullptr, nullptr, "10,00", Field::product,
       "Varens konto 4711 findes ikke i kontoplanen - ret varen!"},
      {"a sum account", true, "sum", nullptr, nullptr, nullptr, Field::product,
       "Der kan ikke posteres på varens konto \"1190, Omsætning i alt\" - ret varen!"},
  };
  // Each case gets a fresh dialogue, so nothing typed in one case carries into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line_dialogue dialogue;
    Invoice_item_editor editor = dialogue.editor(c.allow_text_line);
    editor.product_changed(c.product);
    if (c.text) editor.text_changed(c.text);
    if (c.unit_price) editor.unit_price_changed(c.unit_price);
    if (c.price) editor.price_changed(c.price);
    expect_refusal([&] { editor.accept(); }, c.field, c.message);
    EXPECT_FALSE(editor.accepted());
    // A refused accept leaves result() empty, so a caller reading it after the refusal gets no
    // line to add.
    EXPECT_TRUE(editor.result().text.empty());
  }
}

// A quantity that is not one must not pass for none, which bills one unit at the unit price.
TEST(invoice_item_editor_test, a_quantity_that_is_not_one_is_refused_and_changes_nothing) {
  // The three inputs are a negative number, no number at all, and a number with two decimal
  // commas. In each case the earlier quantity of 2 and its price, 2 × 850,00 = 1.700,00, must
  // survive the refusal.
  for (const std::string typed : {"-2", "abc", "2,5,1"}) {
    SCOPED_TRACE(typed);
    Line_dialogue dialogue;
    Invoice_item_editor editor = dialogue.editor();
    editor.product_changed("timer");
    editor.quantity_changed("2");
    expect_refusal([&] { editor.quantity_changed(typed); }, Invoice_item_field::quantity,
                   "Ugyldigt antal \"" + typed + "\"\nAntal skal være et tal på 0 eller derover, f.eks. 2 eller 1,5");
    EXPECT_EQ(editor.fields().quantity, "2");
    EXPECT_EQ(editor.fields().price, "1.700,00");
  }
  // An empty field is no quantity: the unit price stands alone.
  Line_dialogue dialogue;
  Invoice_item_editor editor = dialogue.editor();
  editor.product_changed("timer");
  // A field holding only a space reads as empty, so there is no quantity and the price is the unit
  // price alone.
  editor.quantity_changed(" ");
  EXPECT_EQ(editor.fields().quantity, "");
  EXPECT_EQ(editor.fields().price, "850,00");
}

// The invoice's own check of the line: a line it cannot be calculated with is refused in the
// line dialogue, naming the field to mend, and the invoice keeps its lines.
TEST(invoice_item_editor_test, a_line_the_invoice_cannot_take_is_refused_with_the_field_to_mend) {
  Line_dialogue dialogue;
  // The draft already carries this order once, for a total of 9.000.000.000.000,00. That leaves
  // less room than a second copy needs under the 10.000.000.000.000,00 limit quoted in the
  // messages.
  const Product large = product("stor", "Stor ordre", "9.000.000.000.000,00", "", 1130, "");
  dialogue.products.push_back(large);
  dialogue.products.push_back(product("halv", "Halv moms", "100,00", "", 1100, "KHALV"));
  Invoice_draft draft;
  draft.invoice_number = Invoice_number(1);
  draft.invoice_date = Simple_date(2024, 3, 11);
  draft.items = {testing::item(dialogue.book, large)};
  draft.recalculate(dialogue.book);
  // std::nullopt makes check_line weigh the line as an addition to the existing lines.
  const auto added = [&](const Invoice_item& line) { draft.check_line(dialogue.book, std::nullopt, line); };
  const auto too_large = [](const std::string& amount) {
    return "\"" + amount +
           "\" er ikke et gyldigt beløb - et beløb kan højst være 10.000.000.000.000,00 kr. og mindst "
           "-10.000.000.000.000,00 kr.";
  };

  struct Case {
    const char* name;
    const char* product;
    const char* quantity;  // typed; nullptr types nothing
    Invoice_item_field field;
    std::string message;
  };
  const Case cases[] = {
      {"a second large order", "stor", nullptr, Invoice_item_field::price, too_large("18.000.000.000.000,00")},
      {"hours enough to pass the largest sum", "timer", "2000000000", Invoice_item_field::quantity,
       too_large("11.125.000.000.000,00")},
      {"a VAT code with a deduction factor", "halv", nullptr, Invoice_item_field::product,
       "Ved fakturering kan momskode 'KHALV' ikke benyttes,\nda denne har en fradragsfaktor, der ikke er 1.\n"
       "Momskoden kan derfor kun benyttes ved indkøb."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Invoice_item_editor editor = dialogue.editor(true, {}, added);
    editor.product_changed(c.product);
    if (c.quantity) editor.quantity_changed(c.quantity);
    expect_refusal([&] { editor.accept(); }, c.field, c.message);
    EXPECT_FALSE(editor.accepted());
  }
  // Refused lines never reach the draft, so it keeps its single line and its total.
  EXPECT_EQ(draft.items.size(), 1u);
  EXPECT_EQ(draft.invoice_calculation.invoice_total, Money(9'000'000'000'000.0));

  // In place of the large order, a smaller one fits.
  Invoice_item_editor edited = dialogue.editor(true, draft.items[0], [&](const Invoice_item& line) {
    draft.check_line(dialogue.book, 0, line);
  });
  // Passing index 0 makes the check weigh this line in place of the large order rather than beside
  // it, so a total of 1.000.000.000.000,00 fits.
  edited.price_changed("1.000.000.000.000,00");
  edited.accept();
  EXPECT_TRUE(draft.edit_line(0, edited.result()));
}

// "Tilføj post", "Redigér", "Sle&t" and "Ryk op" as the invoice dialogues run them.
TEST(invoice_item_editor_test, the_invoice_takes_product_and_text_lines_and_drops_the_rest) {
  Line_dialogue dialogue;
  Invoice_draft draft;

  // With no product chosen and only a text typed, accept yields a text line, which the draft takes
  // because text lines are allowed by default.
  Invoice_item_editor text = dialogue.editor();
  text.text_changed("Levering uge 12");
  text.accept();
  EXPECT_TRUE(draft.add_line(text.result()));

  Invoice_item_editor hours = dialogue.editor();
  hours.product_changed("timer");
  hours.quantity_changed("2");
  hours.accept();
  EXPECT_TRUE(draft.add_line(hours.result()));

  // Leaving the dialogue without "Gem" adds nothing, and leaves an edited line as it was.
  Invoice_item_editor cancelled = dialogue.editor(true, draft.items[1]);
  cancelled.quantity_changed("7");
  EXPECT_FALSE(draft.add_line(cancelled.result()));
  EXPECT_FALSE(draft.edit_line(1, cancelled.result()));
  EXPECT_EQ(draft.items[1].line_total, Money(1700));

  // The accepted edit gives 3 × 850,00 = 2.550,00, which the rows below show.
  Invoice_item_editor edited = dialogue.editor(true, draft.items[1]);
  edited.quantity_changed("3");
  edited.accept();
  EXPECT_TRUE(draft.edit_line(1, edited.result()));
  // Index 2 is past the two lines, so the edit is refused.
  EXPECT_FALSE(draft.edit_line(2, edited.result()));

  // The rows are built once, yet they show the later move and delete. They therefore follow
  // draft.items as it changes rather than a copy taken here.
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

  // The first line cannot move up, and an index past the end is refused.
  EXPECT_FALSE(draft.move_line_up(0));
  EXPECT_FALSE(draft.move_line_up(2));
  EXPECT_TRUE(draft.move_line_up(1));
  EXPECT_EQ(row(0)[0], "Konsulenttimer, 3 timer à kr 850,00");
  // Deleting index 0, the moved product line, leaves only the text line.
  EXPECT_FALSE(draft.delete_line(2));
  EXPECT_TRUE(draft.delete_line(0));
  EXPECT_EQ(rows.row_count(), 1);
  EXPECT_EQ(row(0)[0], "Levering uge 12");
}

// The free readers return an invalid quantity, or an empty Money, instead of throwing. The
// quantity reader trims surrounding spaces, and the money reader treats 99.000.000.000.000,00 as
// no amount because it exceeds the storable limit.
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
