/*
 * Fills a popup with the player's own data and keeps it in step with the shared user record.
 * SetData writes the texts, builds the member panel and the card, and asks for the voice and the
 * icon, whose answers arrive later in OnVoice and OnIcon. From then on Update compares the shown
 * icon, title and name with the record, so the selection screens opened by the button handlers
 * need no callback into this popup. Late callbacks hold an engine::Ref and test it first. Once
 * closed_ is set, an arriving voice is released instead of kept.
 */
#include "social/profile/Profile.h"

#include <utility>

#include "api/Client.h"
#include "api/protocol/checkChangeName.h"
#include "collection/card/CardInformation.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolMember.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/Debug.h"
#include "foundation/TextFormat.h"
#include "services/BuiltinResources.h"
#include "services/audio/AudioManager.h"
#include "services/icons/IconManager.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupWidgets.h"
#include "ui/card/Common_Card.h"
#include "ui/header/Common_MemberInfo.h"
#include "ui/syougou/SyougouUI.h"

namespace {

// Returns the shared_ptr by value, so the record a caller works on stays alive for that call even
// if GameData gets another one meanwhile. The result can be null.
std::shared_ptr<userData> User() {
  return GameData::Instance()._userData;
}

// A label that was never set or no longer exists is skipped, so callers pass the template fields
// without checking them.
void SetText(const engine::Ref<engine::Text>& t, std::string text) {
  if (engine::Text* p = t.get()) p->text = std::move(text);
}

}  // namespace

void Profile::SetData() {
  const std::shared_ptr<userData> user = User();
  if (!user) {
    Debug::LogWarning("Profile: opened without the player's data");
    return;
  }
  // 1. The favourite member's panel and voice.
  SetMemberData();

  // 2. The favourite card.
  MasterData* master = MasterData::Instance();
  // Stays null when there is no favourite card, no loaded card list or no matching record. The
  // card area then stays empty while the steps below still run.
  std::shared_ptr<MstIdolCard> card;
  if (user->oshiCard && master && master->mstIdolCardList)
    card = master->mstIdolCardList->FindByCardId(user->oshiCard->cardId);
  if (card && cardNode && prefabCommon_Card.build) {
    Common_Card& widget = engine::Instantiate(prefabCommon_Card, *cardNode.get());
    card_ = widget;
    // The tap handler is kept by the card widget, so it gets a Ref that can be tested instead of a
    // bare this.
    engine::Ref<Profile> self(this);
    widget.SetCardData(
        card,
        [self](std::shared_ptr<MstIdolCard>) {
          if (Profile* p = self.get()) p->ShowCardInfo();
        },
        nullptr, nullptr, false);
  }

  // 3. The texts.
  playerName = user->playerName;
  // playerName is the copy Update compares against, so it must change together with the label. If
  // only the label were set, the next Update would write it again.
  SetText(txtPlayerName, playerName);
  SetText(txtRank, mallowfen::Format("{0}", user->playerRank));
  SetText(txtCoin, mallowfen::Format("{0}", user->coin));
  // A place of 0 or below means no place and shows a dash; 12 shows as "12位".
  SetText(txtRankingOshimen, user->eventPushMemRanking <= 0
                                 ? std::string("ー")
                                 : mallowfen::Format("{0}位", user->eventPushMemRanking));

  // 4. The icon, 5. the title.
  SetIcon(user->iconId);
  // SetIcon and SetSyogo also store the ids they are given, so the first Update finds them equal
  // to the record and asks for nothing twice.
  SetSyogo(user->syogoId, user->syogoCnt);
}

