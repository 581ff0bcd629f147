/*
 * Shows and changes the folder used for the automatic backup when the program closes, stored under
 * autobackup_folder_key in the user files. An empty remembered folder means the backup is off.
 * Each handler stores first and then calls update_display, which reads the setting again. The
 * labels and buttons therefore always match what is stored, also after a store that failed.
 */
#include "talvero_gui/shell/edit_autobackup_dialogue.h"

#include "talvero_engine/records/text_constants.h"
#include "talvero_gui/shell/handler_failure.h"
#include "ui_toolkit/dialogues/file_choosers.h"
#include "ui_toolkit/widgets/widget_factory.h"

namespace valnor {

namespace {

constexpr const char* explanation =
    "Du kan sætte Talvero op til at automatisk sikkerhedskopiere regnskaber,\n"
    "du har ændret, når du lukker Talvero.\n"
    "\n"
    "Se automatisk sikkerhedskopiering som et supplement til din almindelige rutine\n"
    "omkring sikkerhedskopiering: Sørg stadig for at lagre sikkerhedskopier flere\n"
    "forskellige steder - og brug gerne USB-pinde.\n"
    "\n"
    "Når du aktiverer automatisk sikkerhedskopiering, vælger du den mappe,\n"
    "hvori sikkerhedskopierne skal placeres";

}  // namespace

Edit_autobackup_dialogue::Edit_autobackup_dialogue(Talvero_user_files& user_files)
    : Dialogue_window(ui_style().dialogue_width, 15 * ui_style().row_height, true,
                      "Talvero - opsætning af automatisk sikkerhedskopiering", -1.0),
      user_files_(user_files) {
  Callback& activate_call = hold_callback([this] { activate_handler(); });
  Callback& deactivate_call = hold_callback([this] { deactivate_handler(); });
  Callback& close_call = hold_callback([this] { hide(); });
  const Ui_style& style = ui_style();
  const int width = inner_area().w;
  Place place;
  // Room for the explanation's lines, which are drawn in the style's font size.
  const int explanation_height = 11 * style.font_size + style.widget_height;
  create<Label>(&place, width, explanation_height, explanation);
  place.next_row(explanation_height);
  status_ = create<Label>(&place, width, style.widget_height, "", one_line_alignment);
  place.next_row(style.row_height);
  folder_ = create<Label>(&place, width, style.widget_height, "", one_line_alignment);
  // Leaves an empty row between the folder and the buttons.
  place.next_row(2 * style.row_height);
  activate_button_ = create<Button>(&place, style.width_40, style.widget_height,
                                    "&Aktivér automatisk sikkerhedskopiering", &activate_call);
  deactivate_button_ = create<Button>(&place, style.width_40, style.widget_height,
                                      "&Deaktivér automatisk sikkerhedskopiering", &deactivate_call);
  place.next_row(style.row_height);
  create<OK_button>(&place, style.width_15, style.widget_height, &close_call);
  end();
  update_display();
}

void Edit_autobackup_dialogue::update_display() {
  // Read back from the user files each time rather than kept in a member, so a failed store shows
  // the old setting.
  const std::filesystem::path folder = user_files_.get_remembered_folder(autobackup_folder_key);
  if (!folder.empty()) {
    status_->copy_label("Automatisk sikkerhedskopiering er aktiveret; valgt mappe er:");
    folder_->copy_label(folder.string().c_str());
    // Only the button that would change the setting stays active: activate while off, deactivate
    // while on.
    activate_button_->deactivate();
    deactivate_button_->activate();
  } else {
    status_->copy_label("Automatisk sikkerhedskopiering er deaktiveret");
    folder_->copy_label("");
    activate_button_->activate();
    deactivate_button_->deactivate();
  }
  redraw();
}

void Edit_autobackup_dialogue::activate_handler() {
  const std::filesystem::path folder = choose_folder("Vælg mappe til automatiske sikkerhedskopier", {});
  // The chooser gives an empty path when cancelled; storing that would turn the backup off, so it
  // is skipped.
  if (!folder.empty()) store(folder);
  update_display();
}

void Edit_autobackup_dialogue::deactivate_handler() {
  // An empty path is what update_display reads as deactivated.
  store({});
  update_display();
}

void Edit_autobackup_dialogue::store(const std::filesystem::path& folder) {
  // A failure is shown under this title with the prefix and is not passed on, so the handlers
  // still refresh the display.
  run_guarded({"Fejl ved opsætning af automatisk sikkerhedskopiering", "Indstillingen kunne ikke gemmes:\n"},
              [&] { user_files_.store_remembered_folder(autobackup_folder_key, folder); });
}

}  // namespace valnor
