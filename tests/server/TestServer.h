#pragma once

#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Server.h"

namespace refserver::testing {

using nlohmann::json;

// A player's identity as the client holds it.
struct Session {
  std::string deviceKey;
  int64_t userId = 0;
  std::string encryptUserId;
  std::string token;
  json masterVerList = json::array();
};

// A reference server on an ephemeral loopback port, with an HTTPS client
// that trusts its CA and speaks the body cipher.
class TestServer {
 public:
  explicit TestServer(ServerOptions options = {}) : server(Prepare(std::move(options))) {
    server.Start();
    std::ofstream(caPath_) << server.CaPem();
  }
  ~TestServer() {
    server.Stop();
    std::error_code ec;
    std::filesystem::remove(caPath_, ec);
  }

  std::unique_ptr<httplib::SSLClient> Client(int timeoutSec = 10) {
    auto cli = std::make_unique<httplib::SSLClient>("127.0.0.1", server.ApiPort());
    cli->set_ca_cert_path(caPath_.c_str());
    cli->enable_server_certificate_verification(true);
    cli->set_read_timeout(timeoutSec, 0);
    cli->set_connection_timeout(timeoutSec, 0);
    return cli;
  }

  // Posts an encrypted request and gives the decrypted reply (null when the
  // exchange or the decryption failed).
  json Call(const std::string& command, const json& request, int* status = nullptr,
            int timeoutSec = 10) {
    auto cli = Client(timeoutSec);
    std::string body = server.ApiCipher().Encrypt(request.dump());
    auto res = cli->Post(("/zoz/" + command + ".vkx").c_str(), body, "application-daifugo/json");
    if (status) *status = res ? res->status : -1;
    if (!res || res->status != 200) return nullptr;
    auto plain = server.ApiCipher().Decrypt(res->body);
    if (!plain) return nullptr;
    return json::parse(*plain, nullptr, false);
  }

  static json Common(const Session& s) {
    return {{"userId", s.userId},       {"encryptUserId", s.encryptUserId},
            {"deviceKey", s.deviceKey}, {"token", s.token},
            {"appVer", "1.0.0"},        {"osType", 2},
            {"osVer", "Linux test"},    {"masterVerList", s.masterVerList}};
  }

  // A request of the session with the command's own keys after the common ones.
  json Request(const Session& s, const json& own = json::object()) {
    json r = Common(s);
    for (auto it = own.begin(); it != own.end(); ++it)
      r[it.key()] = it.value();
    return r;
  }

  json Call(const Session& s, const std::string& command, const json& own = json::object()) {
    return Call(command, Request(s, own));
  }

  // createDeviceKey, createUser and login, as the title's login chain does.
  Session NewPlayer(const std::string& name = "テスト") {
    Session s;
    json r = Call("createDeviceKey", Request(s, {{"clientDeviceKey", ""}}));
    s.deviceKey = r.value("deviceKey", "");
    s.masterVerList = r.value("masterVerList", json::array());
    r = Call("createUser", Request(s, {{"deviceName", "desktop"}, {"playerName", name}}));
    s.userId = r.value("userId", int64_t{0});
    s.encryptUserId = r.value("encryptUserId", "");
    r = Call("login", Request(s, {{"contractVerId", r.value("contractVerId", 1)},
                                  {"privacyPolicyVerId", r.value("privacyPolicyVerId", 1)},
                                  {"clientDeviceKey", ""},
                                  {"androidPurchaseList", json::array()}}));
    s.token = r.value("token", "");
    return s;
  }

  std::filesystem::path caPath_;  // declared before the server, which Prepare names it for
  Server server;

 private:
  ServerOptions Prepare(ServerOptions o) {
    static int counter = 0;
    caPath_ = std::filesystem::temp_directory_path() /
              ("refserver-test-ca-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) +
               ".pem");
    if (!o.seed) o.seed = 7;
    return o;
  }
};

}  // namespace refserver::testing
