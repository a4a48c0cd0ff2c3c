// The openers of the app frame's and the features' popups, over recording
// stand-in templates: where each popup goes, what the opener hands it, which
// callbacks it attaches, and the start-up dialog flag.

#include <gtest/gtest.h>

#include "data/GameData.h"
#include "data/model/userInfo.h"
#include "data/model/userLoginBonus.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/model/Intimacy.h"
#include "data/model/userData.h"
#include "data/model/userFriend.h"
#include "data/model/userMission.h"
#include "foundation/ConstDefine.h"
#include "platform/OperatorConfig.h"
#include "ui/PopupFixture.h"
#include "ui/PopupWidgets.h"

namespace {

// Stands in for a feature's popup; its setup records what it was given.
class FakePopup : public AbstractPopup {};

// Builds the smallest popup the openers can work with: a panel on the given root and a FakePopup
// component on the same node. The builder runs when a popup is opened, not when the template is
// registered.
engine::Template<FakePopup> Fake(std::string name) {
  return {std::move(name), [](engine::Node& root) -> FakePopup& {
            popupui::Panel(root, {300, 200});
            return root.AddComponent<FakePopup>();
          }};
}

// What the fake setups saw during one case. The setups capture it by reference, so it must outlive
// every opening made from a registry that was filled with it.
struct Recorded {
  std::vector<std::string> calls;
  // Callbacks the openers handed over, to answer as the popup would.
  PopupOkDelegate ok;
  PopupOkCancelDelegate okCancel;
  PopupYesNoDelegate yesNo;
  AccountTransferFinish transfer;
  PopupDoneDelegate done;
};

// One row of the opener table. A test runs fill to register the fake, then open to call the
// opener, and compares what the setup logged with calls. Leaving fill out gives the unregistered
// case with the same row.
struct OpenerCase {
  const char* opener;
  // Listed apart from the opener because the two names can differ: ShowEvent opens EventNotice,
  // and ShowEventDetail opens EventNoticeDetail.
  const char* node;  // the popup's node under the manager
  std::function<void(PopupRegistry&, Recorded&)> fill;
  std::function<void()> open;
  // Compared as a whole list, so a setup that runs twice or not at all fails the row. It is empty
  // for kinds registered without a setup, where nothing can log.
  std::vector<std::string> calls;  // made on the popup
};

// A kind registered with a stand-in that takes no call.
template <class K>
std::function<void(PopupRegistry&, Recorded&)> Plain() {
  // Registers the template alone, with no setup. The Recorded parameter is there only to match the
  // type of fill, and the name comes from the kind, so it cannot drift from it.
  return [](PopupRegistry& t, Recorded&) { t.Register<K>(Fake(std::string(K::name))); };
}

// Builds the table afresh for each caller. Every log entry is text: flags become 1 or 0, and a
// pointer that may be null gets a value of its own, so that one string comparison covers all the
// values an opener hands over.
std::vector<OpenerCase> Cases() {
  return {
      {"ShowMenu", "MenuMenu", Plain<popup::MenuMenu>(), [] { MenuPopup::ShowMenu(); }, {}},
      {"ShowOption", "MenuOption", Plain<popup::MenuOption>(), [] { MenuPopup::ShowOption(); }, {}},
      {"ShowSupport", "Support", Plain<popup::Support>(), [] { MenuPopup::ShowSupport(); }, {}},
      {"ShowRiyoukiyaku",
       "Riyoukiyaku",
       [](PopupRegistry& t, Recorded& r) {
         // The opener itself works out the address: the base configured in the fixture followed by
         // daifugo_kiyaku.txt. The flag true is logged as the final 1.
         t.Register<popup::Riyoukiyaku>(
             Fake("Riyoukiyaku"),
             [&r](FakePopup&, std::string url, bool consent, PopupYesNoDelegate cb) {
               r.calls.push_back("ShowTerms:" + url + ":" + (consent ? "1" : "0"));
               r.yesNo = std::move(cb);
             });
       },
       [] { MenuPopup::ShowRiyoukiyaku(true, nullptr); },
       {"ShowTerms:https://terms.velt36.example/daifugo_kiyaku.txt:1"}},
      {"ShowPrivacyPolicy",
       "PrivacyPolicy",
       [](PopupRegistry& t, Recorded& r) {
         // Same signature as the terms kind but another file name and a false flag, so an opener
         // that mixed up the two pages or fixed the flag would fail here.
         t.Register<popup::PrivacyPolicy>(
             Fake("PrivacyPolicy"),
             [&r](FakePopup&, std::string url, bool consent, PopupYesNoDelegate) {
               r.calls.push_back("ShowTerms:" + url + ":" + (consent ? "1" : "0"));
             });
       },
       [] { MenuPopup::ShowPrivacyPolicy(false, nullptr); },
       {"ShowTerms:https://terms.velt36.example/privacypolicy.txt:0"}},
      {"ShowAccountTransferEntrance",
       "AccountTransferEntrance",
       [](PopupRegistry& t, Recorded& r) {
         // The opener is called with a null callback, and the setup must still run: a missing
         // finish is no reason to leave the popup unfilled.
         t.Register<popup::AccountTransferEntrance>(Fake("AccountTransferEntrance"),
                                                    [&r](FakePopup&, AccountTransferFinish f) {
                                                      r.calls.push_back("ShowTransferEntrance");
                                                      r.transfer = std::move(f);
                                                    });
       },
       [] { MenuPopup::ShowAccountTransferEntrance(nullptr); },
       {"ShowTransferEntrance"}},
      {"ShowAccountTransfer",
       "AccountTransfer",
       [](PopupRegistry& t, Recorded& r) {
         t.Register<popup::AccountTransfer>(
             Fake("AccountTransfer"),
             [&r](FakePopup&, AccountTransferFinish) { r.calls.push_back("Show"); });
       },
       [] { MenuPopup::ShowAccountTransfer(nullptr); },
       {"Show"}},
      {"ShowAccountTransferComp",
       "AccountTransferComp",
       [](PopupRegistry& t, Recorded& r) {
         t.Register<popup::AccountTransferComp>(
             Fake("AccountTransferComp"), [&r](FakePopup&, AccountTransferType k) {
               // The enum is logged as its number, so this row expects AccountTransferType::line
               // to be 1. Reordering the enum shows up here as a changed string.
               r.calls.push_back("ShowTransferComp:" + std::to_string(static_cast<int>(k)));
             });
       },
       [] { MenuPopup::ShowAccountTransferComp(AccountTransferType::line); },
       {"ShowTransferComp:1"}},
      {"ShowAccountRegistration",
       "AccountRegistration",
       Plain<popup::AccountRegistration>(),
       [] { MenuPopup::ShowAccountRegistration(); },
       {}},
      {"ShowAccountRegistrationEntrance",
       "AccountRegistrationEntrance",
       [](PopupRegistry& t, Recorded& r) {
         // A kind may pass no values and still have a setup, which then receives just the popup.
         // The log entry proves that it ran.
         t.Register<popup::AccountRegistrationEntrance>(
             Fake("AccountRegistrationEntrance"),
             [&r](FakePopup&) { r.calls.push_back("ShowEntrance"); });
       },
       [] { MenuPopup::ShowAccountRegistrationEntrance(); },
       {"ShowEntrance"}},
      {"ShowAccountRegistrationComp",
       "AccountRegistrationComp",
       [](PopupRegistry& t, Recorded& r) {
         t.Register<popup::AccountRegistrationComp>(
             Fake("AccountRegistrationComp"),
             [&r](FakePopup&, AccountRegistrationType k, bool un, PopupOkCancelDelegate cb) {
               // With apple and true the entry reads ShowComp:2:1: the number of the enum value
               // first, then the flag.
               r.calls.push_back("ShowComp:" + std::to_string(static_cast<int>(k)) + ":" +
                                 (un ? "1" : "0"));
               r.okCancel = std::move(cb);
             });
       },
       [] {
         MenuPopup::ShowAccountRegistrationComp(AccountRegistrationType::apple, true, nullptr);
       },
       {"ShowComp:2:1"}},
      {"ShowAccountChangeName",
       "AccountChangeName",
       Plain<popup::AccountChangeName>(),
       [] { MenuPopup::ShowAccountChangeName(); },
       {}},
      {"ShowDialogAccountClear",
       "DialogAccountClear",
       [](PopupRegistry& t, Recorded& r) {
         // The three account clear steps have separate kinds. Each logs a different word, so an
         // opener that led to the wrong step would be noticed even though the callbacks look
         // alike.
         t.Register<popup::DialogAccountClear>(Fake("DialogAccountClear"),
                                               [&r](FakePopup&, PopupOkCancelDelegate) {
                                                 r.calls.push_back("ShowDialogAccountClear");
                                               });
       },
       [] { MenuPopup::ShowDialogAccountClear(nullptr); },
       {"ShowDialogAccountClear"}},
      {"ShowDialogAccountClearConfirm",
       "DialogAccountClearConfirm",
       [](PopupRegistry& t, Recorded& r) {
         t.Register<popup::DialogAccountClearConfirm>(
             Fake("DialogAccountClearConfirm"), [&r](FakePopup&, PopupOkCancelDelegate) {
               r.calls.push_back("ShowAccountClearConfirm");
             });
       },
       [] { MenuPopup::ShowDialogAccountClearConfirm(nullptr); },
       {"ShowAccountClearConfirm"}},
      {"ShowDialogAccountClearComp",
       "DialogAccountClearComp",
       [](PopupRegistry& t, Recorded& r) {
         t.Register<popup::DialogAccountClearComp>(
             Fake("DialogAccountClearComp"),
             [&r](FakePopup&, PopupOkDelegate) { r.calls.push_back("ShowAccountClearComp"); });
       },
       [] { MenuPopup::ShowDialogAccountClearComp(nullptr); },
       {"ShowAccountClearComp"}},
      {"ShowSyutampSelect",
       "SyutampSelect",
       Plain<popup::SyutampSelect>(),
       [] { MenuPopup::ShowSyutampSelect(); },
       {}},
      {"ShowCyalumeSelect",
       "CyalumeSelect",
       Plain<popup::CyalumeSelect>(),
       [] { MenuPopup::ShowCyalumeSelect(); },
       {}},
      {"ShowGachaDiaInfo",
       "GachaDiaInfo",
       Plain<popup::GachaDiaInfo>(),
       [] { MenuPopup::ShowGachaDiaInfo(); },
       {}},
      {"ShowProfile",
       "Profile",
       [](PopupRegistry& t, Recorded& r) {
         // The opener takes no argument and hands none over, so the entry shows only that the
         // setup was called once on the new popup.
         t.Register<popup::Profile>(Fake("Profile"),
                                    [&r](FakePopup&) { r.calls.push_back("SetData"); });
       },
       [] { MenuPopup::ShowProfile(); },
       {"SetData"}},
      {"ShowRanking", "Ranking", Plain<popup::Ranking>(), [] { MenuPopup::ShowRanking(); }, {}},
      {"ShowSyougouSelect",
       "SyougouSelect",
       Plain<popup::SyougouSelect>(),
       [] { MenuPopup::ShowSyougouSelect(); },
       {}},
      {"ShowIconSelect",
       "IconSelect",
       Plain<popup::IconSelect>(),
       [] { MenuPopup::ShowIconSelect(); },
       {}},
      {"ShowRecord", "Record", Plain<popup::Record>(), [] { MenuPopup::ShowRecord(); }, {}},
      {"ShowRecordHistory",
       "RecordHistory",
       [](PopupRegistry& t, Recorded& r) {
         t.Register<popup::RecordHistory>(Fake("RecordHistory"),
                                          [&r](FakePopup&, PopupDoneDelegate f) {
                                            r.calls.push_back("Show");
                                            r.done = std::move(f);
                                          });
       },
       [] { MenuPopup::ShowRecordHistory(nullptr); },
       {"Show"}},
      {"ShowMessage",
       "Message",
       [](PopupRegistry& t, Recorded& r) {
         t.Register<popup::Message>(Fake("Message"),
                                    [&r](FakePopup&) { r.calls.push_back("Show"); });
       },
       [] { MenuPopup::ShowMessage(); },
       {"Show"}},
      {"ShowFriendMenu",
       "FriendMenu",
       Plain<popup::FriendMenu>(),
       [] { MenuPopup::ShowFriendMenu(); },
       {}},
      {"ShowIntimacyIncentive",
       "IntimacyIncentive",
       [](PopupRegistry& t, Recorded& r) {
         t.Register<popup::IntimacyIncentive>(
             Fake("IntimacyIncentive"),
             [&r](FakePopup&, std::shared_ptr<Intimacy> i, int memberId) {
               // A null Intimacy would be logged as -1, which cannot be confused with the level
               // used here. Level 3 and member 7 give ShowIntimacyIncentive:3:7, and because the
               // numbers differ, a swap would be seen.
               r.calls.push_back("ShowIntimacyIncentive:" + std::to_string(i ? i->level : -1) +
                                 ":" + std::to_string(memberId));
             });
       },
       [] {
         auto i = std::make_shared<Intimacy>();
         i->level = 3;
         MenuPopup::ShowIntimacyIncentive(i, 7);
       },
       {"ShowIntimacyIncentive:3:7"}},
      {"ShowFriendRelease",
       "FriendRelease",
       [](PopupRegistry& t, Recorded& r) {
         t.Register<popup::FriendRelease>(
             Fake("FriendRelease"), [&r](FakePopup&, std::string name, PopupOkCancelDelegate) {
               // The name in this row contains tags, and they must arrive unchanged: the opener
               // neither strips nor escapes them.
               r.calls.push_back("Show:" + name);
             });
       },
       [] { MenuPopup::ShowFriendRelease("<b>みなみ</b>", nullptr); },
       {"Show:<b>みなみ</b>"}},
      {"ShowGetSyougou",
       "GetSyougou",
       [](PopupRegistry& t, Recorded& r) {
         t.Register<popup::GetSyougou>(Fake("GetSyougou"), [&r](FakePopup&, PopupOkDelegate ok) {
           r.calls.push_back("Show");
           // The opener has no callback parameter, so this one is the opener's own. It is kept
           // because the start-up flag test calls it later in place of the popup.
           r.ok = std::move(ok);
         });
       },
       [] { MenuPopup::ShowGetSyougou(); },
       {"Show"}},
      {"ShowDialogFriendInvitation",
       "DialogFriendInvitation",
       [](PopupRegistry& t, Recorded& r) {
         t.Register<popup::DialogFriendInvitation>(
             Fake("DialogFriendInvitation"),
             [&r](FakePopup&, std::shared_ptr<InviteFriend> f, PopupDoneDelegate done) {
               // Only the presence of the friend is logged, since the row passes an empty
               // InviteFriend. The finish callback is kept for the start-up flag test.
               r.calls.push_back(std::string("Show:") + (f ? "friend" : "none"));
               r.done = std::move(done);
             });
       },
       [] { MenuPopup::ShowDialogFriendInvitation(std::make_shared<InviteFriend>()); },
       {"Show:friend"}},
      {"ShowNotice", "Notice", Plain<popup::Notice>(), [] { MenuPopup::ShowNotice(); }, {}},
      {"ShowLoginBonus",
       "LoginBonus",
       Plain<popup::LoginBonus>(),
       [] { MenuPopup::ShowLoginBonus(); },
       {}},
      {"ShowComeBackLoginBonus",
       "ComeBackLoginBonus",
       Plain<popup::ComeBackLoginBonus>(),
       [] { MenuPopup::ShowComeBackLoginBonus(); },
       {}},
      {"ShowSpecialLoginBonus",
       "SpecialLoginBonus",
       Plain<popup::SpecialLoginBonus>(),
       [] {
         // The special bonus list lives in GameData, so the row puts one entry there before it
         // calls the opener with 0. An existing _userInfo is kept and only its list is replaced,
         // which lets the row run after others in the same test.
         auto& info = GameData::Instance()._userInfo;
         if (!info) info = std::make_shared<userInfo>();
         info->userSpecialLoginBonusList = std::make_shared<userSpecialLoginBonusList>();
         info->userSpecialLoginBonusList->push_back(std::make_shared<userSpecialLoginBonus>());
         MenuPopup::ShowSpecialLoginBonus(0);
       },
       {}},
      {"ShowSubscriptionLoginBonus",
       "SubscriptionLoginBonus",
       Plain<popup::SubscriptionLoginBonus>(),
       [] { MenuPopup::ShowSubscriptionLoginBonus(); },
       {}},
      {"ShowEvent", "EventNotice", Plain<popup::EventNotice>(), [] { MenuPopup::ShowEvent(); }, {}},
      {"ShowNoticeDetail",
       "NoticeDetail",
       [](PopupRegistry& t, Recorded& r) {
         t.Register<popup::NoticeDetail>(
             Fake("NoticeDetail"), [&r](FakePopup&, std::string title, std::string body,
                                        std::string url, std::string date) {
               // All four values are strings, so the compiler would accept them in any order.
               // Distinct texts joined by bars make a swapped pair visible.
               r.calls.push_back(title + "|" + body + "|" + url + "|" + date);
             });
       },
       [] { MenuPopup::ShowNoticeDetail("t", "b", "https://a.b/c.png", "d"); },
       {"t|b|https://a.b/c.png|d"}},
      {"ShowEventDetail",
       "EventNoticeDetail",
       [](PopupRegistry& t, Recorded& r) {
         t.Register<popup::EventNoticeDetail>(
             Fake("EventNoticeDetail"), [&r](FakePopup&, std::string title, std::string body,
                                             std::string url, std::string date) {
               // Empty strings must come through as empty: t and b followed by two bare bars means
               // that neither the address nor the date was filled in or dropped.
               r.calls.push_back(title + "|" + body + "|" + url + "|" + date);
             });
       },
       [] { MenuPopup::ShowEventDetail("t", "b", "", ""); },
       {"t|b||"}},
      {"ShowMission", "Mission", Plain<popup::Mission>(), [] { MenuPopup::ShowMission(); }, {}},
      {"ShowPresentBox",
       "PresentBox",
       [](PopupRegistry& t, Recorded& r) {
         t.Register<popup::PresentBox>(
             Fake("PresentBox"),
             [&r](FakePopup&, std::shared_ptr<userPresentBoxList> list,
                  std::shared_ptr<userFriendPresentBoxList> friends, bool isChecke) {
               r.calls.push_back(
                   "ShowPresentBox:" + std::to_string(list ? static_cast<int>(list->size()) : -1) +
                   ":" + std::to_string(friends ? static_cast<int>(friends->size()) : -1) + ":" +
                   (isChecke ? "1" : "0"));
             });
       },
       [] {
         // Two own presents and an empty friend list give 2:0:1. A null list would be logged as
         // -1, so the 0 proves that the empty list itself was handed over.
         auto list = std::make_shared<userPresentBoxList>();
         list->push_back(std::make_shared<userPresentBox>());
         list->push_back(std::make_shared<userPresentBox>());
         MenuPopup::ShowPresentBox(list, std::make_shared<userFriendPresentBoxList>(), true);
       },
       {"ShowPresentBox:2:0:1"}},
  };
}

class PopupOpenersTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // The configuration is static and the terms and privacy rows read their base address from it,
    // so it is set before any opener runs.
    ConstDefine::ConfigureFrom(Operator());
  }
  void TearDown() override {
    // Put back to the defaults because static configuration outlives the fixture and would
    // otherwise reach the tests that run next.
    ConstDefine::ConfigureFrom(platform::OperatorConfig{});
    PopupFixture::TearDown();
  }
  static platform::OperatorConfig Operator() {
    platform::OperatorConfig c;
    // The base ends in a slash, and the expected addresses are this base with the file name
    // directly behind it.
    c.legalTextBase = "https://terms.velt36.example/";
    return c;
  }
};

