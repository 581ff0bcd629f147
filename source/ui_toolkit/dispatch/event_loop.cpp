/*
 * Start-up steps for FLTK: the thread lock, Danish captions for the standard dialogue buttons, a
 * command line FLTK reads nothing from, and the loop run through my_dispatcher.
 */
#include "ui_toolkit/dispatch/event_loop.h"

#include "core/checks.h"
#include "ui_toolkit/dispatch/event_dispatcher.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>

namespace valnor {

void enable_user_interface_threads() {
  check_precondition(Fl::lock() == 0, "main", "Fl::lock() == 0");
}

void use_danish_button_labels() {
  fl_cancel = "Afbryd";
  fl_close = "Luk";
  fl_no = "Nej";
  fl_ok = "OK";
  fl_yes = "Ja";
}

void keep_command_line_from_fltk(int argc, char** argv) {
  // Parsing begins after the program name in argv[0].
  int index = 1;
  Fl::args(argc, argv, index, claim_all_arguments);
}

int claim_all_arguments(int, char**, int& index) {
  index += 999;
  return 999;
}

int run_event_loop() {
  Fl::event_dispatch(my_dispatcher);
  return Fl::run();
}

}  // namespace valnor
