/*
 * Fetches "/backup.cfg" over HTTPS and reads "target" and "port" from the lines before its first
 * section header, turning every failure into an empty address.
 */
#include "remote_backup/server_address.h"

#include <sstream>
#include <stdexcept>

#include "core/logging.h"
#include "remote_backup/configuration_file.h"
#include "remote_backup/https_get.h"

namespace valnor {

namespace {

struct Lookup_stopped : std::runtime_error {
  Lookup_stopped() : std::runtime_error("lookup stopped") {}
};

}  // namespace

Server_address look_up_server_address(const Configuration_host& configuration_host, const std::string& user_agent,
                                      const std::atomic<bool>& stop_flag) {
  try {
    // HTTP names the port in "Host" whenever it is not the scheme's own.
    const std::string host_header =
        configuration_host.port == "443" ? configuration_host.name : configuration_host.name + ":" + configuration_host.port;
    std::stringstream body;
    https_get(configuration_host.name, host_header, "/backup.cfg", user_agent, body, configuration_host.port,
              [&stop_flag] {
                // Throwing here ends the wait inside the connection; the catch below then returns
                // an empty address without a log line.
                if (stop_flag) throw Lookup_stopped();
              });
    // A stop raised after the fetch finished still discards the answer.
    if (stop_flag) return {};
    const std::string text = body.str();
    if (text.empty()) {
      logging::log_error() << "did not get target and port - empty server response";
      return {};
    }
    // The stream is parsed from its start; the copy in text serves only the emptiness check and
    // the log.
    const Configuration_file file(body, "backup.cfg", '=');
    Server_address address{file.get("", "target", "").value, file.get("", "port", "").value};
    // Either field missing gives an empty address, never a half-filled one.
    if (address.host.empty() || address.port.empty()) {
      logging::log_error() << "Failed to get target and port. Server response was:" << text;
      return {};
    }
    logging::log_info() << "target '" << address.host << "', port '" << address.port << "'";
    return address;
  } catch (const std::exception& error) {
    if (!stop_flag) logging::log_error() << "find_server_address: " << error.what();
    return {};
  }
}

}  // namespace valnor
