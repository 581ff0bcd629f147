#pragma once
// One change of a book: its files put in place together through a durable change, and the
// book's memory put back when the change does not stand. For the Book's own operations only.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/records/book_folder_change.h"

namespace valnor {

// An operation makes its checks and refusals first; then it opens a Change, keeps (copies)
// each member of the book before it changes it, changes the members, saves the files that
// hold them (each only staged) and commits. From
// the moment the change's record stands the change stands, in memory and on disk; a failure
// before that puts back every member kept, and nothing on disk has changed.
//
// A Change opened while another is open on the book joins it: its files go in place with the
// outer change's, and a failure of the outer one puts back what the inner one changed too.
class Book::Change {
public:
  // Where the change's record lies: the book folder, or the data folder, for a change that
  // includes the index (a new name); the latter holds the index lock until it ends.
  enum class Scope { book_folder, data_folder };

  // Opens the change, first finishing a change of the data folder that the book left
  // unfinished (which could otherwise later overtake this one). An inner change must not need
  // more than the outer one's scope.
  explicit Change(Book& book, Scope scope = Scope::book_folder);
  // Puts back what was kept unless the change stands.
  ~Change();
  Change(const Change&) = delete;
  Change& operator=(const Change&) = delete;

  // The member is put back as it is now if the change does not stand.
  template <class Member>
  void keep(Member& member) {
    on_failure(&member, [&member, copy = member]() mutable { member = std::move(copy); });
  }
  // For what cannot be copied: put_back runs if the change does not stand; only the first one
  // given for the thing runs.
  void on_failure(const void* thing, std::function<void()> put_back);

  // The open change of the index, for a change of data-folder scope.
  Talvero_user_files::Index_change& index_change();

  // Puts the change in place (an inner change leaves that to the outer one). Throws, naming
  // the book, when the change cannot be made to stand (commit_book_change); once it stands,
  // the change is made, also when it could not yet be put wholly in place.
  void commit();

  // True when an inner change failed: what it staged may be half of it, so the outer one must
  // not be committed. (An operation makes its refusals before it opens its change.)
  bool broken() const { return broken_; }

private:
  platform::Durable_change& durable();

  Book& book_;
  Scope scope_;
  // The outermost change open on the book when this one joined it; nullptr for that one.
  Change* outer_;
  // The book's name as the change began, which names it should it fail (a new name is part
  // of the change).
  std::string name_;
  std::optional<Book_folder_change> book_folder_change_;
  std::optional<Talvero_user_files::Index_change> index_change_;
  // In the order kept; put back in reverse.
  std::vector<std::function<void()>> put_back_;
  std::set<const void*> kept_;
  bool done_ = false;
  bool broken_ = false;
};

}  // namespace valnor
