#pragma once

#include <utility>

#include "engine/scene/Template.h"
#include "home/introduction/IntroductionBase.h"

// The rules tutorial, with a link to the rules web page.
class Tutorial : public IntroductionBase {
 public:
  void Show(bool active, OnClick onClick) override {
    IntroductionBase::Show(active, std::move(onClick));
  }
  // The rules page (master address of the kind RULE), through the
  // platform's opener (http and https only); nothing without an address.
  void OnWeb();

 protected:
  void Update() override { IntroductionBase::Update(); }
};

// Five pages "Tutorial/tutorial_1" .. "_5" and "btnWeb".
engine::Template<Tutorial> TutorialTemplate();
