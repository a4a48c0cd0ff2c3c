/*
 * Shows the list of gacha groups and takes a draw from the price button to the draw scene.
 * Show(true) leads to ShowGacha, which empties the list and requests the groups; OnGachaInfo turns
 * the reply into summaries and rows, then starts a routine that fetches the banners. A press in a
 * row comes back through OnGacha, which opens a confirmation, and a yes there sends the draw. The
 * group list kept from the last successful reply is what OnGacha looks its ids up in, so rows and
 * list have to come from the same reply.
 */
#include "shop/gacha/GachaSelect.h"

#include <algorithm>

#include "api/Client.h"
#include "api/protocol/gacha.h"
#include "api/protocol/getGachaInfo.h"
#include "app/Main.h"
#include "app/TitleScene.h"
#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "data/master/MstGachaGroup.h"
#include "data/model/userData.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Text.h"
#include "foundation/Debug.h"
#include "services/audio/AudioManager.h"
#include "services/image/WebImageLoader.h"
#include "shop/gacha/GachaConfirm.h"
#include "shop/gacha/GachaItem.h"
#include "shop/gacha/GachaItemDia.h"
#include "shop/gacha/GachaPopups.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void GachaSelect::Show(bool active) {
  if (active) {
    if (goMessage) goMessage->SetActive(false);
    if (AudioManager* audio = AudioManager::Instance())
      audio->PlayBGM("BGM_01", GameData::Instance().enableBgmIntro);
    node().SetActive(true);
    ShowGacha();
    return;
  }
  node().SetActive(false);
}

void GachaSelect::ShowGacha() {
  // Stops the banner routine of the previous list before its rows are destroyed, so that two
  // routines never load banners side by side.
  if (download_.valid()) StopRoutine(download_);
  gachaItemList.clear();
  if (engine::Node* parent = goParent.get())
    for (std::size_t i = 0; i < parent->childCount(); ++i)
      parent->GetChild(i)->Destroy();
  // With downloads turned off no request is sent: the list, already emptied, stays empty and the
  // message takes its place.
  if (!GameData::Instance().enableDownloadBundle) {
    if (goMessage) goMessage->SetActive(true);
    return;
  }
  Client* client = Client::Instance();
  const auto& user = GameData::Instance()._userData;
  // The busy indicator goes up just when the client accepts the request. Without user data the
  // member id sent is 0.
  if (client && client->GetGachaInfo(user ? user->memberId : 0,
                                     IndicatorReply(this, &GachaSelect::OnGachaInfo)))
    Indicator::Show(1.0f);
}

