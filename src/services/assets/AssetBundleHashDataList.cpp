/*
 * Converts the package list between JSON text and entries, and looks entries up by name. Parse
 * checks each entry through ReadEntry and gives up at the first bad one, so a caller gets a
 * complete list or none. ToJson writes the time even when it is empty, so its text meets Parse's
 * requireTime.
 */
#include "services/assets/AssetBundleHashDataList.h"

#include <nlohmann/json.hpp>

#include "services/assets/AssetBundleUtility.h"

namespace {

// Returns false so that a check can report and refuse in one statement; with a null error the text
// is dropped.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

bool ReadEntry(const nlohmann::json& j, AssetBundleHashData& out, std::string* error) {
  if (!j.is_object()) return Fail(error, "an entry is not an object");
  if (auto it = j.find("assetBundleName"); it != j.end()) {
    if (!it->is_string()) return Fail(error, "assetBundleName is not a text");
    out.assetBundleName = it->get<std::string>();
  }
  if (auto it = j.find("assetBundleHash"); it != j.end()) {
    if (!it->is_string()) return Fail(error, "assetBundleHash is not a text");
    out.assetBundleHash = it->get<std::string>();
  }
  if (auto it = j.find("assetBundleSize"); it != j.end()) {
    // A size written as 10.0 is refused, because the parser stores it as a floating-point number.
    if (!it->is_number_integer()) return Fail(error, "assetBundleSize is not an integer");
    // Numbers from 9223372036854775808 up fit only the unsigned form and would turn negative in
    // the signed read below.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > INT64_MAX)
      return Fail(error, "assetBundleSize is too large");
    out.assetBundleSize = it->get<std::int64_t>();
    if (out.assetBundleSize < 0) return Fail(error, "assetBundleSize is negative");
  }
  if (auto it = j.find("download"); it != j.end()) {
    if (!it->is_boolean()) return Fail(error, "download is not true or false");
    out.download = it->get<bool>();
  }
  // Checked last so that a missing name or hash, still empty at this point, is refused as well.
  if (!AssetBundleUtility::IsSafeName(out.assetBundleName))
    return Fail(error, "a package name is not a plain file name");
  if (!AssetBundleUtility::IsSafeName(out.assetBundleHash))
    return Fail(error, "a package hash is not a plain file name");
  return true;
}

}  // namespace

std::optional<AssetBundleHashDataList> AssetBundleHashDataList::Parse(std::string_view text,
                                                                      bool requireTime,
                                                                      std::string* error) {
  // With exceptions off, broken text comes back as a discarded value.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Fail(error, "the list is not a JSON object");
    return std::nullopt;
  }
  AssetBundleHashDataList list;
  bool hasTime = false;
  if (auto it = j.find("time"); it != j.end()) {
    if (!it->is_string()) {
      Fail(error, "time is not a text");
      return std::nullopt;
    }
    list.time = it->get<std::string>();
    hasTime = true;
  }
  if (requireTime && !hasTime) {
    Fail(error, "the list has no time");
    return std::nullopt;
  }
  // An absent or null array gives a valid list with no entries.
  if (auto it = j.find("assetBundleHashDatas"); it != j.end() && !it->is_null()) {
    if (!it->is_array()) {
      Fail(error, "assetBundleHashDatas is not an array");
      return std::nullopt;
    }
    for (const auto& e : *it) {
      AssetBundleHashData data;
      if (!ReadEntry(e, data, error)) return std::nullopt;
      list.assetBundleHashDatas.push_back(std::move(data));
    }
  }
  return list;
}

std::string AssetBundleHashDataList::ToJson() const {
  // ordered_json keeps the keys in the order written.
  nlohmann::ordered_json j;
  j["time"] = time;
  j["assetBundleHashDatas"] = nlohmann::ordered_json::array();
  for (const auto& d : assetBundleHashDatas) {
    nlohmann::ordered_json e;
    e["assetBundleName"] = d.assetBundleName;
    e["assetBundleHash"] = d.assetBundleHash;
    e["assetBundleSize"] = d.assetBundleSize;
    e["download"] = d.download;
    j["assetBundleHashDatas"].push_back(std::move(e));
  }
  // Without the replace handler, dump would throw on a text that is not valid UTF-8.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The pointer leads into the vector, so it holds only until the list is changed or destroyed.
const AssetBundleHashData* AssetBundleHashDataList::Find(std::string_view name) const {
  for (const auto& d : assetBundleHashDatas)
    if (d.assetBundleName == name) return &d;
  return nullptr;
}
