#include "match/client/SocketClient.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "match/client/LoopbackPeer.h"
#include "platform/Reachability.h"
#include "support/RecordingReachability.h"
#include "support/TestSecrets.h"

namespace {

using namespace mallowfen::daifugo;
using Bytes = LoopbackPeer::Bytes;
using Level = SocketClient::SocketSecurityLevel;
using Type = SocketClient::SocketSecurityType;

// SetUp gives the client this same prefix; with two different ones ReferenceKey would no longer
// match the client's key.
const char* kPrefix = "Qz";

// The key computed apart from the client's code.
Bytes ReferenceKey(const EVP_MD* md, const std::string& seed) {
  std::string text = std::string(kPrefix) + seed;
  // EVP_MAX_MD_SIZE has room for any of the digests; n then cuts the key to its real length, 16
  // bytes for MD5, 32 for SHA256, 64 for SHA512. The length matters because the key repeats modulo
  // its size.
  Bytes key(EVP_MAX_MD_SIZE);
  unsigned int n = 0;
  EVP_Digest(text.data(), text.size(), key.data(), &n, md, nullptr);
  key.resize(n);
  return key;
}

struct Recorder : SocketClientHandler {
  std::vector<std::string> events;
  std::vector<ByteBuffer> messages;
  void OnBeginConnect(std::string, int) override { events.push_back("begin"); }
  void OnConected() override { events.push_back("connected"); }
  void OnConectedFailed() override { events.push_back("failed"); }
  void OnDisconected(SocketDisconnectType type) override {
    events.push_back("closed:" + std::to_string(static_cast<int>(type)));
  }
  void OnReciveMessage(ByteBuffer buffer) override {
    events.push_back("message");
    messages.push_back(std::move(buffer));
  }
};

class SocketClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = std::make_unique<platform::RecordingReachability>();
    reach_ = r.get();
    platform::Reachability::Install(std::move(r));
    support::UseMatchKeyPrefix(kPrefix);
    client_ = std::make_unique<SocketClient>(&rec_);
    // True means no more than that the attempt began: the refused connect at the end of the tests
    // gets true as well.
    ASSERT_TRUE(client_->Connect("127.0.0.1", peer_.port()));
    ASSERT_TRUE(peer_.Accept());
    ASSERT_TRUE(PumpUntil([&] { return client_->connected(); }));
  }
  void TearDown() override {
    client_.reset();
    platform::Reachability::Install(std::make_unique<platform::DesktopReachability>());
  }

  template <typename F>
  bool PumpUntil(F done, int ms = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The condition is tested before the first Update, so one that already holds costs no frame.
    // Running out of time gives false, which callers turn into a failure.
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      client_->Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // The server's "successAuthenticate" switching the layer on.
  void SwitchOn(int level, int type, const std::string& seed) {
    Bytes f{static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(type)};
    LoopbackPeer::PutString8(f, seed);
    peer_.Write(LoopbackPeer::Frame(LoopbackPeer::Body("successAuthenticate", f)));
    ASSERT_TRUE(PumpUntil([&] { return !rec_.messages.empty(); }));
    // GetCommand reads the name off the buffer and leaves it at the level byte, where InitCrypt
    // starts. With the calls swapped, InitCrypt would take the name's bytes for settings.
    ByteBuffer m = rec_.messages.back();
    ASSERT_EQ(client_->GetCommand(m), "successAuthenticate");
    client_->InitCrypt(m);
    rec_.messages.clear();
  }

  LoopbackPeer peer_;
  Recorder rec_;
  platform::RecordingReachability* reach_ = nullptr;
  std::unique_ptr<SocketClient> client_;
};