void GachaSelect::OnGachaInfo(ClientBase::RESULTTYPE result,
                              std::shared_ptr<mallowfen::protocol::getGachaInfo> m) {
  // On a failure the tab stays as ShowGacha left it, without rows, and the stored ticket count and
  // group list keep their earlier values.
  if (result != ClientBase::SUCCESS || !m)
    return MenuPopup::ShowAPIErrorDialog(result, m, nullptr, false);
  cardGachaTicketCnt = m->cardGachaTicketCnt;
  mstGachaGroupList = m->mstGachaGroupList;
  engine::Node* parent = goParent.get();
  if (!parent) return;
  GameData& data = GameData::Instance();
  const int n = data._userData ? data._userData->diamondPieceCnt : 0;

  // Counts rows across both kinds, so the groups carry on from the diamond row: they start at 1
  // when that row exists and at 0 when it doesn't.
  int row = 0;
  if (diaItem.build) {
    engine::Node& item = ui::ListItem(*parent, row++);
    item.AddComponent<engine::LayoutElement>().preferredHeightValue = 84;
    engine::Instantiate(diaItem, item).Show(n, gachaDiaMaxCount);
  }
  // Shows the maximum message once per time the limit is reached. At 50 pieces the dialog opens
  // and the flag is set; another reply with 50 shows nothing; a reply with 49 clears the flag, so
  // the next 50 opens the dialog again.
  if (data._userData) {
    if (n <= gachaDiaMaxCount - 1) {
      data._userData->enableMaxDiaMsg = false;
    } else if (!data._userData->enableMaxDiaMsg) {
      data._userData->enableMaxDiaMsg = true;
      MenuPopup::ShowDialogOK("", ConstLanguage::gachaDiaMaxMsg, nullptr, false);
    }
  }

  // Sorts a separate vector, which leaves the order of the stored list alone. Null groups are
  // dropped here because the comparison and the loop below dereference each entry. The stable sort
  // keeps groups with equal dispIndex in list order.
  std::vector<std::shared_ptr<MstGachaGroup>> groups;
  if (mstGachaGroupList)
    for (const auto& g : *mstGachaGroupList)
      if (g) groups.push_back(g);
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a->dispIndex < b->dispIndex; });

  gachaSummaries.clear();
  for (const auto& g : groups) {
    auto s = std::make_shared<GachaSummary>();
    s->groupId = g->gachaGroupId;
    s->type = g->gachaType;
    s->imageUrl = g->imageUrl;
    s->dispDt = g->dispDt;
    // Each summary gets a detail object of its own, which exists even when the group has none, so
    // the pointer isn't null for the row.
    s->gachaDetail = std::make_shared<::gachaDetail>();
    if (g->gachaDetail) s->gachaDetail->Copy(*g->gachaDetail);
    // The member id and remaining count come from the reply as a whole, not from the group, and
    // are filled in for type 3 alone; other types keep 0.
    if (s->type == 3) {
      s->memberId = m->memberId;
      s->remainCnt = m->remainCnt;
    }
    s->isTicket = g->isUseGachaTicket;
    s->ticket = m->cardGachaTicketCnt;
    // Needs both conditions: at least 50 pieces held and a group that asks for the second
    // confirmation. With 49 pieces it is false whatever the group says.
    s->isSec = n >= gachaDiaMaxCount && g->isSecConfirm;
    // Looks for the options of exactly 1 and 10 draws. Options with another lotCnt get no price
    // here, and a missing one leaves its pointer null.
    if (g->mstGachaList) {
      if (auto one = g->mstGachaList->FindByLotCnt(1))
        s->single = std::make_shared<GachaAttribute>(GachaAttribute{one->gachaId, one->cost});
      if (auto ten = g->mstGachaList->FindByLotCnt(10))
        s->multi = std::make_shared<GachaAttribute>(GachaAttribute{ten->gachaId, ten->cost});
    }
    gachaSummaries.push_back(std::move(s));
  }

  // The rows hold a Ref instead of a plain pointer, so a press that arrives after the tab is gone
  // does nothing.
  engine::Ref<GachaSelect> self(this);
  for (const auto& s : gachaSummaries) {
    if (!gachaItem.build) break;
    engine::Node& item = ui::ListItem(*parent, row++);
    item.AddComponent<engine::LayoutElement>().preferredHeightValue = 370;
    GachaItem& r = engine::Instantiate(gachaItem, item);
    r.SetData(s, [self](int groupId, int id, int memberId) {
      if (GachaSelect* tab = self.get()) tab->OnGacha(groupId, id, memberId);
    });
    gachaItemList.emplace_back(&r);
  }
  // The handle is kept so that the next ShowGacha can stop the routine.
  download_ = StartRoutine(DownloadImage());
}

engine::Routine GachaSelect::DownloadImage() {
  // Walks a copy, because the routine is suspended between banners and a change to gachaItemList
  // in that time would invalidate the loop's iterators. Banners load one after another, in row
  // order.
  const std::vector<engine::Ref<GachaItem>> rows = gachaItemList;
  for (const auto& ref : rows) {
    GachaItem* row = ref.get();
    if (!row || !row->gachaSummary || row->gachaSummary->imageUrl.empty()) continue;
    // Shared with the callback, not a plain local: the answer may come after this routine was
    // stopped and its frame freed.
    auto answered = std::make_shared<bool>(false);
    WebImageLoader::Ensure().Load(row->gachaSummary->imageUrl, *row,
                                  [ref, answered](engine::SpritePtr sprite) {
                                    *answered = true;
                                    if (GachaItem* it = ref.get()) it->SetImage(sprite);
                                  });
    // Kept in a local: a temporary awaiter in the co_await is destroyed
    // twice by the compiler in use.
    engine::WaitUntil arrived{[answered, ref] { return *answered || !ref.get(); }};
    co_await arrived;
  }
}

