/*
 * Cleans text that comes from outside before it is stored or compared: it repairs UTF-8, removes
 * control bytes, splits and joins lines, keeps the bytes a file name may hold, cuts text to a byte
 * or code-point limit, changes ASCII case and writes numbers with a decimal comma. The byte tests
 * in the anonymous namespace judge single bytes, and several public functions finish with
 * trim_blanks, so their results never start or end with a space or TAB. Functions that count or
 * compare code points go through the UTF-32 or UTF-16 converters. The rest work on bytes and leave
 * UTF-8 sequences whole, because no byte from 0x80 up counts as control or blank.
 */
#include "core/text_cleaning.h"

#include <algorithm>
#include <locale>
#include <sstream>

#include "core/checks.h"
#include "core/utf_convert.h"

namespace valnor {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_control(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// A UTF-8 continuation byte (10xxxxxx); byte_length_limit steps over these to find where the next
// character begins.
bool is_continuation(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x80 && byte <= 0xBF;
}

// Every byte from 0x80 up passes, so multibyte UTF-8 letters such as "ø" stay whole, while '/',
// ':' and '*' are not in the list and are dropped.
bool is_allowed_in_filename(char c) {
  static constexpr std::string_view punctuation = " !#$%&'()+,-.;=@[]_`{}";
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
         byte >= 0x80 || punctuation.find(c) != std::string_view::npos;
}

// Changes the ASCII letters of one case only, through UTF-16 like the rest of the program's
// case helpers, so the text comes back repaired.
std::string trimmed_ascii_case(std::string_view text, char16_t from_first, char16_t to_first) {
  std::u16string units = utf8_to_wstring(trim_blanks(text));
  // Only the 26 units from from_first on are moved, so from u'A' to u'a' the text "ÆBC" becomes
  // "Æbc".
  for (char16_t& unit : units)
    if (unit >= from_first && unit < from_first + 26) unit = static_cast<char16_t>(unit - from_first + to_first);
  return wstring_to_utf8(units);
}

}  // namespace

std::string sanitize_utf8(std::string_view text, int n) {
  // The round trip through UTF-32 does the repair, so the cut to n code points works on
  // well-formed UTF-8.
  return leading_ucs_code_points(n, utf32_to_utf8(utf8_to_utf32(text)));
}

std::string trim_blanks(std::string_view text) {
  const auto first = std::find_if_not(text.begin(), text.end(), is_blank);
  // The backward search stops at first, so an all-blank text gives first == last == end and an
  // empty result, without the two searches crossing.
  const auto last = std::find_if_not(text.rbegin(), std::make_reverse_iterator(first), is_blank).base();
  return std::string(first, last);
}

std::string sanitize_line(std::string_view text, int n) {
  std::string kept;
  kept.reserve(text.size());
  // Control bytes are removed before the cut, so they never use up any of the n code points.
  std::copy_if(text.begin(), text.end(), std::back_inserter(kept), [](char c) { return !is_control(c); });
  return trim_blanks(leading_ucs_code_points(n, kept));
}

std::vector<std::string> sanitize_lines(std::string_view text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::string line;
  bool line_open = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // A CR directly followed by LF is stepped over as one line end: "a\r\nb\n" gives "a" and
      // "b", and "\n" alone gives one empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(sanitize_line(line, INT_MAX));
      line.clear();
      line_open = false;
    } else {
      line.push_back(c);
      line_open = true;
    }
  }
  // line_open catches a last line that has no line end; after a final line end it is false, so no
  // empty line is added.
  if (line_open) lines.push_back(sanitize_line(line, INT_MAX));
  return lines;
}

std::string to_crlf_line_ends(std::string_view text) {
  std::string result;
  // The extra sixteenth leaves room for the CR bytes added before lone LFs; "a\rb\n" becomes
  // "a\r\nb\r\n".
  result.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      result += "\r\n";
    } else {
      result.push_back(c);
    }
  }
  return result;
}

std::string sanitize_filename(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  std::copy_if(text.begin(), text.end(), std::back_inserter(kept), is_allowed_in_filename);
  return trim_blanks(kept);
}

std::string byte_length_limit(int limit, std::string_view text) {
  check_precondition(utf_convert::is_valid_utf8(text), "byte_length_limit", "valnor::utf_convert::is_valid_utf8 (sv)");
  if (limit < 0) return {};
  const auto byte_limit = static_cast<std::size_t>(limit);
  // A limit at or above the size returns the text whole; a negative limit has already given the
  // empty text.
  if (byte_limit >= text.size()) return std::string(text);
  std::size_t end = 0;
  while (end < text.size()) {
    // next moves past the lead byte and its continuation bytes, and the character is kept only if
    // it ends within byte_limit. For "æb" (C3 A6 62), a limit of 1 gives "" and a limit of 2 gives
    // "æ".
    std::size_t next = end + 1;
    while (next < text.size() && is_continuation(text[next])) ++next;
    if (next > byte_limit) break;
    end = next;
  }
  return std::string(text.substr(0, end));
}

std::string trim_trailing_characters(std::string_view text, std::string_view set) {
  std::u32string code_points = utf8_to_utf32(text);
  // The set is turned into code points as well, so a multibyte member matches only as a whole
  // character, never byte by byte.
  const std::u32string unwanted = utf8_to_utf32(set);
  while (!code_points.empty() && unwanted.find(code_points.back()) != std::u32string::npos) code_points.pop_back();
  return utf32_to_utf8(code_points);
}

std::string trimmed_lower_case(std::string_view text) { return trimmed_ascii_case(text, u'A', u'a'); }

std::string trimmed_upper_case(std::string_view text) { return trimmed_ascii_case(text, u'a', u'A'); }

std::string collapse_whitespace(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  bool space_pending = false;
  for (const char c : text) {
    // A run of blanks only sets space_pending. The space is written just before the next kept
    // byte, so trailing blanks never appear and a leading space is trimmed at the end. "a \x01
    // b\n" gives "a b", because the dropped control byte leaves the run unbroken.
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      space_pending = true;
    } else if (!is_control(c)) {
      if (space_pending) result.push_back(' ');
      space_pending = false;
      result.push_back(c);
    }
  }
  return trim_blanks(result);
}

std::string dafloat(double value) {
  std::ostringstream stream;
  // The classic locale fixes the decimal point as '.', so the swap below is the only source of the
  // comma, whatever the process locale is.
  stream.imbue(std::locale::classic());
  stream << value;
  std::string text = stream.str();
  const std::size_t point = text.find('.');
  // A point as the last character is dropped instead of being turned into a comma; any other point
  // becomes ','. 1.17 is written "1.17" and returned as "1,17".
  if (point == text.size() - 1)
    text.pop_back();
  else if (point != std::string::npos)
    text[point] = ',';
  return text;
}

}  // namespace valnor
