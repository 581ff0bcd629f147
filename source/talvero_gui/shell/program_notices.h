#pragma once
// The short boxes titled "Talvero" that the main window's commands show.

#include <string>

namespace valnor {

class Book;

// The information box titled "Talvero"; it closes by itself after the time-out.
void show_program_notice(const std::string& text, double timeout_seconds);

// The chart's plausibility warning, when it has one, in the error box titled "Talvero".
// Opening and restoring a book show it.
void show_chart_of_accounts_warning(const Book& book);

}  // namespace valnor
