/*
 * Maps a reward code to a name, a picture name or a visible widget. A table of known codes decides
 * which plain numbers count as rewards, and SetReward then takes one of three ways: the card
 * template, an icon by id, or a built-in item picture. Pictures may arrive after the call has
 * returned, so each request for an image takes a new number from a counter kept on the image's
 * node. The callback applies its picture only while that number is still the latest.
 */
#include "services/icons/RewardManager.h"

#include <cstdint>

#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "foundation/TextFormat.h"
#include "services/icons/IconManager.h"
#include "services/image/ImageLoder.h"

using mallowfen::Format;

namespace {

// Coins and emeralds: 1 up to 100, 2 up to 200, 3 above.
int AmountTier(int amount) {
  // Both bounds belong to the lower tier: 100 gives 1, 101 and 200 give 2, 201 gives 3. Zero and
  // negative amounts give 1.
  return amount <= 100 ? 1 : amount <= 200 ? 2 : 3;
}

// Tickets: 1 below 3, 2 for 3 to 5, 3 from 6.
int CountTier(int count) {
  return count < 3 ? 1 : count <= 5 ? 2 : 3;
}

struct Row {
  RewardManager::RewardType type;
  const char* name;
};

// A code counts as known only if it has a row here, so a new RewardType needs one too, or its
// plain number is ignored by SetReward and reported as reward_none. An empty name marks a known
// type without a display name.
constexpr Row kRows[] = {
    {RewardManager::reward_heartitem, "ハート全回復"},
    {RewardManager::reward_heart, "ハート"},
    {RewardManager::reward_coin, "コイン"},
    {RewardManager::reward_emerald, ""},
    {RewardManager::reward_card, "カード"},
    {RewardManager::reward_icon, "アイコン"},
    {RewardManager::reward_syougou, "称号"},
    {RewardManager::reward_shutamp, "シュタンプ"},
    {RewardManager::reward_cyalume, "サイリウム"},
    {RewardManager::reward_ticket_exp, "育成ばいぞう券"},
    {RewardManager::reward_ticket_coin, "コインばいぞう券"},
    {RewardManager::reward_ticket_fugou, "富豪なりすまし券"},
    {RewardManager::reward_ticket_daifugou, "duzなりすまし券"},
    {RewardManager::reward_ticket_gacha, "ガチャチ券"},
    {RewardManager::reward_diamond, ""},
    {RewardManager::reward_ticket_lootery, ""},
    {RewardManager::reward_shinmitudo, ""},
    {RewardManager::reward_key_silver, ""},
    {RewardManager::reward_key_gold, ""},
    {RewardManager::reward_box_gold, ""},
    {RewardManager::reward_box_rainbow, ""},
    {RewardManager::reward_gp_item, ""},
    {RewardManager::reward_oshimen_point, ""},
    {RewardManager::reward_ticket_present, ""},
};

// Compares plain numbers, so any int may be passed; null means the code has no row. The result
// points into the constant table and stays valid.
const Row* FindRow(int code) {
  for (const Row& row : kRows)
    if (row.type == code) return &row;
  return nullptr;
}

// Shows the picture in the widget when both still exist.
// The number of the reward an image was last given: a reused list row's
// image is given another reward before the picture of its earlier one has
// come, and that late picture must not land on it.
class RewardImageTicket : public engine::Component {
 public:
  std::uint64_t current = 0;
};

// The counter is created on first use and raised before it is returned, so the first ticket is 1.
// Raising it is what voids the tickets handed out earlier for the same node.
std::uint64_t NextTicket(engine::Image& img) {
  auto* ticket = img.node().GetComponent<RewardImageTicket>();
  if (!ticket) ticket = &img.node().AddComponent<RewardImageTicket>();
  return ++ticket->current;
}

ImageLoder::OnLoadSprite ShowIn(engine::Image* img, std::uint64_t ticket) {
  // The callback holds a Ref instead of the bare pointer because the widget may be destroyed
  // before the picture comes; get() then yields null.
  engine::Ref<engine::Image> target(img);
  return [target, ticket](engine::SpritePtr sp) {
    engine::Image* image = target.get();
    // A failed load leaves the widget as it was, neither cleared nor shown.
    if (!sp || !image) return;
    auto* mark = image->node().GetComponent<RewardImageTicket>();
    // If a row took ticket 4 for one reward and 5 for the next, the picture for 4 stops here even
    // when it arrives last.
    if (mark && mark->current != ticket) return;  // a later reward's image now
    image->SetSprite(std::move(sp));
    image->node().SetActive(true);
  };
}

}  // namespace

RewardManager::RewardType RewardManager::GetRewardType(int reward) {
  const Row* row = FindRow(reward);
  return row ? row->type : reward_none;
}

