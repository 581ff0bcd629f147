/*
 * Turns incoming file names into safe, length-limited voucher names and back: a name is cleaned to
 * a safe character set, cut so that its posted form still fits the archive's member-name limit,
 * given the extension of its detected content type, and decorated with number and sequence when
 * posted. The length limits chain: the 94-byte base minus the folder name gives the file-name
 * limit, and that minus the largest number and the fixed decoration gives the stem limit. Copies
 * out of a book go through voucher_file_in_folder and filename_no_clobber, so a listed name cannot
 * leave its folder or replace a file.
 */
#include "talvero_engine/vouchers/voucher_file_names.h"

#include "core/bounded_int.h"
#include "core/checks.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "core/text_cleaning.h"

#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace valnor {

namespace {

// Book folders are named by number; "999" stands for the longest folder name the archive
// must take, and 100 bytes is where its member names end.
constexpr std::string_view probe_book_folder = "999";
constexpr std::string_view voucher_folder_name = "bilag";
constexpr std::size_t archive_member_name_limit = 100;

// "bilag " (6), "-" (1), a two-digit sequence (2), " " (1), "." and a four-letter extension (5).
constexpr int decoration_overhead = 15;
// "999/" (4) + "bilag" (5) + "/" (1) + 89 = 99, the longest member name under
// archive_member_name_limit; 94 is that sum less the folder name.
constexpr int name_limit_base = 94;
// The largest two-digit sequence, matching the two bytes decoration_overhead keeps for it.
constexpr int worst_case_sequence = 99;

std::string in_quotes(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

std::string make_safe_file_name(std::string_view text) {
  return sanitize_filename(sanitize_utf8(text));
}

std::string_view last_file_name_component(std::string_view name) {
  const std::size_t separator = name.find_last_of("/\\");
  return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

std::string safe_file_name_component(std::string_view text) {
  std::string name = make_safe_file_name(last_file_name_component(text));
  // Cleaning keeps ".", so these two names survive it and are dropped here.
  if (name == "." || name == "..") name.clear();
  return name;
}

Limited_stem limited_voucher_stem(std::string_view stem) {
  const std::string safe = make_safe_file_name(stem);
  Limited_stem result;
  result.stem = byte_length_limit(max_undecorated_voucher_filename_bytes(), safe);
  // Sizes are compared after cleaning: a 70-byte ASCII stem is cut to 66 and counts as truncated,
  // while characters dropped by cleaning alone do not.
  result.truncated = result.stem.size() != safe.size();
  return result;
}

std::filesystem::path voucher_file_in_folder(const std::filesystem::path& folder, std::string_view name) {
  // The name must come through cleaning unchanged: "../x.pdf" reduces to "x.pdf" and " x.pdf"
  // loses its blank, so both are refused rather than altered. The name is cleaned again before it
  // enters the message.
  if (name.empty() || safe_file_name_component(name) != name)
    throw std::runtime_error(Message_builder() << "Bilagsfilen " << in_quotes(sanitize_utf8(name))
                                               << " har et navn, der ikke kan bruges som filnavn");
  return folder / std::filesystem::path(std::string(name));
}

File_type check_voucher_file_type(const std::filesystem::path& file) {
  const File_type type = detect_file_type(file);
  if (type.code >= 1 && type.code <= 5) return type;
  throw std::runtime_error(Message_builder()
                           << "Filen " << file.string() << " er ikke af typen pdf, tiff, jpg, png eller webp");
}

Normalized_filename check_and_build_normalized_filename(const std::filesystem::path& file) {
  const File_type type = check_voucher_file_type(file);
  logging::log_debug() << "check_and_build_normalized_filename: filename " << in_quotes(file.filename().string());
  const Limited_stem stem = limited_voucher_stem(file.filename().stem().string());
  logging::log_debug() << "check_and_build_normalized_filename: possibly_truncated_naked_name "
                       << in_quotes(stem.stem);
  Normalized_filename result;
  result.truncated = stem.truncated;
  // The extension comes from the detected type, never from the file's own name.
  result.name = std::filesystem::path(stem.stem + "." + type.extension);
  logging::log_debug() << "check_and_build_normalized_filename: normalized name path "
                       << in_quotes(result.name.string());
  return result;
}

std::filesystem::path decorated_voucher_file_name(const Transaction_or_invoice_number& number,
                                                  const std::filesystem::path& original, int sequence) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  // setw applies only to the number's text, padding 12 to "0012" while 12345 stays whole; the
  // sequence is written unpadded.
  text << "bilag " << std::setw(4) << std::setfill('0') << std::right << number.to_text() << "-" << sequence << " "
       << original.filename().string();
  return std::filesystem::path(text.str());
}

std::string nondecorated_voucher_file_name(const Voucher_record& record) {
  const std::string& filename = record.filename;
  // 13 is the shortest decorated prefix, "bilag 0012-1 ".
  check_precondition(filename.starts_with("bilag ") && filename.size() >= 13, "nondecorated_voucher_file_name",
                     "vr.filename.starts_with (u8\"bilag \") && vr.filename.size() >= 13");
  // Offset 10 skips "bilag " and the four-digit minimum of the number; the first space after it
  // ends "-<sequence>". "bilag 0012-1 faktura.pdf" gives "-1 faktura.pdf", then "faktura.pdf",
  // then "faktura".
  std::string s = filename.substr(10);
  const std::size_t space_pos = s.find(' ');
  check_precondition(space_pos != std::string::npos, "nondecorated_voucher_file_name",
                     "space_pos != std::string::npos");
  s.erase(0, space_pos + 1);
  const std::size_t dot_pos = s.rfind('.');
  check_precondition(dot_pos != std::string::npos, "nondecorated_voucher_file_name", "dot_pos != std::string::npos");
  s.erase(dot_pos);
  logging::log_debug() << "nondecorated_voucher_file_name: " << in_quotes(s);
  return s;
}

int max_voucher_filename_bytes() {
  return name_limit_base - static_cast<int>(std::filesystem::path(voucher_folder_name).generic_string().size());
}

int max_undecorated_voucher_filename_bytes() {
  // 89 less the largest number's text and the 15 fixed bytes, so a stem at this limit still fits
  // when posted under any number with a two-digit sequence.
  const int result = max_voucher_filename_bytes() -
                     static_cast<int>(max_transaction_or_invoice_number().to_text().size()) - decoration_overhead;
  check_invariant(result >= 0, "max_undecorated_voucher_filename_bytes", "result >= 0");
  return result;
}

bool is_safe_voucher_file_name(const std::filesystem::path& name) {
  const std::filesystem::path probe =
      std::filesystem::path(probe_book_folder) / voucher_folder_name / name.filename();
  // "999/bilag/" is 10 bytes, so the file-name part may have at most 89.
  return probe.generic_string().size() < archive_member_name_limit;
}

bool filename_too_long(const std::filesystem::path& name) {
  const std::string text = name.string();
  logging::log_debug() << "filename_too_long check " << in_quotes(text) << ", length " << text.size();
  // Decoration with 99999999 and sequence 99 adds 18 bytes, "bilag 99999999-99 ", so a name of 72
  // bytes or more is too long.
  const std::filesystem::path doctored =
      decorated_voucher_file_name(max_transaction_or_invoice_number(), name, worst_case_sequence);
  logging::log_debug() << "doctored filename " << in_quotes(doctored.string()) << ", length "
                       << doctored.string().size();
  logging::log_debug() << "max_voucher_filename_bytes is " << max_voucher_filename_bytes();
  logging::log_debug() << "max_undecorated_voucher_filename_bytes is " << max_undecorated_voucher_filename_bytes();
  const bool safe = is_safe_voucher_file_name(doctored);
  logging::log_debug() << (safe ? "safe" : "unsafe");
  return !safe;
}

std::filesystem::path filename_no_clobber(const std::filesystem::path& wanted) {
  if (!std::filesystem::exists(std::filesystem::symlink_status(wanted))) {
    logging::log_debug() << "filename_no_clobber retain " << wanted.string();
    return wanted;
  }
  const std::filesystem::path parent = wanted.parent_path();
  const std::string stem = wanted.stem().string();
  const std::string extension = wanted.extension().string();
  std::filesystem::path candidate;
  // Counts up from 1 until a name is free: with "faktura.pdf" and "faktura(1).pdf" taken, the
  // result is "faktura(2).pdf".
  for (long n = 1;; ++n) {
    candidate = parent / (stem + "(" + std::to_string(n) + ")" + extension);
    logging::log_debug() << "filename_no_clobber trying " << candidate.string();
    if (!std::filesystem::exists(std::filesystem::symlink_status(candidate))) break;
  }
  logging::log_debug() << "filename_no_clobber accepted " << candidate.string();
  return candidate;
}

Transaction_or_invoice_number max_transaction_or_invoice_number() {
  return Transaction_or_invoice_number(Transaction_number(99999999));
}

std::string extension_text(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string with_extension(std::string_view name, std::string_view extension) {
  // With no dot, rfind gives npos and substr keeps the whole name, so "faktura" with ".pdf" gives
  // "faktura.pdf", and "a.b.jpeg" gives "a.b.pdf".
  const std::size_t dot = name.rfind('.');
  return std::string(name.substr(0, dot)) + std::string(extension);
}

}  // namespace valnor
