/*
 * Builds the privacy policy popup and records consent to it, which also ends the request that
 * makes Title::Login show it.
 */
#include "app/terms/PrivacyPolicy.h"

#include "data/GameData.h"

void PrivacyPolicy::TermsVersion() {
  GameData& data = GameData::Instance();
  // Zero keeps the stored version. The assignment comes before Save so that the saved data include
  // it.
  if (data.newPrivacyPolicyVerId != 0) data.privacyPolicyVerId = data.newPrivacyPolicyVerId;
  data.Save();
  data.needDispPrivacyPolicy = false;
}

engine::Template<PrivacyPolicy> PrivacyPolicyTemplate() {
  return {"PrivacyPolicy", [](engine::Node& root) -> PrivacyPolicy& {
            auto& self = root.AddComponent<PrivacyPolicy>();
            BuildTermsLayout(root, self, "プライバシーポリシー");
            return self;
          }};
}
