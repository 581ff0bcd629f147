/*
 * Supplies the widgets and behaviour that the invoice dialogues share, and leaves the draft and
 * its recalculation to the derived class through draft() and update_invoice(). A derived
 * constructor calls build_header and then build_lines_and_totals with one Place, so the rows come
 * out in that order. The credit-note button and the customer field fire the update callback that
 * is held from construction on. The line operations change the draft through the engine and
 * recalculate only when the draft reports a change. Failures of calculation or posting are shown
 * in boxes, and give_focus_back then returns the keyboard to a widget of this dialogue.
 */
#include "talvero_gui/debtors/invoice_dialogue_base.h"

#include "core/logging.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/invoicing/invoice_book_state.h"
#include "talvero_gui/debtors/customer_display_and_input.h"
#include "talvero_gui/debtors/invoice_item_dialogue.h"
#include "talvero_gui/debtors/invoice_item_table.h"
#include "talvero_gui/selection/column_kind.h"
#include "talvero_gui/shell/view_catalogue.h"
#include "ui_toolkit/dialogues/measure_text.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/dispatch/deferred_calls.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/place.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <FL/Fl.H>
#include <FL/Fl_Check_Button.H>

#include <algorithm>
#include <optional>

namespace valnor {

namespace {

// Wide enough for the four totals, each as wide as the lines' amounts, narrow enough for the
// screen at the largest text size.
int dialogue_width() { return digit_width(ui_style(), 122) + 2 * ui_style().margin_x; }
// Twenty-one rows: the two header rows, the rows the derived dialogue adds, the table, and the
// rows under it.
int dialogue_height() { return 21 * ui_style().row_height; }

// In the order of totals_ and of the amounts in show_totals. The two-line captions are why
// captions_height allows two text heights.
const char* const total_captions[] = {"Momspligtigt\nbeløb", "Moms", "Momsfrit\nbeløb", "Total"};
const char* const lines_note =
    "Du kan rette fakturalinjer og ændre rækkefølgen af disse\n- højreklik med musen eller brug menutasten";

}  // namespace

// The base window is built before book_ is set, so the title is made from the book parameter
// rather than through title(). update_call_ is held here so that it exists before the builders
// hand it to widgets.
Invoice_dialogue_base::Invoice_dialogue_base(Book& book, const std::string& words)
    : Dialogue_window(dialogue_width(), dialogue_height(), true, "Talvero - " + book.name() + " - " + words, -1.0),
      book_(book),
      products_(book.products()),
      update_call_(&hold_callback([this] { update_invoice(); })) {}

std::string Invoice_dialogue_base::title(const std::string& words) const {
  return "Talvero - " + book_.name() + " - " + words;
}

void Invoice_dialogue_base::caption(Place& place, const char* text) const {
  const Ui_style& style = ui_style();
  create<Label>(&place, style.width_10, style.widget_height, text, one_line_alignment);
}

void Invoice_dialogue_base::build_header(Place& place) {
  const Ui_style& style = ui_style();
  caption(place, "Nummer");
  number_ = create<White_label>(&place, style.width_10, style.widget_height, "");
  create<Label>(&place, style.width_50, style.widget_height, "(Nummerserie kan ændres i regnskabets stamdata)",
                one_line_alignment);
  // The check button fires the update callback, so ticking it recalculates the invoice as a credit
  // note.
  credit_note_ = create<FLButton<Fl_Check_Button>>(&place, style.width_15, style.widget_height, "KREDITNOTA",
                                                   update_call_, 0);
  place.next_row(style.row_height);
  caption(place, "Kunde");
  customer_ = create<Customer_display_and_input>(&place, style.width_40, style.widget_height, book_, update_call_);
  place.next_row(style.row_height);
}

void Invoice_dialogue_base::build_lines_and_totals(Place& place, Callback& voucher_files, Callback* preview,
                                                   bool with_note, Callback& commit) {
  const Ui_style& style = ui_style();
  const Area& area = inner_area();
  // Two lines of caption text plus a margin.
  const int captions_height = 2 * style.text_height + style.margin_x;
  // The note has the room beside "Bogfør (F10)": beside the totals, which hold the largest
  // amounts whole, there is none.
  const int last_row_height = with_note ? std::max(style.row_height, measure_text(lines_note).h) : style.row_height;
  // The height of everything under the table: the button row, the captions, the totals row with
  // its gap of one and a half rows, and the last row. Example: row_height 30, text_height 14 and
  // margin_x 8 give captions 36 and, without the note, 30+36+45+30 = 141.
  const int below_table = style.row_height + captions_height + 3 * style.row_height / 2 + last_row_height;
  // The table takes all the height left above those rows. Example: area.y 10, area.h 600, place.y
  // 70 and gap 5 give 600+10-141-70-5 = 394.
  const int table_height = area.y + area.h - below_table - place.y - style.gap;
  // draft() is virtual and called here, so this builder must run from a derived constructor once
  // its draft exists.
  table_ = add_widget<Invoice_item_table>(area.x, place.y, area.w, table_height, draft().items,
                                          &hold_callback([this] { edit_line(); }),
                                          &hold_callback([this] { move_line_up(); }),
                                          &hold_callback([this] { delete_line(); }));
  place.next_row(table_height + style.gap);

  create<Button>(&place, style.width_25, style.widget_height, "Tilføj post (F3)",
                 &hold_callback([this] { add_line(); }))
      ->shortcut(FL_F + 3);
  create<Button>(&place, style.width_40, style.widget_height, "Vis/tilføj/fjern bilagsfiler (F4)", &voucher_files)
      ->shortcut(FL_F + 4);
  // A null preview leaves out the F8 button, and the row has only two buttons.
  if (preview)
    create<Button>(&place, style.width_25, style.widget_height, "Vis fakturakladde (F8)", preview)
        ->shortcut(FL_F + 8);
  place.next_row(style.row_height);

  // Each total is as wide as the table's amount column, so the totals line up with the lines'
  // amounts.
  const int total_width = column_width(Column_kind::amount);
  for (const char* text : total_captions)
    create<Label>(&place, total_width, captions_height, text, FL_ALIGN_BOTTOM | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  place.next_row(captions_height);
  // The pointer is taken by reference so that each slot of totals_ keeps its new label.
  for (White_label*& total : totals_) {
    total = create<White_label>(&place, total_width, style.widget_height, "");
    total->align(FL_ALIGN_RIGHT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  }
  place.next_row(3 * style.row_height / 2);
  create<Button>(&place, style.width_25, style.widget_height, "Bogfør (F10)", &commit)->shortcut(FL_F + 10);
  if (with_note)
    create<Label>(&place, area.x + area.w - place.x, last_row_height, lines_note,
                  FL_ALIGN_TOP | FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  // When the window is resized, the table takes the change in size and the rows under it keep
  // their heights.
  resizable(table_);
}

void Invoice_dialogue_base::show() {
  Dialogue_window::show();
  customer_->take_focus();
}

void Invoice_dialogue_base::show_header() {
  const Invoice_draft& invoice = draft();
  set_label_text(*number_, invoice.invoice_number.to_text());
  // The check button shows 1 for a credit note and 0 for an invoice.
  credit_note_->value(invoice.is_credit_note ? 1 : 0);
  customer_->set_text(invoice.customer.navn);
  refresh_input_field(customer_);
}

void Invoice_dialogue_base::read_header() {
  Invoice_draft& invoice = draft();
  // Any non-zero value of the check button counts as a credit note.
  invoice.is_credit_note = credit_note_->value() != 0;
  invoice.customer = customer_->get_customer();
  refresh_input_field(customer_);
  // The lines are shown anew after the header has been read into the draft.
  table_->update();
}

void Invoice_dialogue_base::show_totals(bool shown) {
  const Invoice_calculation& calculation = draft().invoice_calculation;
  // Same order as total_captions.
  const Money amounts[] = {calculation.subtotal_subject_to_vat, calculation.total_vat, calculation.subtotal_vat_free,
                           calculation.invoice_total};
  // With shown false, each label is cleared, so a failed calculation leaves no stale totals on
  // screen.
  for (std::size_t index = 0; index < totals_.size(); ++index) {
    if (shown)
      set_label_text(*totals_[index], amounts[index].to_signed_text());
    else
      clear_label_text(*totals_[index]);
  }
}

// Everything typed stays: the user mends the line or the date that the calculation could
// not take, and the posting refuses the invoice until then.
void Invoice_dialogue_base::calculation_failed(const std::exception& error) {
  // The error is logged before the box, so it is recorded even though the user sees only the box.
  logging::log_error() << "invoice calculation: " << error.what();
  show_totals(false);
  // The focused widget is noted before the box opens, because the box takes the keyboard. After
  // the box closes, that widget gets it back, or the customer field does.
  Fl_Widget* const focused = Fl::focus();
  show_error("Fakturaen kunne ikke behandles", std::string("Der blev fundet følgende fejl:\n") + error.what());
  give_focus_back(focused);
}

void Invoice_dialogue_base::commit_failed(const std::exception& error) {
  show_exception_error(draft().is_credit_note ? "Fejl ved bogføring af kreditnotaen" : "Fejl ved bogføring af fakturaen",
                       error);
  table_->update();
  const Invoice_draft& invoice = draft();
  // A calculation that failed was reset: it has no entries, not even the receivable's.
  show_totals(invoice.invoice_date.is_valid() && !invoice.invoice_calculation.daybook_entries.empty());
  // Only an Invoice_header_error names a header field. Any other error gives null, which sends the
  // keyboard to the customer field.
  const auto* refusal = dynamic_cast<const Invoice_header_error*>(&error);
  give_focus_back(refusal ? header_field(refusal->field()) : nullptr);
}

Fl_Widget* Invoice_dialogue_base::header_field(Invoice_header_field field) const {
  // The base dialogue has no date widgets, so the two dates give null here; the function is
  // virtual for a derived dialogue that has them.
  switch (field) {
    case Invoice_header_field::customer: return customer_;
    case Invoice_header_field::lines: return table_;
    case Invoice_header_field::invoice_date:
    case Invoice_header_field::due_date: break;
  }
  return nullptr;
}

// A closed box leaves no widget with the keyboard, so what the user types next would be
// lost. Only a widget of this dialogue takes it; without one, the customer field does.
void Invoice_dialogue_base::give_focus_back(Fl_Widget* widget) {
  // The window itself and widgets outside it are refused, as is null; in each of these cases the
  // customer field takes the keyboard.
  if (!widget || widget == this || !contains(widget)) widget = customer_;
  give_keyboard(*widget);
}

void Invoice_dialogue_base::run_voucher_files_dialogue(Daybook_vouchers& files) {
  // Without an installed voucher files dialogue, the call is logged and nothing opens.
  const Voucher_files_dialogue* dialogue = installed_voucher_files_dialogue();
  if (!dialogue) {
    logging::log_error() << "Invoice_dialogue_base::run_voucher_files_dialogue: no voucher files dialogue is installed";
    return;
  }
  (*dialogue)(book_, &files, Transaction_or_invoice_number(draft().invoice_number),
              draft().is_credit_note ? Voucher_files_owner::credit_note : Voucher_files_owner::invoice);
}

bool Invoice_dialogue_base::ask(const Invoice_question& question) {
  // ask_question answers 2 for its second button, the confirm text; every other answer counts as
  // no.
  return ask_question(question.text, question.refuse, question.confirm) == 2;
}

void Invoice_dialogue_base::add_line() {
  // A default line is filled in by the line dialogue. Its check is given no index, so the line is
  // checked as a new one.
  Invoice_item line;
  run_invoice_item_dialogue(title("Tilføj post til faktura"), book_, products_, true, line,
                            [this](const Invoice_item& added) { draft().check_line(book_, std::nullopt, added); });
  // The invoice is recalculated only when the draft took the line.
  if (draft().add_line(line)) update_invoice();
}

void Invoice_dialogue_base::edit_line() {
  // Negative unless exactly one line is selected; each line operation returns at once then.
  const int index = table_->single_selected_line();
  if (index < 0) return;
  const auto at = static_cast<std::size_t>(index);
  // The line is copied, so the draft changes only through edit_line once the line dialogue has
  // finished.
  Invoice_item line = draft().items[at];
  run_invoice_item_dialogue(title("Redigér fakturalinje"), book_, products_, true, line,
                            [this, at](const Invoice_item& edited) { draft().check_line(book_, at, edited); });
  if (draft().edit_line(at, line)) update_invoice();
}

void Invoice_dialogue_base::delete_line() {
  const int index = table_->single_selected_line();
  if (index >= 0 && draft().delete_line(static_cast<std::size_t>(index))) update_invoice();
}

void Invoice_dialogue_base::move_line_up() {
  const int index = table_->single_selected_line();
  // Nothing is recalculated when the draft refuses the move.
  if (index < 0 || !draft().move_line_up(static_cast<std::size_t>(index))) return;
  update_invoice();
  // The cursor goes with the line.
  table_->cursor_to(index - 1, 0);
}

void Invoice_dialogue_base::hide() {
  // The customer is read from the field first, so the close question also sees a customer typed
  // but not yet taken into the draft.
  draft().customer = customer_->get_customer();
  if (const std::optional<Invoice_question> question = close_question(draft()))
    if (!ask(*question)) return;
  Dialogue_window::hide();
}

bool invoice_dialogue_may_open(Book& book) {
  const std::optional<Invoice_book_notice> notice = invoice_book_notice(book);
  // With no notice, the dialogue opens without any box.
  if (!notice) return true;
  show_error(notice->title, notice->text);
  // A notice that only informs still lets the dialogue open after its box; only a refused notice
  // stops it.
  return !notice->refused;
}

}  // namespace valnor
