/*
 * Builds the text size chooser: one radio button per entry of options_, each drawn at its own
 * scale inside a scoped style change. It selects the entry matching the zoom in use, and
 * save_handler rescales the program's style only when another entry is picked. chosen_ points into
 * options_ and is used to give that button the focus in show().
 */
#include "talvero_gui/shell/edit_zoom_level_dialogue.h"

#include "talvero_gui/shell/scoped_look_and_feel_change.h"
#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <algorithm>

namespace valnor {

Edit_zoom_level_dialogue::Edit_zoom_level_dialogue()
    : Dialogue_window(ui_style().dialogue_width, ui_style().dialogue_height, false, "Talvero - Større/mindre tekst",
                      -1.0),
      options_{{{"&forsikringspoliceskrift", 0.8},
                {"&lille", 0.9},
                {"&almindelig", 1.0},
                {"&stor", 1.2},
                {"&endnu større", 1.4}}} {
  Callback& cancel_call = hold_callback([this] { hide(); });
  Callback& save_call = hold_callback([this] { save_handler(); });
  // Read before the loop, which rescales the style for each button, so that the size in use is
  // what gets matched.
  const double zoom = ui_style().zoom;
  Place place;
  create<Label>(&place, ui_style().width_40, ui_style().widget_height, "Vælg den tekststørrelse, der passer dig:",
                one_line_alignment);
  place.next_row(ui_style().row_height);
  for (Zoom_option& option : options_) {
    // Each label in the size it stands for; the program's own style comes back after it.
    const Scoped_look_and_feel_change trying_out;
    rescale_ui_style(ui_style(), option.factor);
    const Ui_style& style = ui_style();
    option.button =
        create<FLButton<Fl_Radio_Round_Button>>(&place, style.width_25, style.widget_height, option.label, nullptr, 0);
    place.next_row(style.row_height);
  }
  // Exact double comparison: a zoom of 1.1 matches none of the five factors and leads to the
  // fallback below.
  const auto option_of = [this](double factor) -> Zoom_option* {
    for (Zoom_option& option : options_)
      if (option.factor == factor) return &option;
    return nullptr;
  };
  chosen_ = option_of(zoom);
  // 1.0 is one of the five factors, so chosen_ is never null after this line, which show() relies
  // on.
  if (!chosen_) chosen_ = option_of(1.0);
  chosen_->button->setonly();
  const Ui_style& style = ui_style();
  place.y += style.row_height;
  create<Cancel_button>(&place, style.width_15, style.widget_height, cancel_caption, &cancel_call);
  create<Button>(&place, style.width_15, style.widget_height, "&Gem", &save_call);
  end();
}

void Edit_zoom_level_dialogue::show() {
  Dialogue_window::show();
  chosen_->button->take_focus();
}

void Edit_zoom_level_dialogue::save_handler() {
  const auto chosen =
      std::find_if(options_.begin(), options_.end(), [](const Zoom_option& option) { return option.button->value(); });
  // If the chosen factor equals the current zoom, say 1.0 on 1.0, the style is left untouched; if
  // none is set, nothing changes either.
  if (chosen != options_.end() && chosen->factor != ui_style().zoom) rescale_ui_style(ui_style(), chosen->factor);
  hide();
}

}  // namespace valnor
