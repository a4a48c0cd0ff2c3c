// Pictures fetched by address for the banners: a served PNG arrives as a
// sprite; a missing, non-picture, oversized or non-web one arrives as none
// and never blocks the others; a widget gone or given another picture
// since gets nothing.
#include "services/image/WebImageLoader.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"

namespace {

using namespace std::chrono_literals;

// A 1x1 PNG.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// A local HTTP server on its own thread. A path without a route, such as /missing.png, is answered
// with 404.
class PictureServer {
 public:
  PictureServer() {
    const std::string png(reinterpret_cast<const char*>(kPng), sizeof kPng);
    server_.Get("/banner.png", [png](const httplib::Request&, httplib::Response& res) {
      res.set_content(png, "image/png");
    });
    // The address ends in .png but the body is HTML, so the ending alone must not be enough.
    server_.Get("/text.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>not a picture</html>", "text/html");
    });
    // A valid PNG followed by 5,242,880 zero bytes: only its size sets it apart from the good
    // picture.
    server_.Get("/huge.png", [png](const httplib::Request&, httplib::Response& res) {
      res.set_content(png + std::string(5u << 20, '\0'), "image/png");
    });
    // The target is the good picture, so getting none here means the redirect was not followed.
    server_.Get("/redirect.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/banner.png");
    });
    // One request per connection, so that stopping does not wait for idle
    // keep-alive connections.
    server_.set_keep_alive_max_count(1);
    // The system picks a free port, so runs side by side do not collide. Binding comes before the
    // thread starts, so the port is known when Url is first called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waiting here keeps requests, and the stop in the destructor, from coming before the server
    // listens.
    while (!server_.is_running())
      std::this_thread::sleep_for(1ms);
  }
  ~PictureServer() {
    // listen_after_bind returns only once the server is stopped, so joining first would hang.
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

class Widget : public engine::Component {};

class WebImageLoaderTest : public support::HeadlessApp {
 protected:
  Widget& NewWidget(const std::string& name) {
    return engine::SceneManager::CreateRoot(name).AddComponent<Widget>();
  }
  bool Wait(const std::function<bool()>& done) {
    // Answers cross a real socket, so each frame is followed by a millisecond of real time; the
    // wait gives up after 2000 frames.
    for (int i = 0; i < 2000; ++i) {
      frames.Step();
      if (done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }
  PictureServer server;
  WebImageLoader& loader = WebImageLoader::Ensure();
};

TEST_F(WebImageLoaderTest, OnlyAServedPictureArrivesAndNothingBlocksTheOthers) {
  struct Case {
    std::string url;
    bool picture;
  };
  const std::vector<Case> cases = {
      {server.Url("/banner.png"), true},     {server.Url("/missing.png"), false},
      {server.Url("/text.png"), false},      {server.Url("/huge.png"), false},
      {server.Url("/redirect.png"), false},  {"file:///etc/passwd", false},
      {"ftp://127.0.0.1/banner.png", false}, {"", false}};
  // -1 means no answer yet, 0 an answer without a picture and 1 a sprite.
  std::vector<int> answers(cases.size(), -1);
  // Each address gets its own widget, because a second load for the same widget replaces the
  // first.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    Widget& w = NewWidget("w" + std::to_string(i));
    loader.Load(cases[i].url, w, [&answers, i](engine::SpritePtr sp) { answers[i] = sp ? 1 : 0; });
  }
  // Everything is requested before the first frame, and refused addresses must answer as well, so
  // one stuck load fails the wait.
  ASSERT_TRUE(Wait([&] {
    for (int a : answers)
      if (a < 0) return false;
    return true;
  }));
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(answers[i], cases[i].picture ? 1 : 0) << cases[i].url;
}

TEST_F(WebImageLoaderTest, AnOwnerGoneOrGivenAnotherPictureGetsOnlyItsLatestAnswer) {
  Widget& kept = NewWidget("kept");
  Widget& gone = NewWidget("gone");
  std::vector<std::string> got;
  loader.Load(server.Url("/banner.png"), kept,
              [&got](engine::SpritePtr) { got.push_back("first"); });
  loader.Load(server.Url("/banner.png"), kept,
              [&got](engine::SpritePtr sp) { got.push_back(sp ? "second" : "second-none"); });
  loader.Load(server.Url("/banner.png"), gone,
              [&got](engine::SpritePtr) { got.push_back("gone"); });
  // No frame has run since the requests, so the answer can only come after the widget is gone.
  gone.node().Destroy();
  // Waiting for pending to reach zero as well gives an unwanted callback its chance to show up.
  ASSERT_TRUE(Wait([&] { return !got.empty() && loader.pending() == 0; }));
  frames.Step(5);
  EXPECT_EQ(got, std::vector<std::string>{"second"});
}

}  // namespace
