#include "talvero_gui/ledger/account_sheet_panel.h"

#include "talvero_engine/book/book.h"
#include "talvero_gui/ledger/account_sheet_table.h"
#include "talvero_gui/selection/account_number_input_field.h"
#include "talvero_gui/shell/view_contexts.h"
#include "talvero_gui/shell/view_host.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <FL/Fl.H>

#include <exception>

namespace valnor {

namespace {

Account_sheet_scope scope_of(const Account_sheet_context& context) {
  return {context.account, context.from_date, context.to_date, context.signed_amounts};
}

}  // namespace

Account_sheet_panel::Account_sheet_panel(View_host& host)
    : host_(host),
      book_(host.book()),
      context_(host.contexts().account_sheet),
      navigation_(ledger_book(book_)),
      related_entries_call_(hold_callback([this] { show_related_entries(); })),
      voucher_files_call_(hold_callback([this] { show_voucher_files(); })) {
  // Building the widgets may run their callbacks, which change the context: what was
  // remembered comes back before the sheet is shown, so that the cursor keeps its cell.
  const Account_sheet_context remembered = context_;
  const Account_sheet_scope opening = navigation_.opening_scope(scope_of(remembered));

  const Ui_style& style = ui_style();
  const Area area = inner_area();
  const int controls_height = style.button_row_height;
  build_table(remembered.signed_amounts, area.x, area.y, area.w, area.h - controls_height);
  build_controls(area.x, area.y + area.h - controls_height + style.gap, area.w);
  account_field_->set_text(opening.account.to_text());
  from_field_->set_text(opening.from_date.to_iso_text());
  to_field_->set_text(opening.to_date.to_iso_text());
  signed_box_->value(opening.signed_amounts ? 1 : 0);
  resizable(table_);
  end();

  context_ = remembered;
  update_from_fields();
}

Account_sheet_panel::~Account_sheet_panel() = default;

void Account_sheet_panel::build_table(bool signed_amounts, int x, int y, int w, int h) {
  // Made in the panel also when it is rebuilt after the panel was ended.
  Fl_Group* const building = Fl_Group::current();
  begin();
  table_ = add_widget<Account_sheet_table>(x, y, w, h, Account_sheet_rows(signed_amounts), context_,
                                           &related_entries_call_, &voucher_files_call_);
  table_->on_activate = &related_entries_call_;
  Fl_Group::current(building);
}

void Account_sheet_panel::build_controls(int x, int y, int w) {
  const Ui_style& style = ui_style();
  Callback& update_call = hold_callback([this] { update_from_fields(); });
  // A field's value is taken as the focus leaves it, for another field as often as not.
  Callback& field_call = hold_callback([this] { show_sheet_of_fields(); });
  const int h = style.widget_height;
  Place place;
  place.x = place.x0 = x;
  place.y = place.y0 = y;

  create<Label>(&place, style.width_15, h, "Konto:", one_line_alignment);
  account_field_ = create<Account_number_input_field>(&place, style.width_15, h, &book_.chart_of_accounts(),
                                                      &field_call);
  // The name has the row up to the button at its end: a long name shows whole where the row
  // has room for it, and is cut before the button where it has not.
  const int related_x = x + w - style.width_25;
  account_name_ = create<Label>(&place, related_x - style.gap - place.x, h, "", one_line_alignment);
  place.x = related_x;
  create<Button>(&place, style.width_25, h, "Samhørende &posteringer", &related_entries_call_);

  place.next_row(style.row_height);
  create<Label>(&place, style.width_15, h, "Fra dato:", one_line_alignment);
  from_field_ = create<Interpreted_input_field<Simple_date>>(&place, style.width_15, h, &field_call);
  const int under_to_label = place.x;
  create<Label>(&place, style.width_15, h, "Til dato:", one_line_alignment);
  to_field_ = create<Interpreted_input_field<Simple_date>>(&place, style.width_15, h, &field_call);
  create<Button>(&place, style.width_15, h, "h&ele året", &hold_callback([this] { whole_year(); }));

  place.next_row(style.row_height);
  const int step_width = (under_to_label - place.x0 - 2 * style.gap) / 2;
  create<Button>(&place, step_width, h, "forrige konto (-)", &hold_callback([this] { previous_account(); }))
      ->shortcut('-');
  create<Button>(&place, step_width, h, "næste konto (+)", &hold_callback([this] { next_account(); }))
      ->shortcut('+');
  place.x = under_to_label;
  signed_box_ = create<FLButton<Fl_Check_Button>>(&place, style.width_25, h, "beløb med fortegn (F12)", &update_call,
                                                  FL_F + 12);
  create<Label>(&place, style.width_40, 2 * h, "Flere funktioner i menutasten/højre musetast",
                label_alignment | FL_ALIGN_WRAP);
}

Account_sheet_fields Account_sheet_panel::read_fields() const {
  return navigation_.read_fields(account_field_->get_text(), from_field_->get_text(), to_field_->get_text(),
                                 signed_box_->value() != 0);
}

void Account_sheet_panel::update_from_fields() {
  show_sheet_of_fields();
  table_->take_focus();
}

void Account_sheet_panel::show_sheet_of_fields() {
  refresh_input_field(account_field_);
  refresh_input_field(from_field_);
  refresh_input_field(to_field_);
  const Account_sheet_context old = context_;
  const Account_sheet_fields fields = read_fields();

  // The columns follow the form of the amounts, which a table has for life.
  if (fields.scope.signed_amounts != table_->rows().signed_amounts()) {
    const int x = table_->x(), y = table_->y(), w = table_->w(), h = table_->h();
    remove(table_);
    Fl::delete_widget(table_);
    build_table(fields.scope.signed_amounts, x, y, w, h);
    insert(*table_, 0);
    resizable(table_);
  }

  if (fields.complete) {
    Account_sheet_context shown(fields.scope.account);
    shown.from_date = fields.scope.from_date;
    shown.to_date = fields.scope.to_date;
    shown.signed_amounts = fields.scope.signed_amounts;
    if (shown.account == old.account && shown.from_date == old.from_date && shown.to_date == old.to_date) {
      shown.cursor_row = old.cursor_row;
      shown.cursor_column = old.cursor_column;
    }
    context_ = shown;
  } else {
    context_ = Account_sheet_context();
    context_.signed_amounts = fields.scope.signed_amounts;
  }
  account_ = fields.account;
  account_name_->copy_label(account_.name().c_str());
  set_title();
  set_print_headings();

  try {
    table_->show(fields.complete ? Account_sheet_rows(ledger_book(book_), fields.scope)
                                 : Account_sheet_rows(fields.scope.signed_amounts));
  } catch (const std::exception& error) {
    table_->show(Account_sheet_rows(fields.scope.signed_amounts));
    show_exception_error("Kontokortet kan ikke vises", error);
  }
  redraw();
}

void Account_sheet_panel::set_title() const {
  host_.set_title(navigation_.title(account_));
}

void Account_sheet_panel::set_print_headings() {
  table_->clear_print_headings();
  for (const std::string& heading : account_sheet_headings(book_.name(), account_, scope_of(context_)))
    table_->add_print_heading(heading);
}

// A field that names no account or no date steps from the first account with entries, up
// to the end of the book's period where the period has no end.
void Account_sheet_panel::next_account() {
  const Account_sheet_fields fields = read_fields();
  account_changed(navigation_.next_account(fields.scope.account.account_number(), fields.scope.to_date));
}

void Account_sheet_panel::previous_account() {
  const Account_sheet_fields fields = read_fields();
  account_changed(navigation_.previous_account(fields.scope.account.account_number(), fields.scope.to_date));
}

void Account_sheet_panel::account_changed(Account_number account) {
  account_field_->set_text(account.to_text());
  refresh_input_field(account_field_);
  context_ = Account_sheet_context(Account_or_invoice_number(account));
  update_from_fields();
}

void Account_sheet_panel::whole_year() {
  from_field_->set_text(book_.start_date().to_iso_text());
  to_field_->set_text(book_.end_date().to_iso_text());
  update_from_fields();
}

void Account_sheet_panel::show_related_entries() {
  const Transaction_or_invoice_number number = table_->transaction_number_at_cursor();
  if (number.is_valid()) host_.show_journal(number);
}

void Account_sheet_panel::show_voucher_files() {
  const Transaction_or_invoice_number number = table_->transaction_number_at_cursor();
  if (number.is_valid()) host_.show_vouchers(number);
}

void Account_sheet_panel::print() { table_->Printable_table_base::print(); }

void Account_sheet_panel::focus_when_shown() { table_->take_focus(); }

// Enter that the focused widget did not take comes as a shortcut, which FLTK's groups would
// turn into a step to the next widget.
int Account_sheet_panel::handle(int event) {
  if (event == FL_SHORTCUT && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
    update_from_fields();
    return 1;
  }
  return Panel::handle(event);
}

}  // namespace valnor
