#pragma once
// The naming rules every voucher file passes on its way into a book and out of it: accepted
// types, cleaned and limited names, the decorated names of posted files, and copies that
// never overwrite.

#include "core/file_type.h"
#include "core/transaction_or_invoice_number.h"
#include "talvero_engine/vouchers/voucher_record.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace valnor {

struct Normalized_filename {
  // The stem had to be cut to the length limit.
  bool truncated = false;
  // A file name only: the cleaned, limited stem, "." and the extension of the detected type.
  std::filesystem::path name;
};

// Keeps ASCII letters and digits, every non-ASCII character and " !#$%&'()+,-.;=@[]_`{}";
// drops every other byte, then trims blanks and tabs. Bytes that are not UTF-8 become U+FFFD
// first, so the result is always valid UTF-8 and can be cut by bytes safely.
std::string make_safe_file_name(std::string_view text);

// The last component of a name written on Linux or on Windows ("C:\Bilag\x.pdf" gives
// "x.pdf"), as it is.
std::string_view last_file_name_component(std::string_view name);

// The last component of a name that may carry a folder written on Linux or on Windows
// ("C:\Bilag\x.pdf" gives "x.pdf"), made safe. A name that leaves nothing, or only "." or
// "..", gives the empty text, so what comes out can never step out of its folder.
std::string safe_file_name_component(std::string_view text);

// A stem made safe and cut to max_undecorated_voucher_filename_bytes at a whole character.
struct Limited_stem {
  // The cut removed something; the cleaning alone does not count.
  bool truncated = false;
  std::string stem;
};
Limited_stem limited_voucher_stem(std::string_view stem);

// folder / name, for a name read from a voucher list that is to become a file outside the
// book: only one usable file name is accepted, never a path, "." or "..", so the file cannot
// land anywhere but in the folder. Anything else is refused with std::runtime_error
// "Bilagsfilen \"<name>\" har et navn, der ikke kan bruges som filnavn".
std::filesystem::path voucher_file_in_folder(const std::filesystem::path& folder, std::string_view name);

// The file's type by its content; anything but PDF, JPEG, TIFF, PNG or WEBP is refused with
// "Filen <path> er ikke af typen pdf, tiff, jpg, png eller webp".
File_type check_voucher_file_type(const std::filesystem::path& file);

// The name under which a file is listed in the daybook's voucher list: the safe stem cut to
// max_undecorated_voucher_filename_bytes, then the extension of the detected type, whatever
// extension the file has ("scan.jpeg" holding a PDF gives "scan.pdf").
Normalized_filename check_and_build_normalized_filename(const std::filesystem::path& file);

// "bilag " + the number zero-filled to at least four places (never cut) + "-" + sequence +
// " " + the file name part of original: "bilag 0012-1 faktura.pdf".
std::filesystem::path decorated_voucher_file_name(const Transaction_or_invoice_number& number,
                                                  const std::filesystem::path& original, int sequence);

// The original name of a posted file without decoration and extension: "faktura" for
// "bilag 0012-1 faktura.pdf". The name must be decorated and have an extension.
std::string nondecorated_voucher_file_name(const Voucher_record& record);

// The longest voucher file name, so that "999/bilag/<name>" fits a backup archive's
// 99-byte member names: 89.
int max_voucher_filename_bytes();
// The longest stem of a normalised name, leaving room for the largest number, a two-digit
// sequence and a four-letter extension: 66.
int max_undecorated_voucher_filename_bytes();

// True when "999/bilag/<file name part>" has fewer than 100 bytes.
bool is_safe_voucher_file_name(const std::filesystem::path& name);

// True when the name, decorated with the largest number and sequence 99, would not be safe:
// a file name part of more than 71 bytes.
bool filename_too_long(const std::filesystem::path& name);

// wanted when nothing is there, else the first free "<stem>(N)<extension>" beside it. A
// dangling symbolic link counts as something, so a copy never writes through one.
std::filesystem::path filename_no_clobber(const std::filesystem::path& wanted);

// The transaction number 99999999.
Transaction_or_invoice_number max_transaction_or_invoice_number();

// The text from the last "." of a file name on, or "" when it has none. Unlike
// path::extension, ".pdf" is an extension here: a name whose stem was cleaned away keeps
// its type.
std::string extension_text(std::string_view name);

// The name with the text from its last "." replaced by extension (which holds its "."), or
// with extension appended when it has no ".".
std::string with_extension(std::string_view name, std::string_view extension);

}  // namespace valnor