TEST_F(SocketClientTest, FramesJoinedAndSplitArriveWholeAndInOrder) {
  Bytes joined = LoopbackPeer::Frame(LoopbackPeer::Body("one"));
  Bytes second = LoopbackPeer::Frame(LoopbackPeer::Body("two", {1, 2, 3}));
  joined.insert(joined.end(), second.begin(), second.end());
  peer_.Write(joined);
  Bytes split = LoopbackPeer::Frame(LoopbackPeer::Body("three", Bytes(3000, 7)));
  // Three bytes are less than the four-byte length, so the client can't yet tell how long the
  // frame is.
  peer_.Write(Bytes(split.begin(), split.begin() + 3));
  ASSERT_TRUE(PumpUntil([&] { return rec_.messages.size() == 2; }));
  peer_.Write(Bytes(split.begin() + 3, split.begin() + 1500));
  // PumpUntil can't wait for something not to happen, so the client gets about 20 ms of frames in
  // which a message delivered too early would show.
  for (int i = 0; i < 20; ++i) {
    client_->Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(rec_.messages.size(), 2u);  // not before its last byte
  peer_.Write(Bytes(split.begin() + 1500, split.end()));
  ASSERT_TRUE(PumpUntil([&] { return rec_.messages.size() == 3; }));
  std::vector<std::string> names;
  for (auto& m : rec_.messages)
    names.push_back(client_->GetCommand(m).value_or("?"));
  EXPECT_EQ(names, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(rec_.messages[1].ReadByte(), 1);
  EXPECT_EQ(rec_.messages[2].Remaining(), 3000);
}

struct LayerCase {
  int level;
  Type type;
  const EVP_MD* (*md)();
};

TEST_F(SocketClientTest, XorLayerCoversFieldsOrNameAndFieldsWithEveryHash) {
  // One connection per case: the layer is switched on once per connection.
  const LayerCase cases[] = {{1, Type::MD5, EVP_md5},       {1, Type::SHA256, EVP_sha256},
                             {1, Type::SHA512, EVP_sha512}, {2, Type::MD5, EVP_md5},
                             {2, Type::SHA256, EVP_sha256}, {2, Type::SHA512, EVP_sha512}};
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " hash " +
                 std::to_string(static_cast<int>(c.type)));
    // The first case uses the connection from SetUp. Later ones find client_ empty, as the end of
    // the loop resets it, and connect to the same port; CloseClient drops the peer's end of the
    // former connection before Accept takes the new one.
    if (!client_) {
      client_ = std::make_unique<SocketClient>(&rec_);
      ASSERT_TRUE(client_->Connect("127.0.0.1", peer_.port()));
      peer_.CloseClient();
      ASSERT_TRUE(peer_.Accept());
      ASSERT_TRUE(PumpUntil([&] { return client_->connected(); }));
    }
    const std::string seed = "seed" + std::to_string(c.level) + std::to_string((int)c.type);
    SwitchOn(c.level, static_cast<int>(c.type), seed);
    EXPECT_EQ(static_cast<int>(client_->securityLevel()), c.level);
    Bytes key = ReferenceKey(c.md(), seed);

    // Client to server: "talk" with one int.
    ByteBuffer talk = client_->CreateMessageBuffer("talk", false);
    talk.WriteInt(0x01020304);
    client_->SendCommand(talk, false);
    auto body = peer_.ReadFrame();
    ASSERT_TRUE(body);
    // The 10 body bytes are one flag, one name length, four letters and four int bytes; ReadFrame
    // leaves out the four length bytes.
    ASSERT_EQ(body->size() + 4, 14u);
    Bytes plain{0, 4, 't', 'a', 'l', 'k', 1, 2, 3, 4};
    // Level 2 starts just after the flag, so it covers the name length and the name; level 1
    // starts after 1 + 1 + 4 bytes, at the int. The key counts from that start, not from the
    // body's: at level 1, byte 6 is 1 XOR key[0] and byte 7 is 2 XOR key[1].
    std::size_t from = c.level == 2 ? 1 : 6;  // body offsets (frame offsets 5 and 10)
    for (std::size_t i = 0; i < plain.size(); ++i) {
      std::uint8_t expect = i < from ? plain[i] : plain[i] ^ key[(i - from) % key.size()];
      EXPECT_EQ((*body)[i], expect) << "byte " << i + 4;
    }

    // "authenticate" stays plain with no flag byte.
    ByteBuffer auth = client_->CreateMessageBuffer("authenticate", true);
    auth.WriteInt(42);
    client_->SendCommand(auth, true);
    auto authBody = peer_.ReadFrame();
    ASSERT_TRUE(authBody);
    EXPECT_EQ(*authBody,
              (Bytes{12, 'a', 'u', 't', 'h', 'e', 'n', 't', 'i', 'c', 'a', 't', 'e', 0, 0, 0, 42}));

    // Server to client, encrypted the same way; plain frames still read.
    Bytes in{0, 10, 'n', 'o', 't', 'i', 'c', 'e', 'T', 'a', 'l', 'k', 2, 0, 0, 0, 9};
    // This name has ten letters, so level 1 starts at 1 + 1 + 10 = 12. Level 2 covers bytes 1 to
    // 16, exactly one round of the 16-byte MD5 key.
    for (std::size_t i = c.level == 2 ? 1 : 12; i < in.size(); ++i)
      in[i] ^= key[(i - (c.level == 2 ? 1 : 12)) % key.size()];
    peer_.Write(LoopbackPeer::Frame(in));
    // A plain body begins with its name length, 15 here, where an encrypted one begins with the
    // flag 0.
    peer_.Write(LoopbackPeer::Frame(LoopbackPeer::Body("serverKeepAlive")));
    ASSERT_TRUE(PumpUntil([&] { return rec_.messages.size() == 2; }));
    EXPECT_EQ(client_->GetCommand(rec_.messages[0]), "noticeTalk");
    EXPECT_EQ(rec_.messages[0].ReadByte(), 2);
    EXPECT_EQ(rec_.messages[0].ReadInt(), 9);
    EXPECT_EQ(client_->GetCommand(rec_.messages[1]), "serverKeepAlive");
    rec_.messages.clear();
    client_.reset();
  }
}

