// The chart view's two ways of taking from another chart: accounts from a standard chart, and
// ERST numbers from a standard chart or another book.

#include "talvero_gui/ledger/layout_panel.h"

#include "core/logging.h"
#include "platform/file_error_reason.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/other_book_chart.h"
#include "talvero_engine/data_folder/standard_charts.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/ledger/chart_editor.h"
#include "talvero_engine/ledger/erst_number_update.h"
#include "talvero_gui/ledger/layout_panel_table.h"
#include "talvero_gui/ledger/multi_account_selection_table.h"
#include "talvero_gui/shell/choose_from_list.h"
#include "talvero_gui/shell/handler_failure.h"
#include "talvero_gui/shell/view_contexts.h"
#include "talvero_gui/shell/view_host.h"
#include "ui_toolkit/dialogues/message_boxes.h"

#include <exception>

namespace valnor {

namespace {

// The user's answer to a number that replaces one, or to a number the standard chart does not
// allow for the account.
enum class Answer { take, skip, stop };

// The third button, "O&verskriv", takes the new number and the second keeps the current one. Any
// other answer stops the whole update.
Answer ask_to_replace(const Erst_number_change& change, const Erst_chart& erst_chart) {
  switch (ask_question(Erst_number_update::replace_question(change, erst_chart), "Afbryd (Esc)",
                       "&Behold nuværende", "O&verskriv")) {
    case 3: return Answer::take;
    case 2: return Answer::skip;
    default: return Answer::stop;
  }
}

Answer ask_after_error(const Erst_number_change& change, const Erst_chart& erst_chart,
                       const std::exception& error) {
  const std::string question = Erst_number_update::error_question(change, erst_chart, platform::failure_text(error));
  // Only the second button, "&Ignorér fejlen og fortsæt", skips the failing change and goes on;
  // anything else stops.
  return ask_question(question, "Afbryd (Esc)", "&Ignorér fejlen og fortsæt") == 2 ? Answer::skip : Answer::stop;
}

// Takes the numbers the user agrees to, until the user stops; what was taken by then stays
// taken.
void take_numbers(Erst_number_update& update, const Erst_chart& erst_chart) {
  // Changes are offered in the update's order. A change that replaces no number is taken without
  // asking.
  for (const Erst_number_change& change : update.changes()) {
    if (change.replaces_a_number()) {
      const Answer answer = ask_to_replace(change, erst_chart);
      if (answer == Answer::stop) return;
      if (answer == Answer::skip) continue;
    }
    try {
      update.take(change, erst_chart);
    } catch (const std::exception& error) {
      if (ask_after_error(change, erst_chart, error) == Answer::stop) return;
    }
  }
}

}  // namespace

void Layout_panel::add_account_handler() {
  if (refuse_when_closed()) return;
  // Any exception while choosing, reading or adding is shown under this title.
  run_guarded({"Fejl ved tilføjelse af konti"}, [this] {
    const Standard_charts charts(host_.installation());
    const std::string name = choose_from_list("Hvilken kontoplan skal konti tilføjes fra?", charts.names_greatest_first());
    // An empty name means nothing was chosen, so nothing is read or added.
    if (name.empty()) return;
    const Chart_of_accounts chart = charts.read(name);
    const std::vector<Account_description> accounts =
        choose_accounts("Vælg en eller flere konti, der skal tilføjes", "Standardkontoplan \"" + name + "\"", chart,
                        table_->get_result());
    if (accounts.empty()) return;
    // The editor returns the account the cursor should land on after the accounts are added.
    refill(Chart_editor(book_).add_accounts(accounts));
  });
}

void Layout_panel::erst_update_handler() {
  if (refuse_when_closed()) return;
  try {
    const Standard_charts charts(host_.installation());
    const std::vector<std::string> sources = Erst_number_update::source_choices(charts);
    const std::string source = choose_from_list_with_options("Hvilken kontoplan skal ERST-kontonumre opdateres fra?",
                                                             {&sources, 0, true});
    if (source.empty()) return;
    Chart_of_accounts chart;
    // The special choice for another book asks for a book name and reads that book's chart instead
    // of a standard chart.
    if (source == Erst_number_update::other_book_choice) {
      const std::string book_name = choose_from_list("Hvilket regnskab skal ERST-kontonumre kopieres fra?",
                                                     host_.user_files().get_book_names());
      if (book_name.empty()) return;
      chart = read_other_book_chart(host_.user_files(), book_name);
    } else {
      chart = charts.read(source);
    }
    // The update compares the book's chart with the source chart, and nothing reaches the book
    // until apply. Stopping in take_numbers therefore still saves what was taken, while an
    // exception before apply saves nothing.
    Erst_number_update update(book_.chart_of_accounts(), chart);
    take_numbers(update, host_.erst_chart());
    update.apply(book_);
  } catch (const std::exception& error) {
    logging::log_error() << "erst update exception: " << error.what();
    show_exception_error("Fejl ved opdatering af ERST-kontonumre", error);
  }
  // The table is refilled on the position it keeps in the host's contexts, so the cursor stays
  // where it was. The early returns inside the try do not reach this line.
  refill(host_.contexts().chart_position);
}

}  // namespace valnor
