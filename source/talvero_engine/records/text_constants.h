#pragma once
// Texts that several parts of the program must spell alike: settings keys, the debtor
// shortcut, file names of upload jobs and invoice templates, the wait animation and the
// upload key.

#include <array>
#include <string_view>

namespace valnor {

// Keys of the user's settings file.
inline constexpr std::string_view autobackup_folder_key = "autokopi";
inline constexpr std::string_view backup_folder_key = "backup";
inline constexpr std::string_view restore_folder_key = "restore";
inline constexpr std::string_view post_close_entries_folder_key = "skriv_kladdeposter";
inline constexpr std::string_view pdf_print_folder_key = "pdf_udskrift";
inline constexpr std::string_view zoom_key = "zoom";
inline constexpr std::string_view voucher_source_folder_key = "læs_bilag";
inline constexpr std::string_view voucher_copy_folder_key = "kopi_bilag";
inline constexpr std::string_view invoice_copy_folder_key = "kopi_faktura";

// The shortcut that marks the debtor control account in the chart of accounts.
inline constexpr std::string_view debtor_account_shortcut = "&deb";

// Files inside a remote-backup job folder: the copy of the book's master data and the backup.
inline constexpr std::string_view job_metadata_file_name = "m";
inline constexpr std::string_view job_backup_file_name = "f";

// The text preamble of every backup archive, of one book and of the whole data folder.
inline constexpr std::string_view backup_header_text = "talbak - Talvero sikkerhedskopi";

// The installation's invoice template texts.
inline constexpr std::string_view invoice_top_text_file_name = "toptekst.txt";
inline constexpr std::string_view invoice_address_file_name = "adresse.txt";
inline constexpr std::string_view invoice_issuer_file_name = "udsteder.txt";
inline constexpr std::string_view invoice_bottom_text_file_name = "bundtekst.txt";
inline constexpr std::string_view invoice_transfer_payment_file_name = "betaling_overf.txt";
inline constexpr std::string_view invoice_fi_payment_file_name = "betaling_fik.txt";

// The wait indicator shows these in turn and then starts again from the first.
inline constexpr std::array<std::string_view, 9> wait_animation_frames = {
    ".....Vent", "....Vent.", "...Vent..", "..Vent...", ".Vent....",
    "Vent.....", "ent.....V", "nt.....Ve", "t.....Ven"};

// The key shared with the backup server, over which both digests of the upload greeting
// are computed: twenty printable characters and two TABs. The characters are set when the
// program is built.
extern const std::string_view upload_key;

}  // namespace valnor
