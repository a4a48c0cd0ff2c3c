#pragma once

#include <functional>
#include <string>

#include "ui/PopupRegistry.h"

class AbstractPopup;

// The kinds of the three popups the title opens for a new player. They
// belong to the profile and home features, a floor above the title, which
// register them from their own folders (RegisterSocialScreens,
// RegisterHomeScreens); the title copies their entries when it is made
// (its `prefab...` fields) and opens them through MenuPopup::OpenEntry.
struct TitlePopups {
  // PlayerNameInput::OnFinish: the name as typed.
  using NameFinish = std::function<void(const std::string& name)>;
  // OshimenSelect::OnFinish: the chosen member.
  using OshimenFinish = std::function<void(int memberId)>;
  // IntroductionBase::OnClick: the start button closed the popup.
  using PrologueClick = std::function<void()>;

  // Show(name, onFinish)
  using PlayerNameInput = PopupKind<"PlayerNameInput", AbstractPopup, std::string, NameFinish>;
  // Show(onFinish)
  using OshimenSelect = PopupKind<"OshimenSelect", AbstractPopup, OshimenFinish>;
  // Show(active, onClick)
  using Prologue = PopupKind<"Prologue", AbstractPopup, bool, PrologueClick>;
};