// Reads user without a null check: the caller must have made sure that the record exists, as
// SetData does before calling it.
void Profile::SetMemberData() {
  const std::shared_ptr<userData> user = User();
  MasterData* master = MasterData::Instance();
  std::shared_ptr<MstIdolMember> member;
  if (master && master->mstIdolMemberList)
    member = master->mstIdolMemberList->FindById(user->memberId);
  // Also false when the member has no master record. OnTapMember stays silent in that case because
  // no voice was requested either.
  isGraduate = member && member->isGraduate;

  // A graduated member gets a panel like the others, but no voice is loaded.
  if (member && !isGraduate) {
    if (AudioManager* audio = AudioManager::Instance()) {
      engine::Ref<Profile> self(this);
      const int memberId = member->memberId;
      audio->LoadMemberVoiceOnce(
          memberId, voiceId, MemberVoiceSet::outGame,
          [self](AudioManager::Clip clip, const std::string& bundle) {
            // A profile gone by then gets nothing; the service releases it.
            if (Profile* p = self.get()) p->OnVoice(std::move(clip), bundle);
          },
          this);
    }
  }

  engine::Node* at = goMemberInfo.get();
  if (!at || !prefabCommon_MemberInfo.build) return;
  Common_MemberInfo& panel = engine::Instantiate(prefabCommon_MemberInfo, *at);
  memberInfo_ = panel;
  if (!member) {
    // A favourite without master record: an empty panel, no voice.
    Debug::LogWarning("Profile: no master record of the favourite member ", user->memberId);
    panel.Init();
    return;
  }
  engine::Ref<Profile> self(this);
  panel.SetMemberInfoData(
      member, user->intimacy,
      [self] {
        if (Profile* p = self.get()) p->OnTapMember();
      },
      [self] {
        if (Profile* p = self.get()) p->OnTapIncentive();
      },
      nullptr);
}

// Takes over a loaded clip together with the name of its bundle, which is what has to be handed
// back to release it. Each bundle that arrives here is either released at once or remembered in
// assetBundleName for ReleaseVoice.
void Profile::OnVoice(std::shared_ptr<engine::AudioClip> clip, const std::string& bundle) {
  AudioManager* audio = AudioManager::Instance();
  // Closed before the voice came: nobody will play it or let it go.
  if (closed_) {
    if (audio) audio->UnloadMemberVoiceOnce(bundle);
    return;
  }
  // The bundle held so far is let go before its name is overwritten, because assetBundleName is
  // this popup's only record of it.
  if (!assetBundleName.empty() && audio) audio->UnloadMemberVoiceOnce(assetBundleName);
  voice = std::move(clip);
  assetBundleName = bundle;
}

// The id is stored when the request starts, not when the picture arrives. Otherwise Update would
// still see a difference on the next frame and send a new request every frame until the answer
// came. If no picture comes, the old one stays.
void Profile::SetIcon(int id) {
  iconId = id;
  // Numbers the requests so that answers may arrive in any order. If icon 3 goes out as request 1
  // and icon 8 as request 2, a late answer to request 1 no longer matches iconRequest_ and cannot
  // replace icon 8.
  const unsigned request = ++iconRequest_;
  engine::Ref<Profile> self(this);
  IconManager::GetPlayerIcon(id, [self, request](engine::SpritePtr sp) {
    if (Profile* p = self.get()) p->OnIcon(request, std::move(sp));
  });
}

void Profile::OnIcon(unsigned request, engine::SpritePtr sprite) {
  // An answer for an icon shown before the latest change is dropped.
  if (request != iconRequest_ || !sprite) return;
  // The template leaves the image node inactive, so it appears only together with its first
  // picture.
  if (engine::Image* img = imgIcon.get()) {
    img->SetSprite(std::move(sprite));
    img->node().SetActive(true);
  }
}

// Stores the id before the early returns, so Update does not call this again each frame when there
// is no title to show.
void Profile::SetSyogo(int id, int cnt) {
  syogoId = id;
  engine::Node* at = goNodeSyougou.get();
  if (!at) return;
  // Hidden first, so that an id of 0 or below simply returns and leaves no badge of the previous
  // title on screen.
  at->SetActive(false);
  if (id <= 0) return;
  // The badge is made for the first positive id and reused for later ones, which only call SetData
  // on it.
  if (!syougouUI_ && prefabSyougouUI.build) {
    SyougouUI& badge = engine::Instantiate(prefabSyougouUI, *at);
    syougouUI_ = badge;
  }
  if (SyougouUI* badge = syougouUI_.get()) badge->SetData(id, cnt);
  at->SetActive(true);
}

// Polls the user record. Each branch also updates the copy it compared, so one change is handled
// once. Rank, coins and ranking place are not compared and stay as SetData wrote them.
void Profile::Update() {
  if (closed_) return;
  const std::shared_ptr<userData> user = User();
  if (!user) return;
  if (user->iconId != iconId) SetIcon(user->iconId);
  if (user->syogoId != syogoId) SetSyogo(user->syogoId, user->syogoCnt);
  if (user->playerName != playerName) {
    playerName = user->playerName;
    SetText(txtPlayerName, playerName);
  }
}

