#pragma once
// A daybook line as it was posted, with the text that says when and by whom.

#include "talvero_engine/records/daybook_entry.h"

#include <string>

namespace valnor {

// Posting keeps every line of the daybook this way, empty lines too, so that what was typed
// can be shown beside what it became in the journal.
struct Posted_daybook_entry : Daybook_entry {
  // The author text of the posting that took the line ("bogført").
  std::string bogfoert;

  bool operator==(const Posted_daybook_entry&) const = default;
};

}  // namespace valnor
