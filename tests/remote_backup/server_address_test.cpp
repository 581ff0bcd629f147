/*
 * Tests look_up_server_address, which fetches "/backup.cfg" over HTTPS from a configuration host
 * and takes "target" and "port" from the file's leading section. Any failure leaves host and port
 * empty and is logged, while a raised stop flag ends the lookup with no log line. A last test
 * checks how configuration_host combines a host built into the program with two environment
 * variables, and falls back to port "443".
 */
#include "remote_backup/server_address.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "remote_backup/configuration_host.h"
#include "support/log_capture.h"
#include "remote_backup/test_tls_server.h"

namespace valnor {
namespace {

using testing::Test_certificates;
using testing::Test_tls_server;

// Builds a 200 response whose Content-Length is the body's exact byte count.
std::string ok_response(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class server_address_test : public ::testing::Test {
protected:
  testing::Trust_test_ca trust_;
  testing::Log_capture log_;
  // This flag is never raised here, so these lookups run to their end.
  std::atomic<bool> no_stop_{false};
};

TEST_F(server_address_test, takes_target_and_port_from_the_configuration_file) {
  Test_tls_server server(Test_certificates::get().server,
                         testing::answer_request(ok_response("# backup server\nport = 4433\ntarget = backup.example\n"
                                                             "[other]\ntarget = elsewhere\n")));
  const Server_address address = look_up_server_address({"127.0.0.1", server.port()}, "Talvero test/1.0", no_stop_);
  EXPECT_EQ(address.host, "backup.example");
  EXPECT_EQ(address.port, "4433");
  EXPECT_NE(log_.text().find("target 'backup.example', port '4433'"), std::string::npos);
  server.join();
  EXPECT_EQ(server.received(),
            "GET /backup.cfg HTTP/1.1\r\n"
            "Host: 127.0.0.1:" + server.port() + "\r\n"
            "User-Agent: Talvero test/1.0\r\n"
            "Accept: *.*\r\n"
            "Accept-Encoding: identity\r\n"
            "\r\n");
}

TEST_F(server_address_test, leaves_the_address_empty_and_logs_why) {
  struct Case {
    const char* what;
    const testing::Test_identity& identity;
    std::string response;
    std::string logged;
  };
  // The identity varies too: the untrusted one is signed by a CA the client does not trust, so the
  // handshake fails. Keys that sit only in a section do not count. Parse and HTTP errors are
  // logged with the "find_server_address: " prefix.
  const Case cases[] = {
      {"empty body", Test_certificates::get().server, ok_response(""),
       "did not get target and port - empty server response"},
      {"keys in a section", Test_certificates::get().server, ok_response("[server]\ntarget=x\nport=1\n"),
       "Failed to get target and port. Server response was:[server]\ntarget=x\nport=1\n"},
      {"no port", Test_certificates::get().server, ok_response("target=x\n"),
       "Failed to get target and port. Server response was:target=x\n"},
      {"broken section header", Test_certificates::get().server, ok_response("[abc\ntarget=x\n"),
       "find_server_address: konfigurationsfil \"backup.cfg\", linje 1: forventede afsluttende ']'"},
      {"not found", Test_certificates::get().server, "HTTP/1.1 404 Not Found\r\n\r\n",
       "find_server_address: unexpected http response: HTTP/1.1 404 Not Found"},
      {"untrusted host", Test_certificates::get().untrusted, ok_response("target=x\nport=1\n"),
       "find_server_address: handshake failed: certificate refused: unable to get local issuer certificate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Test_tls_server server(c.identity, testing::answer_request(c.response));
    const Server_address address = look_up_server_address({"127.0.0.1", server.port()}, "t", no_stop_);
    EXPECT_EQ(address.host, "");
    EXPECT_EQ(address.port, "");
    // The log is shared by all cases and never cleared, so each case searches it for its own
    // distinct line.
    EXPECT_NE(log_.text().find(c.logged), std::string::npos) << log_.text();
  }
}

TEST_F(server_address_test, stop_during_the_lookup_empties_the_address_without_a_log_line) {
  // The server sits in an optional so client_outcome can destroy it if the client hangs. It reads
  // the request and then never answers until it is released.
  std::optional<Test_tls_server> server(std::in_place, Test_certificates::get().server,
                                        [](Test_tls_server::Session& session) {
                                          session.read_request();
                                          session.hold();
                                        });
  const std::string port = server->port();
  std::atomic<bool> stop{false};
  // The stop flag rises after 200 ms while the lookup is still waiting for an answer that never
  // comes.
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stop = true;
  });
  // Non-empty starting values show that a stopped lookup overwrites them with empty ones.
  Server_address address{"old", "1"};
  // An empty outcome means the lookup returned within the timeout and threw nothing.
  EXPECT_EQ(testing::client_outcome(server, [&] { address = look_up_server_address({"127.0.0.1", port}, "t", stop); }),
            "");
  stopper.join();
  EXPECT_EQ(address.host, "");
  EXPECT_EQ(address.port, "");
  EXPECT_EQ(log_.text().find("find_server_address"), std::string::npos) << log_.text();
}

// A build names no backup service unless it is given one, so a fresh installation has no
// remote backup and nothing to complain about; the environment can switch it on.
TEST(configuration_host_test, only_a_host_named_by_the_build_or_the_environment_configures_remote_backup) {
  // The host built into the program may be empty, so the expected results below depend on it.
  const std::string built_in = VALNOR_REMOTE_BACKUP_HOST;
  {
    // An empty host variable counts as unset, so only the built-in host, if any, configures remote
    // backup, though the port variable still applies.
    const testing::Environment_scope host("TALVERO_BACKUP_CONFIG_HOST", "");
    const testing::Environment_scope port("TALVERO_BACKUP_CONFIG_PORT", "8443");
    EXPECT_EQ(remote_backup_is_configured(), !built_in.empty());
    if (built_in.empty()) {
      EXPECT_EQ(configuration_host(), std::nullopt);
    } else {
      EXPECT_EQ(configuration_host()->name, built_in);
      EXPECT_EQ(configuration_host()->port, "8443");
    }
  }
  {
    const testing::Environment_scope host("TALVERO_BACKUP_CONFIG_HOST", "127.0.0.1");
    // An empty port variable falls back to "443".
    const testing::Environment_scope port("TALVERO_BACKUP_CONFIG_PORT", "");
    EXPECT_TRUE(remote_backup_is_configured());
    EXPECT_EQ(configuration_host()->name, "127.0.0.1");
    EXPECT_EQ(configuration_host()->port, "443");
  }
  const testing::Environment_scope host("TALVERO_BACKUP_CONFIG_HOST", "127.0.0.1");
  const testing::Environment_scope port("TALVERO_BACKUP_CONFIG_PORT", "8443");
  EXPECT_EQ(configuration_host()->name, "127.0.0.1");
  EXPECT_EQ(configuration_host()->port, "8443");
}

}  // namespace
}  // namespace valnor
