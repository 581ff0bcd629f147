#pragma once
// Random identifiers for customers, books, voucher files and the exchanges of the remote backup.

#include <string>

namespace valnor {

// A new random (version 4) UUID from the operating system's cryptographic random source, as
// 36 lower-case characters in the form 8-4-4-4-12. A random source that cannot be opened or
// read raises boost::uuids::entropy_error.
std::string new_uuid_text();

}  // namespace valnor
