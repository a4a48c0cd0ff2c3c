#pragma once

#include <string>

// A banner of the Home banner area; a tapped one goes to
// TitleScene::OpenAdBunner.
class AdItemBase {
 public:
  struct AdItemData {
    int bannerId = 0;
    int bannerType = 0;  // 1 to 12; any other value does nothing
    std::string bannerUrl;
    std::string webUrl;
    std::string title;
    std::string body;
    std::string imageUrl;
    std::string dispDt;
  };
};
