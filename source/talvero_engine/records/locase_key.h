#pragma once
// The key under which names and shortcuts are looked up, so that a typed text finds its
// record whatever its letter case and surrounding blanks.

#include <string>
#include <string_view>

namespace valnor {

// The text trimmed of blanks and TABs at both ends, then lower-cased the Danish way, so that
// "Æ", "Ø" and "Å" meet "æ", "ø" and "å".
std::string locase_key(std::string_view text);

}  // namespace valnor
