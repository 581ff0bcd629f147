/*
 * Assembles the one-line version banner from the header's constants and a fixed platform name.
 */
#include "core/version_text.h"

namespace valnor {

std::string platform_name() { return "Linux 64bit"; }

std::string version_text() {
  std::string text(product_name);
  text += " version ";
  text += program_version;
  text += ", ";
  text += platform_name();
  text += '\n';
  return text;
}

}  // namespace valnor
