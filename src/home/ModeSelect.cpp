/*
 * Lets the player choose between solo and online play, and offers the match history and the rules
 * page. Show hides the popup and asks the server whether online play is open; the reply goes to
 * Fill, if need be after a dialog about using a golden-bet item and a second request. Fill sets
 * the pictures and panels and only then makes the popup visible, while Update runs the golden-bet
 * countdown. The choice leaves through onFinish, and isFinish lets just one tap through until it
 * is cleared. The template at the end builds the nodes these methods switch on and off.
 */
#include "home/ModeSelect.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "api/Client.h"
#include "api/protocol/getMultiOpenInfo.h"
#include "api/protocol/useGbtItem.h"
#include "app/Main.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstUrl.h"
#include "data/model/userData.h"
#include "foundation/Utility.h"
#include "home/AdArea.h"
#include "match/client/SocketClientListner.h"
#include "services/audio/AudioManager.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupWidgets.h"
#include "ui/header/HeaderArt.h"

namespace {

// The pointer is borrowed and may be null, so callers test it. It is fetched anew for each use and
// not stored, since the data behind it can be replaced.
userData* User() {
  return GameData::Instance()._userData.get();
}

// Takes the longer of the two times and not their sum: 600 and 1800 give 1800. The 0 in the list
// keeps negative values from getting through.
int GoldenBetSeconds(const userData& user) {
  return std::max({0, user.remainSecGT, user.remainSecGTItem});
}

// Inside ModeSelect this must be called as ::Show, because the member function Show hides the
// plain name.
void Show(const engine::Ref<engine::Node>& n, bool b) {
  if (n) n->SetActive(b);
}

// Whatever button closes the dialog, the player goes back to the title, so a failed request never
// leads on to Fill. The message may be null here.
void ErrorThenTitle(ClientBase::RESULTTYPE result, ClientBase::ProtocolPtr message) {
  MenuPopup::ShowAPIErrorDialog(
      result, std::move(message), [](int) { Main::ReturnToTitle(); }, false);
}

}  // namespace

// Codes count from 1 and indexes from 0. A code of 0 or less takes index 2, the picture of code 3,
// and a code past the end takes the last one: with five pictures, 9 gives index 4. The test for an
// empty list must come first, as clamp needs an upper bound that is not below the lower one.
engine::SpritePtr ModeSelect::ClassSprite(const std::vector<engine::SpritePtr>& sprites, int code) {
  if (sprites.empty()) return nullptr;
  int k = code <= 0 ? 2 : code - 1;
  k = std::clamp(k, 0, static_cast<int>(sprites.size()) - 1);
  return sprites[static_cast<std::size_t>(k)];
}

void ModeSelect::Show(OnFinish finish) {
  node().SetActive(false);
  onFinish = std::move(finish);
  isFinish = false;
  // This value stands unless the server reports online play as open and sends its own limit.
  heartBetCnt = 3;
  // Clears what an earlier reply left behind. Fill depends on this: when online play is closed, it
  // switches on the disabled button without hiding the enabled one.
  for (MultiMode* m : {&multiEnable, &multiDisable}) {
    if (m->button) m->button->node().SetActive(false);
    ::Show(m->panel, false);
  }
  const userData* user = User();
  if (user && user->isBonusTime) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayMemberVoice(30);
  }
  Client* client = Client::Instance();
  if (!client) return;
  // The indicator goes up only if the request was really started; otherwise no reply would come to
  // end the wait.
  if (client->GetMultiOpenInfo(IndicatorReply(this, &ModeSelect::OnMultiOpenInfo)))
    Indicator::Show(1.0f);
}

void ModeSelect::OnMultiOpenInfo(ClientBase::RESULTTYPE result,
                                 std::shared_ptr<mallowfen::protocol::getMultiOpenInfo> message) {
  if (result != ClientBase::SUCCESS || !message) return ErrorThenTitle(result, message);
  if (!message->isCheckUseGbtItem) return Fill(*message);
  // The dialog can outlive the popup, so its callback holds a Ref and checks it instead of using
  // this. The captured message keeps the first reply alive for the case that the player declines.
  engine::Ref<ModeSelect> self(this);
  MenuPopup::ShowDialogOKCancel(
      "",
      "GBTウオッチを使用して\nRozazaZizEvevに突入しますか？\n\n（GBTウオッチの有効時間は30分です）",
      [self, message](bool ok) {
        ModeSelect* popup = self.get();
        if (!popup) return;
        // Declining needs no second request, since the reply already at hand has everything Fill
        // wants.
        if (!ok) return popup->Fill(*message);
        Client* client = Client::Instance();
        if (client && client->UseGbtItem(IndicatorReply(popup, &ModeSelect::OnUseGbtItem)))
          Indicator::Show(1.0f);
      },
      false);
}

