#pragma once

#include <string>

#include "engine/canvas/Text.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

// One statistic row of a record page: its title and its value with the unit.
class RecordItem : public engine::Component {
 public:
  engine::Ref<engine::Text> txtTitle;
  engine::Ref<engine::Text> txtNumber;

  // txtTitle := title; txtNumber := number followed directly by unit.
  void SetData(const std::string& title, const std::string& number, const std::string& unit);
};

// Nodes "txtTitle", "txtNumber".
engine::Template<RecordItem> RecordItemTemplate();
