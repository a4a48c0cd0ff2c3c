/*
 * Loads the example messages from an asset bundle and lists the usable ones in a scrolling column.
 * LoadScriptable requests the raw bytes, its callback has Parse turn them into records, and
 * SetExamples sorts these and makes a row for each one in use. A failed load or parse ends in a
 * logged warning and an empty list.
 */
#include "social/message/MessageExample.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/scene/Log.h"
#include "foundation/JSONObject.h"
#include "services/assets/BundleManager.h"
#include "social/message/MessageExampleItem.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

// Returns null if the text is not one whole JSON object or has no "lstInfo" array. An empty array
// is valid and gives an object with no entries.
std::shared_ptr<ScriptableExampleMessage> ScriptableExampleMessage::Parse(
    const std::vector<std::uint8_t>& bytes) {
  const std::string text(bytes.begin(), bytes.end());
  if (!mallowfen::JSONObject::IsWholeObject(text)) return nullptr;
  auto json = mallowfen::JSONObject::Create(std::string_view(text));
  if (!json || !json->IsObject()) return nullptr;
  auto list = json->GetField("lstInfo");
  if (!list || !list->IsArray()) return nullptr;
  auto out = std::make_shared<ScriptableExampleMessage>();
  for (const auto& e : *list) {
    // One malformed entry is skipped without rejecting the rest.
    if (!e || !e->IsObject()) continue;
    ScriptableExampleMessageInfo info;
    info.no = e->GetInt("no", 0);
    info.exampleMessage = e->GetString("exampleMessage", "").value_or("");
    // An entry without this field counts as unused, so it is loaded but gets no row.
    info.isUse = e->GetBool("isUse", false);
    out->lstInfo.push_back(std::move(info));
  }
  return out;
}

void MessageExample::LoadScriptable() {
  BundleManager* bundles = BundleManager::Instance();
  if (!bundles) return;
  std::string bundle = folderMsgExapmle;
  // The bundle is requested by the lower-case form of the folder name: "MessageExample" becomes
  // "messageexample". The parameter is unsigned char because std::tolower is undefined for
  // negative values other than EOF.
  std::transform(bundle.begin(), bundle.end(), bundle.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  engine::Ref<MessageExample> self(this);
  // The popup owns the load: once it is closed the answer is dropped.
  bundles->LoadAsset<std::vector<std::uint8_t>>(
      bundle, fileScriptableMsgExample,
      [self](std::shared_ptr<std::vector<std::uint8_t>> bytes) {
        if (!self) return;
        // Missing bytes and bytes that fail to parse both become null here, so a single warning
        // covers the two cases.
        auto examples = bytes ? ScriptableExampleMessage::Parse(*bytes) : nullptr;
        if (!examples) engine::Log::Warning("social: no example messages: the list stays empty");
        self->SetExamples(std::move(examples));
      },
      this);
}

// Keeps the data even when there is no parent to fill; null data clears scriptable and adds no
// rows.
void MessageExample::SetExamples(std::shared_ptr<ScriptableExampleMessage> examples) {
  scriptable = std::move(examples);
  if (!scriptable || !goParent) return;
  // Sorts the stored list in place. Being stable, it leaves entries with the same number in file
  // order.
  std::stable_sort(scriptable->lstInfo.begin(), scriptable->lstInfo.end(),
                   [](const auto& a, const auto& b) { return a.no < b.no; });
  int index = 0;
  for (const auto& info : scriptable->lstInfo) {
    if (!info.isUse) continue;
    MessageExampleItem& item = engine::Instantiate(MessageExampleItemTemplate(), *goParent);
    // The index moves on only for rows that are made: if the second of three entries is unused,
    // the rows are item0 and item1.
    item.node().SetName(ui::ItemName(index++));
    item.SetMessage(info.exampleMessage);
  }
}

void MessageExample::OnCloce() {
  popupsound::Button();
  Close();
}

engine::Template<MessageExample> MessageExampleTemplate() {
  return {"MessageExample", [](engine::Node& root) -> MessageExample& {
            popupui::Panel(root, {560, 800});
            auto& self = root.AddComponent<MessageExample>();
            popupui::Text(root, "txtTitle", {.pos = {0, 350}, .size = {480, 50}}, 28, "例文");
            engine::Node& view = ui::Box(root, "scroll", {.pos = {0, 10}, .size = {520, 600}});
            ui::Image(view, "bg", ui::Fill(), nullptr, engine::Color::FromRGBA8(0xF4, 0xE8, 0xD8));
            view.AddComponent<engine::Mask>();
            auto& scroll = view.AddComponent<engine::ScrollView>();
            scroll.horizontal = false;
            engine::Node& content = ui::Box(view, "content",
                                            {.size = {0, 0},
                                             .anchor = ui::kTopLeft,
                                             .pivot = ui::kTop,
                                             .anchorMax = ui::kTopRight});
            auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
            // The column only places its rows and leaves their size alone, so each keeps the 500 x
            // 70 set by its own template.
            column.childControlHeight = column.childControlWidth = false;
            column.childForceExpandHeight = column.childForceExpandWidth = false;
            column.childAlignment = engine::TextAnchor::UpperCenter;
            column.spacing = 8;
            column.padding.top = column.padding.bottom = 8;
            // The content grows with its rows: three make 3 * 70 + 2 * 8 + 2 * 8 = 242, which is
            // less than the 600 of the view.
            content.AddComponent<engine::ContentSizeFitter>().verticalFit =
                engine::ContentSizeFitter::FitMode::PreferredSize;
            scroll.content = &content;
            self.goParent = &content;
            popupui::CaptionButton(root, "btnClose", {.pos = {0, -340}, .size = {220, 64}},
                                   "閉じる")
                .onClick.AddListener([&self] { self.OnCloce(); });
            return self;
          }};
}
