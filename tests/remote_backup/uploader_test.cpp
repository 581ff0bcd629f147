/*
 * Checks that a newly built Uploader creates no upload folder, holds no messages, is not started
 * and counts its worker as finished, that stop() before start() changes nothing, and that user
 * messages come back in the order they were added.
 */
#include "remote_backup/uploader.h"

#include <gtest/gtest.h>
#include <deque>
#include <filesystem>
#include <string>

#include "support/temporary_folder.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

namespace valnor {
namespace {

TEST(uploader_test, is_built_without_touching_the_data_folder) {
  testing::Temporary_folder data_folder;
  Talvero_user_files user_files(data_folder.path());
  Uploader uploader(&user_files, "Talvero test", "bager@example.dk");
  EXPECT_FALSE(std::filesystem::exists(user_files.get_upload_folder()));
  EXPECT_TRUE(uploader.take_user_messages().empty());
  EXPECT_FALSE(uploader.started());
  // With no worker thread ever started, the worker already counts as finished.
  EXPECT_TRUE(uploader.worker_finished());
  // Stopping what never started changes nothing.
  uploader.stop();
  EXPECT_FALSE(uploader.started());
  EXPECT_FALSE(std::filesystem::exists(user_files.get_upload_folder()));
}

TEST(uploader_test, hands_out_the_user_messages_oldest_first_and_all_at_once) {
  testing::Temporary_folder data_folder;
  Talvero_user_files user_files(data_folder.path());
  Uploader uploader(&user_files, "Talvero test", "bager@example.dk");
  uploader.add_user_message("første");
  uploader.add_user_message("anden");
  uploader.add_user_message("tredje");
  EXPECT_EQ(uploader.take_user_messages(), (std::deque<std::string>{"første", "anden", "tredje"}));
  // The first take emptied the queue, so a second take right after it finds nothing.
  EXPECT_TRUE(uploader.take_user_messages().empty());
}

}  // namespace
}  // namespace valnor
