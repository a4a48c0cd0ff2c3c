/*
 * Fills one member tile from a userCollection record and handles its tap. The template builds the
 * nodes and stores references to them in the component; SetData then derives the member, the owned
 * total and the new flag from the record and writes them into those nodes. A tap runs the owner's
 * delegate first and then, for a tile marked new, asks the server to clear the flag. The badge
 * goes off only when that reply reports success.
 */
#include "collection/CollectionItem.h"

#include <string>
#include <utility>

#include "api/Client.h"
#include "api/protocol/resetNewFlg.h"
#include "data/master/MstIdolMember.h"
#include "data/model/userCollection.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "services/BuiltinResources.h"
#include "services/audio/AudioManager.h"
#include "services/image/ImageLoder.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"

namespace {
const engine::Color kInk = engine::Color::FromRGBA8(0x53, 0x37, 0x00);
constexpr const char* kColumns[CollectionItem::kStockColumns] = {"N", "R", "SR", "UR", "SEC"};
}  // namespace

// Releases whatever the delegate captured; OnClick checks for an empty delegate.
void CollectionItem::OnDestroy() {
  onClick = nullptr;
}

int CollectionItem::mstCnt() const {
  return collection ? collection->mstCardCnt : 0;
}

std::array<int, CollectionItem::kStockColumns> CollectionItem::CountStocks(
    const userCollection& record) {
  std::array<int, kStockColumns> counts{};
  if (!record.userCardCntList) return counts;
  for (const auto& entry : *record.userCardCntList) {
    // The range test protects the index below: type 11 would give column 5, one past the end, and
    // type 0 would be truncated to column 0 and counted as N.
    if (!entry || entry->rarityType < 1 || entry->rarityType > 10) continue;
    // Integer division pairs the types: 5 and 6 both give 2, the SR column, and their counts add
    // up there.
    counts[static_cast<std::size_t>((entry->rarityType - 1) / 2)] += entry->cardCnt;
  }
  return counts;
}

// Accepts a null record: the names become empty, the counts zero and the badge hidden. userCnt
// sums every entry whatever its rarity type, while the columns skip types outside 1 to 10, so the
// total can exceed the sum of the columns.
void CollectionItem::SetData(std::shared_ptr<userCollection> record, OnClickDelegate click) {
  isArchive = false;
  collection = std::move(record);
  onClick = std::move(click);
  mstIdol = collection ? collection->mstIdol() : nullptr;
  userCnt = 0;
  if (collection && collection->userCardCntList)
    for (const auto& entry : *collection->userCardCntList)
      if (entry) userCnt += entry->cardCnt;
  hasNew = collection && collection->isNew;
  if (txtName) txtName->text = mstIdol ? mstIdol->memberName : std::string();
  if (txtNameRomaji) txtNameRomaji->text = mstIdol ? mstIdol->romajiName : std::string();
  LoadMemberImage();
  SetCardStock();
  if (goNew) goNew->SetActive(hasNew);
}

void CollectionItem::LoadMemberImage() {
  if (!mstIdol) return;
  // The callback holds this reference instead of the tile itself, and checks it before use because
  // the image may be gone when the sprite arrives.
  engine::Ref<engine::Image> image = imgMember;
  // The member id is padded to two digits, so member 7 loads photo_main_text_07_s.
  ImageLoder::Ensure().LoadLocalSprite(
      "iconMemberList", mallowfen::Format("photo_main_text_{0:D2}_s", mstIdol->memberId),
      [image](engine::SpritePtr sprite) {
        engine::Image* img = image.get();
        if (!img || !sprite) return;
        img->SetSprite(sprite);
        // White removes the placeholder tint set by the template, which would otherwise colour the
        // photo.
        img->SetColor(engine::Color::white());
        img->node().SetActive(true);
      },
      true);
}

void CollectionItem::SetCardStock() {
  std::array<int, kStockColumns> counts{};
  if (collection) counts = CountStocks(*collection);
  for (std::size_t i = 0; i < txtStocks.size(); ++i)
    if (engine::Text* text = txtStocks[i].get()) text->text = std::to_string(counts[i]);
}

// The delegate runs on every tap, new or not; only the server request depends on hasNew and a
// known member.
void CollectionItem::OnClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  if (onClick) onClick(mstIdol);
  if (!hasNew || !mstIdol) return;
  Client* client = Client::Instance();
  if (!client) return;
  if (client->ResetNewFlg(mallowfen::protocol::resetNewFlg::flg_card, mstIdol->memberId,
                          IndicatorReply(this, &CollectionItem::OnResetNewFlg)))
    Indicator::Show(1.0f);
}

