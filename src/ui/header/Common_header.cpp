/*
 * Shows the player's data from GameData in the top bar and runs the heart recovery countdown.
 * SetData fills the labels and stores the heart count as a floor; UpdateSubscription derives a
 * count from the time left, holds it to that floor and writes it back to userData, where the heart
 * button reads it. Show resets the bar for the tab that TitleSceneService reports, and Update then
 * polls the name and, on Home, the idol message. The message box and the tweet button share one
 * place, so showing one goes with hiding the other.
 */
#include "ui/header/Common_header.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "api/Client.h"
#include "api/protocol/useHeartItem.h"
#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "foundation/TextFormat.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/TitleSceneService.h"
#include "ui/header/HeaderArt.h"
#include "ui/header/MessageInfoService.h"

namespace {

// Seconds of the recovery timer per heart still to come.
constexpr std::int64_t kSecondsPerHeart = 1800;

// Asked afresh on each call, so the title screen must have switched its scene before it calls
// Show. Without a title screen the result is NONE, which leaves the title picture alone and keeps
// the Home-only work from running.
int CurrentTab() {
  TitleSceneService* title = TitleSceneService::Instance();
  return title ? title->scene() : TitleSceneIds::NONE;
}

// Returns a reference to the pointer held by GameData, so a replaced user is seen at the next
// call. It can be null, and callers test it first.
const std::shared_ptr<userData>& User() {
  return GameData::Instance()._userData;
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
  if (button) button->SetInteractable(on);
}

}  // namespace

// messageInfo is a plain pointer and cannot tell that its object is gone, while the slot's Ref
// can. Methods therefore go through here and must accept null.
MessageInfoService* Common_header::box() const {
  // The box lives in its slot; once the slot is gone so is the box.
  return messageInfoSlot ? messageInfo : nullptr;
}

void Common_header::SetTweet(bool shown) {
  if (btnTweet) btnTweet->node().SetActive(shown);
}

// Hiding changes nothing but the node's active state; everything else is refreshed when the header
// is next shown.
void Common_header::Show(bool active, bool isHome) {
  (void)isHome;
  if (active) {
    const auto& user = User();
    if (user && txtName) {
      txtName->text = user->playerName;
      // Remembered so that Update rewrites the label only after the name has changed.
      playerName = user->playerName;
    }
    SetTweet(false);
    // Forgetting the id makes ShowMessageInfo treat the current message as new. Otherwise its
    // early return would leave the box hidden after the Hide below.
    messageId = 0;
    if (MessageInfoService* b = box()) b->Hide();
    const int tab = CurrentTab();
    if (tab == TitleSceneIds::SHOP) {
      // The coin button leads to the shop, so it is off while the shop is already open. The heart
      // button stays on there only with at least one heart item to use.
      SetInteractable(btnCoin, false);
      SetInteractable(btnHeart, user && user->heartItemCnt > 0);
    } else {
      // A first guess that ignores messages: if one is waiting, ShowMessageInfo hides the button
      // again on the next Update.
      if (tab == TitleSceneIds::HOME) SetTweet(user && user->IsIdolAccount());
      SetInteractable(btnCoin, true);
      SetInteractable(btnHeart, true);
    }
    SetTitle();
  }
  node().SetActive(active);
}

// The index follows the order in which the template fills spTitles. On a tab without an index the
// method returns early and the previous picture stays.
void Common_header::SetTitle() {
  int index = -1;
  switch (CurrentTab()) {
    case TitleSceneIds::HOME:
      index = 0;
      break;
    case TitleSceneIds::COLLECTION:
      index = 1;
      break;
    case TitleSceneIds::GACHA:
      index = 2;
      break;
    case TitleSceneIds::SHOP:
      index = 3;
      break;
    case TitleSceneIds::EXCHANGE:
      index = 4;
      break;
    default:
      return;
  }
  if (!imgTitle || index >= static_cast<int>(spTitles.size())) return;
  imgTitle->SetSprite(spTitles[index]);
  // A tab without its title picture shows none rather than a blank plate.
  imgTitle->node().SetActive(spTitles[index] != nullptr);
}

