/*
 * Lets the player pick which owned title to wear and sends the choice on closing. Initialize takes
 * the worn id and the title count from GameData, then the grid calls back to fill each cell as it
 * comes into view. Taps change selectId and the frames locally, without a request. OnClose starts
 * a chain: change the title if needed, reset the new marks if needed, then close. Each answer
 * handler either moves the chain on or shows the error and leaves the popup open.
 */
#include "social/syougou/SyougouSelect.h"

#include <algorithm>
#include <utility>

#include "api/Client.h"
#include "api/protocol/changeSyogo.h"
#include "api/protocol/resetNewFlg.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "data/model/userIcon.h"
#include "data/model/userInfo.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "services/audio/AudioManager.h"
#include "social/syougou/SyougouSelectItem.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupWidgets.h"
#include "ui/grid/ListItemContent.h"
#include "ui/grid/ScrollGrid.h"
#include "ui/grid/UICustomGridLayoutGroup.h"

namespace {

// Fetched afresh at each use; null while there is no user info, which callers treat as an empty
// list.
std::shared_ptr<userSyogoList> Titles() {
  const auto& info = GameData::Instance()._userInfo;
  return info ? info->userSyogoList : nullptr;
}

}  // namespace

void SyougouSelect::Initialize() {
  count = 0;
  const auto& user = GameData::Instance()._userData;
  // selectIdBuf keeps the id worn at opening, so OnClose can tell a real change from taps that
  // ended where they began. Without user data both are 0, meaning no title.
  selectId = selectIdBuf = user ? user->syogoId : 0;
  const auto titles = Titles();
  count = titles ? static_cast<int>(titles->size()) : 0;
  if (UICustomGridLayoutGroup* g = grid.get()) {
    // The grid keeps this callback, so it holds a Ref that is tested on each call instead of a
    // bare this.
    engine::Ref<SyougouSelect> self(this);
    g->SetOnVisibleListItem([self](ListItemContent& cell, std::function<void()> done) {
      if (SyougouSelect* s = self.get()) s->OnVisibleListItem(cell, std::move(done));
    });
    // The callback is set before the resize, so cells shown by the resize can already be filled.
    g->ReSizeScrollArea(count);
  }
  if (engine::Node* n = goNothing.get()) n->SetActive(count <= 0);
  // Read once at opening; it decides later whether closing needs the reset request.
  hasNew = titles &&
           std::any_of(titles->begin(), titles->end(), [](const auto& t) { return t && t->isNew; });
}

void SyougouSelect::OnVisibleListItem(ListItemContent& cell, std::function<void()> complete) {
  SyougouSelectItem* item = cell.node().GetComponent<SyougouSelectItem>();
  const auto titles = Titles();
  // The index is tested against both the count from opening and the list as it is now, since the
  // list is read again and may have become shorter.
  if (!item || cell.index < 0 || cell.index >= count || !titles ||
      static_cast<std::size_t>(cell.index) >= titles->size())
    return;
  std::shared_ptr<userSyogo> title = (*titles)[static_cast<std::size_t>(cell.index)];
  if (!title) return;
  engine::Ref<SyougouSelect> self(this);
  // The frame state comes from selectId, so a cell scrolled into view after a tap shows the
  // current choice, not the one from opening.
  item->SetData(
      title, title->syogoId == selectId,
      [complete = std::move(complete)] {
        if (complete) complete();
      },
      [self](int syogoId) {
        if (SyougouSelect* s = self.get()) s->OnSelect(syogoId);
      });
}

// Receives the id to wear, or 0 when the framed title was tapped. For 0 no cell with a non-zero id
// matches, so their frames go off.
void SyougouSelect::OnSelect(int syogoId) {
  selectId = syogoId;
  UICustomGridLayoutGroup* g = grid.get();
  if (!g) return;
  // Covers the cells on show; the others get their frame in OnVisibleListItem when they appear.
  for (const auto& [index, ref] : g->showObjectDic()) {
    ListItemContent* cell = ref.get();
    SyougouSelectItem* item = cell ? cell->node().GetComponent<SyougouSelectItem>() : nullptr;
    if (item && item->userSyogo) item->ActiveSelectFrame(item->userSyogo->syogoId == syogoId);
  }
}