TEST_F(PopupOpenersTest, EachOpenerStacksItsPopupAndHandsItsValuesOver) {
  for (const OpenerCase& c : Cases()) {
    SCOPED_TRACE(c.opener);
    // A new record for each row. The registry is replaced before the next row opens anything, so
    // the old setups, which refer to the previous record, are not called again.
    Recorded rec;
    // Starts again from the stock dialogs. That drops the fake of the row before and keeps
    // DialogOK, which the next step needs.
    manager->templates = PopupRegistry::UiDialogs();
    c.fill(manager->templates, rec);
    // A dialog is opened first so that the popup under test has something to cover: with one entry
    // already there, the stack must hold exactly two afterwards.
    MenuPopup::ShowDialogOK("", "下", nullptr, false);
    c.open();
    ui.Step();
    EXPECT_TRUE(ui.IsActive(std::string("Canvas/MenuPopup/") + c.node));
    EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/DialogOK")) << "stacked over the dialog";
    ASSERT_EQ(manager->goStack.size(), 2u);
    // Compared after a step, so a setup that was wrongly repeated during the frame would be
    // counted too.
    EXPECT_EQ(rec.calls, c.calls);
    // Empties the stack for the next row. Without it the second row would find three or more
    // entries and fail the size check.
    manager->CloseAll();
    ui.Step();
  }
}

