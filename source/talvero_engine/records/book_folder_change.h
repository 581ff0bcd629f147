#pragma once
// Changes of several files of one book folder that happen whole or not at all, and the
// tidying of what a change or a write that was cut off left in the folder.

#include <filesystem>
#include <string>

#include "platform/durable_change.h"

namespace valnor {

// While it is open, every book file, voucher list and voucher file that this thread writes
// or removes in the book folder or its voucher folders is only staged; commit() puts them
// all in place together (platform::Durable_change). The caller holds the book's lock.
class Book_folder_change : public platform::Durable_change {
public:
  explicit Book_folder_change(const std::filesystem::path& book_folder);
};

// Puts the change of the book's files in place. Once its record stands the change is made, and
// so is the operation it belongs to: what could not yet be put in place is only logged, since
// the next one to take the folder finishes it. Returns whether the change is wholly in place.
// When the record cannot be written, nothing has changed, and std::runtime_error "Ændringen af
// regnskabet \"<name>\" kunne ikke gemmes, og regnskabet er uændret." is thrown with the
// reason in Danish below it: the record is the change's own hidden file, which the user never
// asked for.
bool commit_book_change(platform::Durable_change& change, const std::string& book_name);

// The same for a change of the data folder (its index and the folders of its books): "Ændringen
// af datamappen \"<folder>\" kunne ikke gemmes, og datamappen er uændret."
bool commit_data_folder_change(platform::Durable_change& change);

// Finishes a change of the book folder that stands but was left unfinished, so that a write
// of one of its files cannot be overtaken by it later. The caller holds the book's lock.
// Throws std::runtime_error in Danish when it cannot be finished.
void finish_unfinished_book_change(const std::filesystem::path& book_folder);

// For whoever takes the book's lock: finishes a change that stands, settles checksums that a
// single write left pending, and removes the temporary files of writes and changes that
// never stood, in the book folder and its voucher folders; none of them ever reaches a
// backup. A folder that is not there is left alone. Throws as above.
void tidy_book_folder(const std::filesystem::path& book_folder);

// Whether a name in a book folder is one of the leftovers above, which a restore never copies.
bool is_change_leftover_name(const std::filesystem::path& name);

}  // namespace valnor