TEST_F(SocketClientTest, LevelZeroAndUnknownHashLeaveTheLinkPlain) {
  ByteBuffer zero(Bytes{0});
  client_->InitCrypt(zero);
  EXPECT_EQ(client_->securityLevel(), Level::none);
  // Level 1 is known but type 7 is not; the checks below show that the throw leaves neither value
  // half set.
  Bytes f{1, 7};
  LoopbackPeer::PutString8(f, "abc");
  ByteBuffer bad(f);
  EXPECT_THROW(client_->InitCrypt(bad), ByteBufferError);
  EXPECT_EQ(client_->securityLevel(), Level::none);
  EXPECT_EQ(client_->securityType(), Type::unknown);
  ByteBuffer m = client_->CreateMessageBuffer("talk", false);
  EXPECT_EQ(m.Length(), 4 + 5);  // no flag byte
}

TEST_F(SocketClientTest, ShortFrameLengthClosesAsProtocolError) {
  peer_.Write(Bytes{0, 0, 0, 3, 9, 9});
  ASSERT_TRUE(PumpUntil([&] { return !client_->connected(); }));
  EXPECT_EQ(rec_.events.back(), "closed:8");
  EXPECT_TRUE(peer_.SeesClose());
}

TEST_F(SocketClientTest, FrameAboveTheLimitClosesAsProtocolError) {
  // The length reads 0x00100001, or 1048577, and two body bytes follow. The close has to come from
  // the length alone, as the rest is not sent.
  peer_.Write(Bytes{0, 0x10, 0, 1, 4, 'a'});
  ASSERT_TRUE(PumpUntil([&] { return !client_->connected(); }));
  EXPECT_EQ(rec_.events.back(), "closed:8");
}

TEST_F(SocketClientTest, ServerCloseAndLostNetworkAreReportedOnce) {
  peer_.CloseClient();
  ASSERT_TRUE(PumpUntil([&] { return !client_->connected(); }));
  client_->Update();
  EXPECT_EQ(rec_.events, (std::vector<std::string>{"connected", "closed:5"}));

  Recorder second;
  SocketClient other(&second);
  ASSERT_TRUE(other.Connect("127.0.0.1", peer_.port()));
  ASSERT_FALSE(other.Connect("127.0.0.1", peer_.port()));
  ASSERT_TRUE(peer_.Accept());
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!other.connected() && std::chrono::steady_clock::now() < end) {
    other.Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The peer's side stays open, so code 1 comes from the network check and not from the socket.
  reach_->SetReachable(false);
  other.Update();
  other.Update();
  EXPECT_EQ(second.events, (std::vector<std::string>{"connected", "closed:1"}));
}

// Closes the peer's side while the frame asks whether the network is up,
// that is after the client took its events and before it asks the link.
struct ClosingReachability : platform::Reachability {
  std::function<void()> onAsk;
  bool IsReachable() override {
    // The exchange empties the hook before calling it, so it runs once and later frames just get
    // true. Answering true keeps the lost-network close, code 1, out of this test.
    if (auto f = std::exchange(onAsk, nullptr)) f();
    return true;
  }
};

TEST_F(SocketClientTest, ACloseBetweenTakingEventsAndAskingTheLinkKeepsItsReason) {
  auto r = std::make_unique<ClosingReachability>();
  ClosingReachability* closing = r.get();
  platform::Reachability::Install(std::move(r));
  for (const char* how : {"peer close", "frame above the limit"}) {
    SCOPED_TRACE(how);
    if (!client_) {
      client_ = std::make_unique<SocketClient>(&rec_);
      ASSERT_TRUE(client_->Connect("127.0.0.1", peer_.port()));
      peer_.CloseClient();
      ASSERT_TRUE(peer_.Accept());
      ASSERT_TRUE(PumpUntil([&] { return client_->connected(); }));
    }
    rec_.events.clear();
    const bool peerClose = std::string(how) == "peer close";
    // Capturing by reference holds because the hook runs within this round, in the Update below or
    // in PumpUntil. If the client did not ask, the peer would stay open and PumpUntil would time
    // out.
    closing->onAsk = [&] {
      if (peerClose)
        peer_.CloseClient();
      else
        peer_.Write(Bytes{0, 0x10, 0, 1, 4, 'a'});
      // Give the reader time to see it; were it late, the close would be
      // taken as an event next frame, which passes as well.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    };
    client_->Update();
    ASSERT_TRUE(PumpUntil([&] { return !client_->connected(); }));
    EXPECT_EQ(rec_.events, (std::vector<std::string>{peerClose ? "closed:5" : "closed:8"}));
    client_.reset();
  }
}

TEST(SocketClientConnect, RefusedConnectReportsFailure) {
  int port;
  {
    // The peer lives in its own block so that its port has no listener left by the time of the
    // connect.
    LoopbackPeer gone;
    port = gone.port();
  }
  Recorder rec;
  SocketClient client(&rec);
  ASSERT_TRUE(client.Connect("127.0.0.1", port));
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (rec.events.empty() && std::chrono::steady_clock::now() < end) {
    client.Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(rec.events, (std::vector<std::string>{"failed"}));
}

}  // namespace