TEST_F(PopupOpenersTest, AnUnregisteredKindOpensNothingAndCallsNothing) {
  // Empties the registry completely, stock dialogs included, so the message and error dialogs
  // called further down cannot open either.
  manager->templates = PopupRegistry{};
  for (const OpenerCase& c : Cases()) {
    SCOPED_TRACE(c.opener);
    c.open();
    // Checked after each row, so the trace names the opener that stacked something.
    EXPECT_TRUE(manager->goStack.empty());
  }
  // One counter for openers with different callback types. A popup that cannot be made must not
  // answer for the player, neither with yes nor with no.
  int called = 0;
  MenuPopup::ShowDialogOK(
      "", "x", [&] { ++called; }, true);
  MenuPopup::ShowAPIErrorDialog(
      ClientBase::WWW_FAILED, nullptr, [&](int) { ++called; }, false);
  MenuPopup::ShowDialogAccountClear([&](bool) { ++called; });
  MenuPopup::ShowDialogDownLoadComf(1, [&](bool) { ++called; });
  EXPECT_EQ(MenuPopup::ShowDebugSelectorPopup(), nullptr);
  ui.Step();
  EXPECT_EQ(called, 0);
  // Looks at the children directly, so a node that was created and merely left inactive would be
  // found as well.
  EXPECT_EQ(manager->TopLayer()->childCount(), 0u);
  // The dark backdrop belongs to an open popup; if it stayed on with nothing above it, the screen
  // would look blocked.
  EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/dark"));
}

