#pragma once
// A benchmark that shows windows shows them on the display as the program does: in the
// program's font, style and colours at the normal text size.

#include "ui_toolkit/style/screen_resolution.h"
#include "ui_toolkit/style/system_font.h"
#include "ui_toolkit/style/ui_style.h"

#include <cstdio>
#include <cstdlib>

namespace valnor::bench {

// Ends the benchmark with a word on how to run it when there is no display.
inline void use_program_look_on_display(const char* benchmark) {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "%s kræver en X-skærm: kør den under xvfb-run\n", benchmark);
    std::exit(1);
  }
  use_system_font_for_helvetica();
  set_ui_style(make_program_ui_style(screen_dpi_factor(), 1.0));
  apply_ui_colours();
}

}  // namespace valnor::bench
