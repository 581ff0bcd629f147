#pragma once
// A book folder of the data folder held under its lock for as long as the book is in use.

#include "core/sentinel.h"
#include "talvero_engine/records/book_metadata.h"

#include <filesystem>
#include <functional>
#include <string>

namespace valnor {

// Made by Talvero_user_files::create_book and open_book; a Book owns one. While it lives, no
// other owner, in this or another running copy of the program, gets the same folder.
class Book_owner {
public:
  // Removes the named book's folder, and its index entry when it has one; given the owner's
  // lock, it uses that lock and releases it. The data folder that made the owner supplies it.
  using Remove_folder = std::function<void(const std::string& name, Sentinel* folder_lock)>;

  // Owns nothing and removes nothing: the empty book holds one.
  Book_owner() = default;
  // Takes the folder's lock, "~<folder number>.lock" in the data folder, with one attempt;
  // throws Sentinel::lock_failed when the book is in use. Then tidies the folder: a change of
  // it that a crash or an I/O error cut off is finished or its leftovers removed
  // (tidy_book_folder), so the book reads as either before or after that change.
  Book_owner(Remove_folder remove_folder, std::string name, std::filesystem::path folder, int keep_flag);
  // The source is left empty, so its end neither releases nor removes anything.
  Book_owner(Book_owner&& other) noexcept;
  // Ends what this owner held first, as its destruction would.
  Book_owner& operator=(Book_owner&& other) noexcept;
  Book_owner(const Book_owner&) = delete;
  Book_owner& operator=(const Book_owner&) = delete;
  // With keep 0 the folder, which is not yet in the index, is removed, so a book whose making
  // failed leaves nothing behind. Then the lock is released.
  ~Book_owner();

  std::string get_name() const { return name_; }
  std::filesystem::path get_folder() const { return folder_; }
  // A renamed book keeps its folder; the index is changed by Talvero_user_files::rename_book
  // and the owner's name by the book afterwards.
  void set_name(std::string name) { name_ = std::move(name); }

  // The book's master data: "stamdata.csv" in its folder.
  std::filesystem::path metadata_file_path() const;
  // The master data as stored, read through its checksum (which must exist). Throws the
  // reading error of read_book_metadata.
  Book_metadata read_metadata() const;
  // True when the book was never backed up, or changed after its last backup or in the same
  // second. Throws the reading error, and Simple_date::bad_date for a time stamp that is not
  // one.
  bool changed_since_last_backup() const;
  // True when the remote backup has not yet copied the present generation of the book.
  bool needs_remote_copy() const;

private:
  void release() noexcept;

  Remove_folder remove_folder_;
  std::string name_;
  std::filesystem::path folder_;
  Sentinel lock_;

public:
  // 0 while a new book is being made: the folder goes again unless the book is put in the
  // index (Talvero_user_files::install_book), which sets it. Non-zero keeps the folder.
  int keep = 1;
};

}  // namespace valnor
