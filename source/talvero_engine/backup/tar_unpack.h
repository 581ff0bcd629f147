#pragma once
// Reading a backup archive back into a folder.

#include <filesystem>
#include <istream>

namespace valnor::tar {

// Extracts every member into the destination folder, which must exist. Throws
// std::runtime_error "Filen \"<archive file>\" kan ikke læses" with the reason in Danish below
// it when the archive cannot be opened, "Sikkerhedskopien \"<archive file>\" kunne ikke pakkes
// ud, da der ikke kunne skrives i mappen \"<destination>\"." with the reason in Danish below it
// when the disk refuses (it is full, say), and "Fejl under behandling af filen \"<archive
// file>\": <reason>" for everything else that goes wrong inside it. Members extracted before a
// failure stay; callers unpack into a folder of their own and remove it.
//
// An archive is input from outside: nothing is ever created outside the destination. Names
// that are absolute or hold a ".." part, links and every member that is neither a plain file
// nor a folder are refused, and no symbolic link is followed or made.
void unpack(const std::filesystem::path& destination, const std::filesystem::path& archive_file);

// Reads one member at the stream's position and creates it below the destination; true after
// a member, false after the end block.
bool extract_file(std::istream& archive, const std::filesystem::path& destination);

// Puts a freshly opened archive stream at its first header: after the 128-byte preamble when
// there is one, else at the start.
void find_tar_start(std::istream& archive);

}  // namespace valnor::tar