void Common_header::SetData(const std::shared_ptr<userData>& user) {
  if (!user) return;
  if (txtRank) txtRank->text = std::to_string(user->playerRank);
  // The floor for UpdateSubscription. While the timer runs, that method raises userData::heart to
  // at least this value, so after hearts are spent SetData has to run again or the old count comes
  // back.
  shownHeart_ = std::max(0, user->heart);
  ShowHearts(user->heart);
  // With 7 hearts the five images are lit and this reads "2"; with five or fewer it reads "0".
  if (txtHeart)
    txtHeart->text = std::to_string(
        user->heart > userData::MAX_HEART_CNT ? user->heart - userData::MAX_HEART_CNT : 0);
  if (txtHeartItem) txtHeartItem->text = std::to_string(user->heartItemCnt);
  if (txtCoin) txtCoin->text = std::to_string(user->coin);
}

// Image i is lit while i is below the count: 3 lights images 0 to 2, 7 lights all five, and zero
// or less lights none.
void Common_header::ShowHearts(int hearts) {
  for (std::size_t i = 0; i < imgHeart.size(); ++i)
    if (imgHeart[i]) imgHeart[i]->node().SetActive(static_cast<int>(i) < hearts);
}

// The rest is worked out each time from remainSecRSS2 and lastDate, neither of which is changed
// here, so skipped or uneven frames add no drift. Both must come from the same moment for the
// countdown to be right.
void Common_header::UpdateSubscription(DateTime now, DateTime lastDate) {
  const auto& user = User();
  if (!user) return;
  const std::int64_t elapsed =
      std::chrono::duration_cast<std::chrono::seconds>(now - lastDate).count();
  const std::int64_t rest = static_cast<std::int64_t>(user->remainSecRSS2) - elapsed;
  int hearts = user->heart;
  if (rest <= 0) {
    // The flag makes the refill happen once. Later frames keep userData::heart as it is, so a
    // heart spent after the timer ended is not given back on the next frame.
    if (user->isAutoHeratRecover) {
      user->isAutoHeratRecover = false;
      hearts = std::max(userData::MAX_HEART_CNT, shownHeart_);
    }
  } else {
    // The time is split over two labels: a rest of 3725 seconds gives "1:02:" here and "05" in the
    // next one.
    if (subscription.txtTime)
      subscription.txtTime->text = mallowfen::Format("{0}:{1:D2}:", rest / 3600, rest % 3600 / 60);
    if (subscription.txtTimeSec)
      subscription.txtTimeSec->text = mallowfen::Format("{0:D2}", rest % 60);
    // One heart comes back per 30 minutes still to run. A timer longer than
    // five hearts' worth must not count below none, and the hearts the
    // server last reported (more than five included) are never taken away.
    const std::int64_t toCome = (rest + kSecondsPerHeart - 1) / kSecondsPerHeart;
    // The division above rounds up, so a heart counts only once its full 30 minutes have passed. A
    // rest of 3725 gives 3 to come and 2 derived; with a floor of 1 the result is 2, with a floor
    // of 4 it stays 4. A rest of 10800 gives 6 to come, and the resulting -1 is raised to 0.
    const std::int64_t derived =
        std::clamp<std::int64_t>(userData::MAX_HEART_CNT - toCome, 0, userData::MAX_HEART_CNT);
    hearts = std::max(static_cast<int>(derived), shownHeart_);
  }
  // Written back so that OnClickHeartShop decides on the same count the images show. The number
  // above five is not touched here; it stays as SetData left it.
  user->heart = hearts;
  ShowHearts(hearts);
  if (subscription.goSubscription) subscription.goSubscription->SetActive(rest > 0);
}

void Common_header::ShowMessageInfo() {
  const auto& user = User();
  if (!user) return;
  const auto& message = user->idolMessage;
  if (message && message->messageId > 0) {
    // Update calls this every frame, so the box is handed a message only when its id differs from
    // the last one.
    if (message->messageId == messageId) return;
    messageId = message->messageId;
    SetTweet(false);
    if (MessageInfoService* b = box()) b->ShowMessageInfo();
    return;
  }
  if (MessageInfoService* b = box()) b->Hide();
  SetTweet(user->IsIdolAccount());
}

