/*
 * Builds a modal text editor whose save button writes the typed text as a PDF note and passes the
 * file's path back through a reference the caller owns. run_create_note_dialogue owns that path,
 * runs the dialogue and returns the path, which is empty when nothing was written.
 */
#include "talvero_gui/vouchers/create_note_dialogue.h"

#include "book_printing/note_pdf.h"
#include "talvero_gui/shell/handler_failure.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/modal_run.h"

#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>

#include <cstdlib>
#include <string>

namespace valnor {

Create_note_dialogue::Create_note_dialogue(std::filesystem::path& result)
    : Dialogue_window(ui_style().dialogue_width, ui_style().dialogue_height, true, "Opret notat", -1.0),
      result_(result),
      buffer_(hold_text_buffer()) {
  Callback& cancel_call = hold_callback([this] { hide(); });
  Callback& save_call = hold_callback([this] { save_note(); });
  const Ui_style& style = ui_style();
  const Area area = inner_area();
  // The editor fills the inner area above a single row of buttons.
  editor_ = add_widget<Fl_Text_Editor>(area.x, area.y, area.w, area.h - style.button_row_height);
  editor_->buffer(buffer_);
  editor_->wrap_mode(Fl_Text_Display::WRAP_AT_BOUNDS, 0);
  editor_->color(rgb_to_fl_color(style.background2));
  Place place;
  place.y = area.y + area.h - style.widget_height;
  create<Cancel_button>(&place, style.width_25, style.widget_height, cancel_caption, &cancel_call);
  // F10 saves just as the button does.
  create<Button>(&place, style.width_25, style.widget_height, "&Gem notat", &save_call)->shortcut(FL_F + 10);
  resizable(editor_);
  end();
}

Create_note_dialogue::~Create_note_dialogue() = default;

void Create_note_dialogue::save_note() {
  // Fl_Text_Buffer::text returns a malloc'ed copy, which is freed here once its contents are in
  // the string.
  char* typed = buffer_.text();
  const std::string text(typed);
  std::free(typed);
  if (text.empty()) {
    show_program_information("Ingen tekst? - Ingen note oprettet");
  } else {
    // result_ is set only if write_note_pdf returns; on a failure run_guarded tells the user, and
    // the path stays empty.
    run_guarded({"Fejl under oprettelse af notat"}, [&] { result_ = write_note_pdf(text); });
  }
  // Closing in both branches ends run_modal in the caller.
  hide();
}

std::filesystem::path run_create_note_dialogue() {
  std::filesystem::path result;
  const Modal_scope scope;
  Create_note_dialogue dialogue(result);
  run_modal(dialogue);
  return result;
}

}  // namespace valnor