// An empty result means either an unknown code or a known type without a name; GetRewardType tells
// the two apart.
std::string RewardManager::GetRewardName(int reward) {
  const Row* row = FindRow(reward);
  return row ? row->name : "";
}

// What the count and the id mean depends on the type. 150 coins give "icon_coin_02" through the
// amount tier; reward_ticket_exp with id 2 and count 5 gives "icon_gticket_2_02" through the count
// tier. Glowsticks and reward_shinmitudo put the id itself in the name, and the other types ignore
// both values.
std::optional<std::string> RewardManager::GetItemPictureName(RewardType reward, int rewardCnt,
                                                             int rewardId) {
  switch (reward) {
    case reward_heartitem:
      return "icon_heart_full";
    case reward_heart:
      return Format("icon_heart_{0:D2}", 1);
    case reward_coin:
      return Format("icon_coin_{0:D2}", AmountTier(rewardCnt));
    case reward_emerald:
      return Format("icon_emerald_{0:D2}", AmountTier(rewardCnt));
    case reward_syougou:
      return Format("icon_syougou_{0:D2}", 1);
    case reward_cyalume:
      return Format("icon_cyalume_{0:D2}", rewardId);
    case reward_ticket_exp:
      return Format("icon_gticket_{0}_{1:D2}", rewardId, CountTier(rewardCnt));
    case reward_ticket_coin:
      return Format("icon_cticket_{0}_{1:D2}", rewardId, CountTier(rewardCnt));
    case reward_ticket_fugou:
      return Format("icon_narisumasi_{0:D2}", 2);
    case reward_ticket_daifugou:
      return Format("icon_narisumasi_{0:D2}", 1);
    case reward_ticket_gacha:
      return "icon_gacha_01";
    case reward_diamond:
      return "icon_diamond_01";
    case reward_ticket_lootery:
      return "icon_lottery-card";
    case reward_shinmitudo:
      return Format("icon_shinmitudo_{0:D2}", rewardId);
    case reward_key_silver:
      return "icon_key_silver";
    case reward_key_gold:
      return "icon_key_gold";
    case reward_box_gold:
      return "icon_rockbox_gold";
    case reward_box_rainbow:
      return "icon_rockbox_rainbow";
    case reward_gp_item:
      return "icon_amulet";
    case reward_oshimen_point:
      return "icon_oshimenPt";
    case reward_ticket_present:
      return "icon_tokubetuKen";
    default:
      return std::nullopt;
  }
}

void RewardManager::SetReward(int reward, int rewardCnt, int rewardId, engine::Image* img,
                              const RewardCardTemplate& cardTemplate, engine::Node* parent) {
  // Checked before the cast, so the overload below gets only codes that have a row.
  if (!FindRow(reward)) return;
  SetReward(static_cast<RewardType>(reward), rewardCnt, rewardId, img, cardTemplate, parent);
}

void RewardManager::SetReward(RewardType reward, int rewardCnt, int rewardId, engine::Image* img,
                              const RewardCardTemplate& cardTemplate, engine::Node* parent) {
  // Any picture still on its way for the image's earlier reward is void.
  const std::uint64_t ticket = img ? NextTicket(*img) : 0;
  // A card is drawn by the template under the parent, not in the image, so img may be null here.
  // If the template, the parent, the master data or the card itself is missing, nothing is made
  // and the caller is not told.
  if (reward == reward_card) {
    if (!cardTemplate || !parent) return;
    MasterData* master = MasterData::Instance();
    if (!master || !master->mstIdolCardList) return;
    std::shared_ptr<MstIdolCard> card = master->mstIdolCardList->FindByCardId(rewardId);
    if (card) cardTemplate(*parent, card);
    return;
  }
  if (!img) return;
  if (reward == reward_icon) {
    IconManager::GetPlayerIcon(rewardId, ShowIn(img, ticket));
    return;
  }
  if (reward == reward_shutamp) {
    IconManager::GetShutampIcon(rewardId, ShowIn(img, ticket));
    return;
  }
  // An empty result, as for reward_none, leaves the image as it is.
  if (auto picture = GetItemPictureName(reward, rewardCnt, rewardId))
    ImageLoder::Ensure().LoadLocalSprite(folderIconItemPath, *picture, ShowIn(img, ticket), true);
}

void RewardManager::LoadLocalImage(const std::string& folderPath, const std::string& fileName,
                                   engine::Image* image) {
  // Takes a ticket as SetReward does, so a picture still loading for an earlier reward cannot
  // replace this one.
  if (!image) return;
  ImageLoder::Ensure().LoadLocalSprite(folderPath, fileName, ShowIn(image, NextTicket(*image)),
                                       true);
}
