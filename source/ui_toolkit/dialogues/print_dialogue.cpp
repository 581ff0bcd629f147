/*
 * Runs the modal print dialogue over a Print_request, which holds the layout (characters per line
 * and orientation), a pointer to the PDF folder and the printer made. "&Udskriv" gets a
 * destination from choose_printer, using the installed printer-list function, and makes a CUPS
 * text printer. "Gem som PDF" gets a file from choose_file_to_save and makes a PDF text printer.
 * Both copy the check box into the layout first, then go through make_printer, which catches a
 * failure, shows it and closes the dialogue. run_print_dialogue moves the result out once the
 * dialogue is gone.
 */
#include "ui_toolkit/dialogues/print_dialogue.h"

#include "core/logging.h"
#include "printing/cups_printer_driver.h"
#include "printing/pdf_driver.h"
#include "ui_toolkit/dialogues/file_choosers.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/dialogues/printer_choice_dialogue.h"
#include "ui_toolkit/widgets/buttons.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/dialogue_window.h"
#include "ui_toolkit/windows/modal_run.h"

#include <exception>
#include <utility>

namespace valnor {

std::filesystem::path pdf_print_folder;

namespace {

Printer_list_function& current_printer_list() {
  static Printer_list_function function = print_destinations;
  return function;
}

// What the dialogue is asked and what it answers.
struct Print_request {
  Print_layout layout;
  // Points at pdf_print_folder. After a PDF printer is made, the chosen file's folder is written
  // back through it.
  std::filesystem::path* pdf_folder = nullptr;
  std::unique_ptr<Text_printer> result;
};

class Print_dialogue : public Dialogue_window {
public:
  explicit Print_dialogue(Print_request& request);

private:
  void print_on_printer();
  void save_as_pdf();
  // Makes the printer the user asked for; a failure is shown, and then there is no printer.
  void make_printer(const std::function<std::unique_ptr<Text_printer>()>& make);
  void take_orientation();

  Print_request* request_;
  FLButton<Fl_Check_Button>* portrait_ = nullptr;
};

Print_dialogue::Print_dialogue(Print_request& request)
    : Dialogue_window(ui_style().dialogue_width, 5 * ui_style().row_height, true, "Talvero - udskrift", -1.0),
      request_(&request) {
  Callback& cancel_call = hold_callback([this] { hide(); });
  Callback& printer_call = hold_callback([this] { print_on_printer(); });
  Callback& pdf_call = hold_callback([this] { save_as_pdf(); });
  const Ui_style& style = ui_style();
  // Cleared first, so a dialogue closed by Escape or "Fortryd" hands back no printer.
  request.result.reset();
  Place place;
  place.y += style.row_height;
  portrait_ = create<FLButton<Fl_Check_Button>>(&place, style.width_25, style.widget_height,
                                                "Stående papirorientering", nullptr, 0);
  // Starts unchecked on every run, since run_print_dialogue builds the layout with portrait false.
  portrait_->value(request.layout.portrait ? 1 : 0);
  place.x = place.x0;
  place.y += style.row_height;
  create<Cancel_button>(&place, style.width_15, style.widget_height, cancel_caption, &cancel_call);
  create<Button>(&place, style.width_15, style.widget_height, "&Udskriv", &printer_call);
  create<Return_button>(&place, style.width_25, style.widget_height, "Gem som PDF (Enter)", &pdf_call);
  end();
}

void Print_dialogue::take_orientation() {
  request_->layout.portrait = portrait_->value() != 0;
}

void Print_dialogue::print_on_printer() {
  take_orientation();
  make_printer([this]() -> std::unique_ptr<Text_printer> {
    const std::optional<Print_destination> destination = choose_printer(current_printer_list()());
    // A cancelled printer choice gives no printer, and make_printer still closes the dialogue.
    if (!destination) return nullptr;
    return make_text_printer(std::make_unique<Text_printer::Implementation>(make_cups_printer_driver(
        *destination, request_->layout.characters_per_line, request_->layout.portrait)));
  });
}

void Print_dialogue::save_as_pdf() {
  take_orientation();
  make_printer([this]() -> std::unique_ptr<Text_printer> {
    const std::filesystem::path file =
        choose_file_to_save("Vælg destinationsfil", "pdf-fil\t*.pdf", "", ".pdf", *request_->pdf_folder);
    if (file.empty()) return nullptr;
    // The folder is remembered only after the PDF printer was made. If make_pdf_text_printer
    // throws, pdf_print_folder stays as it was.
    auto printer = make_pdf_text_printer(request_->layout, file);
    *request_->pdf_folder = file.parent_path();
    return printer;
  });
}

// The dialogue closes whatever happens: with a printer, after a cancelled choice, or after
// the error box.
void Print_dialogue::make_printer(const std::function<std::unique_ptr<Text_printer>()>& make) {
  try {
    // Whatever make returns, including nullptr, replaces the result. A throw instead resets it
    // before the error box.
    request_->result = make();
  } catch (const std::exception& error) {
    logging::log_error() << "Fejl ved udskrift: " << error.what();
    request_->result.reset();
    show_exception_error("Fejl ved udskrift", error);
  }
  hide();
}

}  // namespace

std::unique_ptr<Text_printer> run_print_dialogue(int characters_per_line) {
  // The layout starts in landscape, with the caller's characters per line.
  Print_request request{{characters_per_line, false}, &pdf_print_folder, nullptr};
  {
    Modal_scope scope;
    Print_dialogue dialogue(request);
    run_modal(dialogue);
  }
  return std::move(request.result);
}

Printer_list_function replace_printer_list(Printer_list_function function) {
  if (!function) function = print_destinations;
  return std::exchange(current_printer_list(), std::move(function));
}

}  // namespace valnor
