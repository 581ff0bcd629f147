/*
 * Trims the text first, then lower-cases it by the Danish rules.
 */
#include "talvero_engine/records/locase_key.h"

#include "core/danish_text.h"
#include "core/text_cleaning.h"

namespace valnor {

std::string locase_key(std::string_view text) { return danish_lower_case(trim_blanks(text)); }

}  // namespace valnor
