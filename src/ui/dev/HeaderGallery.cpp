/*
 * Builds a scene that runs the shared header, footer, member panel and clipboard row on made-up
 * player data. Fixture fills GameData first, since the driver reads the user from there. The
 * driver is registered as the TitleSceneService, and each tab request made through that interface
 * ends in Switch, which updates header, footer and tab label together. Build calls ShowHome last,
 * because Switch passes over a header or footer that the driver does not hold yet.
 */
#include <memory>
#include <string>

#include "data/GameData.h"
#include "data/master/MstIdolMember.h"
#include "data/model/Intimacy.h"
#include "data/model/userData.h"
#include "engine/app/App.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Text.h"
#include "engine/scene/DateClock.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "foundation/TextFormat.h"
#include "ui/Layout.h"
#include "ui/PopupLayer.h"
#include "ui/TitleSceneService.h"
#include "ui/dev/Galleries.h"
#include "ui/dev/GalleryKit.h"
#include "ui/header/Common_MemberInfo.h"
#include "ui/header/Common_footer.h"
#include "ui/header/Common_header.h"
#include "ui/header/CopyClipboard.h"
#include "ui/header/MessageInfoService.h"
#include "ui/layout/FooterOffseter.h"
#include "ui/layout/HeaderOffseter.h"
#include "ui/layout/RectOffseter.h"

namespace ui::dev {
namespace {

using namespace kit;

// The page's stand-in for the menu scene's tab switcher: the header and
// footer follow the tab, the header's countdown runs on the date clock.
class HeaderGalleryDriver : public engine::Component, public TitleSceneService {
 public:
  engine::Ref<Common_header> header;
  engine::Ref<Common_footer> footer;
  engine::Ref<engine::Text> txtTab;

  int scene() const override { return tab_; }
  void ShowHome() override { Switch(TitleSceneIds::HOME, Common_footer::HOME); }
  void ShowGacha() override { Switch(TitleSceneIds::GACHA, Common_footer::GACHA); }
  void ShowCollection() override { Switch(TitleSceneIds::COLLECTION, Common_footer::COLLECTION); }
  void ShowShop() override { Switch(TitleSceneIds::SHOP, Common_footer::SHOP); }
  void ShowExchange(int) override { Switch(TitleSceneIds::EXCHANGE, Common_footer::EXCHANGE); }

 protected:
  void OnDestroy() override {
    // Another page's driver may have been registered before this one is destroyed, so the service
    // is cleared only while it still points here.
    if (TitleSceneService::Instance() == this) TitleSceneService::Register(nullptr);
  }
  void Update() override {
    const auto& user = GameData::Instance()._userData;
    // While the user or the header is absent inited_ stays false, so the first fill waits for the
    // first frame that has both.
    if (!user || !header) return;
    // The header is filled once at the start and again whenever the user data is marked as
    // updated. The mark is cleared here, so code that looks at it later in the frame no longer
    // sees it. lastDate_ keeps the time of the latest fill, which the countdown call below gets
    // along with the current time.
    if (!inited_ || user->updated) {
      inited_ = true;
      user->updated = false;
      lastDate_ = engine::DateClock::Now();
      header->SetData(user);
    }
    header->UpdateSubscription(engine::DateClock::Now(), lastDate_);
  }

 private:
  // Tab and footer button have separate numberings, so callers pass both. The tab also indexes
  // kNames, so it must lie between 0 and 5; a new tab id needs a name added at its place.
  void Switch(int tab, int footerId) {
    tab_ = tab;
    if (header) header->Show(true, tab == TitleSceneIds::HOME);
    if (footer) footer->Show(true, footerId, tab == TitleSceneIds::HOME);
    static const char* kNames[] = {"", "ホーム", "ガチャ", "コレクション", "ショップ", "交換所"};
    if (txtTab) txtTab->text = std::string("タブ: ") + kNames[tab];
  }

