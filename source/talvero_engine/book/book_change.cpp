/*
 * Implements Book::Change, which groups a book operation's file writes into one durable change and
 * undoes its memory edits if that change never stands. The first change opened on a book becomes
 * the book's open change and owns the durable change: an index change for data-folder scope, a
 * book-folder change otherwise. A change opened while one is open forwards its put-backs and its
 * durable access to that first one. The destructor runs the put-backs in reverse unless commit
 * marked the change done. change_as_one wraps a caller's operations in one data-folder change.
 */
#include "talvero_engine/book/book_change.h"

#include <utility>

#include "core/checks.h"

namespace valnor {

Book::Change::Change(Book& book, Scope scope)
    : book_(book), scope_(scope), outer_(book.open_change_), name_(book.name()) {
  if (outer_ != nullptr) {
    // The enum order makes book_folder less than data_folder, so a data-folder change cannot join
    // a book-folder one.
    check_precondition(scope <= outer_->scope_, "Book::Change", "scope <= outer->scope");
  } else {
    if (book_.data_folder_change_unfinished_) {
      // Taking the index lock finishes it.
      book_.user_files_->lock_index();
      book_.data_folder_change_unfinished_ = false;
    }
    if (scope == Scope::data_folder)
      index_change_.emplace(*book_.user_files_);
    else
      book_folder_change_.emplace(book_.files_);
    book_.open_change_ = this;
  }
  // What every save of the master data changes.
  keep(book_.metadata_);
  keep(book_.changed_);
  keep(book_.stored_file_version_);
  keep(book_.files_of_todays_format_written_);
}

Book::Change::~Change() {
  if (outer_ == nullptr) book_.open_change_ = nullptr;
  if (done_) return;
  // Reverse order means that, if one thing was put back by two steps, the earliest state is
  // restored last.
  for (auto put_back = put_back_.rbegin(); put_back != put_back_.rend(); ++put_back) (*put_back)();
  // An operation refuses before it opens its change, so a failure here may have written half
  // of it.
  if (outer_ != nullptr) outer_->broken_ = true;
}

void Book::Change::on_failure(const void* thing, std::function<void()> put_back) {
  if (outer_ != nullptr) outer_->on_failure(thing, put_back);
  // Only the first put_back per address is kept, so the snapshot taken earliest is the one
  // restored.
  if (kept_.insert(thing).second) put_back_.push_back(std::move(put_back));
}

platform::Durable_change& Book::Change::durable() {
  if (outer_ != nullptr) return outer_->durable();
  return index_change_ ? index_change_->change() : static_cast<platform::Durable_change&>(*book_folder_change_);
}

Talvero_user_files::Index_change& Book::Change::index_change() {
  if (outer_ != nullptr) return outer_->index_change();
  check_precondition(index_change_.has_value(), "Book::Change::index_change", "scope == Scope::data_folder");
  return *index_change_;
}

void Book::Change::commit() {
  check_precondition(!broken_, "Book::Change::commit", "!broken");
  if (outer_ != nullptr) {
    done_ = true;
    return;
  }
  // Cleared before commit_book_change so that, if it throws, the destructor still sees done_ false
  // and puts the members back.
  book_.open_change_ = nullptr;
  const bool wholly_in_place = commit_book_change(durable(), name_);
  done_ = true;
  // The next outermost change sees this flag in its constructor and finishes the work by taking
  // the index lock.
  if (!wholly_in_place && scope_ == Scope::data_folder) book_.data_folder_change_unfinished_ = true;
}

void Book::change_as_one(const std::function<void()>& changes) {
  check_precondition(is_valid(), "change_as_one", "is_valid()");
  check_precondition(open_change_ == nullptr, "change_as_one", "open_change == nullptr");
  Change change(*this, Change::Scope::data_folder);
  try {
    changes();
  } catch (...) {
    // A refusal before an operation wrote anything leaves the ones before it whole.
    if (!change.broken()) change.commit();
    throw;
  }
  change.commit();
}

}  // namespace valnor
