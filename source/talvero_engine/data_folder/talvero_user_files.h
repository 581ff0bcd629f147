#pragma once
// The user's data folder: the index of books, the user's settings and one folder per book.

#include "core/key_value_file.h"
#include "core/sentinel.h"
#include "platform/durable_change.h"
#include "talvero_engine/data_folder/book_owner.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace valnor {

// One row of "index.csv". Folder numbers are at least 1 and unique within the index.
struct Book_index_entry {
  int folder_number = 0;
  std::string name;

  friend bool operator==(const Book_index_entry&, const Book_index_entry&) = default;
};

// Knows the layout of the data folder and keeps the index in step with the book folders. The
// index, the settings file and each book folder are guarded by lock files, which serialise
// the threads of this process and other running copies of the program alike; the object has
// no mutex of its own. Book names are compared byte for byte.
//
// Everything read from the folder is treated as input: a restored backup may have put it
// there. Folder numbers are checked when the index is read, and a book folder is only ever
// the data folder joined with its number.
class Talvero_user_files {
public:
  // The folder must exist. Creates a heading-only "index.csv" when there is none, otherwise
  // checks the index; then loads the settings, of which a damaged file only costs its content
  // (logged). Throws the index errors and Sentinel::lock_failed.
  explicit Talvero_user_files(const std::filesystem::path& user_file_dir);
  Talvero_user_files(Talvero_user_files&&) = default;
  Talvero_user_files& operator=(Talvero_user_files&&) = default;

  // A change of the index together with files below the data folder (a book's own files),
  // made under the index lock in one durable change: while it is open on this thread every
  // file written or removed below the data folder is only staged, and commit() puts them all
  // in place, or nothing is changed. A change cut off is finished by whoever next takes the
  // index lock.
  class Index_change {
  public:
    // Takes the index lock (see lock_index). Throws Sentinel::lock_failed.
    explicit Index_change(const Talvero_user_files& user_files);
    platform::Durable_change& change() { return change_; }
    // Puts the change in place; once it stands it is made (commit_data_folder_change), and
    // the result tells whether it is wholly in place.
    bool commit();

  private:
    Sentinel index_lock_;
    platform::Durable_change change_;
  };

  std::filesystem::path get_user_file_dir() const { return user_file_dir_; }
  // "index.csv"; its checksum file beside it.
  std::filesystem::path get_index_path() const { return index_path_; }
  // The remote backup's job folders; nothing here makes or reads it.
  std::filesystem::path get_upload_folder() const { return upload_folder_; }

  // The index lock, "~index.csv.lock", taken with up to 10 attempts, for work that reads and
  // writes the index as one step. Taking it tidies the data folder: a change of the index and
  // the book folders that a crash or an I/O error cut off is finished or its leftovers
  // removed, and so are books whose making never ended. Throws Sentinel::lock_failed, and
  // std::runtime_error when a change cannot be finished.
  Sentinel lock_index() const;

  // The entries in file order, without taking the index lock. Throws std::runtime_error with
  // a Danish text naming the file when it is damaged or written by a newer version.
  std::vector<Book_index_entry> read_index_file() const;
  // The same under the index lock.
  std::vector<Book_index_entry> read_index() const;
  // Replaces "index.csv" and its checksum durably, rows in folder order; the caller holds the
  // index lock. On failure the previous index stays.
  void write_index_file(const std::vector<Book_index_entry>& entries) const;

  // Sorted the Danish way.
  std::vector<std::string> get_book_names() const;
  bool book_exists(const std::string& name) const;
  // Throws "Kunne ikke finde regnskabet \"<name>\"" for a name that is not in the index, and
  // refuses a folder that is something else than a folder of its own (a symbolic link).
  std::filesystem::path get_book_folder(const std::string& name) const;
  // The folder of an entry of the index, checked the same way.
  std::filesystem::path get_book_folder(const Book_index_entry& entry) const;

