#pragma once

#include <array>

#include "engine/canvas/Toggle.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

class RecordPageBase;

// The play records: the player's match statistics of all matches, offline
// matches and online matches, one page each, from the lists in memory
// (userInfo::userGameRecordList). It sends no request.
class Record : public AbstractPopup {
 public:
  enum PAGE_TYPE { page_synthesis = 0, page_single = 1, page_multi = 2, page_max = 3 };

  std::array<engine::Ref<RecordPageBase>, page_max> recordPages;
  std::array<engine::Ref<engine::Toggle>, page_max> toggles;
  int page = 0;

  // Fills each page whose record type (page + 1) the player's list holds and
  // shows the first page.
  void Show();
  void OnToggle(int p);
  void OnClose();

 private:
  void UpdatePage();
  bool filling_ = false;
};

// Nodes "txtTitle", "toggles" ("toggle0".."toggle2"), the pages
// "RecordPageSynthesis", "RecordPageSingle", "RecordPageMulti", "btnClose".
engine::Template<Record> RecordTemplate();
