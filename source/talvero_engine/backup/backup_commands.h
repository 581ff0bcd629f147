#pragma once
// The work of the backup and restore commands below their choosers and questions: each runs
// one command's steps on the engine and reports a failure as the error box the command shows.

#include "talvero_engine/backup/command_report.h"
#include "talvero_engine/book/backup_settings.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/book/temporary_settings.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace valnor {

// Where a restore meets a book of the same name: true replaces it, false keeps it and ends the
// restore. The command asks the user.
using Replace_question = std::function<bool(const std::string& book_name)>;
// The book to take out of a system backup, from its books' names; empty ends the restore.
using Book_choice = std::function<std::string(const std::vector<std::string>& book_names)>;

// Every function throws Command_error, and logs the failure, with the title and the text of
// the command's error box; the user's stop of a backup reads "afbrudt af bruger". A backup
// that fails leaves neither a partial archive nor a changed one of the same name, and the
// books as they were; a restore that fails leaves the data folder as it was.

// The named book, under its lock, into a stamped archive. For a worker thread: completion is
// called once at the end, however it ends. "Fejl ved backup af regnskab". Done, the box to show:
// "Sikkerhedskopiering er udført", or the vouchers the archive lacks (backup_done_report).
Command_report back_up_book(Talvero_user_files& user_files, const std::string& book_name,
                            const std::filesystem::path& archive, const std::atomic<bool>* stop_flag,
                            const std::function<void()>& completion);

// The index and every book, stamped, into one archive; as above. "Fejl ved
// systemsikkerhedskopiering"; done, "Systemsikkerhedskopiering er udført" or what it lacks.
Command_report back_up_system(Talvero_user_files& user_files, const std::filesystem::path& archive,
                              const std::atomic<bool>* stop_flag, const std::function<void()>& completion);

// The book of a book backup file, restored and open; a book of the same name is replaced only
// when the question says so, and stays until the restored one stands (restore_book). A Book
// that is not valid when the user kept the existing one. "Fejl ved indlæsning af
// sikkerhedskopi".
Book restore_book_from_backup_file(Talvero_user_files* user_files, const Backup_settings* backup_settings,
                                   Temporary_settings* temporary_settings, const std::filesystem::path& archive,
                                   const Replace_question& replace_existing);

// One book chosen from a system backup file, restored as above; a Book that is not valid when
// the user chose none or kept the existing one. "Fejl ved indlæsning af sikkerhedskopi" before
// a book is chosen, "Fejl ved indlæsning af systemsikkerhedskopi" after.
Book restore_book_from_system_backup_file(Talvero_user_files* user_files, const Backup_settings* backup_settings,
                                          Temporary_settings* temporary_settings,
                                          const std::filesystem::path& archive, const Book_choice& choose_book,
                                          const Replace_question& replace_existing);

// Every book of the data folder replaced by those of a system backup file. "Fejl ved
// indlæsning af systemsikkerhedskopi".
void restore_system_from_backup_file(Talvero_user_files& user_files, const std::filesystem::path& archive);

}  // namespace valnor
