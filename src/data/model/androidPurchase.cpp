/*
 * Reads store purchases and their crediting results from JSON and writes purchases back to it.
 * Saving a purchase list turns its records into a JSON array, puts that under the list's name,
 * parses it back into the list and then saves the list, so CreateJSON and ParseJSON of a purchase
 * must agree on their keys. Results have no way back to JSON; they are found by the signature or
 * receipt they share with a purchase.
 */
#include "data/model/androidPurchase.h"

#include <algorithm>
#include <sstream>

#include "data/model/RecordStorage.h"
#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<androidPurchase>;
template class mallowfen::JSonBasedList<DistAndroidPurchaseResult>;
template class mallowfen::JSonBasedList<iosPurchase>;
template class mallowfen::JSonBasedList<DistIosPurchaseResult>;

using namespace recordjson;
using mallowfen::JSONObject;

namespace {

// Moves the kept characters forward and cuts off the rest: the nine characters {\"a\":1} become
// the seven of {"a":1}.
std::string WithoutBackslashes(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\\'), text.end());
  return text;
}

// Receipt texts stay out of debugging output; only their size shows.
std::string Hidden(const std::string& text) {
  // A text of 5 bytes shows as <5 chars>; size() counts bytes, so characters outside ASCII count
  // more than once.
  return "<" + std::to_string(text.size()) + " chars>";
}

// Builds a named block with one line per field. Field returns the object itself, so calls chain
// until Done closes the block and gives the text.
class DebugText {
 public:
  explicit DebugText(const char* name) { out_ << name << ":\n{\n"; }
  template <class V>
  DebugText& Field(const char* name, const V& value) {
    out_ << " " << name << " = " << value << "\n";
    return *this;
  }
  // For a bool this overload is preferred to the template, which would print 1 or 0.
  DebugText& Field(const char* name, bool value) {
    out_ << " " << name << " = " << (value ? "True" : "False") << "\n";
    return *this;
  }
  std::string Done() {
    out_ << "}\n";
    return out_.str();
  }

 private:
  std::ostringstream out_;
};

// Shared by both purchase lists; the record type needs a CreateJSON and the list a Name that its
// parser looks for.
template <class List>
bool SaveRebuilt(List& list) {
  auto array = JSONObject::Create(JSONObject::Type::ARRAY);
  // The array is complete before the list is parsed again below, so the loop does not walk a list
  // that is changing. Null entries are dropped.
  for (const auto& record : list)
    if (record) array->Add(record->CreateJSON());
  auto wrapper = JSONObject::Create(JSONObject::Type::OBJECT);
  // The list's parser takes the array under the list's own name, so the key has to come from
  // Name().
  wrapper->AddField(list.Name(), array);
  list.ParseJSON(wrapper);
  list.Save(recordstorage::DataFolder());
  return true;
}

}  // namespace

bool androidPurchase::ParseJSON(const Json& jo) {
  if (!jo) return false;
  purchaseTransactionId = Long(jo, "purchaseTransactionId");
  signature = Str(jo, "signature");
  // The stripping happens on reading only. Doing it again changes nothing, so the rebuild before
  // saving leaves a text that was parsed earlier as it is.
  purchaseResultJson = WithoutBackslashes(Str(jo, "purchaseResultJson"));
  return true;
}

Json androidPurchase::CreateJSON() const {
  auto jo = JSONObject::Create(JSONObject::Type::OBJECT);
  // The keys must stay equal to those in ParseJSON, or the rebuild before saving loses the values.
  jo->AddField("purchaseTransactionId", purchaseTransactionId);
  jo->AddField("signature", signature);
  jo->AddField("purchaseResultJson", purchaseResultJson);
  return jo;
}

std::string androidPurchase::ToString() const {
  return DebugText("androidPurchase")
      .Field("purchaseTransactionId", purchaseTransactionId)
      .Field("signature", Hidden(signature))
      .Field("purchaseResultJson", Hidden(purchaseResultJson))
      .Done();
}

bool DistAndroidPurchaseResult::ParseJSON(const Json& jo) {
  if (!jo) return false;
  signature = Str(jo, "signature");
  status = Int(jo, "status");
  isSandBox = Bool(jo, "isSandBox");
  distType = Int(jo, "distType");
  distCnt = Int(jo, "distCnt");
  return true;
}

std::string DistAndroidPurchaseResult::ToString() const {
  return DebugText("distAndroidPurchaseResult")
      .Field("signature", Hidden(signature))
      .Field("status", status)
      .Field("isSandBox", isSandBox)
      .Field("distType", distType)
      .Field("distCnt", distCnt)
      .Done();
}

bool iosPurchase::ParseJSON(const Json& jo) {
  if (!jo) return false;
  purchaseTransactionId = Long(jo, "purchaseTransactionId");
  receipt = Str(jo, "receipt");
  return true;
}

// Counterpart of ParseJSON for saving; a field added to one has to be added to the other.
Json iosPurchase::CreateJSON() const {
  auto jo = JSONObject::Create(JSONObject::Type::OBJECT);
  jo->AddField("purchaseTransactionId", purchaseTransactionId);
  jo->AddField("receipt", receipt);
  return jo;
}

std::string iosPurchase::ToString() const {
  return DebugText("iosPurchase")
      .Field("purchaseTransactionId", purchaseTransactionId)
      .Field("receipt", Hidden(receipt))
      .Done();
}

bool DistIosPurchaseResult::ParseJSON(const Json& jo) {
  if (!jo) return false;
  receipt = Str(jo, "receipt");
  status = Int(jo, "status");
  isSandBox = Bool(jo, "isSandBox");
  distType = Int(jo, "distType");
  distCnt = Int(jo, "distCnt");
  return true;
}

std::string DistIosPurchaseResult::ToString() const {
  return DebugText("distIosPurchaseResult")
      .Field("receipt", Hidden(receipt))
      .Field("status", status)
      .Field("isSandBox", isSandBox)
      .Field("distType", distType)
      .Field("distCnt", distCnt)
      .Done();
}

std::shared_ptr<androidPurchase> androidPurchaseList::FindBySignature(
    const std::string& signature) const {
  // Compares the whole signature, the same test as Match; null when no purchase has it.
  return FindFirst(*this, [&](const androidPurchase& r) { return r.signature == signature; });
}

bool androidPurchaseList::SavePurchaseList() {
  return SaveRebuilt(*this);
}

std::shared_ptr<DistAndroidPurchaseResult> DistAndroidPurchaseResultList::FindBySignature(
    const std::string& signature) const {
  return FindFirst(*this,
                   [&](const DistAndroidPurchaseResult& r) { return r.signature == signature; });
}

std::shared_ptr<iosPurchase> iosPurchaseList::FindByReceipt(const std::string& receipt) const {
  return FindFirst(*this, [&](const iosPurchase& r) { return r.receipt == receipt; });
}

bool iosPurchaseList::SavePurchaseList() {
  return SaveRebuilt(*this);
}

std::shared_ptr<DistIosPurchaseResult> DistIosPurchaseResultList::FindByReceipt(
    const std::string& receipt) const {
  // The receipt text is the only link from a result to its purchase, so it must be compared
  // unshortened.
  return FindFirst(*this, [&](const DistIosPurchaseResult& r) { return r.receipt == receipt; });
}
