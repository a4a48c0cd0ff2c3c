/*
 * Keeps a list of store purchase records as JSON text in one file and finds records in it again.
 * Saving runs ToJson and hands the text to the file helper. Loading is two steps: LoadPurchaseList
 * returns the file text without touching the list, and FromJson turns such text into a new list.
 * Both file methods build the path from the same name constant, so they meet at the same file.
 */
#include "data/model/androidSavePurchase.h"

#include <exception>
#include <filesystem>

#include "data/model/RecordStorage.h"
#include "foundation/JSONObject.h"
#include "foundation/RecordJson.h"
#include "foundation/Debug.h"
#include "foundation/Utility.h"

using mallowfen::JSONObject;
using namespace recordjson;

std::string androidSavePurchaseList::ToJson() const {
  auto array = JSONObject::Create(JSONObject::Type::ARRAY);
  // Null entries are left out of the text, so a list of three pointers with one null is written as
  // two records.
  for (const auto& r : androidSavePurchases) {
    if (!r) continue;
    auto jo = JSONObject::Create(JSONObject::Type::OBJECT);
    jo->AddField("purchaseTransactionId", r->purchaseTransactionId);
    jo->AddField("signature", r->signature);
    jo->AddField("purchaseResultJson", r->purchaseResultJson);
    jo->AddField("transactionId", r->transactionId);
    array->Add(jo);
  }
  auto root = JSONObject::Create(JSONObject::Type::OBJECT);
  root->AddField("androidSavePurchases", array);
  return root->Print(false);
}

// Returns null when the text cannot be parsed or its root is not an object, which callers can tell
// apart from a list without records.
std::shared_ptr<androidSavePurchaseList> androidSavePurchaseList::FromJson(
    const std::string& text) {
  Json root;
  try {
    root = JSONObject::Create(text);
  } catch (const std::exception& e) {
    Debug::LogWarning("data: androidSavePurchaseList::FromJson cannot read its text: ", e.what());
    return nullptr;
  }
  if (!root || !root->IsObject()) return nullptr;
  auto list = std::make_shared<androidSavePurchaseList>();
  // An element that is not an object still yields a record with default fields: an array holding
  // one object and the number 5 gives two records, so positions match the array.
  for (const Json& e : Elements(Field(root, "androidSavePurchases"))) {
    auto r = std::make_shared<androidSavePurchase>();
    if (e && e->IsObject()) {
      r->purchaseTransactionId = Long(e, "purchaseTransactionId");
      r->signature = Str(e, "signature");
      r->purchaseResultJson = Str(e, "purchaseResultJson");
      r->transactionId = Str(e, "transactionId");
    }
    list->androidSavePurchases.push_back(r);
  }
  return list;
}

bool androidSavePurchaseList::SavePurchaseList() const {
  const std::string path = recordstorage::FilePath(name);
  // The last argument must agree with the one LoadPurchaseList passes to LoadCFile, or the saved
  // text will not read back. An empty path skips the write and the result is still true.
  if (!path.empty()) mallowfen::Utility::SaveCFile(path, ToJson(), true);
  return true;
}

std::optional<std::string> androidSavePurchaseList::LoadPurchaseList() const {
  const std::string path = recordstorage::FilePath(name);
  std::error_code ec;
  // The error_code overload reports a failed file check as false instead of throwing, so a missing
  // file ends as nullopt.
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  return mallowfen::Utility::LoadCFile(path, true);
}

std::shared_ptr<androidSavePurchase> androidSavePurchaseList::FindBySignature(
    const std::string& signature) const {
  // Scans in list order and skips null entries; with duplicate signatures the earliest record
  // wins. The caller shares the record with the list, so changes to it show up in the next ToJson.
  for (const auto& r : androidSavePurchases)
    if (r && r->signature == signature) return r;
  return nullptr;
}

std::shared_ptr<androidSavePurchase> androidSavePurchaseList::FindByTransactionId(
    const std::string& transactionId) const {
  for (const auto& r : androidSavePurchases)
    if (r && r->transactionId == transactionId) return r;
  return nullptr;
}
