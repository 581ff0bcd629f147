#include "e2e/journey_steps.h"

#include "support/temporary_folder.h"

#include <gtest/gtest.h>

namespace valnor::testing {

const std::vector<Typed_line> first_quarter = {
    {"1", "2/1 2025", "Indskud af selskabskapital", "5310", "-", "40.000,00", "", "5610"},
    {"2", "10/1 2025", "Varekøb", "1210", "KFULD", "8.000,00", "", "5310"},
    {"3", "15/1 2025", "Salg kontant", "1100", "S25", "", "12.500,00", "5310"},
    {"4", "31/1 2025", "Husleje januar", "2110", "KFULD", "5.000,00", "", "5310"},
    {"5", "5/2 2025", "Annonce", "2010", "KFULD", "1.250,00", "", "5310"},
    {"6", "12/2 2025", "Salg på regning", "1100", "S25", "", "6.250,00", "5310"},
    {"7", "20/2 2025", "Forsikring", "2280", "KFRI", "3.000,00", "", "5310"},
    {"8", "28/2 2025", "Bankgebyr", "2250", "KFRI", "150,00", "", "5310"},
    {"9", "3/3 2025", "Overførsel til kassen", "5300", "-", "2.000,00", "", "5310"},
    {"10", "10/3 2025", "Frokost med kunde", "2030", "KREST", "800,00", "", "5300"},
};

unsigned long create_book(Talvero_driver& talvero, const std::string& name, const std::string& start,
                          const std::string& end) {
  talvero.keys(talvero.window(book_list_title), {"ctrl+n"});
  const unsigned long dialogue = talvero.window(new_book_title);
  talvero.type(dialogue, name);
  talvero.keys(dialogue, {"Tab"});
  talvero.type(dialogue, start);
  talvero.keys(dialogue, {"Tab"});
  talvero.type(dialogue, end);
  talvero.keys(dialogue, {"Return"});
  talvero.wait_until_gone(new_book_title);
  return talvero.window(daybook_title(name));
}

void allow_old_vouchers(Talvero_driver& talvero, unsigned long window) {
  talvero.keys(window, {"alt+i", "m"});
  talvero.answer("Talvero - midlertidige indstillinger", {"Tab", "Tab", "Tab", "space", "alt+g"});
}

void type_lines(Talvero_driver& talvero, unsigned long daybook, const std::vector<Typed_line>& lines) {
  for (const Typed_line& line : lines) {
    for (const std::string& cell : line) {
      if (!cell.empty()) talvero.type(daybook, cell);
      talvero.keys(daybook, {"Return"});
    }
  }
}

// The main window's menu bar, the view's margin and the table's headings of two lines stand
// above the first line; each line is a line height.
void drop_on_daybook_line(Talvero_driver& talvero, unsigned long daybook, int line,
                          const std::vector<std::filesystem::path>& files) {
  const Ui_style& style = talvero.style();
  const int first_line_top = style.tall_widget_height + style.margin_y + 2 * style.line_height;
  talvero.drop_files(daybook, style.panel_width / 2,
                     first_line_top + (line - 1) * style.line_height + style.line_height / 2, files);
}

void post_daybook(Talvero_driver& talvero, unsigned long daybook, const std::filesystem::path& book_folder,
                  const std::string& text_in_journal) {
  talvero.keys(daybook, {"F10"});
  talvero.answer(warnings_title, {"alt+j"});
  talvero.answer("Talvero", {"alt+n"});
  wait_until(
      [&] { return read_file(book_folder / "posteringer.csv").find(text_in_journal) != std::string::npos; },
      Talvero_driver::default_bound, "posteringerne på disken");
}

void choose_path(Talvero_driver& talvero, const std::string& chooser_title, Chooser_field field,
                 const std::filesystem::path& path) {
  const unsigned long chooser = talvero.window(chooser_title);
  // A save chooser's window can be on screen before its proposal is in the field: keys sent
  // then select nothing, and the path would follow the proposal. Once ctrl+a selects text, the
  // proposal is in place; selected all once more (the chooser may have selected only the name
  // before its extension), it is replaced by the path, and then the field holds the path and
  // no part of the proposal. The other choosers' field starts empty, and takes the path after
  // ctrl+a, as a user clears a field.
  if (field == Chooser_field::proposed_name) {
    talvero.selected_all(chooser);
    talvero.keys(chooser, {"ctrl+a"});
    talvero.type(chooser, path.string());
    ASSERT_EQ(talvero.selected_all(chooser), path.string());
  } else {
    talvero.keys(chooser, {"ctrl+a"});
    talvero.type(chooser, path.string());
  }
  talvero.keys(chooser, {"Return"});
  talvero.wait_until_gone(chooser_title);
}

}  // namespace valnor::testing