  // A new folder, locked, with keep 0, for a book that is being made: it is marked as such and
  // not yet in the index, so a crash leaves nothing that is listed (and the next lock_index
  // removes it). A number still used by something that is not in the index, or whose lock is
  // held, is skipped, so nothing already on disk becomes part of a new book. The name must
  // not be in the index, unless the new book is to replace the book of that name, whose
  // owner is given as replaced.
  Book_owner create_book(const std::string& name, const Book_owner* replaced = nullptr);
  // Puts the complete book made in the owner's folder into the index, in one durable change
  // that also removes the replaced book's folder and index entry when one is given, and sets
  // keep once the change stands. Throws the index errors, and "Et regnskab med navn\n\"<name>\"\n
  // findes allerede" when another book has taken the name meanwhile (nothing changed).
  void install_book(Book_owner& owner, const Book_owner* replaced = nullptr);
  // The same inside an open change, which puts the index in place with its other files; the
  // caller sets keep once that change stands.
  void install_book(Index_change& change, const Book_owner& owner, const Book_owner* replaced = nullptr);
  // The book's folder under its lock, with keep set; Sentinel::lock_failed when it is in use.
  Book_owner open_book(const std::string& name);
  // Changes the name in the index only, in a change of its own; the owner is left as it is.
  // Refuses "Et regnskab med navnet \"<name>\" findes allerede" and a name that the index
  // cannot hold.
  void rename_book(const Book_owner& owner, const std::string& new_name);
  // The same inside an open change, which puts the index in place with its other files.
  void rename_book(Index_change& change, const Book_owner& owner, const std::string& new_name);
  // The refusals of rename_book, made without a lock before a change is begun: a name taken
  // meanwhile is still refused by rename_book.
  void check_new_book_name(const std::string& new_name) const;
  // Removes the index entry and the folder with everything in it, in one durable change;
  // Sentinel::lock_failed when the book is in use, and nothing changes.
  void delete_book(const std::string& name);
  // As delete_book. A caller that already holds the folder's lock passes it: it is used
  // instead of a new one and released by the call.
  void remove_book_folder(const std::string& name, Sentinel* caller_lock);

  // Whether a file name is that of the record of a change, of the data folder or of a book
  // folder. A record belongs to the folder it was written in: one found in a backup is data
  // from elsewhere, never to be carried out.
  static bool is_change_record_name(const std::string& name);

  // The text-size factor: 1.0 unless the stored value is above 0.5; at most maximum_zoom.
  double get_zoom() const noexcept;
  // Stores and saves the factor; one below 0.5 or not a number is stored as 1.0. Never fails:
  // the setting is a convenience.
  void set_zoom(double factor) noexcept;
  static constexpr double maximum_zoom = 3.0;

  // The folder remembered under the key, or an empty path when none is stored or it is no
  // longer a folder. Never fails.
  std::filesystem::path get_remembered_folder(std::string_view key) const noexcept;
  // Remembers the absolute folder, or nothing when it is not a folder or its name cannot be
  // stored as text, and saves the settings. Never fails.
  void set_remembered_folder(std::string_view key, const std::filesystem::path& folder) noexcept;
  // The same for a setting whose loss the user must hear of (the automatic backup's folder):
  // a failed save throws save_settings' errors and leaves the setting as it was.
  void store_remembered_folder(std::string_view key, const std::filesystem::path& folder);
  void set_restore_folder(const std::filesystem::path& folder) noexcept;
  std::filesystem::path get_post_close_entries_folder() const noexcept;
  // The folder of the last PDF printout ("pdf_udskrift"): the print dialogue starts there.
  // The program reads it at start and stores what the run left at shut-down.
  std::filesystem::path get_pdf_print_folder() const noexcept;
  void set_pdf_print_folder(const std::filesystem::path& folder) noexcept;

  // Removes the remote backup's stamps ("Fjernkopieret", "fjernkopi generation") from every
  // book and advances each book's generation, so that every book is copied again. A book in
  // use keeps its stamps (logged); any other error ends the walk and reaches the caller, with
  // the books before it already purged.
  void purge_upload_data();

  // Writes the settings durably under their lock. Throws "Kunne ikke opdatere fil med
  // indstillinger" and Sentinel::lock_failed; the previous file then stays.
  void save_settings();

  // The record of a change of the index and the book folders, in the data folder. The system
  // backup and restore record their changes of the data folder under it too.
  static constexpr std::string_view change_record_name = ".datamappeændring";
  // The folders in which a system restore prepares its books: "gendannelse<n>". Taking the
  // index lock removes those a restore left behind.
  static constexpr std::string_view restore_work_prefix = "gendannelse";
  // Refuses an empty name and one that would not read back from the index unchanged.
  static void check_name_can_be_stored(const std::string& name);

private:
  // The book's folder under its lock, kept; an owner whose keep is cleared removes it here.
  Book_owner owner_of(const std::string& name, std::filesystem::path folder);
  void load_settings();
  // What lock_index does once it holds the lock.
  void tidy() const;

  // The mark inside the folder of a book that is being made.
  static constexpr std::string_view being_made_mark = ".oprettes";

  std::filesystem::path user_file_dir_;
  std::filesystem::path index_path_;
  std::filesystem::path index_checksum_path_;
  std::filesystem::path settings_path_;
  std::filesystem::path upload_folder_;
  // The remote backup's control file belongs to the layout; no operation reads or writes it.
  std::filesystem::path remote_control_path_;
  std::filesystem::path remote_control_checksum_path_;
  Key_values settings_;
};

}  // namespace valnor
