/*
 * Builds a modal dialogue with one Any_input_field, filled from the caller's string. The dialogue
 * keeps a pointer to that string, so the string must outlive it. Only accept writes the field's
 * text back before hiding; cancelling hides without touching the string.
 */
#include "ui_toolkit/dialogues/short_text_dialogue.h"

#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/widget_factory.h"

namespace valnor {

Short_text_dialogue::Short_text_dialogue(std::string& text, const std::string& title)
    : Dialogue_window(ui_style().dialogue_width, 3 * ui_style().row_height, true, title, -1.0),
      text_(&text) {
  Callback& cancel_call = hold_callback([this] { hide(); });
  Callback& accept_call = hold_callback([this] { accept(); });
  const Ui_style& style = ui_style();
  Place place;
  place.y += style.row_height;
  field_ = create<Any_input_field>(&place, inner_area().w, style.widget_height, nullptr);
  place.x = place.x0;
  place.y += style.row_height;
  create<OK_button>(&place, style.width_15, style.widget_height, &accept_call);
  create<Cancel_button>(&place, style.width_15, style.widget_height, cancel_caption, &cancel_call);
  end();
  field_->set_text(text);
}

void Short_text_dialogue::show() {
  Dialogue_window::show();
  field_->take_focus();
}

void Short_text_dialogue::accept() {
  *text_ = field_->get_text();
  hide();
}

}  // namespace valnor
