#pragma once
// The choice of a printer: the destinations of the CUPS service in a list by their
// descriptions, as the system's own printer dialogues show them, the default one chosen.

#include "printing/print_destination.h"
#include "ui_toolkit/windows/dialogue_window.h"

#include <optional>
#include <vector>

class Fl_Hold_Browser;

namespace valnor {

class Printer_choice_dialogue : public Dialogue_window {
public:
  // "Udskriv (Enter)", or a double click in the list, stores the chosen destination in the
  // choice and closes; "Fortryd (Esc)" closes and leaves the choice empty.
  Printer_choice_dialogue(const std::vector<Print_destination>& destinations,
                          std::optional<Print_destination>& choice);

  // The list takes the focus as the dialogue comes on screen, so the arrow keys move in it.
  void show() override;

private:
  void accept();
  void list_clicked();

  const std::vector<Print_destination>* destinations_;
  std::optional<Print_destination>* choice_;
  Fl_Hold_Browser* list_ = nullptr;
};

// Runs the dialogue modally; empty when the user cancels.
std::optional<Print_destination> choose_printer(const std::vector<Print_destination>& destinations);

}  // namespace valnor
