// The openers of the app frame's and the features' popups, over recording
// stand-in templates: where each popup goes, what the opener hands it, which
// callbacks it attaches, and the start-up dialog flag.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/model/Intimacy.h"
#include "data/model/userData.h"
#include "data/model/userFriend.h"
#include "foundation/ConstDefine.h"
#include "platform/OperatorConfig.h"
#include "ui/PopupFixture.h"
#include "ui/PopupWidgets.h"

namespace {

// Stands in for a feature's popup; its setup records what it was given.
class FakePopup : public AbstractPopup {};

engine::Template<FakePopup> Fake(std::string name) {
  return {std::move(name), [](engine::Node& root) -> FakePopup& {
            popupui::Panel(root, {300, 200});
            return root.AddComponent<FakePopup>();
          }};
}

struct Recorded {
  std::vector<std::string> calls;
  // Callbacks the openers handed over, to answer as the popup would.
  PopupOkDelegate ok;
  PopupOkCancelDelegate okCancel;
  PopupYesNoDelegate yesNo;
  AccountTransferFinish transfer;
  PopupDoneDelegate done;
};

struct OpenerCase {
  const char* opener;
  const char* slot;  // the popup's node under the manager
  std::function<void(PopupTemplates&, Recorded&)> fill;
  std::function<void()> open;
  std::vector<std::string> calls;  // made on the popup
};

std::vector<OpenerCase> Cases() {
  auto plain = [](auto member, const char* name) {
    return [member, name](PopupTemplates& t, Recorded&) { (t.*member).Fill(Fake(name)); };
  };
  return {
      {"ShowMenu",
       "MenuMenu",
       plain(&PopupTemplates::MenuMenu, "MenuMenu"),
       [] { MenuPopup::ShowMenu(); },
       {}},
      {"ShowOption",
       "MenuOption",
       plain(&PopupTemplates::MenuOption, "MenuOption"),
       [] { MenuPopup::ShowOption(); },
       {}},
      {"ShowSupport",
       "Support",
       plain(&PopupTemplates::Support, "Support"),
       [] { MenuPopup::ShowSupport(); },
       {}},
      {"ShowRiyoukiyaku",
       "Riyoukiyaku",
       [](PopupTemplates& t, Recorded& r) {
         t.Riyoukiyaku.Fill(Fake("Riyoukiyaku"),
                            [&r](FakePopup&, std::string url, bool consent, PopupYesNoDelegate cb) {
                              r.calls.push_back("ShowTerms:" + url + ":" + (consent ? "1" : "0"));
                              r.yesNo = std::move(cb);
                            });
       },
       [] { MenuPopup::ShowRiyoukiyaku(true, nullptr); },
       {"ShowTerms:https://terms.velt36.example/daifugo_kiyaku.txt:1"}},
      {"ShowPrivacyPolicy",
       "PrivacyPolicy",
       [](PopupTemplates& t, Recorded& r) {
         t.PrivacyPolicy.Fill(Fake("PrivacyPolicy"),
                              [&r](FakePopup&, std::string url, bool consent, PopupYesNoDelegate) {
                                r.calls.push_back("ShowTerms:" + url + ":" + (consent ? "1" : "0"));
                              });
       },
       [] { MenuPopup::ShowPrivacyPolicy(false, nullptr); },
       {"ShowTerms:https://terms.velt36.example/privacypolicy.txt:0"}},
      {"ShowAccountTransferEntrance",
       "AccountTransferEntrance",
       [](PopupTemplates& t, Recorded& r) {
         t.AccountTransferEntrance.Fill(Fake("AccountTransferEntrance"),
                                        [&r](FakePopup&, AccountTransferFinish f) {
                                          r.calls.push_back("ShowTransferEntrance");
                                          r.transfer = std::move(f);
                                        });
       },
       [] { MenuPopup::ShowAccountTransferEntrance(nullptr); },
       {"ShowTransferEntrance"}},
      {"ShowAccountTransfer",
       "AccountTransfer",
       [](PopupTemplates& t, Recorded& r) {
         t.AccountTransfer.Fill(Fake("AccountTransfer"), [&r](FakePopup&, AccountTransferFinish) {
           r.calls.push_back("Show");
         });
       },
       [] { MenuPopup::ShowAccountTransfer(nullptr); },
       {"Show"}},
      {"ShowAccountTransferComp",
       "AccountTransferComp",
       [](PopupTemplates& t, Recorded& r) {
         t.AccountTransferComp.Fill(
             Fake("AccountTransferComp"), [&r](FakePopup&, AccountTransferType k) {
               r.calls.push_back("ShowTransferComp:" + std::to_string(static_cast<int>(k)));
             });
       },
       [] { MenuPopup::ShowAccountTransferComp(AccountTransferType::line); },
       {"ShowTransferComp:1"}},
      {"ShowAccountRegistration",
       "AccountRegistration",
       plain(&PopupTemplates::AccountRegistration, "AccountRegistration"),
       [] { MenuPopup::ShowAccountRegistration(); },
       {}},
      {"ShowAccountRegistrationEntrance",
       "AccountRegistrationEntrance",
       [](PopupTemplates& t, Recorded& r) {
         t.AccountRegistrationEntrance.Fill(Fake("AccountRegistrationEntrance"), [&r](FakePopup&) {
           r.calls.push_back("ShowEntrance");
         });
       },
       [] { MenuPopup::ShowAccountRegistrationEntrance(); },
       {"ShowEntrance"}},
      {"ShowAccountRegistrationComp",
       "AccountRegistrationComp",
       [](PopupTemplates& t, Recorded& r) {
         t.AccountRegistrationComp.Fill(
             Fake("AccountRegistrationComp"),
             [&r](FakePopup&, AccountRegistrationType k, bool un, PopupOkCancelDelegate cb) {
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
       plain(&PopupTemplates::AccountChangeName, "AccountChangeName"),
       [] { MenuPopup::ShowAccountChangeName(); },
       {}},
      {"ShowDialogAccountClear",
       "DialogAccountClear",
       [](PopupTemplates& t, Recorded& r) {
         t.DialogAccountClear.Fill(Fake("DialogAccountClear"),
                                   [&r](FakePopup&, PopupOkCancelDelegate) {
                                     r.calls.push_back("ShowDialogAccountClear");
                                   });
       },
       [] { MenuPopup::ShowDialogAccountClear(nullptr); },
       {"ShowDialogAccountClear"}},
      {"ShowDialogAccountClearConfirm",
       "DialogAccountClearConfirm",
       [](PopupTemplates& t, Recorded& r) {
         t.DialogAccountClearConfirm.Fill(Fake("DialogAccountClearConfirm"),
                                          [&r](FakePopup&, PopupOkCancelDelegate) {
                                            r.calls.push_back("ShowAccountClearConfirm");
                                          });
       },
       [] { MenuPopup::ShowDialogAccountClearConfirm(nullptr); },
       {"ShowAccountClearConfirm"}},
      {"ShowDialogAccountClearComp",
       "DialogAccountClearComp",
       [](PopupTemplates& t, Recorded& r) {
         t.DialogAccountClearComp.Fill(
             Fake("DialogAccountClearComp"),
             [&r](FakePopup&, PopupOkDelegate) { r.calls.push_back("ShowAccountClearComp"); });
       },
       [] { MenuPopup::ShowDialogAccountClearComp(nullptr); },
       {"ShowAccountClearComp"}},
      {"ShowSyutampSelect",
       "SyutampSelect",
       plain(&PopupTemplates::SyutampSelect, "SyutampSelect"),
       [] { MenuPopup::ShowSyutampSelect(); },
       {}},
      {"ShowCyalumeSelect",
       "CyalumeSelect",
       plain(&PopupTemplates::CyalumeSelect, "CyalumeSelect"),
       [] { MenuPopup::ShowCyalumeSelect(); },
       {}},
      {"ShowGachaDiaInfo",
       "GachaDiaInfo",
       plain(&PopupTemplates::GachaDiaInfo, "GachaDiaInfo"),
       [] { MenuPopup::ShowGachaDiaInfo(); },
       {}},
      {"ShowProfile",
       "Profile",
       [](PopupTemplates& t, Recorded& r) {
         t.Profile.Fill(Fake("Profile"), [&r](FakePopup&) { r.calls.push_back("SetData"); });
       },
       [] { MenuPopup::ShowProfile(); },
       {"SetData"}},
      {"ShowRanking",
       "Ranking",
       plain(&PopupTemplates::Ranking, "Ranking"),
       [] { MenuPopup::ShowRanking(); },
       {}},
      {"ShowSyougouSelect",
       "SyougouSelect",
       plain(&PopupTemplates::SyougouSelect, "SyougouSelect"),
       [] { MenuPopup::ShowSyougouSelect(); },
       {}},
      {"ShowIconSelect",
       "IconSelect",
       plain(&PopupTemplates::IconSelect, "IconSelect"),
       [] { MenuPopup::ShowIconSelect(); },
       {}},
      {"ShowRecord",
       "Record",
       plain(&PopupTemplates::Record, "Record"),
       [] { MenuPopup::ShowRecord(); },
       {}},
      {"ShowRecordHistory",
       "RecordHistory",
       [](PopupTemplates& t, Recorded& r) {
         t.RecordHistory.Fill(Fake("RecordHistory"), [&r](FakePopup&, PopupDoneDelegate f) {
           r.calls.push_back("Show");
           r.done = std::move(f);
         });
       },
       [] { MenuPopup::ShowRecordHistory(nullptr); },
       {"Show"}},
      {"ShowMessage",
       "Message",
       [](PopupTemplates& t, Recorded& r) {
         t.Message.Fill(Fake("Message"), [&r](FakePopup&) { r.calls.push_back("Show"); });
       },
       [] { MenuPopup::ShowMessage(); },
       {"Show"}},
      {"ShowFriendMenu",
       "FriendMenu",
       plain(&PopupTemplates::FriendMenu, "FriendMenu"),
       [] { MenuPopup::ShowFriendMenu(); },
       {}},
      {"ShowIntimacyIncentive",
       "IntimacyIncentive",
       [](PopupTemplates& t, Recorded& r) {
         t.IntimacyIncentive.Fill(
             Fake("IntimacyIncentive"),
             [&r](FakePopup&, std::shared_ptr<Intimacy> i, int memberId) {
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
       [](PopupTemplates& t, Recorded& r) {
         t.FriendRelease.Fill(Fake("FriendRelease"),
                              [&r](FakePopup&, std::string name, PopupOkCancelDelegate) {
                                r.calls.push_back("Show:" + name);
                              });
       },
       [] { MenuPopup::ShowFriendRelease("<b>みなみ</b>", nullptr); },
       {"Show:<b>みなみ</b>"}},
      {"ShowGetSyougou",
       "GetSyougou",
       [](PopupTemplates& t, Recorded& r) {
         t.GetSyougou.Fill(Fake("GetSyougou"), [&r](FakePopup&, PopupOkDelegate ok) {
           r.calls.push_back("Show");
           r.ok = std::move(ok);
         });
       },
       [] { MenuPopup::ShowGetSyougou(); },
       {"Show"}},
      {"ShowDialogFriendInvitation",
       "DialogFriendInvitation",
       [](PopupTemplates& t, Recorded& r) {
         t.DialogFriendInvitation.Fill(
             Fake("DialogFriendInvitation"),
             [&r](FakePopup&, std::shared_ptr<InviteFriend> f, PopupDoneDelegate done) {
               r.calls.push_back(std::string("Show:") + (f ? "friend" : "none"));
               r.done = std::move(done);
             });
       },
       [] { MenuPopup::ShowDialogFriendInvitation(std::make_shared<InviteFriend>()); },
       {"Show:friend"}},
  };
}

class PopupOpenersTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    ConstDefine::ConfigureFrom(Operator());
  }
  void TearDown() override {
    ConstDefine::ConfigureFrom(platform::OperatorConfig{});
    PopupFixture::TearDown();
  }
  static platform::OperatorConfig Operator() {
    platform::OperatorConfig c;
    c.legalTextBase = "https://terms.velt36.example/";
    return c;
  }
};

TEST_F(PopupOpenersTest, EachOpenerStacksItsPopupAndHandsItsValuesOver) {
  for (const OpenerCase& c : Cases()) {
    SCOPED_TRACE(c.opener);
    Recorded rec;
    manager->templates = PopupTemplates::UiDialogs();
    c.fill(manager->templates, rec);
    MenuPopup::ShowDialogOK("", "下", nullptr, false);
    c.open();
    ui.Step();
    EXPECT_TRUE(ui.IsActive(std::string("Canvas/MenuPopup/") + c.slot));
    EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/DialogOK")) << "stacked over the dialog";
    ASSERT_EQ(manager->goStack.size(), 2u);
    EXPECT_EQ(rec.calls, c.calls);
    manager->CloseAll();
    ui.Step();
  }
}

TEST_F(PopupOpenersTest, AnEmptySlotOpensNothingAndCallsNothing) {
  manager->templates = PopupTemplates{};
  for (const OpenerCase& c : Cases()) {
    SCOPED_TRACE(c.opener);
    c.open();
    EXPECT_TRUE(manager->goStack.empty());
  }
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
  EXPECT_EQ(manager->TopLayer()->childCount(), 0u);
  EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/dark"));
}

TEST_F(PopupOpenersTest, StartupDialogCallbacksClearTheFlag) {
  Recorded rec;
  for (const OpenerCase& c : Cases())
    if (std::string(c.opener) == "ShowGetSyougou" ||
        std::string(c.opener) == "ShowDialogFriendInvitation")
      c.fill(manager->templates, rec);

  manager->isShowDispDialog = true;
  MenuPopup::ShowGetSyougou();
  ASSERT_TRUE(rec.ok);
  rec.ok();
  EXPECT_FALSE(manager->isShowDispDialog);

  GameData::Instance()._userData = std::make_shared<userData>();
  GameData::Instance()._userData->inviteFriend = std::make_shared<InviteFriend>();
  manager->isShowDispDialog = true;
  MenuPopup::ShowDialogFriendInvitation(GameData::Instance()._userData->inviteFriend);
  ASSERT_TRUE(rec.done);
  rec.done();
  EXPECT_FALSE(manager->isShowDispDialog);
  EXPECT_EQ(GameData::Instance()._userData->inviteFriend, nullptr);
}

TEST_F(PopupOpenersTest, TheFlagDoesNotStaySetWhenItsDialogCannotBeMadeOrIsClosedByCloseAll) {
  // The queue set the flag, but the opener has no template.
  manager->templates.GetSyougou = {};
  manager->isShowDispDialog = true;
  MenuPopup::ShowGetSyougou();
  EXPECT_FALSE(manager->isShowDispDialog);

  manager->templates.DialogReview = {};
  manager->isShowDispDialog = true;
  MenuPopup::ShowReviwe();
  EXPECT_FALSE(manager->isShowDispDialog);

  // CloseAll runs no callback: the dialog the queue opened takes the flag
  // with it.
  manager->isShowDispDialog = true;
  MenuPopup::ShowReflectDialog();
  ASSERT_EQ(manager->goStack.size(), 1u);
  manager->CloseAll();
  EXPECT_FALSE(manager->isShowDispDialog);

  // While the dialog the queue opened is still up, a second opener that
  // cannot make its popup leaves the flag to that dialog.
  manager->isShowDispDialog = true;
  MenuPopup::ShowReflectDialog();
  MenuPopup::ShowGetSyougou();
  EXPECT_TRUE(manager->isShowDispDialog);
  manager->CloseAll();
  EXPECT_FALSE(manager->isShowDispDialog);

  // Popups the queue did not open leave the flag alone.
  manager->isShowDispDialog = true;
  MenuPopup::ShowDialogOK("", "x", nullptr, false);
  manager->CloseAll();
  EXPECT_TRUE(manager->isShowDispDialog);
}

// Made beside the stack, handed both card ids, and gone once it has
// reported; an empty slot opens nothing, so its caller goes on by itself.
TEST_F(PopupOpenersTest, TheCardEvolutionPopupIsNotStackedAndGoesAfterItsFinish) {
  manager->templates = PopupTemplates::UiDialogs();
  int finished = 0;
  EXPECT_EQ(MenuPopup::ShowCardEvolution(1001, 2001, [&] { ++finished; }), nullptr);
  manager->templates.CardEvolution.Fill(Fake("CardEvolution"));
  EXPECT_EQ(MenuPopup::ShowCardEvolution(1001, 2001, [&] { ++finished; }), nullptr)
      << "a slot without its Show";

  Recorded rec;
  manager->templates.CardEvolution.Fill(
      Fake("CardEvolution"), [&rec](FakePopup&, int before, int after, PopupDoneDelegate f) {
        rec.calls.push_back("Show " + std::to_string(before) + " " + std::to_string(after));
        rec.done = std::move(f);
      });
  ASSERT_NE(MenuPopup::ShowCardEvolution(1001, 2001, [&] { ++finished; }), nullptr);
  ui.Step();
  EXPECT_EQ(rec.calls, std::vector<std::string>{"Show 1001 2001"});
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/CardEvolution"));
  EXPECT_TRUE(manager->goStack.empty());
  ASSERT_TRUE(rec.done);
  rec.done();
  ui.Step();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/CardEvolution"), nullptr);
}

}  // namespace
