#include "remote_backup/tls_client.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "remote_backup/test_tls_server.h"
#include "support/temporary_folder.h"

namespace valnor {
namespace {

using testing::Test_certificates;
using testing::Test_tls_server;

// Short, so the time-out cases finish quickly, yet far above what a handshake on 127.0.0.1
// takes even in a loaded sanitizer build.
constexpr std::chrono::milliseconds short_limit{1000};
// Long enough that reaching it would hang the test: only the poll function ends these waits.
constexpr std::chrono::hours long_limit{1};

// What a stalled transfer pushes at a peer that does not read: more than every socket buffer
// between the two ends can take.
const std::string big_text(32 * 1024 * 1024, 'x');

class tls_client_test : public ::testing::Test {
protected:
  // Constructed before each test body runs and ends after it, so every client made in a test sees
  // the test CA unless an inner Environment_scope replaces it.
  testing::Trust_test_ca trust_;
};

TEST_F(tls_client_test, exchanges_lines_and_counted_bytes_with_a_verified_server) {
  const std::string block(20000, 'b');
  Test_tls_server server(Test_certificates::get().server,
                         testing::answer_request("first\r\nsec\tond\n" + std::string(300, 'x') + "\n" + block +
                                                 "tail\n"));
  {
    // The empty third argument is the poll function; with none given the client waits only on its
    // time limit.
    TLS_client client("127.0.0.1", server.port(), {});
    // The serial must keep its leading zero byte, as server_serial's comment requires.
    EXPECT_EQ(client.peer_certificate_serial, testing::server_serial);
    client.write("GET / HTTP/1.1\r\n\r\n");
    EXPECT_EQ(client.read_line(), "first");
    EXPECT_EQ(client.read_line(), "second");
    EXPECT_EQ(client.read_line(), std::string(256, 'x'));
    std::ostringstream nothing;
    // read returns a callable that writes the bytes into the given stream; a count of zero must
    // write nothing and must not consume any of the block that follows.
    client.read(0)(nothing);
    EXPECT_EQ(nothing.str(), "");
    std::ostringstream counted;
    // The 20000-byte block spans more than one TLS record, so the counted read has to gather
    // several before it is done.
    client.read(20000)(counted);
    EXPECT_EQ(counted.str(), block);
    EXPECT_EQ(client.read_line(), "tail");
  }
  // The client was destroyed at the closing brace, which sent the closing notice that
  // answer_request waits for; only then can the server end and be joined.
  server.join();
  // The server received exactly the request, so the client sent nothing else, not even during the
  // closing handshake.
  EXPECT_EQ(server.received(), "GET / HTTP/1.1\r\n\r\n");
}

TEST_F(tls_client_test, fails_every_read_once_the_connection_has_ended) {
  struct Case {
    const char* sent;
    bool counted_first;
  };
  const Case cases[] = {
      {"partial", false},  // the line end never comes
      {"abc", true},       // three of the ten bytes asked for
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    // send_then_drop ends the connection without a closing notice, so the client's first read
    // fails partway through.
    Test_tls_server server(Test_certificates::get().server, testing::send_then_drop(c.sent));
    TLS_client client("127.0.0.1", server.port(), {});
    std::ostringstream out;
    if (c.counted_first)
      EXPECT_EQ(testing::failure_text([&] { client.read(10)(out); }), "session read failure");
    else
      EXPECT_EQ(testing::failure_text([&] { client.read_line(); }), "session read failure");
    // Once closed, a counted read must not pass for an empty body.
    EXPECT_EQ(testing::failure_text([&] { client.read(5)(out); }), "session read failure");
    // Every read after the first failure fails the same way, whichever kind failed first.
    EXPECT_EQ(testing::failure_text([&] { client.read_line(); }), "session read failure");
    // An empty text means write threw nothing: writing after a failed read is not itself reported.
    EXPECT_EQ(testing::failure_text([&] { client.write("BYE\n"); }), "");
    // The counted read wrote the three bytes that did arrive into the stream before it failed; the
    // later read of five added nothing.
    EXPECT_EQ(out.str(), c.counted_first ? "abc" : "");
  }
}

TEST_F(tls_client_test, refuses_a_line_longer_than_8_KiB) {
  Test_tls_server server(Test_certificates::get().server,
                         testing::send_then_close(std::string(8192, 'a') + "\n" + std::string(8193, 'b') + "\n"));
  TLS_client client("127.0.0.1", server.port(), {});
  EXPECT_EQ(client.read_line(), std::string(256, 'a'));
  // The 8193-byte line goes one byte past the limit and is refused.
  EXPECT_EQ(testing::failure_text([&] { client.read_line(); }), "line longer than 8192 bytes");
  // After the refusal the client does not resume reading from the rest of the stream; the next
  // read fails as an ended connection.
  EXPECT_EQ(testing::failure_text([&] { client.read_line(); }), "session read failure");
}

TEST_F(tls_client_test, refuses_a_server_it_cannot_verify_before_sending_anything) {
  struct Case {
    const char* what;
    const testing::Test_identity& identity;
    bool trust_test_ca;
    const char* message;
  };
  const Case cases[] = {
      {"unknown issuer", Test_certificates::get().untrusted, true,
       "handshake failed: certificate refused: unable to get local issuer certificate"},
      {"another host", Test_certificates::get().wrong_host, true,
       "handshake failed: certificate refused: IP address mismatch"},
      {"test CA not named", Test_certificates::get().server, false,
       "handshake failed: certificate refused: unable to get local issuer certificate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Engaged only for the case that must not trust the test CA; it overrides the fixture's scope
    // and restores it at the end of the iteration.
    std::optional<testing::Environment_scope> no_extra_ca;
    if (!c.trust_test_ca) no_extra_ca.emplace("TALVERO_BACKUP_CA_FILE", "");
    Test_tls_server server(c.identity, testing::answer_request("HTTP/1.1 200 OK\r\n\r\n"));
    // The constructor is expected to throw, so the write never runs; the message comes from the
    // handshake itself.
    EXPECT_EQ(testing::failure_text([&] {
                TLS_client client("127.0.0.1", server.port(), {});
                client.write("GET / HTTP/1.1\r\n\r\n");
              }),
              c.message);
    server.join();
    // The client broke off the handshake, so the server never saw it complete and received no
    // application bytes.
    EXPECT_FALSE(server.handshake_completed());
    EXPECT_EQ(server.received(), "");
  }
}

TEST_F(tls_client_test, refuses_to_start_without_the_named_ca_file) {
  testing::Temporary_folder folder;
  const testing::Environment_scope missing_ca("TALVERO_BACKUP_CA_FILE", (folder / "missing.pem").string());
  Test_tls_server server(Test_certificates::get().server, testing::stay_silent());
  const std::string message = testing::failure_text([&] { TLS_client client("127.0.0.1", server.port(), {}); });
  // rfind at position 0 is a prefix check: the message must begin with the path in quotes, and
  // whatever follows the colon is not pinned down.
  EXPECT_EQ(message.rfind("cannot load CA file \"" + (folder / "missing.pem").string() + "\": ", 0), 0u) << message;
}

TEST_F(tls_client_test, gives_up_on_a_silent_peer_at_every_step) {
  struct Case {
    const char* what;
    Test_tls_server::Behaviour behaviour;
    Test_tls_server::Handshake handshake;
    std::function<void(const std::string& port)> client_part;
    const char* message;
  };
  // Each client uses short_limit, so every case ends in about a second; the expected text is what
  // failure_text reports for the whole client part.
  const Case cases[] = {
      {"handshake", testing::stay_silent(), Test_tls_server::Handshake::never,
       [](const std::string& port) { TLS_client client("127.0.0.1", port, {}, short_limit); },
       "handshake failed: timeout"},
      {"line", testing::stay_silent(), Test_tls_server::Handshake::perform,
       [](const std::string& port) {
         TLS_client client("127.0.0.1", port, {}, short_limit);
         EXPECT_EQ(testing::failure_text([&] { client.read_line(); }), "timeout");
         // A client that ran out of time stays out of time.
         EXPECT_EQ(testing::failure_text([&] { client.write("more\n"); }), "timeout");
         // This read throws "timeout" again, and that exception is the outcome the case expects.
         client.read_line();
       },
       "timeout"},
      {"counted bytes", testing::stay_silent(), Test_tls_server::Handshake::perform,
       [](const std::string& port) {
         TLS_client client("127.0.0.1", port, {}, short_limit);
         std::ostringstream out;
         client.read(10)(out);
       },
       "timeout"},
      {"write to a peer that does not read", testing::stay_silent(), Test_tls_server::Handshake::perform,
       [](const std::string& port) {
         TLS_client client("127.0.0.1", port, {}, short_limit);
         // big_text fills every buffer between the ends, so write blocks until its limit runs out.
         client.write(big_text);
       },
       "timeout"},
      {"closing handshake", testing::answer_then_stay_silent("done\n"), Test_tls_server::Handshake::perform,
       [](const std::string& port) {
         TLS_client client("127.0.0.1", port, {}, short_limit);
         client.write("GET / HTTP/1.1\r\n\r\n");
         EXPECT_EQ(client.read_line(), "done");
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Held in an optional so that client_outcome can destroy the server to free a hung client.
    std::optional<Test_tls_server> server(std::in_place, Test_certificates::get().server, c.behaviour, c.handshake);
    const std::string port = server->port();
    EXPECT_EQ(testing::client_outcome(server, [&] { c.client_part(port); }), c.message);
  }
}

// Thrown by the poll function; failure_text reports its text "stopped", which tells it apart from
// a timeout.
struct Stopped : std::runtime_error {
  Stopped() : std::runtime_error("stopped") {}
};

// With long_limit, a step can end only through the poll function throwing, so each case proves
// that the stalled step calls it while it waits.
TEST_F(tls_client_test, poll_function_stops_a_stalled_step) {
  struct Case {
    const char* what;
    Test_tls_server::Handshake handshake;
    std::function<void(TLS_client&)> stalled_part;
  };
  const Case cases[] = {
      {"handshake", Test_tls_server::Handshake::never, [](TLS_client&) {}},
      {"read", Test_tls_server::Handshake::perform, [](TLS_client& client) { client.read_line(); }},
      {"write", Test_tls_server::Handshake::perform, [](TLS_client& client) { client.write(big_text); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<Test_tls_server> server(std::in_place, Test_certificates::get().server, testing::stay_silent(),
                                          c.handshake);
    const std::string port = server->port();
    std::atomic<bool> stop{false};
    // Sets the flag after 200 ms, while the client is already blocked in the stalled step.
    std::thread stopper([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      stop = true;
    });
    // The destruction that follows the stop is part of what must end promptly.
    EXPECT_EQ(testing::client_outcome(server,
                                      [&] {
                                        TLS_client client("127.0.0.1", port,
                                                          [&] {
                                                            if (stop) throw Stopped();
                                                          },
                                                          long_limit);
                                        c.stalled_part(client);
                                      }),
              "stopped");
    // Joined before the next iteration, because the thread refers to this iteration's stop flag.
    stopper.join();
  }
}

}  // namespace
}  // namespace valnor