void ModeSelect::OnUseGbtItem(ClientBase::RESULTTYPE result,
                              std::shared_ptr<mallowfen::protocol::useGbtItem> message) {
  if (result != ClientBase::SUCCESS || !message) return ErrorThenTitle(result, message);
  // Both replies convert to MultiOpenReply, so using the item and declining it end in the same
  // code.
  Fill(*message);
}

void ModeSelect::Fill(const mallowfen::protocol::MultiOpenReply& reply) {
  const userData* user = User();
  // Without user data the code is 0, which ClassSprite turns into its default picture.
  const int multiCode = user ? user->multiFugoType : 0;
  const int singleCode = user ? user->singleFugoType : 0;
  if (reply.isOpen) {
    if (!reply.description.empty() && multiEnable.text) {
      multiEnable.text->text = reply.description;
      ::Show(multiEnable.panel, true);
    }
    // The golden panel needs online play to be open, at least one full second left and a player
    // rank of 3 or more.
    if (user && GoldenBetSeconds(*user) >= 1 && user->playerRank >= 3) {
      // The remaining seconds count from this moment. Update subtracts the time since lastDate, so
      // an old date would cut the countdown short.
      lastDate = now();
      ::Show(pnael_multi_gbt, true);
    }
    heartBetCnt = reply.heartBetCnt;
    if (multiEnable.button) multiEnable.button->node().SetActive(true);
    if (multiDisable.button) multiDisable.button->node().SetActive(false);
    if (multiEnable.image) multiEnable.image->SetSprite(ClassSprite(spClassEnables, multiCode));
  } else {
    if (!reply.description.empty() && multiDisable.text) {
      multiDisable.text->text = reply.description;
      ::Show(multiDisable.panel, true);
    }
    if (multiDisable.button) multiDisable.button->node().SetActive(true);
    if (multiDisable.image) multiDisable.image->SetSprite(ClassSprite(spClassDisables, multiCode));
  }
  // Nothing shows when online play is closed: the image is a child of the enabled button, which is
  // inactive then.
  if (multiEnable.image) multiEnable.image->node().SetActive(true);
  if (gameEvent.panel) {
    // Starts from a hidden panel without a picture, so types up to 5 need no branch of their own.
    gameEvent.panel->SetActive(false);
    if (gameEvent.imgEvent) gameEvent.imgEvent->SetSprite(nullptr);
    // Event type 6..10 to its picture; above 10 the panel without one.
    constexpr int kPicture[] = {1, 0, 2, 3, 4};
    const int type = reply.openEventType;
    if (type >= 6 && type <= 10) {
      // The table reorders types into positions of spEvents: type 6 gives index 1, the challenge
      // picture, and type 7 gives index 0, the lottery picture.
      const auto k = static_cast<std::size_t>(kPicture[type - 6]);
      if (gameEvent.imgEvent && k < spEvents.size()) gameEvent.imgEvent->SetSprite(spEvents[k]);
      // The event panel shares its place with the golden one and waits while that is active. The
      // picture is set even then, so Update can reveal it later. activeSelf reads the panel's own
      // flag, which works although the popup itself may still be hidden.
      gameEvent.panel->SetActive(!(pnael_multi_gbt && pnael_multi_gbt->activeSelf()));
    } else if (type > 10) {
      gameEvent.panel->SetActive(!(pnael_multi_gbt && pnael_multi_gbt->activeSelf()));
    }
  }
  if (imgSingleClass) {
    imgSingleClass->SetSprite(ClassSprite(spClassEnables, singleCode));
    imgSingleClass->node().SetActive(true);
  }
  node().SetActive(true);
  if (modeSelectAdArea) modeSelectAdArea->Show(true, reply.mstBannerModeSelectList);
  if (reply.isPlaying) {
    GameData& data = GameData::Instance();
    // The reply reports a match in progress. Its connection data must be stored before
    // StartOchimodori, which receives none of it as arguments.
    data.multiToken = data.token;
    data.multiServerIp = reply.multiServerIp;
    data.multiServerPort = reply.multiServerPort;
    data.multiAuthKey = reply.authKey;
    Main* main = Main::Instance();
    if (main && main->socket()) main->socket()->StartOchimodori();
  }
}

