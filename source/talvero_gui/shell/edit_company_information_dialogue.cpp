/*
 * Edits the book's company information through twelve keyed text fields and an FI-code check box,
 * laid out in rows that wrap. The constructor fills the fields from the book. save_handler starts
 * from a copy of the stored information, so keys the dialogue does not show are kept. It writes
 * the fields into that copy, checks the required values and hands the result to the book. The
 * optional result flag tells the caller whether the book ends with complete invoice data. It is
 * set by saving, or by cancelling while the stored data are complete.
 */
#include "talvero_gui/shell/edit_company_information_dialogue.h"

#include "core/checks.h"
#include "core/fatal_internal_error.h"
#include "talvero_engine/book/book.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <algorithm>
#include <stdexcept>

namespace valnor {

namespace {

// What an invoice cannot do without, in the order they are checked, with the name the
// message gives each.
struct Required_value {
  const char* key;
  const char* name;
};

// The order here decides which missing value is named when several are empty.
constexpr Required_value required_values[] = {
    {"firmanavn", "Firmanavn"},         {"cvr", "cvr-nummer"},
    {"firmaadr", "Firmaadresse"},       {"firmabanknavn", "Banknavn"},
    {"firmabankreg", "Registreringsnummer"}, {"firmabankkonto", "Kontonummer"},
};

// Required only when "Benyt FI-kode" is checked, so it is kept apart from the list above.
constexpr Required_value fi_creditor{"fik-kreditor", "FI-kreditornummer"};

// The first required value that is empty; none when all are there.
const Required_value* first_missing(const Company_information& information) {
  for (const Required_value& value : required_values)
    if (information.get(value.key).empty()) return &value;
  return nullptr;
}

}  // namespace

Edit_company_information_dialogue::Edit_company_information_dialogue(Book& book, bool* result)
    : Dialogue_window(ui_style().wide_dialogue_width, 10 * ui_style().row_height, true,
                      "Talvero - Redigér faste fakturadata - " + book.name(), -1.0),
      book_(book),
      result_(result) {
  Callback& cancel_call = hold_callback([this] { cancel_handler(); });
  Callback& save_call = hold_callback([this] { save_handler(); });
  // Cleared at once, so closing the window in any way other than the two handlers leaves it false.
  if (result_) *result_ = false;
  const Ui_style& style = ui_style();
  // 1.2 times width_25; with width_25 = 200 this is 240.
  const int wide_label = style.width_25 * 12 / 10;
  const int right = inner_area().x + inner_area().w;
  Place place;
  // A piece that would reach past the dialogue's right edge starts the next row: at the
  // largest text size the rows wrap instead of pushing the dialogue past the screen. A piece
  // wider than a whole row is narrowed to it.
  const auto room_for = [&](int width) {
    // Example: right = 800, place.x = 700, width = 150: 850 > 800 wraps to a new row. At the row's
    // start no wrap is made, since it would gain nothing.
    if (place.x != place.x0 && place.x + width > right) place.next_row(style.row_height);
    return std::min(width, right - place.x);
  };
  std::size_t next = 0;
  const auto labelled_field = [&](const char* label, int label_width, const char* key, int width) {
    // Reserves label, gap and field together, so a label never ends a row apart from its field.
    room_for(label_width + style.gap + width);
    create<Label>(&place, label_width, style.widget_height, label, one_line_alignment);
    Any_input_field* field = create<Any_input_field>(&place, room_for(width), style.widget_height, nullptr);
    // at() throws std::out_of_range when a thirteenth field is made; the postcondition below
    // catches too few.
    fields_.at(next++) = {key, field};
  };
  labelled_field("Officielt navn:", style.width_15, "firmanavn", style.width_40);
  labelled_field("cvr:", style.width_10, "cvr", style.width_15);
  place.next_row(style.row_height);
  labelled_field("Adresse:", style.width_15, "firmaadr", style.width_40);
  labelled_field("Telefon:", style.width_10, "firmatelefon", style.width_15);
  place.next_row(style.row_height);
  labelled_field("Email:", style.width_15, "firmaemail", style.width_40);
  labelled_field("Web:", style.width_10, "firmaweb", style.width_40);
  place.next_row(style.row_height);
  labelled_field("Banknavn:", style.width_15, "firmabanknavn", style.width_40);
  labelled_field("Reg.nr:", style.width_10, "firmabankreg", style.width_10);
  labelled_field("Konto:", style.width_10, "firmabankkonto", wide_label);
  place.next_row(style.row_height);
  labelled_field("FI-kreditornummer:", style.width_15, "fik-kreditor", style.width_10);
  use_fi_code_ = create<FLButton<Fl_Check_Button>>(&place, room_for(style.width_25), style.widget_height,
                                                   "Benyt FI-kode", nullptr, 0);
  place.next_row(style.row_height);
  labelled_field("Sædvanlig betalingsfrist, dage:", wide_label, "respit", style.width_10);
  place.next_row(style.row_height);
  labelled_field("Standardhilsen:", style.width_15, "hilsen", style.width_40);
  place.next_row(style.row_height);
  create<Label>(&place, room_for(2 * style.width_50), style.widget_height,
                "Linjeskift i standardhilsen kan indsættes med \"\\n\", f.eks. \"Med venlig hilsen\\n\"",
                one_line_alignment);
  place.next_row(style.row_height);
  create<Cancel_button>(&place, style.width_15, style.widget_height, cancel_caption, &cancel_call);
  create<Button>(&place, style.width_15, style.widget_height, "&Gem", &save_call);
  // Rows that wrapped make the dialogue taller.
  const int height = place.y + style.row_height + style.margin_y;
  if (height > h()) size(w(), height);
  end();
  check_postcondition(next == fields_.size(), "Edit_company_information_dialogue", "every field is made");

  const Company_information& information = book.company_information();
  for (const Keyed_field& keyed : fields_) keyed.field->set_text(information.get(keyed.key));
  // Overwrites the raw text set in the loop with the term the information reads as, so a missing
  // term shows its default.
  field("respit").set_text(std::to_string(information.payment_term()));
  // Any non-empty "brug-fik" value counts as checked.
  use_fi_code_->value(information.get("brug-fik").empty() ? 0 : 1);
}

Any_input_field& Edit_company_information_dialogue::field(const std::string& key) {
  for (const Keyed_field& keyed : fields_)
    if (key == keyed.key) return *keyed.field;
  // Only keys given to labelled_field exist; any other key is a programming error.
  fatal_internal_error("Edit_company_information_dialogue::field: " + key);
}

void Edit_company_information_dialogue::save_handler() {
  try {
    // A copy, so nothing reaches the book until every check has passed.
    Company_information edited = book_.company_information();
    for (const Keyed_field& keyed : fields_)
      if (std::string(keyed.key) != "respit") edited.set(keyed.key, keyed.field->get_text());
    const bool uses_fi_code = use_fi_code_->value() != 0;
    edited.set("brug-fik", uses_fi_code ? "x" : "");
    edited.set_payment_term(field("respit").get_text());
    // Checked on the edited copy, so the user's own empty fields are reported.
    if (const Required_value* missing = first_missing(edited))
      throw std::runtime_error(std::string(missing->name) + " mangler");
    if (uses_fi_code && edited.get(fi_creditor.key).empty())
      throw std::runtime_error(std::string(fi_creditor.name) + " mangler");
    // The flag is set and the dialogue hidden only after the book accepted the data; a write error
    // skips both.
    book_.update_company_information(edited);
    if (result_) *result_ = true;
    hide();
  } catch (const std::runtime_error& error) {
    show_exception_error("fejl ved opdatering af fakturaskabelon", error);
  }
}

void Edit_company_information_dialogue::cancel_handler() {
  // Measured against the stored data, not the fields, because nothing typed is kept.
  if (result_) *result_ = first_missing(book_.company_information()) == nullptr;
  hide();
}

}  // namespace valnor
