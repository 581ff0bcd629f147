/*
 * Opens the folder chooser on the folder the settings remember for voucher copies, or on the home
 * folder when that one no longer exists.
 */
#include "talvero_gui/vouchers/voucher_export_folder.h"

#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/records/text_constants.h"
#include "ui_toolkit/dialogues/file_choosers.h"

namespace valnor {

std::filesystem::path choose_voucher_export_folder(const Talvero_user_files& settings) {
  return choose_folder("Vælg den mappe hvortil bilagsfilerne skal kopieres",
                       settings.get_remembered_folder(voucher_copy_folder_key));
}

}  // namespace valnor
