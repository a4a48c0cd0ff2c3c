#pragma once

#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

// What diamond pieces are for: a fixed explanation and a close button.
class GachaDiaInfo : public AbstractPopup {
 public:
  void OnClose();
};

engine::Template<GachaDiaInfo> GachaDiaInfoTemplate();