// Stops this popup's own clip only. Before a voice has arrived it does nothing, so the handlers
// call it unconditionally.
void Profile::StopVoice() {
  if (AudioManager* audio = AudioManager::Instance(); audio && voice) audio->StopVoice(voice);
}

// An empty bundle name means that nothing is held. Clearing the name after the release makes a
// second call harmless, which matters because OnClose and OnDestroy both come here.
void Profile::ReleaseVoice() {
  if (assetBundleName.empty()) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->UnloadMemberVoiceOnce(assetBundleName);
  assetBundleName.clear();
  voice.reset();
}

void Profile::ButtonSE() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

// Asks the server first instead of opening the name screen directly; OnCheckChangeName goes on
// from the reply. The indicator is shown only when the client call returns true.
void Profile::OnChangePlaterName() {
  StopVoice();
  ButtonSE();
  Client* client = Client::Instance();
  if (!client) return;
  if (client->CheckChangeName(IndicatorReply(this, &Profile::OnCheckChangeName)))
    Indicator::Show(1.0f);
}

void Profile::OnCheckChangeName(ClientBase::RESULTTYPE result,
                                std::shared_ptr<mallowfen::protocol::checkChangeName> message) {
  // The server decides whether the name may change now; a refusal comes
  // with its own text.
  if (result != ClientBase::SUCCESS)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  MenuPopup::ShowAccountChangeName();
}

void Profile::OnChangeIcon() {
  StopVoice();
  ButtonSE();
  MenuPopup::ShowIconSelect();
}

void Profile::OnChangeSyogo() {
  StopVoice();
  ButtonSE();
  MenuPopup::ShowSyougouSelect();
}

void Profile::OnChangeStamp() {
  StopVoice();
  ButtonSE();
  MenuPopup::ShowSyutampSelect();
}

void Profile::OnCyalume() {
  StopVoice();
  ButtonSE();
  MenuPopup::ShowCyalumeSelect();
}

void Profile::OnRecord() {
  StopVoice();
  ButtonSE();
  MenuPopup::ShowRecord();
}

void Profile::OnRecordHistory() {
  StopVoice();
  ButtonSE();
  MenuPopup::ShowRecordHistory(nullptr);
}

// A second tap while the popup is closing returns at once, without another sound or another Close.
// closed_ is set before Close, so a voice that arrives in between is released by OnVoice.
void Profile::OnClose() {
  if (closed_) return;
  // Stopping comes before releasing, because StopVoice needs the clip that ReleaseVoice resets.
  StopVoice();
  ReleaseVoice();
  closed_ = true;
  ButtonSE();
  Close();
}

// The clip is null until OnVoice has run, so a tap before the load has finished is silent.
void Profile::OnTapMember() {
  if (isGraduate || !voice) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayVoice(voice, false, 1.0f, 0);
}

void Profile::OnTapIncentive() {
  StopVoice();
}

// Every requirement is checked before the popup is added, and the button sound waits until it
// exists, so a tap that opens nothing makes no sound. The member voice is stopped in either case.
void Profile::ShowCardInfo() {
  if (AudioManager* audio = AudioManager::Instance()) audio->StopMemberVoice();
  MenuPopup* manager = MenuPopup::Instance();
  const std::shared_ptr<userData> user = User();
  if (!manager || !user || !prefabCardInformation.build) return;
  CardInformation* info = manager->AddChild(nullptr, prefabCardInformation, "CardInformation");
  if (!info) return;
  ButtonSE();
  info->Show(user->oshiCard, false, nullptr, true);
}

// After a normal OnClose both calls find nothing left to do: the clip is null and the bundle name
// is empty.
void Profile::OnDestroy() {
  // Closed another way (the stack emptied): the voice goes with the popup.
  closed_ = true;
  StopVoice();
  ReleaseVoice();
}

namespace {

// A caption and its value on one row.
engine::Text& ValueRow(engine::Node& parent, const char* name, const char* caption, float y) {
  engine::Image& row =
      ui::Image(parent, std::string(name) + "Row", {.pos = {0, y}, .size = {560, 48}},
                BuiltinResources::LoadSprite("ui/profile/plate"));
  popupui::Text(row.node(), "caption", {.pos = {-150, 0}, .size = {240, 40}}, 22, caption);
  return popupui::Text(row.node(), name, {.pos = {130, 0}, .size = {260, 40}}, 26);
}

}  // namespace

