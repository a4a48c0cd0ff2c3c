#pragma once

#include <functional>
#include <string>

#include "ui/PopupTemplates.h"

class AbstractPopup;

// The three popups the title opens for a new player. They belong to the
// profile and home features, a floor above the title, so the title holds
// them as slots that those features fill at start-up: each a template and
// the call that shows the popup made from it.
struct TitlePopups {
  // PlayerNameInput::OnFinish: the name as typed.
  using NameFinish = std::function<void(const std::string& name)>;
  // OshimenSelect::OnFinish: the chosen member.
  using OshimenFinish = std::function<void(int memberId)>;
  // IntroductionBase::OnClick: the start button closed the popup.
  using PrologueClick = std::function<void()>;

  // Show(name, onFinish)
  using NameInputSlot = PopupSlot<AbstractPopup, std::string, NameFinish>;
  // Show(onFinish)
  using OshimenSlot = PopupSlot<AbstractPopup, OshimenFinish>;
  // Show(active, onClick)
  using PrologueSlot = PopupSlot<AbstractPopup, bool, PrologueClick>;

  NameInputSlot playerNameInput;
  OshimenSlot oshimenSelect;
  PrologueSlot prologue;

  // The slots every title copies when it is made.
  static TitlePopups& Shared();
};
