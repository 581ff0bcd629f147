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
#include "talvero_engine/records/book_metadata.h"
#include "talvero_engine/records/text_constants.h"

namespace valnor {

namespace {

std::string digest(const std::string& text) { return MD5Sum(text).hex_digest(); }

// Announces the file's size, then sends its bytes; the server acknowledges each.
void send_job_file(TLS_client& connection, const std::string& command, const std::filesystem::path& path,
                   const std::string& what) {
  send_command(connection, command + "\t" + std::to_string(std::filesystem::file_size(path)));
  expect_ok(connection);
  logging::log_debug() << "sending " << what;
  send_file(connection, path);
  expect_ok(connection);
  logging::log_debug() << what << " sent";
}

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
    discard(job, error.what());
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

  send_job_file(connection, "META", metadata_path, "meta");
  send_job_file(connection, "FILE", backup_path, "file");

  send_command(connection, "BYE");
  expect_ok(connection);

  // Written durably: a failed write keeps the job's metadata whole, so the job is sent
  // again instead of becoming unreadable.
  metadata.set(Book_metadata::remote_copied_key, now_as_text());
  write_job_metadata(job, metadata);

  logging::log_info() << "transfered '" << metadata.book_name() << "', id " << metadata.id() << ", gen "
                      << metadata.generation_text() << ", upload timestamp " << metadata.get(Book_metadata::remote_copied_key);

  // The same book and generation may have been sent before and still wait in "d".
  move_job_or_drop_duplicate(job, d_folder);
}

}  // namespace valnor