// Builds the nodes under root and wires the buttons. The handlers capture self by reference, as
// the buttons sit under the same root as the component. No player data is read here; that is left
// to SetData.
engine::Template<Profile> ProfileTemplate() {
  return {"Profile", [](engine::Node& root) -> Profile& {
            popupui::Panel(root, {620, 1100});
            auto& self = root.AddComponent<Profile>();
            popupui::Text(root, "title", {.pos = {0, 505}, .size = {560, 56}}, 34, "プロフィール");

            // The icon with its button, the name and the title.
            ui::Image(root, "iconBack", {.pos = {-215, 410}, .size = {128, 128}},
                      BuiltinResources::LoadSprite("ui/profile/cell"));
            engine::Image& icon =
                ui::Image(root, "imgIcon", {.pos = {-215, 410}, .size = {112, 112}}, nullptr);
            icon.node().SetActive(false);
            self.imgIcon = icon;
            popupui::CaptionButton(root, "btnChangeIcon", {.pos = {-215, 314}, .size = {150, 48}},
                                   "アイコン", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnChangeIcon(); });
            engine::Text& name =
                ui::PlainLabel(root, "txtPlayerName", {.pos = {20, 440}, .size = {300, 48}}, 30);
            name.SetColor(popupui::kInk);
            self.txtPlayerName = name;
            popupui::CaptionButton(root, "btnChangeName", {.pos = {230, 440}, .size = {110, 48}},
                                   "変更", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnChangePlaterName(); });
            engine::Node& syougou =
                ui::Box(root, "goNodeSyougou", {.pos = {20, 370}, .size = {320, 64}});
            syougou.transform().localScale = {0.9f, 0.9f, 1};
            syougou.SetActive(false);
            self.goNodeSyougou = syougou;
            popupui::CaptionButton(root, "btnChangeSyogo", {.pos = {230, 370}, .size = {110, 48}},
                                   "称号", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnChangeSyogo(); });

            // The three rows are 54 apart (250, 196, 142) and each plate is 48 high, which leaves
            // a gap of 6.
            self.txtRank = ValueRow(root, "txtRank", "プレイヤーランク", 250);
            self.txtCoin = ValueRow(root, "txtCoin", "コイン", 196);
            self.txtRankingOshimen = ValueRow(root, "txtRankingOshimen", "推しメンランキング", 142);

            // The favourite member's panel (600 x 360 at 0.75) and card.
            engine::Node& member =
                ui::Box(root, "goMemberInfo", {.pos = {-75, -35}, .size = {600, 360}});
            // The panel keeps its own 600 x 360 layout and is only drawn smaller, at 450 x 270.
            member.transform().localScale = {0.75f, 0.75f, 1};
            self.goMemberInfo = member;
            engine::Node& card = ui::Box(root, "cardNode", {.pos = {225, -35}, .size = {160, 224}});
            self.cardNode = card;

            // The other screens.
            struct Hub {
              const char* name;
              const char* caption;
              void (Profile::*handler)();
              float x, y;
            };
            const Hub hubs[] = {
                {"btnStamp", "スタンプ", &Profile::OnChangeStamp, -145, -270},
                {"btnCyalume", "サイリウム", &Profile::OnCyalume, 145, -270},
                {"btnRecord", "戦績", &Profile::OnRecord, -145, -360},
                {"btnRecordHistory", "対戦履歴", &Profile::OnRecordHistory, 145, -360},
            };
            // The handler pointer is copied into each listener, because hubs ends with this
            // function while the buttons keep their listeners.
            for (const Hub& h : hubs)
              popupui::CaptionButton(root, h.name, {.pos = {h.x, h.y}, .size = {260, 72}},
                                     h.caption)
                  .onClick.AddListener([&self, handler = h.handler] { (self.*handler)(); });
            popupui::CaptionButton(root, "btnClose", {.pos = {0, -475}, .size = {240, 72}},
                                   "閉じる", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnClose(); });

            // These must be set before SetData runs: a template without a build function makes the
            // methods above skip that part.
            self.prefabCommon_MemberInfo = Common_MemberInfoTemplate();
            self.prefabCommon_Card = Common_CardTemplate(Common_Card_Base::card_small);
            self.prefabSyougouUI = SyougouUITemplate();
            self.prefabCardInformation = CardInformationTemplate();
            return self;
          }};
}
