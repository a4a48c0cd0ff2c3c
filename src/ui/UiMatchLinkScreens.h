#pragma once

#include <functional>
#include <string>

#include "match/client/MatchLinkScreens.h"

// The part of the match link's screens that the UI framework serves: closing
// the popups, hiding the busy indicator and the OK dialog (not topmost), on
// the loaded scene's manager and indicator. The app frame derives the rest
// (views, curtain, scene loads, sounds) from it.
class UiMatchLinkScreens : public mallowfen::daifugo::MatchLinkScreens {
 public:
  void CloseAllPopups() override;
  void HideIndicator() override;
  void ShowDialogOK(const std::string& title, const std::string& text,
                    std::function<void()> onOK) override;
};
