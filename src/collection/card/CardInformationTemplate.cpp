/*
 * Builds the node tree of the card information popup in code and connects it to a CardInformation
 * component. The build function adds the component right after the panel, so each later step can
 * store references to its widgets in it and let button presses call its handlers. The texts that
 * depend on a card are created empty here, while fixed captions get their words at once. Two child
 * popups, the card widget and the zoom view, are only stored as templates, so building the popup
 * does not create them.
 */
#include <string>

#include "collection/card/CardInformation.h"
#include "collection/card/CardView.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

// Placeholder art: the popups' plain panel, captions and buttons.

namespace {

// The right-hand buttons form a column with a pitch of 68: the height of 56 plus a gap of 12,
// which gives y = 360, 292, 224, 156 and 88. A change to the height of kSide needs the y values
// below changed with it.
constexpr engine::Vector2 kPanelSize{600, 1000};
constexpr engine::Vector2 kSide{200, 56};
constexpr float kSideX = 160;

engine::Text& Caption(engine::Node& parent, const char* name, const ui::Rect& rect,
                      const char* text) {
  return popupui::Text(parent, name, rect, 24, text);
}

// A text from the master data (names, periods, how a card is had): plain.
engine::Text& Plain(engine::Node& parent, const char* name, const ui::Rect& rect, float size) {
  // The label is created without a colour argument, so the popup's ink colour is set here to match
  // the other texts on the panel.
  engine::Text& t = ui::PlainLabel(parent, name, rect, size);
  t.SetColor(popupui::kInk);
  return t;
}

}  // namespace

engine::Template<CardInformation> CardInformationTemplate() {
  return {
      "CardInformation", [](engine::Node& root) -> CardInformation& {
        popupui::Panel(root, kPanelSize);
        // The component must exist before the widgets, because the listeners below capture it by
        // reference. That holds as long as the buttons live under the same root node as the
        // component.
        auto& self = root.AddComponent<CardInformation>();
        self.txtName = Plain(root, "txtName", {.pos = {0, 455}, .size = {560, 48}}, 30);

        engine::Node& cardNode =
            ui::Box(root, "cardNode", {.pos = {-130, 220}, .size = {240, 336}});
        self.cardNode = cardNode;
        // Sized like cardNode, 240 x 336, so that a card instantiated under that node fills it
        // exactly.
        self.prefabCommon_Card =
            Common_CardTemplate(Common_Card_Base::card_middle, ui::Rect{.size = {240, 336}});

        auto side = [&root](const char* name, float y, const char* caption) -> engine::Button& {
          return popupui::CaptionButton(root, name, {.pos = {kSideX, y}, .size = kSide}, caption);
        };
        engine::Button& before = side("btnBefore", 360, "進化前");
        before.onClick.AddListener([&self] { self.OnCardBefore(); });
        engine::Button& after = side("btnAfter", 360, "進化後");
        after.onClick.AddListener([&self] { self.OnCardAfter(); });
        // Both evolution buttons occupy the same place at y = 360. The popup therefore starts with
        // only btnBefore showing, and whoever switches the view has to hide one when showing the
        // other.
        after.node().SetActive(false);
        side("btnZoom", 292, "拡大").onClick.AddListener([&self] { self.OnCardZoom(); });
        engine::Button& voice = side("btnVoice", 224, "ボイス");
        voice.onClick.AddListener([&self] { self.OnBirthDayVoice(); });
        engine::Button& movie = side("btnMovie", 156, "ムービー");
        movie.onClick.AddListener([&self] { self.OnPlayMovie(); });
        engine::Button& lock = side("btnHomeLock", 88, "ホームに固定");
        lock.onClick.AddListener([&self] { self.OnHomeCard(false); });
        // Shares its place with btnHomeLock, so the two are meant to be shown in turn. Both call
        // OnHomeCard: the lock button passes false and this one passes true, so the argument tells
        // the handler which of them was pressed.
        engine::Button& unlock =
            popupui::CaptionButton(root, "btnHomeUnLock", {.pos = {kSideX, 88}, .size = kSide},
                                   "固定を解除", popupui::kButtonQuiet);
        unlock.onClick.AddListener([&self] { self.OnHomeCard(true); });
        self.btnBefore = before;
        self.btnAfter = after;
        // Some buttons are kept as nodes, which is enough to show or hide them, and others as the
        // Button itself. The types have to match the fields of CardInformation.
        self.btnVoice = voice.node();
        self.btnMovie = movie;
        self.btnHomeLock = lock.node();
        self.btnHomeUnLock = unlock.node();

        Caption(root, "titleLevel", {.pos = {-220, 20}, .size = {100, 40}}, "Lv");
        self.txtLevel = popupui::Text(root, "txtLevel", {.pos = {-130, 20}, .size = {80, 40}}, 28);
        self.txtExp = popupui::Text(root, "txtExp", {.pos = {110, 20}, .size = {320, 40}}, 24);
        // Unlike titleLevel, this caption starts empty and is kept in a field, so its wording can
        // be set together with the value beside it.
        self.txtTitlePctg =
            Caption(root, "txtTitlePctg", {.pos = {-190, -40}, .size = {160, 40}}, "");
        self.txtPctg = popupui::Text(root, "txtPctg", {.pos = {80, -40}, .size = {360, 40}}, 28);
        self.txtTitleSkillPeriod =
            Caption(root, "txtTitleSkillPeriod", {.pos = {-190, -100}, .size = {160, 40}}, "");
        self.txtSkillPeriod =
            Plain(root, "txtSkillPeriod", {.pos = {90, -100}, .size = {380, 56}}, 20);
        Caption(root, "titleCardGet", {.pos = {-190, -170}, .size = {160, 40}}, "入手方法");
        self.txtCardGet = Plain(root, "txtCardGet", {.pos = {80, -185}, .size = {360, 90}}, 22);

        engine::Node& nodeButton =
            ui::Box(root, "nodeButton", {.pos = {0, -320}, .size = {520, 80}});
        engine::Button& set =
            popupui::CaptionButton(nodeButton, "btnSet", {.size = {260, 72}}, "デッキにセット");
        set.onClick.AddListener([&self] { self.OnSet(); });
        engine::Button& remove = popupui::CaptionButton(
            nodeButton, "btnRemove", {.size = {260, 72}}, "デッキから外す", popupui::kButtonQuiet);
        remove.onClick.AddListener([&self] { self.OnRemove(); });
        self.nodeButton = nodeButton;
        self.btnSet = set;
        self.btnRemove = remove;

        engine::Button& close =
            popupui::CaptionButton(root, "btnClose", {.pos = {0, -320}, .size = {240, 72}},
                                   "閉じる", popupui::kButtonQuiet);
        close.onClick.AddListener([&self] { self.OnClose(); });
        self.tfBtnClose = close.node();
        // Only a stored position: the close button is built at y = -320, the same spot as
        // nodeButton, and this value lies 100 below it.
        self.vecBtnClose = {0, -420};

        // Over the whole screen while the zoomed card or the movie shows.
        engine::Image& dark = ui::Image(root, "dark", {.size = {1600, 2400}}, nullptr,
                                        engine::Color::FromRGBA8(0, 0, 0, 0xC0));
        dark.node().SetActive(false);
        self.dark = dark.node();
        self.prefabCardView = CardViewTemplate();
        return self;
      }};
}