void SyougouSelect::OnClose() {
  // A second press while a request is out would send the same change twice.
  if (sending_) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  // Opened with 7 worn, tapping 9 and then 7 again ends equal to selectIdBuf, so no change is
  // sent. Tapping 7 once gives 0, which differs and is sent to take the title off.
  if (selectId < 0 || selectId == selectIdBuf) return SendResetNew();
  Client* client = Client::Instance();
  if (!client) return;
  // The flag and the indicator are set only if the client took the request; otherwise no answer
  // would come to clear the flag and the popup could not be closed.
  if (client->ChangeSyogo(selectId, IndicatorReply(this, &SyougouSelect::OnChangeSyogo))) {
    sending_ = true;
    Indicator::Show(1.0f);
  }
}

void SyougouSelect::OnChangeSyogo(ClientBase::RESULTTYPE result,
                                  std::shared_ptr<mallowfen::protocol::changeSyogo> message) {
  // Cleared before the result is looked at, so the player can press close again after an error.
  // selectIdBuf stays as it was, which makes that press send the change again.
  sending_ = false;
  if (result != ClientBase::SUCCESS)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  SendResetNew();
}

void SyougouSelect::SendResetNew() {
  // Reached directly when the title is unchanged, or after a successful change.
  if (!hasNew) return Close();
  Client* client = Client::Instance();
  if (!client) return;
  if (client->ResetNewFlg(mallowfen::protocol::resetNewFlg::flg_syougou, 0,
                          IndicatorReply(this, &SyougouSelect::OnResetNewFlg))) {
    sending_ = true;
    Indicator::Show(1.0f);
  }
}

void SyougouSelect::OnResetNewFlg(ClientBase::RESULTTYPE result,
                                  std::shared_ptr<mallowfen::protocol::resetNewFlg> message) {
  sending_ = false;
  if (result != ClientBase::SUCCESS)
    return MenuPopup::ShowAPIErrorDialog(result, message, nullptr, false);
  // The popup goes only once the marks are reset; after a failure hasNew is still true and the
  // next close asks again.
  Close();
}

engine::Template<SyougouSelect> SyougouSelectTemplate() {
  return {"SyougouSelect", [](engine::Node& root) -> SyougouSelect& {
            popupui::Panel(root, {620, 1000});
            auto& self = root.AddComponent<SyougouSelect>();
            popupui::Text(root, "title", {.pos = {0, 445}, .size = {560, 56}}, 34, "称号変更");
            popupui::Text(root, "note", {.pos = {0, 392}, .size = {560, 36}}, 20,
                          "もう一度タップすると称号を外します");

            auto list =
                ui::VerticalScrollGrid(root, "scroll", {.pos = {0, -10}, .size = {580, 740}},
                                       engine::Color::FromRGBA8(0xF3, 0xE8, 0xF0));
            engine::Image& view = list.frame;
            UICustomGridLayoutGroup& grid = list.grid;
            grid.SetCellTemplate(SyougouSelectItemTemplate());
            // Two columns fit the 580 wide view: 14 + 270 + 12 + 270 = 566, which leaves 14 at the
            // right although the right padding is 0.
            grid.padding = {.left = 14, .right = 0, .top = 14, .bottom = 14};
            grid.SetCellSize({kSyougouSelectItemWidth, kSyougouSelectItemHeight});
            grid.SetCellSpacing({12, 12});
            grid.SetLineCount(2);
            self.grid = grid;
            engine::Text& nothing = popupui::Text(view.node(), "goNothing", {.size = {520, 80}}, 26,
                                                  "所持している称号はありません");
            // Hidden until Initialize knows the count, so the text does not flash up over a filled
            // list.
            nothing.node().SetActive(false);
            self.goNothing = nothing.node();

            popupui::CaptionButton(root, "btnClose", {.pos = {0, -440}, .size = {240, 72}},
                                   "閉じる", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnClose(); });
            return self;
          }};
}
