/*
 * Reads per-member collection records, including a nested list of card counts by rarity, and links
 * each to its master record. The link is resolved during parsing, so the master data has to be
 * loaded before the reply is parsed. Copy and FindById then work on the parsed records.
 */
#include "data/model/userCollection.h"

#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<userCollection>;

using namespace recordjson;

bool userCollection::userCardCnt::ParseJSON(const Json& json) {
  if (!json) return false;
  rarityType = Int(json, "rarityType");
  cardCnt = Int(json, "userCardCnt");
  return true;
}

bool userCollection::ParseJSON(const Json& json) {
  if (!json) return false;
  memberId = Int(json, "memberId");
  intimacyLevel = Int(json, "intimacyLevel");
  auto* master = MasterData::Instance();
  // Either the master data or its member list may still be absent; the link is then null and is
  // not looked up again later by this class.
  mstIdol_ =
      master && master->mstIdolMemberList ? master->mstIdolMemberList->FindById(memberId) : nullptr;
  mstCardCnt = Int(json, "mstCardCnt");
  isNew = Bool(json, "isNew");
  // Without the key the record keeps the count list it had, which is null on a fresh record.
  if (!Has(json, "userCardCntList")) return true;
  userCardCntList = std::make_shared<std::vector<std::shared_ptr<userCardCnt>>>();
  for (const Json& element : Elements(Field(json, "userCardCntList"))) {
    auto count = std::make_shared<userCardCnt>();
    // One unreadable entry fails the whole record; entries before it are already in the list.
    if (!count->ParseJSON(element)) return false;
    userCardCntList->push_back(count);
  }
  return true;
}

void userCollection::Copy(const userCollection& to) {
  memberId = to.memberId;
  intimacyLevel = to.intimacyLevel;
  mstIdol_ = to.mstIdol_;
  mstCardCnt = to.mstCardCnt;
  isNew = to.isNew;
  // The target gets its own vector, so adding or removing counts on one side leaves the other
  // alone. It ends up non-null even when the source has no list.
  userCardCntList = std::make_shared<std::vector<std::shared_ptr<userCardCnt>>>();
  if (to.userCardCntList) *userCardCntList = *to.userCardCntList;
}

std::shared_ptr<userCollection> userCollectionList::FindById(int id) const {
  return FindFirst(*this, [&](const userCollection& r) { return r.memberId == id; });
}
