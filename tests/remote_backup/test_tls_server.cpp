/*
 * Supplies the test TLS server and its certificates. A throwaway CA and three server identities
 * are made once per process by running openssl in a temporary folder. The server listens on a free
 * loopback port and, on its own thread, accepts connections, completes the handshake and hands
 * each session to a Behaviour. Every byte the session reads is added under the mutex to a shared
 * State, and the test reads it back with received(). Destroying the server raises stopping and
 * wakes every hold, which ends the accept loop before the thread is joined.
 */
#include "remote_backup/test_tls_server.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <array>
#include <chrono>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

#include "support/temporary_folder.h"

// The process environment, passed to the spawned openssl as it is.
extern char** environ;

namespace valnor::testing {

namespace {

namespace asio = boost::asio;
namespace ssl = boost::asio::ssl;
using tcp = asio::ip::tcp;
using Error_code = boost::system::error_code;

// Runs openssl with the arguments as they are, no shell between, its output discarded.
void run_openssl(std::vector<std::string> arguments) {
  // openssl itself becomes argv[0], so at(1) below is its subcommand, such as "req" or "x509".
  arguments.insert(arguments.begin(), "openssl");
  std::vector<char*> argv;
  // The argv pointers point into the strings of this by-value copy, which stays alive until the
  // spawn has been made.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // openssl's standard output and standard error go to /dev/null, while its standard input is
  // inherited.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  // posix_spawnp searches PATH and returns an error number instead of setting errno.
  const int spawned = posix_spawnp(&child, "openssl", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start openssl");
  int status = 0;
  // waitpid is called again each time it fails, until it reports the child's status.
  while (waitpid(child, &status, 0) < 0) {
  }
  // A signal death or a non-zero exit both count as failure.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("openssl " + arguments.at(1) + " failed");
}

constexpr std::string_view openssl_configuration = R"([req]
distinguished_name = name
prompt = no
[name]
CN = unused
[ca]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[server]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1
[wrong_host]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.2, DNS:backup.invalid
)";

struct Certificate_folder {
  Temporary_folder folder;
  Test_certificates certificates;

  Certificate_folder() {
    const std::string configuration = (folder / "openssl.cnf").string();
    write_file(configuration, openssl_configuration);
    const auto path = [&](const std::string& name) { return (folder / name).string(); };
    // Makes a self-signed CA with a P-256 key stored without a passphrase, valid for 2 days, with
    // serial 1.
    const auto make_ca = [&](const std::string& name) {
      run_openssl({"req", "-x509", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                   "-keyout", path(name + ".key"), "-out", path(name + ".pem"), "-days", "2", "-subj",
                   "/CN=" + name, "-config", configuration, "-extensions", "ca", "-set_serial", "1"});
    };
    // Makes a key and a signing request, then has the named CA sign it with the serial given in
    // hex. It returns the certificate and key paths.
    const auto issue = [&](const std::string& name, const std::string& ca, const std::string& extensions,
                           std::string_view serial) {
      run_openssl({"req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                   path(name + ".key"), "-out", path(name + ".csr"), "-subj", "/CN=" + name, "-config",
                   configuration});
      run_openssl({"x509", "-req", "-in", path(name + ".csr"), "-CA", path(ca + ".pem"), "-CAkey", path(ca + ".key"),
                   "-set_serial", "0x" + std::string(serial), "-days", "2", "-out", path(name + ".pem"), "-extfile",
                   configuration, "-extensions", extensions});
      return Test_identity{path(name + ".pem"), path(name + ".key")};
    };
    make_ca("test-ca");
    make_ca("unknown-ca");
    // Only test-ca becomes the CA file, so "untrusted", signed by unknown-ca, fails verification.
    certificates.ca_file = path("test-ca.pem");
    certificates.server = issue("server", "test-ca", "server", server_serial);
    certificates.wrong_host = issue("wrong-host", "test-ca", "wrong_host", "2");
    certificates.untrusted = issue("untrusted", "unknown-ca", "server", "3");
  }
};

}  // namespace

const Test_certificates& Test_certificates::get() {
  // A function-local static is built once, on the first call and even across threads, and keeps
  // its folder until the program ends.
  static const Certificate_folder made;
  return made.certificates;
}

// Shared by the server object and its thread.
struct Test_tls_server::State {
  asio::io_context io;
  ssl::context tls{ssl::context::tls_server};
  tcp::acceptor acceptor{io};
  // Raised by the destructor under the mutex, so a thread inside wait_for_release cannot miss the
  // wake-up.
  std::atomic<bool> stopping{false};
  mutable std::mutex mutex;
  std::condition_variable released;
  // Every byte the sessions read, guarded by the mutex, because the server thread appends while
  // the test reads.
  std::string received;

