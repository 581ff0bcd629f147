/*
 * Puts a screen in front of the engine's line editor, editor_. Each field reports its text to the
 * matching editor call through change(), and show_fields() copies the editor's texts and field
 * states back, so the fields show what the editor holds. An Invoice_item_error from the editor
 * puts the typed text back, shows a box and keeps the keyboard in the field the error names. The
 * refusal counter and handle() let accept() tell whether the same press of "&Gem" already caused a
 * refusal. run_invoice_item_dialogue copies result() into the caller's item.
 */
#include "talvero_gui/debtors/invoice_item_dialogue.h"

#include "talvero_gui/debtors/product_display_and_input.h"
#include "talvero_gui/selection/column_kind.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/dispatch/deferred_calls.h"
#include "ui_toolkit/fields/any_input_field.h"
#include "ui_toolkit/fields/interpreted_input_field.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/modal_run.h"

#include <exception>
#include <utility>

namespace valnor {

namespace {

const char* const error_title = "Fejl i fakturapost";

void activate_if(Fl_Widget& widget, bool active) {
  if (active)
    widget.activate();
  else
    widget.deactivate();
}

}  // namespace

Invoice_item_dialogue::Invoice_item_dialogue(const std::string& title, const Book& book,
                                             const std::vector<Product>& products, bool allow_text_line,
                                             const Invoice_item& item, Invoice_line_check check)
    : Dialogue_window(ui_style().dialogue_width, 9 * ui_style().row_height, true, title, -1.0),
      editor_(book, products, allow_text_line, item, std::move(check)) {
  const Ui_style& style = ui_style();
  const int caption_width = style.width_15;
  // The quantity and the prices stand in one column as wide as the lines' amounts.
  const int field_width = column_width(Column_kind::amount);
  Place place;
  const auto caption = [&](const char* text) {
    create<Label>(&place, caption_width, style.widget_height, text, one_line_alignment);
  };
  // Worked out at each call from the current place.x, so it gives the width left in the row at
  // that moment.
  const auto rest_of_row = [&] { return inner_area().x + inner_area().w - place.x; };

  caption("Vare");
  product_ = create<Product_display_and_input>(&place, style.width_25, style.widget_height, products,
                                               &hold_callback([this] { product_changed(); }));
  create<Label>(&place, rest_of_row(), style.widget_height, "Indtast genvej eller tryk F2 eller [...] for vareliste",
                one_line_alignment);
  place.next_row(style.row_height);
  caption("Varetekst");
  text_ = create<Any_input_field>(&place, rest_of_row(), style.widget_height,
                                  &hold_callback([this] { text_changed(); }));
  place.next_row(style.row_height);
  caption("Konto");
  account_ = create<White_label>(&place, rest_of_row(), style.widget_height, "");
  place.next_row(style.row_height);

  // amounts_y and hint_x mark where the text-line hint goes: right of the unit label, over the
  // three amount rows.
  const int amounts_y = place.y;
  caption("Antal");
  quantity_ = create<Interpreted_input_field<non_negative_double>>(&place, field_width, style.widget_height,
                                                                     &hold_callback([this] { quantity_changed(); }));
  unit_ = create<Label>(&place, style.width_10, style.widget_height, "", one_line_alignment);
  const int hint_x = place.x;
  place.next_row(style.row_height);
  caption("Enhedspris");
  unit_price_ = create<Interpreted_input_field<Money>>(&place, field_width, style.widget_height,
                                                       &hold_callback([this] { unit_price_changed(); }));
  create<Label>(&place, style.width_10, style.widget_height, "u/moms", one_line_alignment);
  place.next_row(style.row_height);
  caption("Pris");
  price_ = create<Interpreted_input_field<Money>>(&place, field_width, style.widget_height,
                                                  &hold_callback([this] { price_changed(); }));
  create<Label>(&place, style.width_10, style.widget_height, "u/moms", one_line_alignment);
  // The hint is shown only when a line may be text alone.
  if (allow_text_line)
    add_widget<Label>(hint_x, amounts_y, inner_area().x + inner_area().w - hint_x, 3 * style.row_height,
                      "Du kan indsætte en tekstlinje i fakturaen\nved at lade være med at vælge vare\nog kun "
                      "udfylde tekstfeltet");
  place.next_row(3 * style.row_height / 2);
  create<Button>(&place, style.width_15, style.widget_height, "&Gem", &hold_callback([this] { accept(); }));
  end();

  // Only the product field is set here. show_fields sets the others from the editor but leaves the
  // product field's text as it is.
  product_->set_text(editor_.fields().product);
  show_fields();
}

void Invoice_item_dialogue::show() {
  Dialogue_window::show();
  product_->take_focus();
}

int Invoice_item_dialogue::handle(int event) {
  // The count is noted at the start of each key, shortcut or click, so accept() can tell whether a
  // refusal came during this same event.
  if (event == FL_KEYBOARD || event == FL_SHORTCUT || event == FL_PUSH) refusals_before_event_ = refusals_;
  return Dialogue_window::handle(event);
}

template <class Change>
bool Invoice_item_dialogue::change(Generic_input_field& field, Change&& what) {
  // The typed text is kept because show_fields overwrites every field with the editor's texts. On
  // a refusal this field gets its text back to be mended, while the others show the editor's
  // state.
  const std::string typed = field.get_text();
  try {
    std::forward<Change>(what)();
  } catch (const Invoice_item_error& error) {
    show_fields();
    field.set_text(typed);
    refresh_input_field(&field);
    refused(error);
    return false;
  }
  // On success the field shows the editor's form of what was typed.
  show_fields();
  return true;
}

// A field's text is reported as the keyboard leaves it, while the widget it goes to is taking
// it: the field takes it back once that is over, so what the user types next mends it.
void Invoice_item_dialogue::refused(const Invoice_item_error& error) {
  // Counted, so that accept() can compare against the count noted in handle().
  ++refusals_;
  show_exception_error(error_title, error);
  keep_keyboard(field_of(error.field()));
}

Generic_input_field& Invoice_item_dialogue::field_of(Invoice_item_field field) const {
  switch (field) {
    case Invoice_item_field::product: return *product_;
    case Invoice_item_field::text: return *text_;
    case Invoice_item_field::quantity: return *quantity_;
    case Invoice_item_field::unit_price: return *unit_price_;
    // The price, like any value not listed, maps to the price field.
    case Invoice_item_field::price: break;
  }
  return *price_;
}

bool Invoice_item_dialogue::product_changed() {
  return change(*product_, [this] { editor_.product_changed(product_->get_text()); });
}

bool Invoice_item_dialogue::text_changed() {
  return change(*text_, [this] { editor_.text_changed(text_->get_text()); });
}

bool Invoice_item_dialogue::quantity_changed() {
  return change(*quantity_, [this] { editor_.quantity_changed(quantity_->get_text()); });
}

bool Invoice_item_dialogue::unit_price_changed() {
  return change(*unit_price_, [this] { editor_.unit_price_changed(unit_price_->get_text()); });
}

bool Invoice_item_dialogue::price_changed() {
  return change(*price_, [this] { editor_.price_changed(price_->get_text()); });
}

void Invoice_item_dialogue::show_fields() {
  // The product field keeps what was typed, in the error colour when it names no product.
  refresh_input_field(product_);
  const Invoice_item_fields shown = editor_.fields();
  text_->set_text(shown.text);
  set_label_text(*account_, shown.account);
  quantity_->set_text(shown.quantity);
  set_label_text(*unit_, shown.unit);
  unit_price_->set_text(shown.unit_price);
  price_->set_text(shown.price);
  // Whether each amount field may be typed in comes from the editor. Each field is refreshed after
  // its state has been set.
  activate_if(*quantity_, shown.quantity_active);
  activate_if(*unit_price_, shown.unit_price_active);
  activate_if(*price_, shown.price_active);
  for (Generic_input_field* field : {quantity_, unit_price_, price_}) refresh_input_field(field);
  redraw();
}

bool Invoice_item_dialogue::take_pending_changes() {
  // A field has a pending change when it is active and its text differs from what the editor holds
  // for it; inactive fields are never reported.
  const auto pending = [this](const Generic_input_field& field, std::string Invoice_item_fields::*taken) {
    return field.active() && field.get_text() != editor_.fields().*taken;
  };
  // The && chain stops at the first refused change, in field order, so a single box shows and that
  // field keeps the keyboard.
  return (!pending(*product_, &Invoice_item_fields::product) || product_changed()) &&
         (!pending(*text_, &Invoice_item_fields::text) || text_changed()) &&
         (!pending(*quantity_, &Invoice_item_fields::quantity) || quantity_changed()) &&
         (!pending(*unit_price_, &Invoice_item_fields::unit_price) || unit_price_changed()) &&
         (!pending(*price_, &Invoice_item_fields::price) || price_changed());
}

void Invoice_item_dialogue::accept() {
  // "&Gem" takes the keyboard before it runs, by its key as by a click, and the field that had
  // it reports what was typed as it lets go: a refusal then was this press's, and the field
  // kept the keyboard. A second box would come as the first one closed.
  if (refusals_ != refusals_before_event_) return;
  // Any text the editor has not taken is reported now; a refusal stops the save.
  if (!take_pending_changes()) return;
  try {
    // The editor checks the line as a whole, and the error it throws names the field to mend.
    editor_.accept();
  } catch (const Invoice_item_error& error) {
    refused(error);
    return;
  }
  // The dialogue hides only after the editor has accepted the line.
  hide();
}

void run_invoice_item_dialogue(const std::string& title, const Book& book, const std::vector<Product>& products,
                               bool allow_text_line, Invoice_item& item, Invoice_line_check check) {
  const Modal_scope scope;
  Invoice_item_dialogue dialogue(title, book, products, allow_text_line, item, std::move(check));
  run_modal(dialogue);
  // item takes result() once the modal run ends, however it ended.
  item = dialogue.result();
}

}  // namespace valnor
