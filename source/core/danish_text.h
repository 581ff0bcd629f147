#pragma once
// Danish case mapping and collation of UTF-8 text, through a per-thread Danish locale.

#include <locale>
#include <string>
#include <string_view>

namespace valnor {

// A copy of the calling thread's Danish locale, made on the thread's first call. It never
// touches the process's global locale, and needs no generated system locale: the collator
// comes from ICU. When no Danish locale can be made, a fallback is used instead of an error.
std::locale danish_locale();

// "æøå" becomes "ÆØÅ" and back.
std::string danish_upper_case(std::string_view text);
std::string danish_lower_case(std::string_view text);

// True when a sorts before b in Danish: æ, ø and å after z in that order, "aa" as "å", and
// letter case only deciding between otherwise equal texts.
bool danish_less(std::string_view a, std::string_view b);

}  // namespace valnor
