#include "ui_toolkit/style/system_font.h"

#include "core/logging.h"
#include "platform/font_family.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>

#include <array>
#include <deque>
#include <optional>
#include <string>

namespace valnor {

namespace {

// FLTK keeps the pointer it is given as the font's name, so every name given to it stays
// allocated for the rest of the run; a deque never moves what it holds.
const char* kept_font_name(std::string name) {
  static std::deque<std::string> names;
  return names.emplace_back(std::move(name)).c_str();
}

void log_font_sizes() {
  if (!logging::log_debug().is_active()) return;
  int* sizes = nullptr;
  const int count = Fl::get_font_sizes(FL_HELVETICA, sizes);
  const char* name = Fl::get_font(FL_HELVETICA);
  logging::log_debug() << "number font sizes for \"" << name << "\" is " << count;
  for (int i = 0; i < count; ++i) logging::log_debug() << name << ": " << sizes[i];
}

}  // namespace

void use_system_font_for_helvetica() {
  const std::optional<std::string> family = platform::matching_font_family("sans-serif");
  if (family && !family->empty()) {
    logging::log_debug() << "Changing the font for FL_HELVETICA (and variants) from \"" << Fl::get_font(FL_HELVETICA)
                         << "\" to \"" << *family << "\"";
    // The first character is the style in the names of FLTK's Xft fonts: plain, bold,
    // italic, bold italic.
    constexpr std::array<char, 4> styles{' ', 'B', 'I', 'P'};
    for (int face = 0; face < 4; ++face)
      Fl::set_font(static_cast<Fl_Font>(FL_HELVETICA + face), kept_font_name(styles[face] + *family));
    logging::log_debug() << "FL_HELVETICA is now \"" << Fl::get_font(FL_HELVETICA) << "\"";
  }
  log_font_sizes();
}

}  // namespace valnor
