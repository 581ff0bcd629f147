#include "talvero/start_up.h"

#include "core/fatal_internal_error.h"
#include "core/logging.h"
#include "core/temp_directory.h"
#include "core/utf8_command_line.h"
#include "core/utf8_console_streams.h"
#include "core/version_text.h"
#include "platform/file_calls.h"
#include "platform/file_error_reason.h"
#include "platform/program_path.h"
#include "self_check/self_check_run.h"
#include "talvero/program_options.h"
#include "talvero_engine/book/backup_settings.h"
#include "talvero_engine/book/temporary_settings.h"
#include "talvero_engine/data_folder/installation.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/vouchers/continued_error_report.h"
#include "talvero_gui/daybook/daybook_panel.h"
#include "talvero_gui/debtors/debtor_views.h"
#include "talvero_gui/ledger/ledger_views.h"
#include "talvero_gui/shell/metadata_panel.h"
#include "talvero_gui/shell/talvero_main_window.h"
#include "talvero_gui/vouchers/voucher_views.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/dispatch/event_loop.h"
#include "ui_toolkit/dispatch/internal_error_box.h"
#include "ui_toolkit/dispatch/shut_down_requests.h"
#include "ui_toolkit/style/screen_resolution.h"
#include "ui_toolkit/style/system_font.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/windows/hourglass_cursor.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>

namespace valnor {

namespace {

// What "--trap" raises: no std::exception, so only the last-resort handler catches it.
struct Provoked_fault {};

constexpr const char* user_agent_product = "Talvero regnskab - testversion";
constexpr const char* start_failure_title = "Fejl ved start af Talvero";

// Opens the display: only a run that shows a window does this, so "--help" and "--version"
// work without one. From here on an internal error is shown in its box.
void prepare_user_interface() {
  use_system_font_for_helvetica();
  set_ui_style(make_program_ui_style(screen_dpi_factor(), 1.0));
  apply_ui_colours();
  install_internal_error_box();
  set_continued_error_report(report_internal_error_and_continue);
}

void log_command_line(int argc, char** argv) {
  std::string line = "command-line: ";
  for (int index = 0; index < argc; ++index) line += '"' + std::string(argv[index]) + "\" ";
  logging::log_info() << line;
  logging::log_debug() << "arg0: \"" << argv[0] << '"';
}

// The self-check's books are made in the run's temporary folder and thrown away: they need
// not reach the disk, and waiting for each of its several hundred files to get there would
// be most of the time to the first window. Start-up runs no other thread that writes then.
class Throw_away_writes : public platform::File_calls {
public:
  int sync(int) override { return 0; }
};

void run_self_check(const Installation& installation) {
  Throw_away_writes throw_away_writes;
  const platform::Scoped_file_calls unsynced(throw_away_writes);
  run_self_check_suites(self_check_suites({Temp_directory::dir, installation.licences_file().parent_path()}));
}

long milliseconds_since(std::chrono::steady_clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace

void fatal_signal_handler(int signal_number) {
  static volatile std::sig_atomic_t running = 0;
  if (running) std::exit(1);
  running = 1;
  if (signal_number == SIGABRT) {
    logging::log_fatal() << "SIGABRT";
    fatal_internal_error("Noget gik fuldstændig, helt og aldeles galt: abort() blev kaldt...");
  }
}

int run_talvero(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  enable_user_interface_threads();
  const Utf8_console_streams console_streams({&std::cin, &std::cout, &std::cerr});
  const logging::logging_control log_guard;
  const Utf8_command_line command_line(&argc, &argv);
  use_danish_button_labels();
  const Backup_settings backup_settings;
  Temporary_settings temporary_settings;
  int result = 0;

  try {
    logging::set_level(logging::severity_level::info);
    keep_command_line_from_fltk(argc, argv);
    const Program_options options = parse_program_options(argc, argv);
    for (const std::string& log_file : options.log_files)
      logging::set_log_file(std::ios_base::out | std::ios_base::app, log_file);
    if (options.level) logging::set_level(*options.level);
    if (options.stop != Program_options::Stop::none) {
      std::cout << program_version_text();
      if (options.stop == Program_options::Stop::help) std::cout << usage_text;
      std::cout.flush();
      return 1;
    }

    logging::log_info() << product_name << " version " << program_version << ", " << platform_name();
    log_command_line(argc, argv);
    prepare_user_interface();

    if (std::signal(SIGABRT, fatal_signal_handler) == SIG_ERR)
      throw std::runtime_error("Initialiseringsfejl: opsætning af signal handler for SIG_ERR fejlede");
    // A logout, a kill or ^C from here on closes the box of a failed start, which ends the
    // run; the main window, once there, ends it as its close button does. A second one ends
    // the program at once.
    close_windows_on_shut_down_requests();
    if (options.trap_requested) throw Provoked_fault();
    if (options.throw_requested) throw std::runtime_error("du bad selv om det!");

    const Installation installation(platform::program_path().string(), standard_user_data_folder());
    const Temp_directory temporary_folder("talvero-temp-");
    // Before any of the user's data is read: a program that fails its own checks must not
    // touch the books.
    run_self_check(installation);
    logging::log_info() << "self-check done " << milliseconds_since(started) << " ms after start";

    // Opened once: the text size is read from its settings before the window is built in
    // that size, and the window then works in it.
    Talvero_user_files user_files(installation.user_data_folder());
    rescale_ui_style(ui_style(), text_size_of_run(options, user_files));
    if (options.purge_upload_data) user_files.purge_upload_data();

    install_metadata_view();
    install_daybook_view();
    install_voucher_views();
    install_ledger_views();
    install_debtor_views();
    const std::string user_agent = std::string(user_agent_product) + "/" + std::string(program_version);
    logging::log_info() << "user_agent_string is \"" << user_agent << '"';
    {
      Talvero_main_window main_window(installation, std::move(user_files), backup_settings, temporary_settings,
                                      user_agent, argc, argv);
      logging::log_info() << "main window shown " << milliseconds_since(started) << " ms after start";
      result = run_event_loop();
      logging::log_info() << "Fl::run() ended, retval " << result;
    }
  } catch (const Installation::data_folder_error& error) {
    // The user's to mend, not a fault of the program's: said as the error it is.
    show_default_cursor();
    logging::log_fatal() << "talvero main exception: " << error.what();
    std::cerr << start_failure_title << ": " << error.what() << std::endl;
    show_error(start_failure_title, error.what());
    result = 1;
  } catch (const std::exception& error) {
    show_default_cursor();
    logging::log_fatal() << "talvero main exception: " << error.what();
    fatal_internal_error(platform::failure_text(error));
  } catch (...) {
    show_default_cursor();
    logging::log_fatal() << "talvero main unknown exception";
    fatal_internal_error("Noget gik helt galt (formentlig pointerfejl)...  Talvero lukkes");
  }
  logging::log_info() << "returning from main, retval " << result;
  return result;
}

}  // namespace valnor
