#pragma once
// Where a printout goes: the print dialogue "Talvero - udskrift" asks for the paper's
// orientation and for a printer or a PDF file, and gives the text printer to write into.

#include "printing/print_destination.h"
#include "printing/text_printer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace valnor {

// The folder of the last PDF printout, where the next one starts. The application shell
// loads it from the settings key "pdf_udskrift" at start and saves it there at shut-down.
extern std::filesystem::path pdf_print_folder;

// Runs the dialogue modally. Returns the printer for the user's choice, or none when the user
// cancels or the printer cannot be made; the latter is shown in the error box "Fejl ved
// udskrift" with the reason. The caller writes the printout into the printer (usually through
// a Page_formatter) and finishes it. Every printout of the program passes the style's
// print_line_chars.
std::unique_ptr<Text_printer> run_print_dialogue(int characters_per_line);

// Where "&Udskriv" finds the printers; the default asks the CUPS service (print_destinations).
// Returns the function it replaces, so a test can put it back; an empty function installs the
// default again.
using Printer_list_function = std::function<std::vector<Print_destination>()>;
Printer_list_function replace_printer_list(Printer_list_function function);

}  // namespace valnor