TEST_F(PopupOpenersTest, StartupDialogCallbacksClearTheFlag) {
  Recorded rec;
  // Takes just the two rows whose callbacks are needed and adds them to the manager's present
  // registry. Both write to the same record, in different fields.
  for (const OpenerCase& c : Cases())
    if (std::string(c.opener) == "ShowGetSyougou" ||
        std::string(c.opener) == "ShowDialogFriendInvitation")
      c.fill(manager->templates, rec);

  manager->isShowDispDialog = true;
  MenuPopup::ShowGetSyougou();
  ASSERT_TRUE(rec.ok);
  // Plays the part of the popup's OK button. The fake has no button, so the flag can only have
  // been cleared by the callback that the opener supplied.
  rec.ok();
  EXPECT_FALSE(manager->isShowDispDialog);

  GameData::Instance()._userData = std::make_shared<userData>();
  // The friend is placed in GameData and also passed to the opener, so the end of the test can
  // tell whether the finish callback clears the stored one.
  GameData::Instance()._userData->inviteFriend = std::make_shared<InviteFriend>();
  manager->isShowDispDialog = true;
  MenuPopup::ShowDialogFriendInvitation(GameData::Instance()._userData->inviteFriend);
  ASSERT_TRUE(rec.done);
  rec.done();
  EXPECT_FALSE(manager->isShowDispDialog);
  // The finish callback does two things: it releases the flag and drops the pending invitation
  // from GameData.
  EXPECT_EQ(GameData::Instance()._userData->inviteFriend, nullptr);
}

