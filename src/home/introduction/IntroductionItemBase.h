#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Image;
}

// One picture page of an introduction.
class IntroductionItemBase : public engine::Component {
 public:
  engine::Ref<engine::Image> img;

  // Loads the built-in picture folder/file; a missing one leaves the page
  // empty.
  void Set(const std::string& folder, const std::string& file);
};

// Node "img", hidden until its picture arrives.
engine::Template<IntroductionItemBase> IntroductionItemBaseTemplate(float width, float height);
