/*
 * Drives the client's match link against a loopback server played by the test, from connecting
 * through matching and play to errors and rejoining. Frames are stepped by hand: Step's argument
 * is the game time that the link's limits count, while sockets run on real time, so a step of zero
 * lets traffic through without using up a limit. Server messages go out through Send, and the
 * effects are read from the recorded screen calls, the link's phase and the Game and GameData
 * singletons. Those singletons outlive a test, so the fixture sets up the state it needs, and
 * tests that reach a match end it.
 */
#include "match/client/SocketClientListner.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "data/GameDataFixture.h"
#include "engine/scene/App.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "match/Game.h"
#include "match/client/HeadlessMatchAppService.h"
#include "match/client/LoopbackPeer.h"
#include "match/notice/SequentialCommands/NoticeDealCard.h"
#include "match/notice/SequentialCommands/NoticeTurnPlayer.h"
#include "support/TestSecrets.h"

namespace {

using namespace mallowfen::daifugo;
using Bytes = LoopbackPeer::Bytes;
using PHASE = SocketClientListner::PHASE;
// One frame at 60 per second, so 300 steps make 5 s of game time.
constexpr float kStep = 1.0f / 60.0f;
// Given to the link in SetUp and used by Key(), so both sides derive the same key.
const char* kPrefix = "Qz";

// The key is the SHA-256 digest of prefix plus seed. The buffer starts at the largest digest size
// and is cut to the 32 bytes written, because the XOR loops wrap at key.size().
Bytes Key(const std::string& seed) {
  std::string text = std::string(kPrefix) + seed;
  Bytes key(EVP_MAX_MD_SIZE);
  unsigned int n = 0;
  EVP_Digest(text.data(), text.size(), key.data(), &n, EVP_sha256(), nullptr);
  key.resize(n);
  return key;
}

// Reads a field list by hand (independent of ByteBuffer).
struct Reader {
  // A reference, so the frame must outlive the Reader.
  const Bytes& b;
  std::size_t p = 0;
  // at() throws on a message that is too short, which fails the test instead of reading beyond the
  // frame.
  int Byte() { return b.at(p++); }
  int Short() {
    // The cast through int16_t restores the sign: FF FE is 65534 before it and -2 after.
    int v = static_cast<std::int16_t>((b.at(p) << 8) | b.at(p + 1));
    p += 2;
    return v;
  }
  int Int() {
    std::uint32_t v = (std::uint32_t{b.at(p)} << 24) | (std::uint32_t{b.at(p + 1)} << 16) |
                      (std::uint32_t{b.at(p + 2)} << 8) | b.at(p + 3);
    p += 4;
    return static_cast<std::int32_t>(v);
  }
  std::string Str() {
    int n = Byte();
    std::string s(b.begin() + static_cast<long>(p), b.begin() + static_cast<long>(p) + n);
    p += static_cast<std::size_t>(n);
    return s;
  }
};

// The fields of a matching-complete message: the local player in seat 1.
Bytes MatchingCompleteFields(const std::string& me) {
  Bytes f;
  for (int seat = 0; seat < 4; ++seat) {
    // Seat 1 carries the local player's id, which is how the link finds myPlayerIndex 1.
    LoopbackPeer::PutString8(f, seat == 1 ? me : "cpu" + std::to_string(seat));
    for (int v : {5011, 7, 3, 1, 10, 0})
      LoopbackPeer::PutInt(f, v);
    LoopbackPeer::PutString8(f, "name" + std::to_string(seat));
    LoopbackPeer::PutInt(f, 125);  // 12.5 percent
    LoopbackPeer::PutInt(f, 3);
    LoopbackPeer::PutInt(f, 0);
  }
  // A count byte followed by that many ints, here 11 and 12.
  f.push_back(2);
  LoopbackPeer::PutInt(f, 11);
  LoopbackPeer::PutInt(f, 12);
  f.push_back(1);  // bonus time
  f.push_back(0);
  LoopbackPeer::PutInt(f, 0);
  f.push_back(0);  // unused ints
  f.push_back(1);  // one glowstick
  // Id 77 with a count of 3, later seen as cyalumeCnt.
  LoopbackPeer::PutInt(f, 77);
  LoopbackPeer::PutInt(f, 3);
  return f;
}

// Owns the server end, the recording screens and the link, and offers helpers that differ in what
// they spend: StepUntil and StepFrames use game time, NextName and StepWithoutTime use real time
// while stepping by zero, and ReadName does not step at all. Pick by whether the test is measuring
// one of the link's limits.
class SocketClientListnerTest : public GameDataFixture {
 protected:
  void SetUp() override {
    GameDataFixture::SetUp();
    Game::Instance().isInplay = false;
    auto& data = GameData::Instance();
    data.userId = 4242;
    data.deviceKey = "device-key-0123456789";
    // The two tokens differ so that a test can tell which one is sent and when the match token is
    // replaced by this one.
    data.token = "login-token";
    data.multiToken = "match-token";
    data.multiAuthKey = 987654;
    data.multiServerIp = "127.0.0.1";
    // The peer listens from its construction, so its port is known before the link exists.
    data.multiServerPort = peer_.port();
    data.encryptUserId = "me-encrypted";
    screens_.user.encryptUserId = "me-encrypted";
    // Three stamps for a deck of five slots; StartMatching is expected to fill the rest with
    // zeros.
    screens_.user.stampDeck = std::vector<int>{11, 12, 13};
    node_ = &engine::SceneManager::CreateRoot("link");
    support::UseMatchKeyPrefix(kPrefix);
    link_ = &node_->AddComponent<SocketClientListner>(screens_);
    // Skips the start-up phase, so tests can call StartMatching at once. The start-up test sets
    // START itself.
    link_->phase = PHASE::WAIT_START;
    app_service_.screens = &screens_;
    // Registers a pointer to a fixture member, so TearDown has to clear it before the member is
    // destroyed.
    MatchAppService::Register(&app_service_);
  }
  void TearDown() override {
    MatchAppService::Register(nullptr);
    node_->Destroy();
    // Runs a frame after Destroy while screens_, which the link was built with, is still alive.
    app_.Frame(kStep);
    GameDataFixture::TearDown();
  }

