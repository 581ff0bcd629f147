/*
 * Shows the print destinations in a hold browser whose lines are numbered from 1 in the vector's
 * order, so line n stands for destinations[n-1]. The dialogue keeps pointers to the caller's
 * vector and optional, which must therefore outlive it. accept, reached by the Enter button or a
 * double click, copies the selected destination into the optional and hides the window.
 */
#include "ui_toolkit/dialogues/printer_choice_dialogue.h"

#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl.H>
#include <FL/Fl_Hold_Browser.H>

namespace valnor {

namespace {

constexpr int list_rows = 5;

}  // namespace

Printer_choice_dialogue::Printer_choice_dialogue(const std::vector<Print_destination>& destinations,
                                                 std::optional<Print_destination>& choice)
    : Dialogue_window(ui_style().dialogue_width, (list_rows + 2) * ui_style().row_height, true,
                      "Talvero - vælg printer", -1.0),
      destinations_(&destinations),
      choice_(&choice) {
  Callback& cancel_call = hold_callback([this] { hide(); });
  Callback& accept_call = hold_callback([this] { accept(); });
  Callback& list_call = hold_callback([this] { list_clicked(); });
  const Ui_style& style = ui_style();
  // Cleared first, so closing without accepting leaves the choice empty.
  choice.reset();
  Place place;
  list_ = create<Fl_Hold_Browser>(&place, inner_area().w, list_rows * style.row_height - style.gap);
  // Queue names are shown as they are: no "@" formatting.
  list_->format_char(0);
  for (const Print_destination& destination : destinations) {
    list_->add(destination.shown_name().c_str());
    // size() is the number of the line just added. If several destinations are default, the last
    // of them stays selected.
    if (destination.is_default) list_->select(list_->size());
  }
  // With no default, the first printer is selected. An empty list selects nothing, and accept then
  // does nothing.
  if (list_->value() == 0 && list_->size() > 0) list_->select(1);
  set_callback(*list_, &list_call);
  place.x = place.x0;
  place.y += list_rows * style.row_height;
  create<Cancel_button>(&place, style.width_15, style.widget_height, cancel_caption, &cancel_call);
  create<Return_button>(&place, style.width_15, style.widget_height, "Udskriv (Enter)", &accept_call);
  end();
}

void Printer_choice_dialogue::show() {
  Dialogue_window::show();
  list_->take_focus();
}

void Printer_choice_dialogue::list_clicked() {
  // event_clicks is above 0 on the second click of a double click, so a single click only moves
  // the selection.
  if (Fl::event_clicks() > 0) accept();
}

void Printer_choice_dialogue::accept() {
  const int line = list_->value();
  if (line < 1) return;
  *choice_ = (*destinations_)[static_cast<std::size_t>(line - 1)];
  hide();
}

std::optional<Print_destination> choose_printer(const std::vector<Print_destination>& destinations) {
  std::optional<Print_destination> choice;
  Modal_scope scope;
  Printer_choice_dialogue dialogue(destinations, choice);
  run_modal(dialogue);
  return choice;
}

}  // namespace valnor