  void record(std::string_view bytes) {
    const std::lock_guard lock(mutex);
    received += bytes;
  }
  void wait_for_release() {
    std::unique_lock lock(mutex);
    // The predicate is checked again on every wake-up, so this returns only once stopping is set.
    released.wait(lock, [this] { return stopping.load(); });
  }
};

namespace {

class Stream_session : public Test_tls_server::Session {
public:
  Stream_session(Test_tls_server::State& state, ssl::stream<tcp::socket>& stream) : state_(state), stream_(stream) {}

  void read_request() override {
    std::string request;
    Error_code error;
    // read_until may read past the blank line, and everything read is recorded. Errors are
    // ignored, so a partial request is recorded as it is.
    asio::read_until(stream_, asio::dynamic_buffer(request), "\r\n\r\n", error);
    state_.record(request);
  }
  std::string read_line() override {
    Error_code error;
    // The returned length includes the "\n", which is dropped from the line while any "\r" stays.
    // Bytes beyond the line stay in pending_ for the next read.
    const std::size_t length = asio::read_until(stream_, asio::dynamic_buffer(pending_), "\n", error);
    if (error) throw std::runtime_error("connection ended before the line end");
    std::string line = pending_.substr(0, length - 1);
    pending_.erase(0, length);
    state_.record(line + "\n");
    return line;
  }
  std::string read_bytes(std::size_t n) override {
    Error_code error;
    // Only the missing bytes are read. Any that already wait in pending_ count toward n.
    if (pending_.size() < n) asio::read(stream_, asio::dynamic_buffer(pending_), asio::transfer_exactly(n - pending_.size()), error);
    if (pending_.size() < n) throw std::runtime_error("connection ended after " + std::to_string(pending_.size()) + " bytes");
    std::string bytes = pending_.substr(0, n);
    pending_.erase(0, n);
    state_.record(bytes);
    return bytes;
  }
  void send(std::string_view bytes) override {
    Error_code error;
    // Write errors are ignored, so a send to a client that has gone is not reported.
    asio::write(stream_, asio::buffer(bytes.data(), bytes.size()), error);
  }
  void wait_for_close() override {
    std::array<char, 4096> buffer;
    Error_code error;
    // Reads until the peer closes or any error, recording each chunk. The last read may return 0
    // bytes together with the error.
    while (!error) {
      const std::size_t count = stream_.read_some(asio::buffer(buffer), error);
      state_.record(std::string_view(buffer.data(), count));
    }
    // A TLS shutdown is attempted only after the client has gone, and its error is ignored.
    stream_.shutdown(error);
  }
  void drop() override {
    Error_code error;
    // Closes the TCP socket without a TLS close_notify, which the client sees as a cut-off read.
    stream_.lowest_layer().close(error);
  }
  void hold() override { state_.wait_for_release(); }

private:
  Test_tls_server::State& state_;
  ssl::stream<tcp::socket>& stream_;
  std::string pending_;  // read past the end of the last line
};

}  // namespace

Test_tls_server::Test_tls_server(const Test_identity& identity, Behaviour behaviour, Handshake handshake,
                                 Connections connections)
    : state_(std::make_shared<State>()) {
  state_->tls.use_certificate_chain_file(identity.certificate.string());
  state_->tls.use_private_key_file(identity.key.string(), ssl::context::pem);
  state_->acceptor.open(tcp::v4());
  // Port 0 lets the system pick a free port, which is read back into port_ after listen.
  state_->acceptor.bind(tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  state_->acceptor.listen();
  port_ = std::to_string(state_->acceptor.local_endpoint().port());
  // Accepting without blocking lets the destructor end a server that nobody connected to.
  state_->acceptor.non_blocking(true);
  // The thread holds its own copy of the shared State, and it keeps this to set
  // handshake_completed_.
  thread_ = std::thread([state = state_, behaviour = std::move(behaviour), handshake, connections, this] {
    do {
      // Each connection gets a fresh TLS stream over a new socket.
      ssl::stream<tcp::socket> stream(state->io, state->tls);
      Error_code error;
      for (;;) {
        // The non-blocking accept is polled every 5 ms, and stopping is checked between polls.
        state->acceptor.accept(stream.lowest_layer(), error);
        if (!error) break;
        if (state->stopping) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      // The accepted socket is set to blocking for the handshake and all session I/O.
      stream.lowest_layer().non_blocking(false);
      // With Handshake::never, the connection is accepted but no handshake happens, and the thread
      // waits until the server is destroyed.
      if (handshake == Handshake::never) {
        state->wait_for_release();
        return;
      }
      stream.handshake(ssl::stream_base::server, error);
      // In a do-while, continue jumps to the loop condition, so with many connections the next one
      // is accepted, and with one connection the thread ends.
      if (error) continue;
      handshake_completed_ = true;
      Stream_session session(*state, stream);
      // Exceptions from a behaviour, such as a read_line on a closed connection, are swallowed so
      // the thread ends quietly.
      try {
        behaviour(session);
      } catch (const std::exception&) {
      }
    } while (connections == Connections::many && !state->stopping);
  });
}

Test_tls_server::~Test_tls_server() {
  {
    const std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->released.notify_all();
  join();
}

void Test_tls_server::join() {
  // A second call, such as the destructor's after a test's own join, does nothing.
  if (thread_.joinable()) thread_.join();
}

std::string Test_tls_server::received() const {
  // The lock is needed because the thread may still be recording.
  const std::lock_guard lock(state_->mutex);
  return state_->received;
}

Test_tls_server::Behaviour answer_request(std::string response) {
  // Reads the request headers, sends the fixed response, and records whatever arrives until the
  // client closes.
  return [response = std::move(response)](Test_tls_server::Session& session) {
    session.read_request();
    session.send(response);
    session.wait_for_close();
  };
}

// Sends the bytes without reading a request and then waits for the client to close.
Test_tls_server::Behaviour send_then_close(std::string bytes) {
  return [bytes = std::move(bytes)](Test_tls_server::Session& session) {
    session.send(bytes);
    session.wait_for_close();
  };
}

// Sends the bytes and then closes the socket without a TLS shutdown.
Test_tls_server::Behaviour send_then_drop(std::string bytes) {
  return [bytes = std::move(bytes)](Test_tls_server::Session& session) {
    session.send(bytes);
    session.drop();
  };
}

// Holds the connection open after the handshake, reading nothing, until the server is destroyed.
Test_tls_server::Behaviour stay_silent() {
  return [](Test_tls_server::Session& session) { session.hold(); };
}

Test_tls_server::Behaviour answer_then_stay_silent(std::string response) {
  return [response = std::move(response)](Test_tls_server::Session& session) {
    session.read_request();
    session.send(response);
    session.hold();
  };
}

// Returns the text of a std::exception, or an empty string when the action throws nothing. Other
// exceptions pass through.
std::string failure_text(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& error) {
    return error.what();
  }
  return {};
}

std::string client_outcome(std::optional<Test_tls_server>& server, const std::function<void()>& client_part) {
  // The client part runs on its own thread so its wait can be timed.
  std::future<std::string> outcome = std::async(std::launch::async, [&] { return failure_text(client_part); });
  if (outcome.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    ADD_FAILURE() << "the client hung";
    // Destroying the server releases any hold and ends its thread, which closes its stream, so the
    // client can return before get waits for it.
    server.reset();
  }
  return outcome.get();
}

}  // namespace valnor::testing
