/*
 * Builds and runs the product dialogue. The constructor lays out six captioned fields row by row,
 * fills them from the product's form texts and runs a first check. Every field change calls
 * check(), which passes the typed texts to check_product_form and paints the result back into the
 * dialogue. save() runs the same check again, may put a question about the account, and only then
 * stores the accepted product and hides; cancel() clears it. run_edit_product_dialogue wraps
 * construction and the modal run, and hands back accepted().
 */
#include "talvero_gui/debtors/edit_product_dialogue.h"

#include "talvero_engine/book/book.h"
#include "talvero_gui/selection/account_number_input_field.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/fields/any_input_field.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/modal_run.h"

#include <initializer_list>

namespace valnor {

namespace {

// Writes the checked text back into the field and sets the style's invalid or normal background,
// so a field that was in error goes back to the normal colour once it checks out.
void show_check(Generic_input_field& field, const std::string& text, bool invalid) {
  const Ui_style& style = ui_style();
  field.set_text(text);
  field.set_colour(rgb_to_fl_color(invalid ? style.invalid_colours.background : style.normal_colours.background));
}

}  // namespace

Edit_product_dialogue::Edit_product_dialogue(const Book& book, const std::string& title, const Product& product,
                                             bool show_only)
    : Dialogue_window(ui_style().dialogue_width, 10 * ui_style().row_height, true, title, -1.0),
      book_(book),
      original_(product),
      show_only_(show_only) {
  // One held callback serves all six fields, so a change in any of them rechecks the whole form.
  Callback& check_call = hold_callback([this] { check(); });
  const Ui_style& style = ui_style();
  const int input_width = style.width_40;
  // Each create puts its widget at the place and moves it along the row; next_row starts the
  // following row at the given height.
  Place place;
  const auto caption = [&](const char* text) {
    create<Label>(&place, style.width_15, style.widget_height, text, one_line_alignment);
  };
  caption("Genvej");
  genvej_ = create<Any_input_field>(&place, input_width, style.widget_height, &check_call);
  place.next_row(style.row_height);
  caption("Tekst");
  tekst_ = create<Any_input_field>(&place, input_width, style.widget_height, &check_call);
  place.next_row(style.row_height);
  caption("Enhedspris/kr");
  enhedspris_ = create<Any_input_field>(&place, style.width_15, style.widget_height, &check_call);
  place.next_row(style.row_height);
  caption("Enhed");
  enhed_ = create<Any_input_field>(&place, style.width_15, style.widget_height, &check_call);
  place.next_row(style.row_height);
  caption("Konto");
  konto_ = create<Account_number_input_field>(&place, style.width_15, style.widget_height, &book.chart_of_accounts(),
                                              &check_call);
  // The name label fills the rest of the row after the account field: the inner width less how far
  // place.x has moved from the inner left edge.
  account_name_ = create<Label>(&place, inner_area().w - place.x + inner_area().x, style.widget_height, "",
                                one_line_alignment);
  place.next_row(style.row_height);
  caption("Momskode");
  momskode_ = create<Any_input_field>(&place, style.width_10, style.widget_height, &check_call);
  place.next_row(3 * style.row_height / 2);

  Callback& cancel_call = hold_callback([this] { cancel(); });
  // Only shown: no "&Gem" is created, so save_button_ stays null, which show_checked tests for.
  if (show_only) {
    create<Cancel_button>(&place, style.width_15, style.widget_height, "Luk (Esc)", &cancel_call);
  } else {
    create<Cancel_button>(&place, style.width_15, style.widget_height, cancel_caption, &cancel_call);
    save_button_ = create<Button>(&place, style.width_15, style.widget_height, "&Gem", &hold_callback([this] { save(); }));
  }
  end();

  // The fields are filled after end(), and before check(), so the first check sees the product's
  // own texts.
  const Product_form texts = product_form(product);
  genvej_->set_text(texts.genvej);
  tekst_->set_text(texts.tekst);
  enhedspris_->set_text(texts.enhedspris);
  enhed_->set_text(texts.enhed);
  konto_->set_text(texts.konto);
  momskode_->set_text(texts.momskode);
  // konto_ fits in the list of Generic_input_field pointers, so the account field is one too; all
  // six become read-only together.
  if (show_only)
    for (Generic_input_field* field : std::initializer_list<Generic_input_field*>{genvej_, tekst_, enhedspris_,
                                                                                  enhed_, konto_, momskode_})
      field->set_read_only(true);
  // Colours the fields and sets the state of "&Gem" for the product as it comes in; the answer is
  // not needed here.
  check();
}

void Edit_product_dialogue::show() {
  Dialogue_window::show();
  genvej_->take_focus();
}

Product_form Edit_product_dialogue::typed() const {
  return {genvej_->get_text(), tekst_->get_text(), enhedspris_->get_text(),
          enhed_->get_text(),  konto_->get_text(), momskode_->get_text()};
}

bool Edit_product_dialogue::check() { return show_checked().ok; }

Product_form_check Edit_product_dialogue::show_checked() {
  // Only the price, account and VAT code fields are rewritten and coloured from checked.form;
  // genvej, tekst and enhed keep the text as typed.
  const Product_form_check checked = check_product_form(book_.chart_of_accounts(), book_.vat_codes(), typed());
  show_check(*enhedspris_, checked.form.enhedspris, checked.price_invalid);
  show_check(*konto_, checked.form.konto, checked.account_invalid);
  show_check(*momskode_, checked.form.momskode, checked.vat_code_invalid);
  // copy_label keeps its own copy, which is needed because checked is local and is gone once this
  // returns.
  account_name_->copy_label(checked.account_name.c_str());
  account_name_->redraw();
  if (save_button_) {
    if (checked.ok)
      save_button_->activate();
    else
      save_button_->deactivate();
  }
  return checked;
}

void Edit_product_dialogue::save() {
  // The check is run again on the current texts, so the product accepted is built from exactly
  // what the fields show.
  const Product_form_check checked = show_checked();
  if (!checked.ok) return;
  if (const std::optional<Product_account_question> question =
          product_account_question(book_.chart_of_accounts(), checked)) {
    // ask_question answers 2 for its second button, here the yes text; any other answer leaves the
    // dialogue open with nothing accepted.
    if (ask_question(question->text, std::string(Product_account_question::no),
                     std::string(Product_account_question::yes)) != 2)
      return;
  }
  accepted_ = saved_product(original_, checked);
  hide();
}

void Edit_product_dialogue::cancel() {
  // Cleared so that accepted() is empty however the dialogue was left before.
  accepted_.reset();
  hide();
}

std::optional<Product> run_edit_product_dialogue(const Book& book, const std::string& title, const Product& product,
                                                 bool show_only) {
  // The dialogue lives on the stack inside the modal scope; the optional is copied out through
  // accepted() before the dialogue is destroyed.
  const Modal_scope scope;
  Edit_product_dialogue dialogue(book, title, product, show_only);
  run_modal(dialogue);
  return dialogue.accepted();
}

}  // namespace valnor
