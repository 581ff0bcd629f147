/*
 * Plays the backup server's part of the upload conversation on each connection a Test_tls_server
 * accepts, and records the uploads it acknowledges to the end. The conversation runs greeting,
 * challenge answer, "META" and its bytes, "FILE" and its bytes, then "BYE", each answered with
 * "OK" or "NO". fault_ chooses one step to break. Counts and uploads are written on the server's
 * thread and read by the test's thread, so both are guarded by mutex_.
 */
#include "remote_backup/upload_test_server.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "core/md5_sum.h"
#include "talvero_engine/records/text_constants.h"

namespace valnor::testing {

namespace {

// Splits on tabs and starts with one empty field, so an empty line gives {""}, "a\tb" gives {"a",
// "b"}, and a trailing tab adds an empty last field.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> result(1);
  for (const char c : line) {
    if (c == '\t')
      result.emplace_back();
    else
      result.back() += c;
  }
  return result;
}

// The byte count of a "META" or "FILE" line.
std::size_t announced_size(const std::string& line, const std::string& command) {
  const std::vector<std::string> parts = fields(line);
  // Exactly two fields, the command and the count; any other line throws, which ends the
  // connection.
  if (parts.size() != 2 || parts[0] != command) throw std::runtime_error("expected " + command + ", got " + line);
  // std::stoul throws on a count that is not a number, which also ends the connection.
  return std::stoul(parts[1]);
}

}  // namespace

Upload_test_server::Upload_test_server(Fault fault, const Test_identity& identity, std::function<void()> before_last_ok)
    : fault_(fault), before_last_ok_(std::move(before_last_ok)) {
  // Emplaced in the body, after fault_ and before_last_ok_ are set, because converse may run on
  // the server's thread as soon as the server exists; with Connections::many every reconnection
  // runs converse again.
  server_.emplace(
      identity, [this](Test_tls_server::Session& session) { converse(session); },
      Test_tls_server::Handshake::perform, Test_tls_server::Connections::many);
}

std::vector<Upload_test_server::Upload> Upload_test_server::uploads() const {
  const std::lock_guard lock(mutex_);
  // Returns a copy taken under the lock, since converse may append on the server's thread
  // meanwhile.
  return uploads_;
}

int Upload_test_server::greetings() const {
  const std::lock_guard lock(mutex_);
  return greetings_;
}

void Upload_test_server::converse(Test_tls_server::Session& session) {
  const std::string key(upload_key);
  // The greeting's fields, as converse uses them: "HELLO", the client's challenge, a digest of the
  // key and this server's serial, and the name of the file.
  const std::vector<std::string> hello = fields(session.read_line());
  {
    const std::lock_guard lock(mutex_);
    // Counted before the check, so refused greetings count too.
    ++greetings_;
  }
  // A client that does not know the key, or talks to another server, is refused.
  if (hello.size() != 4 || hello[0] != "HELLO" || hello[2] != MD5Sum(key + std::string(server_serial)).hex_digest()) {
    session.send("NO\n");
    session.wait_for_close();
    return;
  }
  if (fault_ == Fault::stall_after_hello) {
    session.hold();
    return;
  }
  // The answer proves to the client that the server knows the key: the digest of its challenge
  // followed by the key.
  std::string answer = MD5Sum(hello[1] + key).hex_digest();
  if (fault_ == Fault::wrong_digest)
    std::transform(answer.begin(), answer.end(), answer.begin(), [](unsigned char c) { return std::toupper(c); });
  session.send(answer + "\n");

  Upload upload{hello[3], {}, {}};
  const std::size_t metadata_size = announced_size(session.read_line(), "META");
  if (fault_ == Fault::refuse_metadata) {
    session.send("NO\n");
    session.wait_for_close();
    return;
  }
  session.send("OK\n");
  upload.metadata = session.read_bytes(metadata_size);
  session.send("OK\n");

  const std::size_t file_size = announced_size(session.read_line(), "FILE");
  session.send("OK\n");
  if (fault_ == Fault::drop_during_file) {
    // Reads half of the file before dropping, so the client is cut off in the middle of sending
    // it.
    session.read_bytes(file_size / 2);
    session.drop();
    return;
  }
  upload.file = session.read_bytes(file_size);
  session.send("OK\n");

  // A throw here ends the connection without recording the upload.
  if (session.read_line() != "BYE") throw std::runtime_error("expected BYE");
  if (fault_ == Fault::refuse_bye) {
    session.send("NO\n");
    session.wait_for_close();
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    // Recorded before before_last_ok_ runs, so the hook already sees the upload in uploads().
    uploads_.push_back(upload);
  }
  if (before_last_ok_) before_last_ok_();
  session.send("OK\n");
  session.wait_for_close();
}

}  // namespace valnor::testing