  // Starts at home so that scene() has a valid answer before the first Switch.
  int tab_ = TitleSceneIds::HOME;
  bool inited_ = false;
  engine::DateClock::time_point lastDate_{};
};

// A plain stand-in of the idol-message box until the social feature's.
class GalleryMessageBox : public engine::Component, public MessageInfoService {
 public:
  engine::Ref<engine::Text> txtMessage;
  // The text is read at each opening, so a message replaced in the user data shows the next time.
  // With no message the box still opens, with the text it had before.
  void ShowMessageInfo() override {
    const auto& user = GameData::Instance()._userData;
    if (txtMessage && user && user->idolMessage) txtMessage->text = user->idolMessage->message;
    node().SetActive(true);
  }
  void Hide() override { node().SetActive(false); }
};

MessageInfoService* BuildMessageBox(engine::Node& slot) {
  auto& back = ui::Image(slot, "box", ui::Fill(), nullptr, kDark);
  auto& box = back.node().AddComponent<GalleryMessageBox>();
  // The message is an idol's own words: plain text.
  box.txtMessage = ui::PlainLabel(back.node(), "txtMessage", ui::Fill(4), 14);
  box.txtMessage->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
  // Hidden until ShowMessageInfo is called; the returned pointer stays valid only as long as the
  // node under the slot does.
  back.node().SetActive(false);
  return &box;
}

// A made-up player and member.
void Fixture() {
  GameData& data = GameData::Instance();
  data.encryptUserId = "GLY7Q2K9M";
  auto user = std::make_shared<userData>();
  user->playerName = "<b>ほのか</b>";  // shown as typed
  user->playerRank = 27;
  user->heart = 3;
  user->heartItemCnt = 2;
  user->coin = 12345;
  user->userType = userData::idolAccount;
  user->password = "gallery-pass";
  user->remainSecRSS2 = 3 * 1800 - 600;  // two hearts to come
  user->isAutoHeratRecover = true;
  auto message = std::make_shared<userData::oshiIdolMessage>();
  message->messageId = 301;
  message->message = "今日もいっしょに大富豪しようね♪";
  user->idolMessage = message;
  // Handed over only when every field is filled, so nobody reads a half-made user.
  data._userData = user;
}

// Makes a new object on each call, so the buttons below can change the team or name without
// touching the member shown before.
std::shared_ptr<MstIdolMember> Member() {
  auto m = std::make_shared<MstIdolMember>();
  m->memberId = 3;
  m->memberName = "春野 ひなた";
  m->nickname = "ひなちゃん";
  m->teamType = 2;
  m->birthDay = "4月1日";
  m->bloodType = "A型";
  m->hometown = "架空県";
  return m;
}

void Build() {
  if (engine::App* app = engine::App::Current()) app->SetClearColor(kBack);
  Fixture();
  engine::Node& root = engine::SceneManager::CreateRoot("Canvas");
  root.AddComponent<engine::Canvas>();
  root.AddComponent<engine::CanvasScaler>();
  auto& driver = root.AddComponent<HeaderGalleryDriver>();
  // In place before the header and footer are instantiated, so the service already exists while
  // they are set up.
  TitleSceneService::Register(&driver);

  engine::Node& page = ui::Stretch(root, "Page");
  auto& fit = page.AddComponent<RectOffseter>();
  fit.top = fit.bottom = fit.left = fit.right = true;
  driver.txtTab = ui::Label(page, "txtTab", At(20, 168, 600, 36), 24, "タブ: ホーム");

  auto& member = engine::Instantiate(Common_MemberInfoTemplate(), page);
  // Unlike At, this position has y pointing up. With the pivot at the top, -214 and a height of
  // 360 cover 214 to 574 below the page's top, just clear of the label at 580.
  ui::Rect{.pos = {0, -214}, .size = {600, 360}, .anchor = ui::kTop, .pivot = ui::kTop}.ApplyTo(
      member.node().rect());
  auto intimacy = std::make_shared<Intimacy>();
  intimacy->level = 7;
  intimacy->exp = 30;
  intimacy->maxExp = 120;
  // The count is shared because the callback outlives Build and cannot use a local variable of it.
  auto tapped = std::make_shared<int>(0);
  engine::Text& txtTapped = ui::Label(page, "txtTapped", At(20, 580, 600, 32), 20, "");
  // The callback holds this Ref, not the bare reference, so it can test that the label is still
  // there.
  engine::Ref<engine::Text> tappedRef(txtTapped);
  member.SetMemberInfoData(
      Member(), intimacy,
      [tappedRef, tapped] {
        if (tappedRef) tappedRef->text = mallowfen::Format("ボイス {0}", ++*tapped);
      },
      nullptr, nullptr);
  engine::Ref<Common_MemberInfo> memberRef(member);
  auto& withPhoto = ui::CaptionButton(page, "btnWithSprite", At(20, 620, 290, 56),
                                      "写真を渡して表示", kMauve, {.fontSize = 20});
  withPhoto.onClick.AddListener([memberRef] {
    if (!memberRef) return;
    auto m = Member();
    m->teamType = 99;
    m->memberName = "冬木 みお";
    // Integer division makes squares of 10 pixels: (0, 0) sums to 0 and is mauve, (10, 0) sums to
    // 1 and is pink, (10, 10) sums to 2 and is mauve again.
    memberRef->SetMemberInfoDataWithSprite(m, Picture("photo", 100, 130, [](int x, int y) {
                                             return (x / 10 + y / 10) % 2 ? kPink : kMauve;
                                           }));
  });
  auto& outside = ui::CaptionButton(page, "btnOtherTeam", At(330, 620, 290, 56),
                                    "チーム外・経験値なし", kMauve, {.fontSize = 20});
  outside.onClick.AddListener([memberRef] {
    if (!memberRef) return;
    auto m = Member();
    m->teamType = 0;
    // Only the level is set, so exp and maxExp keep their defaults and the panel is shown without
    // progress values from here.
    auto none = std::make_shared<Intimacy>();
    none->level = 1;
    memberRef->SetMemberInfoData(m, none, nullptr, nullptr, nullptr);
  });

  auto& copy = engine::Instantiate(CopyClipboardTemplate(), page);
  // Covers 700 to 790 below the page's top, under the buttons that end at 676.
  ui::Rect{.pos = {0, -700}, .size = {560, 90}, .anchor = ui::kTop, .pivot = ui::kTop}.ApplyTo(
      copy.node().rect());

  // Header and footer at the screen's edges, moved in by the insets.
  MessageInfoService::RegisterBuilder(BuildMessageBox);
  auto& header = engine::Instantiate(Common_headerTemplate(), root);
  // The builder is registered only while the header is instantiated. Clearing it keeps this page's
  // message box out of anything built later.
  MessageInfoService::RegisterBuilder(nullptr);
  // Header and footer hang from the canvas root, not from the page, whose own offseter would
  // otherwise move them a second time.
  header.node().AddComponent<HeaderOffseter>();
  auto& footer = engine::Instantiate(Common_footerTemplate(), root);
  footer.node().AddComponent<FooterOffseter>();
  driver.header = header;
  driver.footer = footer;
  PopupLayer::Build(root);
  driver.ShowHome();
}

}  // namespace

void RegisterHeaderGallery() {
  engine::SceneManager::Register("gallery-header", Build);
}

}  // namespace ui::dev
