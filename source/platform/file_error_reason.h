#pragma once
// Why the operating system refused a file operation, in words a user of the program reads.

#include <exception>
#include <string>
#include <system_error>

namespace valnor::platform {

// What the program tried when the system refused it. A refused permission reads differently
// for each: a file that may not be read must not be reported as one that may not be written.
enum class File_operation { reading, writing, listing };

// The reason for a file chosen to be read that is no regular file and no folder: a named pipe
// or a device, whose open or read could wait for ever or never end. The system has no number
// for it.
std::error_code not_a_regular_file();

// One Danish sentence for every reason the file calls give (a full disk, a spent quota, a
// failing drive, no permission, a missing folder, a name too long, ...); for a number that
// only a fault of the program gives, or one the system may add later, "Fejlkode <n> fra
// styresystemet."; empty when there is no reason, as for a failure the program found itself.
// Never the system's own English text. A refused permission is told for the operation.
std::string file_error_reason(const std::error_code& reason, File_operation operation = File_operation::writing);

// The text of a failure that names its file, and under it, on a line of its own, the reason
// when there is one.
std::string with_file_error_reason(std::string text, const std::error_code& reason,
                                   File_operation operation = File_operation::writing);

// The text of a failure for the user. The standard library tells the failures of its file
// system and of system calls in the system's English: a file-system failure becomes "Fejl ved
// filen eller mappen \"<path>\"" with the reason below it, told for what the call was doing
// (listing a folder, looking a file up, or changing something), a system call's the reason
// alone. Every other failure keeps its own text, which is Danish already.
std::string failure_text(const std::exception& failure);

}  // namespace valnor::platform
