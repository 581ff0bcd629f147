/*
 * Maps each account type to its long text and its short file code through a table indexed by the
 * enum's value. Codes read from a file are mapped back to types through a separate list, which
 * also holds two older codes. The class tests compare the enum's value against fixed ranges, so
 * they and the table depend on the enum keeping its numbering.
 */
#include "talvero_engine/records/account_type.h"

#include <array>
#include <stdexcept>

#include "core/message_builder.h"
#include "talvero_engine/records/locase_key.h"

namespace valnor {

namespace {

struct Type_texts {
  std::string_view long_text;
  std::string_view code;
};

constexpr std::array<Type_texts, 10> type_texts = {{
    {"Indtægt", "i"},
    {"Omkostning", "o"},
    {"Aktiv", "a"},
    {"Passiv", "p"},
    {"Sum indtægter", "si"},
    {"Sum omkostninger", "so"},
    {"Sum aktiver", "sa"},
    {"Sum passiver", "sp"},
    {"Sumkontrol", "sk"},
    {"Tekst", "t"},
}};

struct Accepted_code {
  std::string_view code;
  Account_type type;
};

// "u" and "su" are the codes of older files, from before expenses were called "omkostning".
constexpr std::array<Accepted_code, 12> accepted_codes = {{
    {"i", Account_type::income},
    {"o", Account_type::expense},
    {"u", Account_type::expense},
    {"a", Account_type::asset},
    {"p", Account_type::liability},
    {"si", Account_type::income_sum},
    {"so", Account_type::expense_sum},
    {"su", Account_type::expense_sum},
    {"sa", Account_type::asset_sum},
    {"sp", Account_type::liability_sum},
    {"sk", Account_type::sum_check},
    {"t", Account_type::text},
}};

int type_value(Account_type type) { return static_cast<int>(type); }

}  // namespace

std::string account_type_text(Account_type type, bool long_form) {
  const int value = type_value(type);
  // Values 0 to 8 index their own entry, and anything else, text included, takes entry 9. For
  // example, expense_sum (5) gives "Sum omkostninger" or "so".
  const Type_texts& texts = value >= 0 && value <= 8 ? type_texts[static_cast<std::size_t>(value)] : type_texts[9];
  return std::string(long_form ? texts.long_text : texts.code);
}

Account_type parse_account_type(std::string_view text) {
  // The key is trimmed and lower-cased first, so " SU " becomes "su" and reads as expense_sum.
  const std::string key = locase_key(text);
  for (const Accepted_code& accepted : accepted_codes)
    if (accepted.code == key) return accepted.type;
  throw std::runtime_error(Message_builder() << "Ukendt kontotype \"" << key << "\"");
}

bool is_regular_account_type(Account_type type) {
  const int value = type_value(type);
  return value >= 0 && value <= 3;
}

bool is_sum_account_type(Account_type type) {
  const int value = type_value(type);
  return value >= 4 && value <= 8;
}

}  // namespace valnor
