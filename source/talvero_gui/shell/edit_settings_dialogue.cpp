/*
 * Edits the five temporary allowances of Temporary_settings, one check box and one explanation per
 * setting, in the settings' index order. The boxes start from the current settings and are written
 * back only by save_handler. Cancel just hides, so the settings stay as they were. F12 checks
 * every box and then saves through the same path.
 */
#include "talvero_gui/shell/edit_settings_dialogue.h"

#include "ui_toolkit/widgets/labels.h"
#include "ui_toolkit/widgets/widget_factory.h"

#include <FL/Enumerations.H>

#include <string>

namespace valnor {

Edit_settings_dialogue::Edit_settings_dialogue(const Backup_settings& backup_settings,
                                               Temporary_settings& temporary_settings)
    : Dialogue_window(ui_style().dialogue_width, 16 * ui_style().row_height, false,
                      "Talvero - midlertidige indstillinger", -1.0),
      temporary_settings_(temporary_settings) {
  Callback& cancel_call = hold_callback([this] { hide(); });
  Callback& save_call = hold_callback([this] { save_handler(); });
  Callback& set_all_call = hold_callback([this] { set_all_handler(); });
  struct Allowance_text {
    std::string box;
    std::string explanation;
    int explanation_rows;
  };
  // Row i of this array describes Temporary_settings index i; the order must follow the settings'
  // positions.
  const Allowance_text texts[Temporary_settings::size] = {
      {"Tillad senere posteringer på eksisterende bilagsnummer",
       "Foretag kun senere posteringer på et eksisterende bilagsnummer,\n"
       "hvis du er helt klar over, hvad du gør. (\"Revisorindstilling\")",
       2},
      {"Tillad posteringer på første og sidste dag i regnskabsåret",
       "\"Revisorindstilling\": Posteringer på første og sidste dag i regnskabsåret bør forbeholdes revisor", 1},
      {"Tillad posteringer i afsluttet regnskab - og ændringer af kontoplanen",
       "\"Revisorindstilling\": Hvis et regnskab er afsluttet, bør yderligere posteringer forbeholdes revisor", 1},
      {"Tillad postering af bilag ældre end " + std::to_string(backup_settings.voucher_age_limit_days) + " dage",
       "Bilag skal altid bogføres snarest muligt - men der gives selvfølgelig undtagelser", 1},
      {"Tillad ændring af kontotype",
       "Normalt bør man ikke ændre typen af en eksisterende konto - men hvis man nu har lavet en fejl...", 1},
  };
  const Ui_style& style = ui_style();
  const int width = inner_area().w;
  Place place;
  for (std::size_t position = 0; position < Temporary_settings::size; ++position) {
    const Allowance_text& text = texts[position];
    boxes_[position] =
        create<FLButton<Fl_Check_Button>>(&place, width, style.widget_height, text.box, nullptr, 0);
    // Any true setting shows as a checked box.
    boxes_[position]->value(temporary_settings[position] ? 1 : 0);
    place.next_row(style.row_height);
    // A label of n rows is n-1 rows plus one widget high; with 2 rows that is row_height +
    // widget_height.
    create<Label>(&place, width, (text.explanation_rows - 1) * style.row_height + style.widget_height,
                  text.explanation);
    // Moves down by the full n rows, leaving the usual gap below the explanation.
    place.next_row(text.explanation_rows * style.row_height);
  }
  place.next_row(style.row_height);
  // FL_F + 12 is FLTK's code for F12, which runs set_all_handler from anywhere in the dialogue.
  create<Active_label>(&place, width, 2 * style.widget_height,
                       "Snydekode for dovne revisorer:\n"
                       "Tryk F12 for at sætte alle ovenstående flueben og gemme indstillinger",
                       &set_all_call, FL_F + 12);
  place.next_row(3 * style.row_height);
  create<Cancel_button>(&place, style.width_15, style.widget_height, cancel_caption, &cancel_call);
  create<Button>(&place, style.width_15, style.widget_height, "&Gem", &save_call);
  end();
}

void Edit_settings_dialogue::save_handler() {
  for (std::size_t position = 0; position < Temporary_settings::size; ++position)
    temporary_settings_[position] = boxes_[position]->value() != 0;
  hide();
}

void Edit_settings_dialogue::set_all_handler() {
  for (FLButton<Fl_Check_Button>* box : boxes_) box->value(1);
  // Saves through save_handler, so F12 also closes the dialogue.
  save_handler();
}

}  // namespace valnor
