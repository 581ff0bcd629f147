#pragma once
// The main window's title for the view on screen.

#include "talvero_gui/shell/now_showing_type.h"

#include <optional>
#include <string>

namespace valnor {

// "Talvero" while the client area is empty.
inline constexpr const char* empty_window_title = "Talvero";

// "Talvero - Vælg regnskab" for the book list, "Talvero - <book> - Kassekladde" and the like
// for a book's view, and "Talvero" when the window shows no view. Nothing for the journal,
// the account sheet and result and balance, which set their own titles as they change.
std::optional<std::string> view_title(Now_showing_type kind, const std::string& book_name);

}  // namespace valnor
