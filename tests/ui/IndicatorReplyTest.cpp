// The reply of a request sent under the busy indicator, through the game's
// Client and the reference server: the indicator goes with every reply, also
// when its screen was closed meanwhile.
#include "ui/IndicatorReply.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "api/Client.h"
#include "api/protocol/getMstNotice.h"
#include "engine/scene/Component.h"
#include "support/ScreenTest.h"
#include "ui/Indicator.h"
#include "ui/PopupLayer.h"

namespace {

using mallowfen::protocol::getMstNotice;

// A screen that asks for the notices under the indicator and notes, for each
// reply, whether the indicator was still requested when its handler ran.
class NoticeScreen : public engine::Component {
 public:
  bool Ask(int tag) {
    if (!Client::Instance()->GetMstNotice(IndicatorReply(this, &NoticeScreen::OnNotice, tag)))
      return false;
    Indicator::Show(0);
    return true;
  }
  void OnNotice(ClientBase::RESULTTYPE r, std::shared_ptr<getMstNotice> m, int tag) {
    seen.push_back({r, m != nullptr, tag, Indicator::Instance()->show});
  }

  struct Seen {
    ClientBase::RESULTTYPE result;
    bool message;
    int tag;
    bool indicatorOn;
  };
  std::vector<Seen> seen;
};

class IndicatorReplyTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    support::ScreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    PopupLayer::Build(canvas);
    frames.Step();
  }
  NoticeScreen& MakeScreen() { return canvas.AddChild("Notices").AddComponent<NoticeScreen>(); }
  bool Requested() { return Indicator::Instance() && Indicator::Instance()->show; }
};

TEST_F(IndicatorReplyTest, TheHandlerRunsAfterTheIndicatorIsWithdrawn) {
  NoticeScreen& screen = MakeScreen();
  api.Fault("getMstNotice", "http500");
  ASSERT_TRUE(screen.Ask(1));
  ASSERT_TRUE(screen.Ask(2));
  EXPECT_TRUE(Requested());
  ASSERT_TRUE(ui.StepUntil([&] { return screen.seen.size() == 2; }));
  // The value given with the handler comes back with its own reply.
  EXPECT_EQ(screen.seen[0].tag, 1);
  EXPECT_EQ(screen.seen[0].result, ClientBase::WWW_FAILED);
  EXPECT_EQ(screen.seen[1].tag, 2);
  EXPECT_EQ(screen.seen[1].result, ClientBase::SUCCESS);
  EXPECT_TRUE(screen.seen[1].message);
  for (const auto& s : screen.seen)
    EXPECT_FALSE(s.indicatorOn) << s.tag;
  EXPECT_FALSE(Requested());
}

// A screen closed while its request is under way: no handler, and no
// indicator left over the next screen.
TEST_F(IndicatorReplyTest, AClosedScreensReplyStillWithdrawsTheIndicator) {
  NoticeScreen& screen = MakeScreen();
  ASSERT_TRUE(screen.Ask(1));
  screen.node().DestroyImmediate();
  ASSERT_TRUE(Requested());
  ASSERT_TRUE(ui.StepUntil([&] { return !Requested(); }));
  EXPECT_EQ(api.Count("getMstNotice"), 1);
  ui.Step(2);
  EXPECT_FALSE(ui.IsActive("Canvas/Indicator/indicator"));
  EXPECT_FALSE(ui.IsActive("Canvas/Indicator/mask"));
}

}  // namespace