// Changes the label only, not userData, so the next SetData overwrites it. SetCoin works the same
// way.
void Common_header::SetHeartItem(const std::string& text) {
  if (txtHeartItem) txtHeartItem->text = text;
}

void Common_header::SetCoin(const std::string& text) {
  if (txtCoin) txtCoin->text = text;
}

// Polls the shared user data, so a name changed elsewhere shows up without a call to the header.
// Without a user the labels keep their last contents.
void Common_header::Update() {
  const auto& user = User();
  if (!user) return;
  if (txtName && user->playerName != playerName) {
    txtName->text = user->playerName;
    playerName = user->playerName;
  }
  if (CurrentTab() == TitleSceneIds::HOME) ShowMessageInfo();
}

// Opens one of three dialogs, testing for full hearts first: 5 hearts and no items gives
// HEART_FULL, 4 and none gives NO_HEART with a way to the shop, 4 and 2 gives HEART_CONFIRM. A
// missing user counts as no hearts and no items.
void Common_header::OnClickHeartShop() {
  popupsound::Button();
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager) return;
  UseHeartItemConfirm* confirm = manager->AddChild(nullptr, prefabUseHeartItemConfirm);
  if (!confirm) return;
  const auto& user = User();
  const int hearts = user ? user->heart : 0;
  const int items = user ? user->heartItemCnt : 0;
  if (hearts >= userData::MAX_HEART_CNT) {
    confirm->ShowConfirm(UseHeartItemConfirm::HEART_FULL, nullptr);
  } else if (items <= 0) {
    confirm->ShowConfirm(UseHeartItemConfirm::NO_HEART, [](bool ok) {
      if (!ok) return;
      if (TitleSceneService* title = TitleSceneService::Instance()) title->ShowShop();
    });
  } else {
    confirm->ShowConfirm(
        UseHeartItemConfirm::HEART_CONFIRM, [self = engine::Ref<Common_header>(this)](bool ok) {
          // The answer comes later, when the header may be gone. The captured Ref is then empty,
          // where a plain this would dangle.
          if (!ok || !self) return;
          Client* client = Client::Instance();
          if (!client) return;
          // The indicator appears only if the call returns true; the outcome arrives in
          // OnUseHeartItem.
          if (client->UseHeartItem(IndicatorReply(self.get(), &Common_header::OnUseHeartItem)))
            Indicator::Show(1.0f);
        });
  }
}

// Only reports the outcome. It writes no counts, so the heart and item labels change when SetData
// next runs.
void Common_header::OnUseHeartItem(ClientBase::RESULTTYPE result,
                                   std::shared_ptr<mallowfen::protocol::useHeartItem> message) {
  if (result != ClientBase::SUCCESS) {
    MenuPopup::ShowAPIErrorDialog(result, std::move(message), nullptr, false);
    return;
  }
  MenuPopup::ShowDialogOK("", ConstLanguage::headerHeartRecover, nullptr, false);
}

void Common_header::OnClickCoinShop() {
  popupsound::Button();
  if (TitleSceneService* title = TitleSceneService::Instance()) title->ShowShop();
}

void Common_header::OnTweetMessage() {
  const auto& user = User();
  // Tested again at the tap, before the sound, so for other accounts nothing happens at all.
  if (!user || !user->IsIdolAccount()) return;
  popupsound::Button();
  MenuPopup::ShowMessage();
}

namespace {

constexpr engine::Color kBar = engine::Color::FromRGBA8(0x3B, 0x1F, 0x4A);
constexpr engine::Color kPlate = engine::Color::FromRGBA8(0x5C, 0x34, 0x70);
constexpr engine::Color kTimer = engine::Color::FromRGBA8(0xFB, 0xFF, 0x8E);

// Hands back the same text, so it can wrap a label at the point where it is created.
engine::Text& Left(engine::Text& t) {
  t.alignment = engine::TextAnchor::MiddleLeft;
  return t;
}

// The picture that tells what a plate counts (heart items, coins), at its
// left; none without the picture, so that no blank square stands there.
void Icon(engine::Node& plate, const engine::SpritePtr& picture) {
  if (picture) ui::Image(plate, "icon", {.pos = {-70, 0}, .size = {30, 30}}, picture);
}

}  // namespace

