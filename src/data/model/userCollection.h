#pragma once

#include <memory>
#include <vector>

#include "foundation/JSonBasedList.h"
#include "foundation/RecordJson.h"

class MstIdolMember;

// Collection summary of one member: owned cards by rarity.
class userCollection : public mallowfen::IJsonBasedObject {
 public:
  class userCardCnt {
   public:
    int rarityType = 0;
    int cardCnt = 0;  // from "userCardCnt"
    bool ParseJSON(const recordjson::Json& json);
  };

  std::shared_ptr<std::vector<std::shared_ptr<userCardCnt>>> userCardCntList;
  int memberId = 0;
  int intimacyLevel = 0;
  int mstCardCnt = 0;
  bool isNew = false;

  // The member's master record, looked up while parsing (null when the
  // master table lacks it).
  std::shared_ptr<MstIdolMember> mstIdol() const { return mstIdol_; }
  void mstIdol(std::shared_ptr<MstIdolMember> member) { mstIdol_ = std::move(member); }

  bool ParseJSON(const recordjson::Json& json) override;
  // Takes the argument's values and a new list of its counts (the entries
  // themselves are shared).
  void Copy(const userCollection& to);

 private:
  std::shared_ptr<MstIdolMember> mstIdol_;
};

extern template class mallowfen::JSonBasedList<userCollection>;
class userCollectionList : public mallowfen::JSonBasedList<userCollection> {
 public:
  userCollectionList() : JSonBasedList("userCollectionList") {}
  std::shared_ptr<userCollection> FindById(int memberId) const;
};