TEST_F(PopupOpenersTest, TheFlagDoesNotStaySetWhenItsDialogCannotBeMadeOrIsClosedByCloseAll) {
  // The queue set the flag, but the opener has no template.
  manager->templates.Remove<popup::GetSyougou>();
  // The flag is set by hand, as the start-up queue would set it. If the failed opener left it set,
  // no dialog would exist whose closing could release it.
  manager->isShowDispDialog = true;
  MenuPopup::ShowGetSyougou();
  EXPECT_FALSE(manager->isShowDispDialog);

  manager->templates.Remove<popup::DialogReview>();
  manager->isShowDispDialog = true;
  // The same rule for a second opener, which shows that it is not special to ShowGetSyougou.
  MenuPopup::ShowReviwe();
  EXPECT_FALSE(manager->isShowDispDialog);

  // CloseAll runs no callback: the dialog the queue opened takes the flag
  // with it.
  manager->isShowDispDialog = true;
  MenuPopup::ShowReflectDialog();
  // Makes sure the dialog really opened. Otherwise the cleared flag below could come from the
  // failed opening instead of from CloseAll.
  ASSERT_EQ(manager->goStack.size(), 1u);
  manager->CloseAll();
  EXPECT_FALSE(manager->isShowDispDialog);

  // While the dialog the queue opened is still up, a second opener that
  // cannot make its popup leaves the flag to that dialog.
  manager->isShowDispDialog = true;
  MenuPopup::ShowReflectDialog();
  MenuPopup::ShowGetSyougou();
  // A failed opening releases the flag only when no open dialog holds it. Clearing it here would
  // report the first dialog as finished while it is still on the screen.
  EXPECT_TRUE(manager->isShowDispDialog);
  manager->CloseAll();
  EXPECT_FALSE(manager->isShowDispDialog);

  // Popups the queue did not open leave the flag alone.
  manager->isShowDispDialog = true;
  MenuPopup::ShowDialogOK("", "x", nullptr, false);
  manager->CloseAll();
  // The counterpart to the cases above: CloseAll must not clear the flag merely because it is set,
  // but only along with a dialog that holds it.
  EXPECT_TRUE(manager->isShowDispDialog);
}

