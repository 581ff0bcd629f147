/*
 * Keeps a cell's normalised text always, and its plain and display texts only where they differ
 * from the one before, with flags saying which.
 */
#include "ui_toolkit/tables/display_element.h"

#include <utility>

namespace valnor {

Display_element::Display_element(bool valid, std::string normalised, std::string plain, std::string display)
    : normalised_(std::move(normalised)), valid_(valid) {
  // Compared with the member, since the parameter has already been moved from.
  plain_is_normalised_ = plain == normalised_;
  if (!plain_is_normalised_) plain_ = std::move(plain);
  display_is_plain_ = display == plain_text();
  if (!display_is_plain_) display_ = std::move(display);
}

Display_element::Display_element(bool valid, std::string text) : normalised_(std::move(text)), valid_(valid) {}

}  // namespace valnor
