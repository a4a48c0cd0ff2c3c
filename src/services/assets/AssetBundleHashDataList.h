#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/assets/AssetBundleHashData.h"

// The catalogue of the packages on the server ("AssetVersion.json"): the
// version stamp of the whole list and one entry per package, in the server's
// order. Text form: one JSON object without line breaks, keys in the order
// "time", "assetBundleHashDatas" and, inside an entry, "assetBundleName",
// "assetBundleHash", "assetBundleSize", "download".
class AssetBundleHashDataList {
 public:
  std::string time;
  std::vector<AssetBundleHashData> assetBundleHashDatas;

  // Reads the text form. Unknown keys are ignored and missing keys keep their
  // defaults, but a list that names a file it cannot be stored under is
  // refused as a whole: none when the text is not a JSON object, an entry is
  // not an object, a key has the wrong type, a size is negative, or a name or
  // hash is not a safe file name (AssetBundleUtility::IsSafeName). With
  // `requireTime`, a list without a "time" text is refused too (a stored copy
  // must carry one).
  static std::optional<AssetBundleHashDataList> Parse(std::string_view text,
                                                      bool requireTime = false,
                                                      std::string* error = nullptr);

  std::string ToJson() const;

  // The first entry of the name; a repeated name is shadowed by its first
  // entry everywhere.
  const AssetBundleHashData* Find(std::string_view name) const;
};
