/*
 * Builds the terms-of-use popup and records consent to it, which also ends the request that makes
 * Title::Login show it.
 */
#include "app/terms/Riyoukiyaku.h"

#include "data/GameData.h"

void Riyoukiyaku::TermsVersion() {
  GameData& data = GameData::Instance();
  // Zero keeps the stored version; a new one must be in place before Save.
  if (data.newContractVerId != 0) data.contractVerId = data.newContractVerId;
  data.Save();
  data.needDispKiyaku = false;
}

engine::Template<Riyoukiyaku> RiyoukiyakuTemplate() {
  return {"Riyoukiyaku", [](engine::Node& root) -> Riyoukiyaku& {
            auto& self = root.AddComponent<Riyoukiyaku>();
            BuildTermsLayout(root, self, "利用規約");
            return self;
          }};
}
