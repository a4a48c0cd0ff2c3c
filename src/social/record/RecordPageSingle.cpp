/*
 * Builds and runs the page layout shared by offline and online matches: a graph on top and two
 * lists below that take turns. GraphPage creates the nodes and stores them in the page, so it must
 * run before SetRecordData or a toggle can have an effect. New record data goes to the rows and
 * the graph, while the list explaining the plays is built once from a constant table.
 */
#include "social/record/RecordPageSingle.h"

#include <string>

#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "social/record/RecordScreenLayout.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void RecordPageSingle::SetRecordData(const userGameRecord& record, Record::PAGE_TYPE type) {
  FillRows(record, type);
  // The graph reads the record during this call and does not keep the pointer.
  if (recordGraph) recordGraph->Show(&record);
}

void RecordPageSingle::OnToggleRecordType(int type) {
  // Choosing the current list again is silent. An unknown value is refused, as it would match
  // neither list and hide both.
  if (type == recordType || (type != statistics && type != yaku)) return;
  recordType = type;
  popupsound::Button();
  if (scrollRecord) scrollRecord->node().SetActive(type == statistics);
  if (scrollYaku) scrollYaku->node().SetActive(type == yaku);
}

engine::Template<RecordPageBase> RecordPageSingleTemplate() {
  return {"RecordPageSingle", [](engine::Node& root) -> RecordPageBase& {
            auto& self = root.AddComponent<RecordPageSingle>();
            recordui::GraphPage(self, root);
            return self;
          }};
}

namespace recordui {

namespace {

// What each counted play is, for the second list.
struct Yaku {
  const char* name;
  const char* text;
};
// The rows are made in this order, and adding an entry is enough to add a row.
constexpr Yaku kYaku[] = {
    {"スートしばり", "同じスートが続くと、そのスートしか出せなくなります。"},
    {"数字しばり", "数字が1つずつ続くと、続く数字しか出せなくなります。"},
    {"激しばり", "スートと数字のしばりが同時にかかります。"},
    {"階段", "同じスートの数字を3枚以上続けて出します。"},
    {"8切り", "8を出すと場が流れ、もう一度出せます。"},
    {"革命", "同じ数字を4枚出すと、カードの強さが逆になります。"},
    {"革命返し", "革命中にもう一度革命を起こし、強さを元に戻します。"},
    {"反則あがり", "ジョーカー・8・2・スペードの3で上がると最下位になります。"},
    {"スペードの3決め", "ジョーカー1枚にはスペードの3で勝てます。"},
    {"下剋上ボーナス", "大貧民から大富豪になるとボーナスがもらえます。"},
};

}  // namespace

void GraphPage(RecordPageSingle& page, engine::Node& root) {
  RecordGraph& graph = engine::Instantiate(RecordGraphTemplate(), root);
  graph.node().rect().anchoredPosition = {0, 280};
  page.recordGraph = &graph;

  engine::Node& tabs = ui::Box(root, "toggles", {.pos = {0, 118}, .size = {540, 56}});
  auto& group = tabs.AddComponent<engine::ToggleGroup>();
  const char* captions[] = {"戦績", "役の説明"};
  // t doubles as the RecordType value, 0 for statistics and 1 for yaku, so captions and enum must
  // keep the same order.
  for (int t = 0; t < 2; ++t) {
    engine::Toggle& toggle =
        PageToggle(tabs, "toggle" + std::to_string(t),
                   {.pos = {t == 0 ? -136.0f : 136.0f, 0}, .size = {260, 52}}, captions[t]);
    toggle.SetGroup(&group);
    toggle.onValueChanged.AddListener([&page, t](bool isOn) {
      // The toggle being switched off is ignored; the one switched on decides the list.
      if (isOn) page.OnToggleRecordType(t);
    });
    page.toggles[static_cast<std::size_t>(t)] = &toggle;
  }

  // Both lists get the same rectangle, which works because only one is active at a time.
  const ui::Rect list{.pos = {0, -154}, .size = {560, 480}};
  RecordList(page, root, list);
  ScrollList yaku = MakeScrollList(root, "scrollYaku", list);
  int index = 0;
  for (const Yaku& y : kYaku) {
    engine::Node& row = ui::Box(*yaku.content, ui::ItemName(index++), {.size = {520, 76}});
    ui::Image(row, "bg", ui::Fill(), Art("row"));
    popupui::Text(row, "txtName", {.pos = {0, 18}, .size = {500, 32}}, 22, y.name);
    popupui::Text(row, "txtText", {.pos = {0, -16}, .size = {500, 32}}, 18, y.text);
  }
  // Matches the initial recordType, statistics; left active, this list would overlap the rows
  // until the first switch.
  yaku.scroll->node().SetActive(false);
  page.scrollYaku = yaku.scroll;
}

}  // namespace recordui