// Made beside the stack, handed both card ids, and gone once it has
// reported; an unregistered kind opens nothing, so its caller goes on by itself.
TEST_F(PopupOpenersTest, TheCardEvolutionPopupIsNotStackedAndGoesAfterItsFinish) {
  manager->templates = PopupRegistry::UiDialogs();
  int finished = 0;
  // The stock dialogs do not include this kind, so the null result tells the caller that its
  // finish will not be called.
  EXPECT_EQ(MenuPopup::ShowCardEvolution(1001, 2001, [&] { ++finished; }), nullptr);
  manager->templates.Register<popup::CardEvolution>(Fake("CardEvolution"));
  // A template without a setup is refused for this kind, since nothing would receive the two ids
  // or the finish callback.
  EXPECT_EQ(MenuPopup::ShowCardEvolution(1001, 2001, [&] { ++finished; }), nullptr)
      << "registered without its Show";

  Recorded rec;
  // Registering the kind again replaces the entry without a setup, and the same call now succeeds.
  manager->templates.Register<popup::CardEvolution>(
      Fake("CardEvolution"), [&rec](FakePopup&, int before, int after, PopupDoneDelegate f) {
        rec.calls.push_back("Show " + std::to_string(before) + " " + std::to_string(after));
        rec.done = std::move(f);
      });
  ASSERT_NE(MenuPopup::ShowCardEvolution(1001, 2001, [&] { ++finished; }), nullptr);
  ui.Step();
  EXPECT_EQ(rec.calls, std::vector<std::string>{"Show 1001 2001"});
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/CardEvolution"));
  // Active and yet not on the stack: the popup is tracked apart from the stacked ones.
  EXPECT_TRUE(manager->goStack.empty());
  ASSERT_TRUE(rec.done);
  // The callback given to the popup wraps the caller's: calling it reports to the caller and also
  // removes the popup.
  rec.done();
  ui.Step();
  // A total of 1 also covers the two refused calls above, which shared this counter and must not
  // have reported.
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/CardEvolution"), nullptr);
}

}  // namespace

