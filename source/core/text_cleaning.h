#pragma once
// Cleaning of text that enters from outside before it is stored or compared.

#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace valnor {

// Repaired UTF-8 (each ill-formed piece becomes U+FFFD, a leading U+FEFF is dropped), cut to at
// most n code points. The result is always well-formed.
std::string sanitize_utf8(std::string_view text, int n = INT_MAX);

// Blanks are space and TAB, and only those.
std::string trim_blanks(std::string_view text);

// One clean line: control bytes (0x00-0x1F, DEL) removed, cut to n code points, blanks
// trimmed. The text is not repaired, and leading blanks count towards n before trimming.
std::string sanitize_line(std::string_view text, int n);

// CR LF, lone CR and LF all end a line; a final line end starts no further line. Each line is
// cleaned as by sanitize_line without a length limit.
std::vector<std::string> sanitize_lines(std::string_view text);

std::string to_crlf_line_ends(std::string_view text);

// Keeps ASCII letters and digits, bytes from 0x80 up and " !#$%&'()+,-.;=@[]_`{}", then trims
// blanks: what is left is safe as one file-name component.
std::string sanitize_filename(std::string_view text);

// The longest prefix of whole characters of at most limit bytes. The text must pass
// utf_convert::is_valid_utf8.
std::string byte_length_limit(int limit, std::string_view text);

// Removes code points from the end while they occur in the set; both are repaired first.
std::string trim_trailing_characters(std::string_view text, std::string_view set);

// Blanks trimmed and ASCII letters only changed; "Æ" stays "Æ". For Danish case use
// danish_lower_case and danish_upper_case.
std::string trimmed_lower_case(std::string_view text);
std::string trimmed_upper_case(std::string_view text);

// Runs of space, TAB, CR and LF become one space, other control bytes are dropped, and the
// ends are trimmed.
std::string collapse_whitespace(std::string_view text);

// The number as a default-formatted stream writes it, with a decimal comma ("1,17", "117").
std::string dafloat(double value);

}  // namespace valnor
