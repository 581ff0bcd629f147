#pragma once
// A TLS server on 127.0.0.1 that serves one connection (or one after another) in a thread of
// its own, with a test CA
// and server certificates made by the openssl command; and a scope that points the client at
// the test CA.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>

#include "support/environment_scope.h"

namespace valnor::testing {

struct Test_identity {
  std::filesystem::path certificate;
  std::filesystem::path key;
};

// Made once per test program, in a temporary folder that goes when the program ends.
struct Test_certificates {
  static const Test_certificates& get();

  std::filesystem::path ca_file;
  Test_identity server;      // issued by the test CA to 127.0.0.1, serial server_serial
  Test_identity wrong_host;  // issued by the test CA to 127.0.0.2 and backup.invalid
  Test_identity untrusted;   // issued to 127.0.0.1 by a CA the client is not told of
};

// Two digits per byte: the leading zero of 0x0A must stay.
inline constexpr std::string_view server_serial = "0A1FA3";

// TALVERO_BACKUP_CA_FILE names the test CA for the scope's life.
class Trust_test_ca : public Environment_scope {
public:
  Trust_test_ca() : Environment_scope("TALVERO_BACKUP_CA_FILE", Test_certificates::get().ca_file.string()) {}
};

class Test_tls_server {
public:
  // The blocking operations a behaviour performs on the accepted connection.
  class Session {
  public:
    virtual ~Session() = default;
    // Reads up to and including the blank line that ends an HTTP request.
    virtual void read_request() = 0;
    // The next line without its "\n"; throws std::runtime_error when the connection ends first.
    virtual std::string read_line() = 0;
    // Exactly n further bytes; throws std::runtime_error when the connection ends first.
    virtual std::string read_bytes(std::size_t n) = 0;
    virtual void send(std::string_view bytes) = 0;
    // Reads until the client closes, then answers its closing notice.
    virtual void wait_for_close() = 0;
    // Ends the connection without a closing notice.
    virtual void drop() = 0;
    // Neither reads nor writes until the server is destroyed.
    virtual void hold() = 0;
  };
  using Behaviour = std::function<void(Session&)>;

  enum class Handshake { perform, never };
  // With `many`, each connection that ends is followed by the next, until the server is
  // destroyed. A behaviour that throws ends its connection.
  enum class Connections { one, many };

  Test_tls_server(const Test_identity& identity, Behaviour behaviour, Handshake handshake = Handshake::perform,
                  Connections connections = Connections::one);
  // Ends a hold and waits for the server's thread.
  ~Test_tls_server();
  Test_tls_server(const Test_tls_server&) = delete;
  Test_tls_server& operator=(const Test_tls_server&) = delete;

  std::string port() const { return port_; }
  // Waits until the server has finished with its connection.
  void join();
  // Every byte that arrived over TLS so far.
  std::string received() const;
  bool handshake_completed() const { return handshake_completed_; }

  struct State;

private:
  std::shared_ptr<State> state_;
  std::string port_;
  std::atomic<bool> handshake_completed_{false};
  std::thread thread_;
};

// Ready-made behaviours.
Test_tls_server::Behaviour answer_request(std::string response);  // then waits for the close
Test_tls_server::Behaviour send_then_close(std::string bytes);    // sends, then waits for the close
Test_tls_server::Behaviour send_then_drop(std::string bytes);     // sends, then ends without notice
Test_tls_server::Behaviour stay_silent();                         // holds until destroyed
Test_tls_server::Behaviour answer_then_stay_silent(std::string response);  // ignores the closing notice

// The text of the std::exception the action throws, "" when it returns.
std::string failure_text(const std::function<void()>& action);

// Runs the client's part on a thread of its own and returns failure_text of it. A part that
// has not ended after 30 seconds has hung: the server is then destroyed to free it, and
// the test fails.
std::string client_outcome(std::optional<Test_tls_server>& server, const std::function<void()>& client_part);

}  // namespace valnor::testing
