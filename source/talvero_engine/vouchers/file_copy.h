#pragma once
// Copies of whole files that are never half-written and never overwrite by accident.

#include <filesystem>
#include <string>

namespace valnor {

// Copies source to target through a temporary file beside target that is synced and then
// renamed into place, so a crash leaves either no target or a complete one. Without
// overwrite an existing target (a symbolic link included) is refused with std::runtime_error
// "Filen \"<target>\" findes allerede". A source that cannot be read throws "Kunne ikke læse
// filen \"<source>\""; write failures throw platform::Durable_file::write_failed. Both texts
// end in the reason in Danish on a line of its own. A stored voucher file is known to the user
// by the name the list shows, not by the name it is stored under: given that name, a source
// that cannot be read throws "Kunne ikke læse bilagsfilen \"<shown name>\"" instead.
void copy_file_durably(const std::filesystem::path& source, const std::filesystem::path& target, bool overwrite,
                       const std::string& shown_name = {});

}  // namespace valnor
