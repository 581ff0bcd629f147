/*
 * Shows the book's VAT codes as text in a display above a one-button row, refreshes them from the
 * installation and prints them. The display reads from a buffer the panel holds; fill_text
 * rewrites that buffer from the book at construction and after every refresh attempt, so the text
 * matches the book whether the refresh succeeded or not.
 */
#include "talvero_gui/ledger/vat_codes_panel.h"

#include "printing/page_formatter.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/ledger/vat_codes_view.h"
#include "talvero_gui/shell/handler_failure.h"
#include "talvero_gui/shell/view_host.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/dialogues/print_dialogue.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <memory>

namespace valnor {

Vat_codes_panel::Vat_codes_panel(View_host& host)
    : book_(host.book()), installation_(host.installation()), buffer_(hold_text_buffer()) {
  const Ui_style& style = ui_style();
  const Area area = inner_area();
  // The display leaves button_row_height at the bottom for the button row.
  display_ = add_widget<Fl_Text_Display>(area.x, area.y, area.w, area.h - style.button_row_height);
  display_->buffer(buffer_);
  auto* buttons = add_widget<Button_group>(area.x, area.y + area.h - style.button_row_height, area.w,
                                           style.button_row_height);
  Place place;
  place.x = place.x0 = area.x;
  // Centres the button in the row: its top is (row height + widget height) / 2 above the bottom,
  // so a row of 40 and a widget of 24 put the top 32 above the bottom, leaving 8 above and 8
  // below.
  place.y = place.y0 = area.y + area.h - (style.button_row_height + style.widget_height) / 2;
  refresh_button_ = create<Button>(&place, digit_width(style, 80), style.widget_height,
                                   "&Opdatér regnskabets momskoder (hentes fra Talvero installation)",
                                   &hold_callback([this] { refresh_handler(); }));
  // A read-only book keeps the button, but deactivated.
  if (book_.read_only()) refresh_button_->deactivate();
  buttons->end();
  resizable(display_);
  end();
  fill_text();
}

Vat_codes_panel::~Vat_codes_panel() = default;

void Vat_codes_panel::fill_text() { buffer_.text(vat_codes_text(book_).c_str()); }

void Vat_codes_panel::refresh_handler() {
  run_guarded({"Fejl under opdatering af momskoder"}, [this] {
    refresh_vat_codes_from_installation(book_, installation_);
    show_program_information(vat_codes_refreshed_message);
  });
  // Runs outside run_guarded, so the display is rebuilt after a failed refresh too.
  fill_text();
}

void Vat_codes_panel::print() {
  run_guarded({"Fejl ved udskrift"}, [this] {
    const std::unique_ptr<Text_printer> printer = run_print_dialogue(ui_style().print_line_chars);
    // No printer, or one that is not good, ends the print without a message.
    if (!printer || !printer->good()) return;
    {
      // The formatter lives in its own block so it is destroyed before finish() is called.
      Page_formatter formatter(*printer);
      for (const std::string& heading : vat_codes_print_headings(book_)) formatter.add_heading(heading);
      formatter << vat_codes_printout(book_);
    }
    printer->finish();
  });
}

}  // namespace valnor
