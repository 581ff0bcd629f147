#pragma once
// A backup server for tests: the server's side of the upload conversation over a
// Test_tls_server, with the faults a real server or network can show.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "remote_backup/test_tls_server.h"

namespace valnor::testing {

class Upload_test_server {
public:
  enum class Fault {
    none,
    wrong_digest,      // answers the greeting with the right digest in upper case
    refuse_metadata,   // answers "META" with "NO"
    drop_during_file,  // ends the connection halfway through the backup file
    refuse_bye,        // takes everything, then answers "BYE" with "NO"
    stall_after_hello, // reads the greeting and then neither reads nor writes
  };

  // One upload that the server acknowledged to the end.
  struct Upload {
    std::string file_name;  // as the greeting named it
    std::string metadata;
    std::string file;
  };

  // `before_last_ok` runs when the whole upload has arrived, before the server acknowledges
  // the farewell.
  explicit Upload_test_server(Fault fault = Fault::none,
                              const Test_identity& identity = Test_certificates::get().server,
                              std::function<void()> before_last_ok = {});

  std::string port() const { return server_->port(); }
  std::vector<Upload> uploads() const;
  // The greetings that reached the server; a client that refused the server sent none.
  int greetings() const;
  // Every byte that arrived over TLS.
  std::string received() const { return server_->received(); }
  bool handshake_completed() const { return server_->handshake_completed(); }

private:
  void converse(Test_tls_server::Session& session);

  const Fault fault_;
  const std::function<void()> before_last_ok_;
  mutable std::mutex mutex_;
  std::vector<Upload> uploads_;
  int greetings_ = 0;
  std::optional<Test_tls_server> server_;  // last, so it ends before the state it uses
};

}  // namespace valnor::testing