void ModeSelect::Update() {
  if (!pnael_multi_gbt || !pnael_multi_gbt->activeSelf()) return;
  userData* user = User();
  if (!user) return;
  // The flag says that the stored seconds are new, so the count starts again from now. It is
  // cleared at once, or the countdown would restart on every frame.
  if (user->updateGBT) {
    user->updateGBT = false;
    lastDate = now();
  }
  // The stored seconds stay unchanged while time runs; only the difference is worked out on each
  // call. With 1800 stored and 95 seconds gone, 1705 remain and the text reads 28:25.
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now() - lastDate).count();
  long long remaining = GoldenBetSeconds(*user) - elapsed;
  // Zeroing both times makes GoldenBetSeconds return 0 from now on, so the next Fill does not
  // bring the panel back. Its place goes to the event panel if that has a picture.
  if (remaining <= 0) {
    pnael_multi_gbt->SetActive(false);
    user->remainSecGT = 0;
    user->remainSecGTItem = 0;
    if (gameEvent.panel && gameEvent.imgEvent && gameEvent.imgEvent->sprite())
      gameEvent.panel->SetActive(true);
  }
  if (remaining < 0) remaining = 0;
  if (text_multi_gbt) {
    char buf[32];
    // Minutes do not roll over into hours: 5400 seconds read 90:00.
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", remaining / 60, remaining % 60);
    text_multi_gbt->text = buf;
  }
}

void ModeSelect::OnPlay_Single() {
  if (isFinish) return;
  // Set before the callback, so that a second tap or a tap on another button meanwhile does
  // nothing. Unlike OnCancel, this leaves the popup open, and closing it is up to the receiver of
  // onFinish.
  isFinish = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  if (onFinish) onFinish(PLAY_SINGLE, heartBetCnt);
}

void ModeSelect::OnPlay_Multi() {
  if (isFinish) return;
  isFinish = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  if (onFinish) onFinish(PLAY_MULTI, heartBetCnt);
}

void ModeSelect::OnCancel() {
  if (isFinish) return;
  isFinish = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayCancelSE();
  // Closing may destroy this object together with its onFinish, so the callback is copied first
  // and nothing but the local copy is used after Close.
  OnFinish finish = onFinish;
  Close();
  if (finish) finish(CANCEL, 3);
}

void ModeSelect::OnRecordHistory() {
  if (isFinish) return;
  // Blocks the other choices while the history is open. Its callback lifts the block, provided the
  // popup still exists by then.
  isFinish = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  engine::Ref<ModeSelect> self(this);
  MenuPopup::ShowRecordHistory([self] {
    if (ModeSelect* popup = self.get()) popup->isFinish = false;
  });
}

// Does not touch isFinish, as reading the rules is not a choice and the buttons must go on working
// afterwards.
void ModeSelect::OnWeb() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  MasterData* master = MasterData::Instance();
  if (!master || !master->mstUrlList) return;
  const std::string url = master->mstUrlList->GetUrl(MstUrl::RULE);
  // Opened only through the platform's opener, which takes http and https.
  if (!url.empty()) mallowfen::Utility::OpenWeb(url);
}

void ModeSelect::OnActivate(bool b) {
  AbstractPopup::OnActivate(b);
  if (modeSelectAdArea) modeSelectAdArea->node().SetActive(b);
  // Runs for both values of b, so a popup that becomes active again accepts a choice even if an
  // earlier tap had set the flag.
  isFinish = false;
}

// --- Template