void CollectionItem::OnResetNewFlg(ClientBase::RESULTTYPE result,
                                   std::shared_ptr<mallowfen::protocol::resetNewFlg> message) {
  // On failure hasNew and the badge stay as they are, so the next tap sends the request again.
  if (result != ClientBase::SUCCESS)
    return MenuPopup::ShowAPIErrorDialog(result, std::move(message), nullptr, false);
  hasNew = false;
  if (goNew) goNew->SetActive(false);
}

engine::Template<CollectionItem> CollectionItemTemplate() {
  return {
      "CollectionItem", [](engine::Node& root) -> CollectionItem& {
        ui::Rect{.size = {190, 260}}.ApplyTo(root.rect());
        auto& self = root.AddComponent<CollectionItem>();
        engine::Button& tile = ui::Button(root, "btnTile", ui::Fill(),
                                          BuiltinResources::LoadSprite("ui/collection/tile"));
        tile.node().GetComponent<engine::Image>()->SetColor(engine::Color::white());
        tile.onClick.AddListener([&self] { self.OnClick(); });
        engine::Image& photo =
            ui::Image(root, "imgMember",
                      {.pos = {0, -8}, .size = {120, 130}, .anchor = ui::kTop, .pivot = ui::kTop},
                      nullptr, engine::Color::FromRGBA8(0xE8, 0xDC, 0xEE));
        // The photo, labels and badges lie over btnTile; with raycasts off they leave the tap to
        // the button.
        photo.raycastTarget = false;
        self.imgMember = photo;
        engine::Text& name = ui::PlainLabel(
            root, "txtName",
            {.pos = {0, -148}, .size = {184, 28}, .anchor = ui::kTop, .pivot = ui::kTop}, 20);
        name.SetColor(kInk);
        name.raycastTarget = false;
        self.txtName = name;
        engine::Text& romaji = ui::PlainLabel(
            root, "txtNameRomaji",
            {.pos = {0, -176}, .size = {184, 20}, .anchor = ui::kTop, .pivot = ui::kTop}, 14);
        romaji.SetColor(kInk);
        romaji.raycastTarget = false;
        self.txtNameRomaji = romaji;
        engine::Node& stocks = ui::Box(
            root, "stocks",
            {.pos = {0, 8}, .size = {184, 56}, .anchor = ui::kBottom, .pivot = ui::kBottom});
        if (engine::SpritePtr row = BuiltinResources::LoadSprite("ui/collection/stock_row"))
          ui::Image(stocks, "row", ui::Fill(), row).raycastTarget = false;
        for (int i = 0; i < CollectionItem::kStockColumns; ++i) {
          // Columns sit at -74, -37, 0, 37 and 74. The step leaves one unit between labels 36
          // wide, and four steps plus one label make 184, the width of the stocks box.
          const float x = -74.0f + 37.0f * static_cast<float>(i);
          engine::Text& caption = ui::Label(stocks, mallowfen::Format("txtRarity{0}", i),
                                            {.pos = {x, 14}, .size = {36, 22}}, 14, kColumns[i]);
          caption.SetColor(engine::Color::FromRGBA8(0x9A, 0x5A, 0xB0));
          caption.raycastTarget = false;
          engine::Text& count = ui::Label(stocks, mallowfen::Format("txtStock{0}", i),
                                          {.pos = {x, -12}, .size = {36, 26}}, 18, "0");
          count.SetColor(kInk);
          count.raycastTarget = false;
          // Only the count is kept, since SetCardStock rewrites it while the caption stays fixed.
          self.txtStocks[static_cast<std::size_t>(i)] = count;
        }
        engine::Image& badge = ui::Image(
            root, "goNew",
            {.pos = {-6, -6}, .size = {64, 30}, .anchor = ui::kTopRight, .pivot = ui::kTopRight},
            nullptr, engine::Color::FromRGBA8(0xE8, 0x30, 0x50));
        badge.raycastTarget = false;
        ui::Label(badge.node(), "txtNew", ui::Fill(), 18, "NEW").raycastTarget = false;
        self.goNew = badge.node();
        engine::Image& lock = ui::Image(
            root, "goLock",
            {.pos = {6, -6}, .size = {40, 40}, .anchor = ui::kTopLeft, .pivot = ui::kTopLeft},
            nullptr, engine::Color::FromRGBA8(0xF0, 0xB0, 0x20));
        lock.raycastTarget = false;
        ui::Label(lock.node(), "txtLock", ui::Fill(), 16, "ホーム").raycastTarget = false;
        self.goLock = lock.node();
        // Both marks start hidden: SetData shows the badge for a new record, and ActiveLockIcon
        // switches the lock.
        badge.node().SetActive(false);
        lock.node().SetActive(false);
        return self;
      }};
}
