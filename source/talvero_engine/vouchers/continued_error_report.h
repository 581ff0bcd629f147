#pragma once
// Where the engine sends damage that it repairs by itself before it carries on.

#include <functional>
#include <string>

namespace valnor {

// The user interface installs its internal-error report that lets the program go on; until
// then, and in programs without one, the text is only logged at error level.
using Continued_error_report = std::function<void(const std::string& text)>;

// Installs the report (an empty function restores the logging one) and returns the previous.
Continued_error_report set_continued_error_report(Continued_error_report report);

// Hands the text to the installed report. Safe to call from any thread.
void report_error_and_continue(const std::string& text);

}  // namespace valnor