namespace {

const engine::Color kSingle = engine::Color::FromRGBA8(0x5A, 0x9A, 0xE0);
const engine::Color kMulti = engine::Color::FromRGBA8(0xE0, 0x5A, 0x9A);
const engine::Color kClosed = engine::Color::FromRGBA8(0x90, 0x88, 0x98);

// Fills the list in code order, as ClassSprite expects: "on" and code 1 load "home/class_on_1"
// into index 0.
std::vector<engine::SpritePtr> ClassArt(const char* look) {
  std::vector<engine::SpritePtr> v;
  for (int code = 1; code <= 5; ++code)
    v.push_back(headerart::Load(std::string("home/class_") + look + "_" + std::to_string(code)));
  return v;
}

// Builds one of two boxes that lie at the same place, for online play open or closed. Both boxes
// stay active, and Show and Fill switch the button and panel inside them.
ModeSelect::MultiMode Multi(engine::Node& root, ModeSelect& self, const char* name, bool open) {
  ModeSelect::MultiMode m;
  engine::Node& box = ui::Box(root, name, {.pos = {0, -60}, .size = {520, 200}});
  auto& button = popupui::CaptionButton(box, "btnMulti", {.pos = {0, 0}, .size = {480, 150}},
                                        open ? "みんなで遊ぶ" : "みんなで遊ぶ（準備中）",
                                        open ? kMulti : kClosed);
  if (open) {
    button.onClick.AddListener([&self] { self.OnPlay_Multi(); });
  } else {
    // The closed button can be seen but gets no listener and takes no taps, so OnPlay_Multi is
    // reached through the open one alone.
    button.SetInteractable(false);
  }
  m.button = button;
  // The class picture belongs to its button: the mode not offered hides
  // both, so its empty picture never lies over the other's.
  m.image = ui::Image(button.node(), "image", {.pos = {-190, 0}, .size = {80, 80}}, nullptr,
                      engine::Color::white());
  engine::Node& panel = ui::Image(box, "panel", {.pos = {0, -100}, .size = {480, 50}}, nullptr,
                                  engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF, 0xE0))
                            .node();
  m.panel = panel;
  m.text = popupui::Text(panel, "text", ui::Fill(), 20);
  panel.SetActive(false);
  return m;
}

}  // namespace

engine::Template<ModeSelect> ModeSelectTemplate() {
  return {
      "ModeSelect", [](engine::Node& root) -> ModeSelect& {
        popupui::Panel(root, {580, 980});
        auto& self = root.AddComponent<ModeSelect>();
        self.spClassEnables = ClassArt("on");
        self.spClassDisables = ClassArt("off");
        // The order is tied to the index table in Fill, so a picture inserted in the middle would
        // shift the events after it.
        self.spEvents = {headerart::Load("home/mode_event_lottery"),
                         headerart::Load("home/mode_event_challenge"),
                         headerart::Load("home/mode_event_lockbox"),
                         headerart::Load("home/mode_event_grandprix"),
                         headerart::Load("home/mode_event_highlow")};
        popupui::Text(root, "txtTitle", {.pos = {0, 330}, .size = {520, 60}}, 34, "モード選択");
        popupui::CaptionButton(root, "btnSingle", {.pos = {0, 170}, .size = {480, 150}},
                               "ひとりで遊ぶ", kSingle)
            .onClick.AddListener([&self] { self.OnPlay_Single(); });
        self.imgSingleClass =
            ui::Image(root, "imgSingleClass", {.pos = {-190, 170}, .size = {80, 80}}, nullptr,
                      engine::Color::white());
        self.multiEnable = Multi(root, self, "multiEnable", true);
        self.multiDisable = Multi(root, self, "multiDisable", false);
        engine::Node& gbt =
            ui::Image(root, "pnael_multi_gbt", {.pos = {0, -190}, .size = {300, 44}},
                      headerart::Load("home/mode_gbt"), engine::Color::FromRGBA8(0xE8, 0xB0, 0x20))
                .node();
        self.pnael_multi_gbt = gbt;
        self.text_multi_gbt = ui::Label(gbt, "text_multi_gbt", ui::Fill(), 26);
        gbt.SetActive(false);
        // The panel's own image is fully transparent; what the player sees is the imgEvent child
        // stretched over it.
        engine::Node& ev = ui::Image(root, "gameEvent", {.pos = {0, -190}, .size = {300, 44}},
                                     nullptr, engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF, 0))
                               .node();
        self.gameEvent.panel = ev;
        self.gameEvent.imgEvent = ui::Image(ev, "imgEvent", ui::Fill(), nullptr);
        ev.SetActive(false);
        popupui::CaptionButton(root, "btnRecordHistory", {.pos = {-170, -300}, .size = {200, 64}},
                               "戦績", popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnRecordHistory(); });
        popupui::CaptionButton(root, "btnWeb", {.pos = {170, -300}, .size = {200, 64}}, "ルール",
                               popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnWeb(); });
        popupui::CaptionButton(root, "btnCancel", {.pos = {0, -300}, .size = {120, 64}}, "閉じる",
                               popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnCancel(); });
        ModeSelectAdArea& ads = engine::Instantiate(ModeSelectAdAreaTemplate(480, 100), root);
        // The template is given only a size, so the place is set on the new instance, near the
        // lower edge of the panel.
        ads.node().rect().anchoredPosition = {0, -400};
        self.modeSelectAdArea = ads;
        return self;
      }};
}