// Looks the group and option up again from their ids, and ends after the button sound if either is
// unknown. A found option implies a group, which is why group is used below without a check.
void GachaSelect::OnGacha(int groupId, int id, int memberId) {
  popupsound::Button();
  if (!mstGachaGroupList) return;
  std::shared_ptr<MstGachaGroup> group = mstGachaGroupList->FindById(groupId);
  std::shared_ptr<MstGacha> option =
      group && group->mstGachaList ? group->mstGachaList->FindById(id) : nullptr;
  if (!option) return;
  GachaConfirm* confirm = MenuPopup::Open<GachaPopups::GachaConfirm>(PopupPlace::stacked);
  if (!confirm) return;
  const auto& user = GameData::Instance()._userData;
  const int coin = user ? user->coin : 0;
  engine::Ref<GachaSelect> self(this);
  // Copied out so that the callback needs neither the option nor the list, which a new reply may
  // replace while the confirmation is open.
  const int gachaId = option->gachaId;
  auto onFinish = [self, gachaId, memberId](bool isGacha) {
    if (!isGacha) return;
    if (GachaSelect* tab = self.get()) tab->OnSendGacha(gachaId, memberId);
  };
  // Tickets come before coins, and just for a single draw in a group that accepts them. With 3
  // tickets such a draw calls ShowConfirm(3, 1, 1, 2), however few coins there are. A ten-card
  // draw goes by coins: 400 coins against a cost of 500 gives the error, while exactly 500 passes.
  if (cardGachaTicketCnt >= 1 && option->lotCnt == 1 && group->isUseGachaTicket)
    confirm->ShowConfirm(cardGachaTicketCnt, 1, 1, 2, onFinish);
  else if (coin < option->cost)
    confirm->ShowError(1);
  else
    confirm->ShowConfirm(coin, option->cost, option->lotCnt, 1, onFinish);
}

void GachaSelect::OnSendGacha(int id, int memberId) {
  Client* client = Client::Instance();
  if (client && client->Gacha(id, memberId, IndicatorReply(this, &GachaSelect::OnGachaResult)))
    Indicator::Show(1.0f);
}

void GachaSelect::OnGachaResult(ClientBase::RESULTTYPE result,
                                std::shared_ptr<mallowfen::protocol::gacha> m) {
  if (result != ClientBase::SUCCESS || !m)
    return MenuPopup::ShowAPIErrorDialog(result, m, nullptr, false);
  GameData& data = GameData::Instance();
  // Read from GameData, not from the reply object, so it has to be stored there before this
  // handler runs.
  const int prizeType = data.gacha_prizeType;
  if (prizeType != mallowfen::protocol::gacha::CARD &&
      prizeType != mallowfen::protocol::gacha::ICON) {
    // Nothing to reveal: the player stays on the tab, and the next menu
    // load opens whatever it would have opened.
    Debug::LogWarning("gacha: a draw of prize type ", prizeType, " has no reveal");
    return;
  }
  // Set after the prize type check, so that a draw without a reveal leaves selectScene as it was,
  // and before the scene load.
  data.selectScene = TitleSceneIds::GACHA;
  Main::LoadGacha();
}

void GachaSelect::OnClickTitle() {
  popupsound::Button();
  if (TitleScene* title = TitleScene::Instance()) title->ShowTitle(false);
}

engine::Template<GachaSelect> GachaSelectTemplate() {
  return {"GachaSelect", [](engine::Node& root) -> GachaSelect& {
            ui::Image(root, "bg", ui::Fill(), nullptr, engine::Color::FromRGBA8(0xFB, 0xEF, 0xD6));
            auto& self = root.AddComponent<GachaSelect>();
            self.diaItem = GachaItemDiaTemplate();
            self.gachaItem = GachaItemTemplate();
            engine::Text& message =
                popupui::Text(root, "goMessage", {.pos = {0, 0}, .size = {560, 160}}, 28,
                              "ダウンロードがオフのため\nガチャを表示できません。");
            self.goMessage = &message.node();
            message.node().SetActive(false);

            // The rows scroll between the header and the footer.
            engine::Node& content =
                ui::VerticalScrollView(
                    root, "scroll", ui::Fill({.left = 10, .bottom = 150, .right = 10, .top = 160}))
                    .content;
            // Without forced expansion the rows keep their preferred heights. The diamond row and
            // two groups take 8 + 84 + 12 + 370 + 12 + 370 + 8 = 864 units.
            auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
            column.childForceExpandHeight = false;
            column.spacing = 12;
            column.padding.top = 8;
            column.padding.bottom = 8;
            self.goParent = &content;
            return self;
          }};
}
