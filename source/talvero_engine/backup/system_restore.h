#pragma once
// Every book of the data folder replaced by those of an unpacked system backup.

#include "talvero_engine/data_folder/talvero_user_files.h"

#include <filesystem>

namespace valnor {

// Replaces every book of the data folder by the books of the folder of an unpacked system
// backup. They are numbered 1, 2, 3 ... in the order of the backup's index, each with a new
// identity and the time of the restore in its master data. All or nothing: every book of the
// backup is copied aside and read whole before any book here is touched, and the books here
// are set aside and deleted only once the new index is written, so a failure at any step
// leaves the data folder as it was. Throws "Regnskabet \"<name>\"\nkunne ikke låses -
// regnskabet er i brug" when a book is in use, the backup's index errors, "Regnskabet
// \"<name>\" i sikkerhedskopien kan ikke indlæses:\n<reason>" for a damaged book, "Sikkerhedskopien
// kunne ikke gendannes, da der ikke kunne skrives i datamappen \"<folder>\". Datamappen er
// uændret." with the reason in Danish below it when the disk refuses a write here, and refuses
// a folder that holds one unpacked book backup instead, or the record of a change anywhere
// (refuse_change_records, before anything there is read). Should a book fail to move back,
// the error names the folder in which the books that were here are kept.
void restore_system(Talvero_user_files& user_files, const std::filesystem::path& source_folder);

}  // namespace valnor