engine::Template<Common_header> Common_headerTemplate() {
  return {
      "Common_header", [](engine::Node& root) -> Common_header& {
        ui::Rect{.pos = {0, 0},
                 .size = {0, 150},
                 .anchor = ui::kTopLeft,
                 .pivot = ui::kTop,
                 .anchorMax = ui::kTopRight}
            .ApplyTo(root.rect());
        auto& self = root.AddComponent<Common_header>();
        // OnClickHeartShop builds its dialog from this template, so it has to be set before the
        // button can be used.
        self.prefabUseHeartItemConfirm = UseHeartItemConfirmTemplate();
        ui::Image(root, "bar", ui::Fill(), headerart::Load("ui/header/bar"), kBar);

        // Rank and name, top left.
        ui::Label(
            root, "txtRankCaption",
            {.pos = {12, -8}, .size = {70, 30}, .anchor = ui::kTopLeft, .pivot = ui::kTopLeft}, 18,
            "ランク");
        self.txtRank = Left(ui::Label(
            root, "txtRank",
            {.pos = {80, -4}, .size = {90, 40}, .anchor = ui::kTopLeft, .pivot = ui::kTopLeft}, 24,
            "0"));
        // A player's own name: plain text.
        self.txtName = Left(ui::PlainLabel(
            root, "txtName",
            {.pos = {170, -4}, .size = {250, 40}, .anchor = ui::kTopLeft, .pivot = ui::kTopLeft},
            24));

        // Hearts: five pictures, the hearts above five as a number.
        engine::Node& hearts = ui::Box(
            root, "Hearts",
            {.pos = {12, -46}, .size = {230, 40}, .anchor = ui::kTopLeft, .pivot = ui::kTopLeft});
        // Loaded once for the five heart images and the heart item icon. If it is missing, the
        // images are tinted pink and the icon is left out.
        const engine::SpritePtr heart = headerart::Load("ui/header/heart");
        for (int i = 0; i < userData::MAX_HEART_CNT; ++i)
          self.imgHeart.emplace_back(ui::Image(
              hearts, "imgHeart" + std::to_string(i),
              {.pos = {i * 40.0f, 0}, .size = {36, 36}, .anchor = ui::kLeft, .pivot = ui::kLeft},
              heart, heart ? engine::Color::white() : engine::Color::FromRGBA8(0xF2, 0x5C, 0x8A)));
        ui::Label(
            root, "txtHeartPlus",
            {.pos = {214, -46}, .size = {24, 40}, .anchor = ui::kTopLeft, .pivot = ui::kTopLeft},
            22, "+");
        self.txtHeart = Left(ui::Label(
            root, "txtHeart",
            {.pos = {236, -46}, .size = {50, 40}, .anchor = ui::kTopLeft, .pivot = ui::kTopLeft},
            22, "0"));

        // The recovery timer under the hearts.
        engine::Node& timer = ui::Box(
            root, "subscription",
            {.pos = {12, -90}, .size = {230, 30}, .anchor = ui::kTopLeft, .pivot = ui::kTopLeft});
        self.subscription.goSubscription = timer;
        ui::Label(timer, "txtCaption",
                  {.pos = {0, 0}, .size = {100, 30}, .anchor = ui::kLeft, .pivot = ui::kLeft}, 16,
                  "全回復まで");
        // This text ends at x 150 and the seconds begin there, one aligned right and the other
        // left, so both read as one time and the seam stays put when the digits change.
        auto& time = ui::Label(
            timer, "txtTime",
            {.pos = {150, 0}, .size = {90, 30}, .anchor = ui::kLeft, .pivot = ui::kRight}, 20);
        time.alignment = engine::TextAnchor::MiddleRight;
        time.SetColor(kTimer);
        self.subscription.txtTime = time;
        auto& sec = Left(ui::Label(
            timer, "txtTimeSec",
            {.pos = {150, 0}, .size = {40, 30}, .anchor = ui::kLeft, .pivot = ui::kLeft}, 20));
        sec.SetColor(kTimer);
        self.subscription.txtTimeSec = sec;
        // Stays hidden until UpdateSubscription finds time left.
        timer.SetActive(false);

        // Heart items and coins, top right; each opens its shop.
        auto& btnHeart = ui::Button(
            root, "btnHeart",
            {.pos = {-12, -8}, .size = {190, 40}, .anchor = ui::kTopRight, .pivot = ui::kTopRight},
            headerart::Load("ui/header/btn_heart"));
        // The plate colour is set only without a picture, since it would tint a loaded one.
        if (!btnHeart.node().GetComponent<engine::Image>()->sprite())
          btnHeart.node().GetComponent<engine::Image>()->SetColor(kPlate);
        btnHeart.onClick.AddListener([&self] { self.OnClickHeartShop(); });
        self.btnHeart = btnHeart;
        Icon(btnHeart.node(), heart);
        self.txtHeartItem = ui::Label(btnHeart.node(), "txtHeartItem",
                                      {.pos = {20, 0}, .size = {120, 36}}, 22, "0");
        auto& btnCoin = ui::Button(
            root, "btnCoin",
            {.pos = {-12, -54}, .size = {190, 40}, .anchor = ui::kTopRight, .pivot = ui::kTopRight},
            headerart::Load("ui/header/btn_coin"));
        if (!btnCoin.node().GetComponent<engine::Image>()->sprite())
          btnCoin.node().GetComponent<engine::Image>()->SetColor(kPlate);
        btnCoin.onClick.AddListener([&self] { self.OnClickCoinShop(); });
        self.btnCoin = btnCoin;
        Icon(btnCoin.node(), headerart::Load("ui/header/coin"));
        self.txtCoin =
            ui::Label(btnCoin.node(), "txtCoin", {.pos = {20, 0}, .size = {120, 36}}, 22, "0");

        // The current tab's title picture, below the bar's middle.
        self.imgTitle = ui::Image(
            root, "imgTitle",
            {.pos = {10, -102}, .size = {220, 44}, .anchor = ui::kTop, .pivot = ui::kTop}, nullptr);
        // A title that fails to load still takes its place as null, which keeps the later indices
        // right for SetTitle.
        for (int tab = 0; tab < 5; ++tab)
          self.spTitles.push_back(
              headerart::Load("ui/header/title_" + std::string(headerart::TabName(tab))));
        // Shown once SetTitle gives it a picture.
        self.imgTitle->node().SetActive(false);

        // The idol-message box and the tweet button, right of the title.
        engine::Node& slot = ui::Box(root, "messageInfo",
                                     {.pos = {-12, -100},
                                      .size = {190, 44},
                                      .anchor = ui::kTopRight,
                                      .pivot = ui::kTopRight});
        // Set together with messageInfo, because box() returns the pointer only while this Ref
        // holds.
        self.messageInfoSlot = slot;
        self.messageInfo = MessageInfoService::Build(slot);
        // Placed at the same corner offset as the message slot above, so the two must not be
        // visible together.
        auto& tweet = ui::Button(root, "btnTweet",
                                 {.pos = {-12, -100},
                                  .size = {120, 40},
                                  .anchor = ui::kTopRight,
                                  .pivot = ui::kTopRight},
                                 nullptr);
        tweet.node().GetComponent<engine::Image>()->SetColor(
            engine::Color::FromRGBA8(0xF2, 0x9E, 0xC4));
        ui::Label(tweet.node(), "Text", ui::Fill(), 20, "投稿");
        tweet.onClick.AddListener([&self] { self.OnTweetMessage(); });
        self.btnTweet = tweet;
        tweet.node().SetActive(false);
        return self;
      }};
}