namespace {

// The kinds' argument lists are checked when the opener and the
// registration are compiled: an opener passing other values, a template of a
// class that is not the kind's, or a setup taking other arguments does not
// compile.
template <class K, class... A>
concept Opens = requires(A&&... a) {
  // Only checked for validity, never run, so no popup opens. A mismatch has to show in the
  // declaration of Open to make the concept false; an error inside its body would stop the build
  // instead.
  MenuPopup::Open<K>(PopupPlace::stacked, std::forward<A>(a)...);
};
// Asks whether a template of class U with the given setup can be registered for kind K. The
// parameters are only names for types, so no registry is created.
template <class K, class U, class Setup>
concept Registers = requires(PopupRegistry r, engine::Template<U> t, Setup s) {
  r.Register<K>(t, s);
};
using IntimacySetup = void (*)(FakePopup&, std::shared_ptr<Intimacy>, int);
// The accepted list comes first. It proves that the kind can be opened at all, so the rejections
// after it are due to their arguments: one left out, then both in the wrong order.
static_assert(Opens<popup::IntimacyIncentive, std::shared_ptr<Intimacy>, int>);
static_assert(!Opens<popup::IntimacyIncentive, int>);
static_assert(!Opens<popup::IntimacyIncentive, int, std::shared_ptr<Intimacy>>);
static_assert(Opens<popup::CardEvolution, int, int, PopupDoneDelegate>);
// With one of the two card ids left out the callback would land in an int position, which is
// rejected.
static_assert(!Opens<popup::CardEvolution, int, PopupDoneDelegate>);
static_assert(!Opens<popup::Profile, int>);
static_assert(Registers<popup::IntimacyIncentive, FakePopup, IntimacySetup>);
// The class is the same as in the accepted case, and only the setup's parameter list differs, so
// the setup alone causes the rejection.
static_assert(!Registers<popup::IntimacyIncentive, FakePopup, void (*)(FakePopup&, int)>);
// Here the class is wrong: DialogOK is tied to its own popup class. The null pointer type stands
// for having no setup.
static_assert(!Registers<popup::DialogOK, FakePopup, std::nullptr_t>);

// A template whose builder fails half-way.
engine::Template<FakePopup> Throwing(std::string name) {
  // The panel is added before the throw on purpose, so a half-built node exists and the tests can
  // see whether it is removed.
  return {std::move(name), [](engine::Node& root) -> FakePopup& {
            popupui::Panel(root, {300, 200});
            throw std::runtime_error("no art");
          }};
}

// A popup that cannot be made, because its template throws or because its
// kind was never registered, leaves nothing behind and calls nothing: no
// node, no stack entry, no setup, and under the start-up flag no flag left
// set.
TEST_F(PopupOpenersTest, AThrowingOrUnregisteredPopupOpensNothing) {
  // Shared by all the setups below. A setup may run only on a finished popup, so the count has to
  // stay at zero.
  int setups = 0;
  manager->templates.Register<popup::IntimacyIncentive>(
      Throwing("IntimacyIncentive"),
      [&setups](FakePopup&, std::shared_ptr<Intimacy>, int) { ++setups; });
  manager->templates.Register<popup::GetSyougou>(
      Throwing("GetSyougou"), [&setups](FakePopup&, PopupOkDelegate) { ++setups; });
  manager->templates.Register<popup::CardEvolution>(
      Throwing("CardEvolution"), [&setups](FakePopup&, int, int, PopupDoneDelegate) { ++setups; });
  // Covers the other way to fail, a kind that is not registered, beside the throwing ones.
  manager->templates.Remove<popup::Profile>();

  // The exception must not leave the opener: if it did, the test would end here as failed.
  MenuPopup::ShowIntimacyIncentive(std::make_shared<Intimacy>(), 7);
  MenuPopup::ShowProfile();
  int finished = 0;
  EXPECT_EQ(MenuPopup::ShowCardEvolution(1, 2, [&] { ++finished; }), nullptr);
  // Set only now, so that the earlier failures cannot clear it and the check below speaks for
  // ShowGetSyougou alone.
  manager->isShowDispDialog = true;
  MenuPopup::ShowGetSyougou();
  EXPECT_FALSE(manager->isShowDispDialog);
  ui.Step();

  EXPECT_EQ(setups, 0);
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(manager->goStack.empty());
  // Looked up after a step and by name, so a half-built panel left under the manager would be
  // found even if inactive.
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/IntimacyIncentive"), nullptr);
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/CardEvolution"), nullptr);
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/GetSyougou"), nullptr);
  EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/dark"));
}

// Each manager takes its own copy of the shared registry when it is made:
// what a test registers on one manager reaches neither the shared registry
// nor a later manager, and what is registered in the shared one later
// reaches only managers made after it.
TEST_F(PopupOpenersTest, EachManagerOpensFromItsOwnCopyOfTheRegistry) {
  manager->templates.Register<popup::Ranking>(Fake("Ranking"));
  EXPECT_EQ(PopupRegistry::Shared().Find<popup::Ranking>(), nullptr);
  ASSERT_NE(manager->templates.Find<popup::Ranking>(), nullptr);

  // The shared registry lives as long as the process, so its content is saved before the change.
  // Until it is put back, only EXPECT is used: a failing ASSERT would return early and leave the
  // extra kind to later tests.
  PopupRegistry saved = PopupRegistry::Shared();
  PopupRegistry::Shared().Register<popup::Record>(Fake("Record"));
  EXPECT_EQ(manager->templates.Find<popup::Record>(), nullptr);
  // Opening goes through the manager's copy, so a kind known only to the shared registry is
  // treated as unregistered.
  MenuPopup::ShowRecord();
  EXPECT_TRUE(manager->goStack.empty());
  PopupRegistry::Shared() = saved;
  // Confirms that the restore also removes kinds added since the copy and does not merely merge
  // the two.
  EXPECT_EQ(PopupRegistry::Shared().Find<popup::Record>(), nullptr);
}

}  // namespace