  // Steps frames (1/60 s each) until done() holds, waiting briefly on the
  // network between frames when `wait` is set.
  template <typename F>
  bool StepUntil(F done, int maxFrames = 600, bool wait = true) {
    // The condition is tested before stepping, so one that already holds costs no game time. The
    // default 600 frames allow up to 10 s of game time, which is longer than the 5 s keep-alive
    // interval.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      link_->Step(kStep);
      if (wait) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Catches a condition that became true in the last step.
    return done();
  }
  // No sleep between steps, so seconds of game time pass almost at once and the network has little
  // chance to deliver anything meanwhile.
  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i)
      link_->Step(kStep);
  }
  void Send(const std::string& name, const Bytes& fields = {}) {
    peer_.Write(LoopbackPeer::Frame(LoopbackPeer::Body(name, fields)));
  }
  // Accepts the connection and answers "authenticate" at level 0.
  void Authenticate() {
    // Pending() polls without waiting, so the link keeps stepping and can open its connection.
    ASSERT_TRUE(StepUntil([&] { return peer_.Pending(); }));
    ASSERT_TRUE(peer_.Accept());
    std::optional<Bytes> auth;
    // The frame is stored from inside the condition. The 1 ms wait loses nothing, since the peer
    // holds partial bytes until the frame is whole.
    ASSERT_TRUE(StepUntil([&] { return (auth = peer_.ReadFrame(1)).has_value(); }));
    Reader r{*auth};
    ASSERT_EQ(r.Str(), "authenticate");
    // Level 0 leaves later messages plain, so ReadName and NextName can read the name from the
    // first byte.
    Send("successAuthenticate", {0});
  }
  // The next message name already sent, without stepping frames.
  std::string ReadName() {
    // Waits in real time only. It suits a message that earlier frames have already sent, where
    // more steps would shift the timing under test.
    auto frame = peer_.ReadFrame(1000);
    if (!frame) return "";
    Reader r{*frame};
    return r.Str();
  }
  // The next message the link sends, stepping it without game time while
  // the message is on its way (a loaded machine must not use up the link's
  // own limits).
  std::string NextName(int ms = 3000) {
    std::optional<Bytes> frame;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!frame && std::chrono::steady_clock::now() < end) {
      // Zero game time still lets the link receive, send and change phase.
      link_->Step(0.0f);
      frame = peer_.ReadFrame(1);
    }
    if (!frame) return "";
    Reader r{*frame};
    return r.Str();
  }

  // `seconds` of game time in which the server answers the link's
  // keep-alives and sends nothing else. While an answer is on its way the
  // link steps without time, so its own keep-alive limit never races the
  // real clock.
  void KeepAliveOnly(float seconds) {
    // Adding a half rounds to the nearest frame, so float error in seconds / kStep cannot drop
    // one: 2 s gives 120.
    const int frames = static_cast<int>(seconds / kStep + 0.5f);
    for (int i = 0; i < frames; ++i) {
      link_->Step(kStep);
      // A value above zero means that a keep-alive request is awaiting its answer. Without one, or
      // once the link has closed, there is nothing to serve in this frame.
      if (link_->timeRecvServerKeepAlive <= 0 || !Connected()) continue;
      std::optional<Bytes> frame;
      // Drops other messages until the request is found; the loop also ends when no frame comes
      // within 10 s.
      while ((frame = peer_.ReadFrame(10000)) && Reader{*frame}.Str() != "serverKeepAlive") {
      }
      // A fatal assertion leaves only this helper, and the caller carries on with its own checks.
      ASSERT_TRUE(frame) << "no keep-alive request came";
      Send("serverKeepAlive");
      // Waits until the answer has been taken in, so the next timed frame does not count as
      // silence.
      StepWithoutTime([&] { return link_->timeRecvServerKeepAlive <= 0; });
    }
  }
  // Steps without game time until done() holds (or 10 s of real time).
  template <typename F>
  void StepWithoutTime(F done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
      link_->Step(0.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // client() can be null, so it is tested before use.
  bool Connected() const { return link_->client() && link_->client()->connected(); }
  // The link waits out `limit` with only keep-alives: open a second before,
  // closed as a lost connection a second after, in `after` with its dialog.
  void ExpectClosedAfter(float limit, PHASE waiting, PHASE after) {
    // Stops one second short of the limit, then runs two seconds more, so the close must fall
    // within a second of it on either side. Game time the caller has already spent in the phase
    // comes out of that margin.
    KeepAliveOnly(limit - 1.0f);
    EXPECT_TRUE(Connected());
    EXPECT_EQ(link_->phase, waiting);
    KeepAliveOnly(2.0f);
    EXPECT_FALSE(Connected());
    StepFrames(1);
    EXPECT_EQ(link_->phase, after);
    EXPECT_TRUE(screens_.Saw(std::string("Dialog:") + ConstLanguage::SocketError_Disconected));
    EXPECT_TRUE(peer_.SeesClose());
  }

  engine::App app_{engine::AppOptions{}};
  LoopbackPeer peer_;
  RecordingMatchLinkScreens screens_;
  HeadlessMatchAppService app_service_;
  engine::Node* node_ = nullptr;
  // Belongs to node_ as its component and must not be used after TearDown destroys the node.
  SocketClientListner* link_ = nullptr;
};

TEST_F(SocketClientListnerTest, MatchingRoadFromAuthenticateToTheMatchScene) {
  bool cancelled = false;
  link_->StartMatching([&] { cancelled = true; });
  EXPECT_TRUE(screens_.Saw("ShowMatchingView"));
  // The user's three stamps, padded with zeros to five.
  EXPECT_EQ(GameData::Instance().shutampDeck, (std::array<int, 5>{11, 12, 13, 0, 0}));
  ASSERT_TRUE(StepUntil([&] { return peer_.Pending(); }));
  ASSERT_TRUE(peer_.Accept());
  std::optional<Bytes> auth;
  ASSERT_TRUE(StepUntil([&] { return (auth = peer_.ReadFrame(1)).has_value(); }));
  Reader a{*auth};
  EXPECT_EQ(a.Str(), "authenticate");  // plain: no flag byte
  EXPECT_EQ(a.Int(), 4242);
  EXPECT_EQ(a.Str(), "device-key-0123456789");
  EXPECT_EQ(a.Str(), "match-token");
  EXPECT_EQ(a.Str(), GameData::Instance().appVer());
  EXPECT_EQ(a.Int(), 987654);
  EXPECT_EQ(link_->phase, PHASE::WAIT_MULTI_AUTHENTICATE);

  // Level 2 switches encryption on, and the string at the end is the seed for the key. The level 0
  // answer in Authenticate() carries no seed.
  Bytes on{2, 11};
  LoopbackPeer::PutString8(on, "s33d");
  Send("successAuthenticate", on);
  std::optional<Bytes> matching;
  ASSERT_TRUE(StepUntil([&] { return (matching = peer_.ReadFrame(1)).has_value(); }));
  Bytes key = Key("s33d");
  ASSERT_EQ((*matching)[0], 0);  // the flag
  // The flag byte stays plain, so the key starts at byte 1: byte 1 uses key[0], and with a 32-byte
  // key byte 33 uses key[0] again.
  for (std::size_t i = 1; i < matching->size(); ++i)
    (*matching)[i] ^= key[(i - 1) % key.size()];
  Reader m{*matching, 1};
  EXPECT_EQ(m.Str(), "matching");
  // One flag byte, then 9 for the length byte and the 8 letters of the name; with the fields that
  // makes 41 bytes.
  EXPECT_EQ(matching->size(), 1 + 9 + 4 + 4 + 1 + 1 + 16 + 1 + 4);
  EXPECT_EQ(link_->phase, PHASE::WAIT_MULTI_MATCHING);

  // The server now speaks level 2 too.
  auto encrypted = [&](const std::string& name, const Bytes& fields) {
    Bytes body = LoopbackPeer::Body(name, fields);
    for (std::size_t i = 0; i < body.size(); ++i)
      body[i] ^= key[i % key.size()];
    // The flag goes in after the XOR, so it stays plain and the body still starts at key[0].
    body.insert(body.begin(), 0);
    peer_.Write(LoopbackPeer::Frame(body));
  };
  // Two of four entrants: cancelling is still open. With four of four below, it closes.
  encrypted("noticeMatching", {2, 4});
  ASSERT_TRUE(StepUntil([&] { return screens_.Saw("Entry:2/4"); }));
  EXPECT_TRUE(link_->enableCancel);
  encrypted("noticeMatching", {4, 4});
  ASSERT_TRUE(StepUntil([&] { return screens_.Saw("Entry:4/4"); }));
  EXPECT_FALSE(link_->enableCancel);
  // Must leave the callback uncalled, since the full table has already cleared enableCancel.
  link_->CancelMatching();  // no longer possible
  EXPECT_FALSE(cancelled);

  encrypted("noticeMatchingComplete", MatchingCompleteFields("me-encrypted"));
  ASSERT_TRUE(StepUntil([&] { return screens_.Saw("LoadDaifugo"); }));
  EXPECT_EQ(link_->phase, PHASE::WAIT_MULTI_START);
  auto& game = Game::Instance();
  EXPECT_TRUE(game.isInplay);
  EXPECT_EQ(game.myPlayerIndex, 1);
  EXPECT_TRUE(game.isBonusTime);
  ASSERT_EQ(game.cyalumeDeck.size(), 1u);
  EXPECT_EQ(game.cyalumeDeck[0].cyalumeCnt, 3);
  EXPECT_FLOAT_EQ(game.GetPlayer(0)->issuiRyoku, 12.5f);
  // Completing the match replaces the match token with the login token.
  EXPECT_EQ(GameData::Instance().multiToken, "login-token");
  EXPECT_TRUE(screens_.Saw("PlaySe:se_010_08"));

  Bytes deal;
  LoopbackPeer::PutShort(deal, 1);
  for (int seat = 0; seat < 4; ++seat) {
    // One card for each seat, a count and then the card, so seat 3 holds 104.
    LoopbackPeer::PutInt(deal, 1);
    LoopbackPeer::PutInt(deal, 101 + seat);
  }
  encrypted("noticeDealCard", deal);
  // The link puts match notices in the game's queue, and the test looks at the first one there.
  ASSERT_TRUE(StepUntil([&] { return !game.noticeCommands.empty(); }));
  auto dealt = std::dynamic_pointer_cast<NoticeDealCard>(game.noticeCommands.front());
  ASSERT_TRUE(dealt);
  EXPECT_EQ(dealt->commandIndex, 1);
  EXPECT_EQ(dealt->deck[3], (std::vector<int>{104}));

  // 3.2567 s is 3256.7 ms. The 3256 expected below shows truncation, as rounding would give 3257.
  link_->SendDropCard({101, 201}, 3.2567f, 2);
  std::optional<Bytes> drop;
  ASSERT_TRUE(StepUntil([&] { return (drop = peer_.ReadFrame(1)).has_value(); }));
  for (std::size_t i = 1; i < drop->size(); ++i)
    (*drop)[i] ^= key[(i - 1) % key.size()];
  Reader d{*drop, 1};
  EXPECT_EQ(d.Str(), "dropCard");
  EXPECT_EQ(d.Byte(), 2);
  EXPECT_EQ(d.Int(), 101);
  EXPECT_EQ(d.Int(), 201);
  EXPECT_EQ(d.Int(), 3256);  // truncated milliseconds
  EXPECT_EQ(d.Short(), 2);
  // Ends the match in the Game singleton, which would otherwise carry over into the next test.
  game.EndGame();
}

TEST_F(SocketClientListnerTest, CancelDuringConnectSendsNoAuthenticate) {
  // Atomic because the worker thread polls it while the test thread sets it.
  std::atomic<bool> release{false};
  platform::TcpOptions options;
  // Holds the worker after the socket has connected but before the link hears of it, which makes
  // the moment of cancelling repeatable.
  options.afterConnectForTest = [&] {
    while (!release)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  link_->SetTransportOptionsForTest(options);
  bool cancelled = false;
  link_->StartMatching([&] { cancelled = true; });
  // Works without stepping a frame, because the connection is made on the worker thread.
  ASSERT_TRUE(peer_.Accept());  // the TCP link stands; the worker is held
  link_->CancelMatching();
  // The callback and the phase change happen inside CancelMatching; no frame has been stepped
  // since.
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(link_->phase, PHASE::NONE);
  release = true;
  EXPECT_TRUE(peer_.SeesClose());  // closed without a word
  // Half a second of frames gives the abandoned connect a chance to report late. It must not move
  // the phase or mark the game as connected.
  StepFrames(30);
  EXPECT_EQ(link_->phase, PHASE::NONE);
  EXPECT_FALSE(Game::Instance().isConnected);
  EXPECT_TRUE(screens_.Saw("DestroyMatchingView"));
}

TEST_F(SocketClientListnerTest, KeepAliveAfterFiveSecondsAndLossAfterTen) {
  link_->StartMatching(nullptr);
  Authenticate();
  ASSERT_EQ(NextName(), "matching");
  // The server's own keep-alive is answered with the local time.
  Send("clientKeepAlive");
  std::optional<Bytes> answer;
  ASSERT_TRUE(StepUntil([&] { return (answer = peer_.ReadFrame(1)).has_value(); }));
  Reader k{*answer};
  EXPECT_EQ(k.Str(), "clientKeepAlive");
  std::string time = k.Str();
  // Twelve digits followed by S.
  ASSERT_EQ(time.size(), 13u);
  EXPECT_EQ(time.back(), 'S');
  EXPECT_TRUE(
      std::all_of(time.begin(), time.end() - 1, [](char c) { return c >= '0' && c <= '9'; }));
  // 5 s after the last message: one "serverKeepAlive"; an answer keeps the link.
  StepFrames(295);
  EXPECT_FALSE(peer_.ReadFrame(20).has_value());
  // 295 frames are 4.92 s and 305 are 5.08 s, so the request has to fall between the two checks.
  StepFrames(10);
  EXPECT_EQ(ReadName(), "serverKeepAlive");
  Send("serverKeepAlive");
  // Zero again means that the answer was received and no request is open.
  ASSERT_TRUE(StepUntil([&] { return link_->timeRecvServerKeepAlive == 0; }));
  // Then silence: asked again 5 s after the answer, lost 5 s later.
  StepFrames(295);
  EXPECT_FALSE(peer_.ReadFrame(20).has_value());
  StepFrames(10);
  EXPECT_EQ(ReadName(), "serverKeepAlive");
  // Counted from the answer, 295+10+285 frames are 9.83 s, and 20 more make 10.17 s, which
  // brackets the 10 s loss.
  StepFrames(285);
  EXPECT_TRUE(link_->client()->connected());
  StepFrames(20);
  EXPECT_FALSE(link_->client()->connected());
  StepFrames(1);
  EXPECT_TRUE(screens_.Saw(std::string("Dialog:") + ConstLanguage::SocketError_Disconected));
  EXPECT_EQ(link_->phase, PHASE::WAIT_ERROR);
  EXPECT_TRUE(peer_.SeesClose());
  // This test stores no match, so OK leads to the menu with login open instead of into a rejoin.
  EXPECT_TRUE(screens_.PressDialogOK());
  EXPECT_TRUE(screens_.Saw("LoadMenu"));
  EXPECT_TRUE(screens_.canLogin);
}

// Answered keep-alives keep the link, not a wait: a server that never
// authenticates, never completes the match or stops the match's notices
// before its result is given up after the link's own limit.
TEST_F(SocketClientListnerTest, AuthenticationNeverAnsweredEndsAfterItsLimit) {
  link_->StartMatching(nullptr);
  ASSERT_TRUE(StepUntil([&] { return peer_.Pending(); }));
  ASSERT_TRUE(peer_.Accept());
  ASSERT_EQ(NextName(), "authenticate");
  // The server's own keep-alive starts the link's.
  Send("clientKeepAlive");
  std::optional<Bytes> answer;
  // The exchange takes no game time, so it does not eat into the limit measured next.
  StepWithoutTime([&] { return (answer = peer_.ReadFrame(1)).has_value(); });
  ASSERT_TRUE(answer);
  ExpectClosedAfter(SocketClientListner::TIMEOUT_AUTHENTICATE, PHASE::WAIT_MULTI_AUTHENTICATE,
                    PHASE::WAIT_ERROR);
}

TEST_F(SocketClientListnerTest, MatchingNeverCompletedEndsAfterItsLimit) {
  link_->StartMatching(nullptr);
  Authenticate();
  ASSERT_EQ(NextName(), "matching");
  Bytes entrants;
  // One entrant of four, so the link stays in the matching phase.
  entrants.insert(entrants.end(), {1, 4});
  Send("noticeMatching", entrants);
  ExpectClosedAfter(SocketClientListner::TIMEOUT_MATCHING, PHASE::WAIT_MULTI_MATCHING,
                    PHASE::WAIT_ERROR);
}

TEST_F(SocketClientListnerTest, AMatchWhoseNoticesStopEndsAfterItsLimitAndOffersTheRejoin) {
  link_->StartMatching(nullptr);
  Authenticate();
  ASSERT_EQ(NextName(), "matching");
  Send("noticeMatchingComplete", MatchingCompleteFields("me-encrypted"));
  ASSERT_TRUE(StepUntil([&] { return screens_.Saw("LoadDaifugo"); }));
  // With a stored match, losing the link leads to the rejoin phase instead of the plain error
  // phase.
  GameData::Instance().SaveMultiGameInfo();
  // A notice three quarters into the limit starts it again.
  const float limit = SocketClientListner::TIMEOUT_MATCH_NOTICE;
  KeepAliveOnly(limit * 0.75f);
  auto& game = Game::Instance();
  // The size is noted because the queue may already hold notices; growth shows that the new one
  // arrived.
  const std::size_t queued = game.noticeCommands.size();
  Bytes turn;
  LoopbackPeer::PutShort(turn, 2);
  turn.insert(turn.end(), {3, 0, 0});
  Send("noticeTurnPlayer", turn);
  StepWithoutTime([&] { return game.noticeCommands.size() > queued; });
  ASSERT_GT(game.noticeCommands.size(), queued);
  // 0.75 and 0.5 of the limit add up to 1.25, so the link can only still be open if the notice
  // restarted the count. The last half then completes one whole limit since that notice.
  KeepAliveOnly(limit * 0.5f);
  EXPECT_TRUE(Connected());
  ExpectClosedAfter(limit * 0.5f, PHASE::WAIT_MULTI_START, PHASE::WAIT_ERROR_AND_OCHIMODORI);
  // OK leads into the rejoin: the stored match is still there.
  ASSERT_TRUE(screens_.PressDialogOK());
  EXPECT_EQ(link_->phase, PHASE::OCHIMODORI_CONNECT);
  game.EndGame();
}

TEST_F(SocketClientListnerTest, DropInPlayThenRejoinReplaysPastNotices) {
  link_->StartMatching(nullptr);
  Authenticate();
  ASSERT_EQ(NextName(), "matching");
  Send("noticeMatchingComplete", MatchingCompleteFields("me-encrypted"));
  ASSERT_TRUE(StepUntil([&] { return screens_.Saw("LoadDaifugo"); }));
  GameData::Instance().SaveMultiGameInfo();  // the match screen stores it
  // Clears the first LoadDaifugo and its neighbours, so the checks below can only match calls made
  // after the drop.
  screens_.calls.clear();

  // Closes the accepted socket but not the listener, so the rejoin can connect to the same port.
  peer_.CloseClient();
  ASSERT_TRUE(StepUntil([&] { return link_->phase == PHASE::WAIT_ERROR_AND_OCHIMODORI; }));
  EXPECT_TRUE(screens_.Saw("OnMatchScreenError"));
  EXPECT_TRUE(screens_.Saw(std::string("Dialog:") + ConstLanguage::SocketError_Disconected));
  ASSERT_TRUE(screens_.PressDialogOK());
  EXPECT_EQ(link_->phase, PHASE::OCHIMODORI_CONNECT);
  EXPECT_FALSE(screens_.canLogin);

  Authenticate();
  ASSERT_EQ(NextName(), "ochimodori");
  EXPECT_TRUE(screens_.Saw("ShowOchimodoriView"));
  Bytes f;
  // The number of nested notices that follow, counting the matching-complete and the talk.
  LoopbackPeer::PutShort(f, 4);
  auto nested = [&](const std::string& name, const Bytes& body) {
    LoopbackPeer::PutString8(f, name);
    // A nested notice has its own four-byte length after the name and no flag byte.
    LoopbackPeer::PutInt(f, static_cast<int>(body.size()));
    f.insert(f.end(), body.begin(), body.end());
  };
  // The rejoin needs a nested matching-complete to count as parsed; it sets up the game and is not
  // listed among the replayed commands.
  nested("noticeMatchingComplete", MatchingCompleteFields("me-encrypted"));
  Bytes deal;
  LoopbackPeer::PutShort(deal, 1);
  for (int seat = 0; seat < 4; ++seat)
    LoopbackPeer::PutInt(deal, 0);
  nested("noticeDealCard", deal);
  nested("noticeTalk", {2, 0, 0, 0, 5});
  Bytes turn;
  LoopbackPeer::PutShort(turn, 2);
  turn.insert(turn.end(), {3, 0, 0});
  nested("noticeTurnPlayer", turn);
  // Remaining times are signed milliseconds: 32767 becomes 32.767 s, and -1000 stays negative as
  // -1 s.
  LoopbackPeer::PutShort(f, 32767);
  LoopbackPeer::PutShort(f, -1000);
  LoopbackPeer::PutShort(f, 3);
  f.insert(f.end(), {1, 1, 0, 1, 9});  // glowstick states
  Send("successOchimodori", f);
  ASSERT_TRUE(StepUntil([&] { return screens_.Saw("LoadDaifugo"); }));
  auto& game = Game::Instance();
  EXPECT_TRUE(game.isOchimodori);
  EXPECT_TRUE(game.isInplay);
  // Of the four nested notices, the matching-complete and the talk are left out, and the other two
  // keep their order.
  ASSERT_EQ(game.ochimodoriDat.commandList.size(), 2u);  // the talk is dropped
  EXPECT_TRUE(std::dynamic_pointer_cast<NoticeDealCard>(game.ochimodoriDat.commandList[0]));
  EXPECT_TRUE(std::dynamic_pointer_cast<NoticeTurnPlayer>(game.ochimodoriDat.commandList[1]));
  EXPECT_FLOAT_EQ(game.ochimodoriDat.remainChoukoTime, 32.767f);
  EXPECT_FLOAT_EQ(game.ochimodoriDat.remainBasicTime, -1.0f);
  EXPECT_EQ(game.ochimodoriDat.hayauchiCount, 3);
  EXPECT_EQ(game.cyalumeState, (std::vector<int>{9}));
  EXPECT_EQ(link_->phase, PHASE::WAIT_OCHIMODORI_SUCCESS);
  game.EndGame();
}

// One server message that must end the match, with the dialog text expected for it. An empty
// dialog means that the dialog opens without text.
struct BadMessage {
  const char* name;
  Bytes fields;
  const char* dialog;
};

TEST_F(SocketClientListnerTest, ErrorsFromTheServerEndInTheirDialog) {
  Bytes turnBadSeat;
  LoopbackPeer::PutShort(turnBadSeat, 1);
  // Seats run from 0 to 3, so 4 is the first value out of range.
  turnBadSeat.insert(turnBadSeat.end(), {4, 0, 0});
  Bytes dropBadCard;
  LoopbackPeer::PutShort(dropBadCard, 1);
  // Player 0, 5 cards left and one card dropped, whose id 999 is not accepted.
  dropBadCard.insert(dropBadCard.end(), {0, 5, 1});
  LoopbackPeer::PutInt(dropBadCard, 999);
  dropBadCard.insert(dropBadCard.end(), {1, 0});
  Bytes dropBadKind;
  LoopbackPeer::PutShort(dropBadKind, 1);
  // No cards this time, so the hand type 9 is what gets refused.
  dropBadKind.insert(dropBadKind.end(), {0, 5, 0, 9, 0});
  Bytes countTooBig;
  LoopbackPeer::PutShort(countTooBig, 1);
  // Announces 200 entries with no bytes behind them.
  countTooBig.insert(countTooBig.end(), {0, 200});
  Bytes dealNegative;
  LoopbackPeer::PutShort(dealNegative, 1);
  // The first seat's card count is negative.
  LoopbackPeer::PutInt(dealNegative, -1);
  Bytes emptyError{1, 0, 0, 0, 5, 3, 0};
  const BadMessage cases[] = {
      {"noticeTurnPlayer", turnBadSeat, ConstLanguage::SocketError_Exception},
      {"noticeDropCard", dropBadCard, ConstLanguage::SocketError_Exception},
      {"noticeDropCard", dropBadKind, ConstLanguage::SocketError_Exception},
      {"noticeTradeCard", countTooBig, ConstLanguage::SocketError_Exception},
      {"noticeDealCard", dealNegative, ConstLanguage::SocketError_Exception},
      {"noticeError", emptyError, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the dialog of the previous case, since four of the other cases expect the same text.
    screens_.calls.clear();
    link_->StartMatching(nullptr);
    Authenticate();
    ASSERT_EQ(NextName(), "matching");
    Send(c.name, c.fields);
    ASSERT_TRUE(StepUntil([&] { return link_->phase == PHASE::WAIT_ERROR; }));
    EXPECT_TRUE(screens_.Saw(std::string("Dialog:") + c.dialog));
    EXPECT_TRUE(screens_.Saw("PlayErrorSe"));
    EXPECT_TRUE(peer_.SeesClose());
    // Drops the old socket and any bytes held from it before the next round accepts a new client.
    peer_.CloseClient();
    // Gives the next round the same address and token, whatever the failed one left in GameData.
    GameData::Instance().multiServerIp = "127.0.0.1";
    GameData::Instance().multiServerPort = peer_.port();
    GameData::Instance().multiToken = "match-token";
  }
}

TEST_F(SocketClientListnerTest, StartUpWithStoredMatchLocksTheTitleAndRejoins) {
  GameData::Instance().SaveMultiGameInfo();
  // Undoes the phase set in SetUp, so the start-up path runs and finds the stored match.
  link_->phase = PHASE::START;
  link_->Step(kStep);
  EXPECT_TRUE(screens_.Saw("LoadOchimodoriAssetVersions"));
  EXPECT_FALSE(screens_.canLogin);
  EXPECT_EQ(link_->phase, PHASE::OCHIMODORI_CONNECT);
  // The first step only chose the rejoin phase; the view appears in the second.
  link_->Step(kStep);
  EXPECT_TRUE(screens_.Saw("ShowOchimodoriView"));
  // Calling the handler below requires that the view was given one.
  ASSERT_TRUE(screens_.ochimodoriGiveUp);
  screens_.ochimodoriGiveUp();  // the view's OK after its 10 s
  EXPECT_TRUE(screens_.canLogin);
  EXPECT_TRUE(screens_.Saw("LoadMenu"));
}

TEST_F(SocketClientListnerTest, RefusedConnectShowsTheConnectDialog) {
  {
    // Takes a free port and closes its listener at the end of the block, so the connect below
    // meets a port where nobody listens.
    LoopbackPeer gone;
    GameData::Instance().multiServerPort = gone.port();
  }
  link_->StartMatching(nullptr);
  ASSERT_TRUE(StepUntil([&] { return link_->phase == PHASE::WAIT_ERROR; }));
  // A connect that never succeeded has its own text, different from the one for a lost connection.
  EXPECT_TRUE(screens_.Saw(std::string("Dialog:") + ConstLanguage::SocketError_ConectedFailed));
}

}  // namespace
