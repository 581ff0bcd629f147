// Sending one upload job over an established connection.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/logging.h"
#include "core/md5_sum.h"
#include "core/timestamps.h"
#include "core/uuid_text.h"
#include "remote_backup/tls_client.h"
#include "remote_backup/upload_job.h"
#include "remote_backup/upload_protocol.h"
#include "remote_backup/uploader.h"
#include "talvero_engine/book_metadata.h"
#include "talvero_engine/text_constants.h"

namespace valnor {

namespace {

const std::string upload_time_key = "Fjernkopieret";

std::string digest(const std::string& text) { return MD5Sum(text).hex_digest(); }

std::string size_text(const std::filesystem::path& path) { return std::to_string(std::filesystem::file_size(path)); }

}  // namespace

void Uploader::transfer(TLS_client& connection, const std::filesystem::path& job) {
  const std::filesystem::path metadata_path = job_metadata_path(job);
  const std::filesystem::path backup_path = job_backup_path(job);

  // A job that cannot be read here would be offered again on every turn and hold up every
  // job behind it.
  Book_metadata metadata;
  std::string file_name;
  try {
    metadata = read_job_metadata(job);
    file_name = metadata.get("filnavn");
    if (file_name.empty()) throw std::runtime_error("Filen med stamdata nævner ingen sikkerhedskopi");
  } catch (const std::exception& error) {
    discard_unusable_entry(job, error.what(), [this](const std::string& text) { add_user_message(text); });
    return;
  }

  logging::log_trace() << "prepare transfer of " << file_name;
  logging::log_debug() << "metadata for transfer job";
  metadata.log_contents();

  const std::string key(upload_key);
  const std::string nonce = new_uuid_text();
  send_command(connection, "HELLO\t" + nonce + "\t" + digest(key + connection.peer_certificate_serial) + "\t" +
                               file_name);
  if (connection.read_line() != digest(nonce + key)) {
    add_user_message(
        "Fjernsikkerhedskopiering blev afvist af serveren,\nhvilket tyder på et midlertidigt serverproblem\n"
        "- Talvero prøver igen, næste gang, Talvero startes");
    stop_flag = true;
    return;
  }

  send_command(connection, "META\t" + size_text(metadata_path));
  expect_ok(connection);
  logging::log_debug() << "sending meta";
  send_file(connection, metadata_path);
  expect_ok(connection);
  logging::log_debug() << "meta sent";

  send_command(connection, "FILE\t" + size_text(backup_path));
  expect_ok(connection);
  logging::log_debug() << "sending file";
  send_file(connection, backup_path);
  expect_ok(connection);
  logging::log_debug() << "file sent";

  send_command(connection, "BYE");
  expect_ok(connection);

  // Written durably: a failed write keeps the job's metadata whole, so the job is sent
  // again instead of becoming unreadable.
  metadata.set(upload_time_key, now_as_text());
  write_job_metadata(job, metadata);

  logging::log_info() << "transfered '" << metadata.book_name() << "', id " << metadata.id() << ", gen "
                      << metadata.generation_text() << ", upload timestamp " << metadata.get(upload_time_key);

  std::filesystem::rename(job, d_folder / job.filename());
}

}  // namespace valnor
