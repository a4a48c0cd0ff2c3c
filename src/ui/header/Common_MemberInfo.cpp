/*
 * Shows one idol member on a panel and builds the panel's template. SetMemberInfoData fills the
 * texts and the intimacy block at once and loads the photo in the background;
 * SetMemberInfoDataWithSprite takes a photo the caller already has. Both, like Init, raise
 * photoRequest_, and OnPhoto drops a photo that carries an older number. The widget references are
 * tested before they are filled, so a panel without some of them still works. The template creates
 * the widgets, connects the buttons to the tap handlers and ends with Init.
 */
#include "ui/header/Common_MemberInfo.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "data/master/MstIdolMember.h"
#include "data/model/Intimacy.h"
#include "foundation/TextFormat.h"
#include "services/image/ImageLoder.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/header/HeaderArt.h"
#include "ui/number/ImageNumber.h"

const engine::Color Common_MemberInfo::normalColor = engine::Color::FromRGBA8(32, 81, 76);

namespace {

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (t) t->text = s;
}

void SetShown(engine::Node* n, bool shown) {
  if (n) n->SetActive(shown);
}

}  // namespace

// Empties the visible panel and voids a photo still loading. The stored idol, intimacy record and
// callbacks stay as they were.
void Common_MemberInfo::Init() {
  ++photoRequest_;
  if (imgTeamIcon) imgTeamIcon->node().SetActive(false);
  if (imgMemberPhot) imgMemberPhot->node().SetActive(false);
  for (auto* t : {&txtName, &txtNickName, &txtBirthDay, &txtBloodType, &txtBirthPlace})
    SetText(*t, "");
  SetShown(intimacy.goIntimacyParent.get(), false);
}

void Common_MemberInfo::SetMemberInfoData(std::shared_ptr<MstIdolMember> idol,
                                          std::shared_ptr<Intimacy> userIntimacy,
                                          OnTapMember onTapMember, OnTapIncentive onTapIncentive,
                                          OnLoad onLoad) {
  this->idol = std::move(idol);
  this->userIntimacy = std::move(userIntimacy);
  this->onTapMember = std::move(onTapMember);
  this->onTapIncentive = std::move(onTapIncentive);
  this->onLoad = std::move(onLoad);
  // The number is raised before the null check, so binding no idol still voids a pending photo,
  // while the texts and images keep what they showed.
  const unsigned request = ++photoRequest_;
  if (!this->idol) return;
  // The panel may be destroyed before the photo arrives, so the callback holds a Ref and tests it.
  engine::Ref<Common_MemberInfo> self(this);
  ImageLoder::Ensure().LoadSprite(
      "profMember", mallowfen::Format("prof_member{0}", this->idol->memberId),
      [self, request](engine::SpritePtr sp) {
        if (self) self->OnPhoto(request, std::move(sp));
      },
      true);
  SetTexts();
  SetIntimacy();
  // The voice mark appears only when there is a handler for tapping the member, and the intimacy
  // block only when there is a record to show.
  SetShown(goVoice.get(), static_cast<bool>(this->onTapMember));
  SetShown(intimacy.goIntimacyParent.get(), static_cast<bool>(this->userIntimacy));
}

void Common_MemberInfo::OnPhoto(unsigned request, engine::SpritePtr sp) {
  // A later binding (another member, a given photo, Init) owns the panel now.
  if (request != photoRequest_ || !sp) return;
  // A panel without a photo widget still reports the load through onLoad below.
  if (imgMemberPhot) {
    imgMemberPhot->SetSprite(std::move(sp));
    imgMemberPhot->node().SetActive(true);
  }
  // Reached only by a photo that is present and still wanted; an outdated or empty result returns
  // above without calling onLoad.
  if (onLoad) onLoad();
}

void Common_MemberInfo::SetMemberInfoDataWithSprite(std::shared_ptr<MstIdolMember> idol,
                                                    engine::SpritePtr spPohto) {
  // Voids a load started by SetMemberInfoData, which could otherwise replace the given photo
  // later.
  ++photoRequest_;
  this->idol = std::move(idol);
  if (imgMemberPhot) {
    // Without a photo the place stays empty rather than a blank image.
    const bool shown = static_cast<bool>(spPohto);
    // `shown` is worked out beforehand because spPohto can no longer be tested once it is moved
    // from.
    imgMemberPhot->SetSprite(std::move(spPohto));
    imgMemberPhot->node().SetActive(shown);
  }
  SetShown(goVoice.get(), false);
  SetShown(intimacy.goIntimacyParent.get(), false);
  // Without an idol the texts keep their earlier contents; SetTexts needs one to read from.
  if (this->idol) SetTexts();
}

engine::SpritePtr Common_MemberInfo::TeamSprite(int teamType) const {
  // Types 1, 2 and 3 map to entries 0, 1 and 2, and 99 to entry 3; type 4, for example, gives -1
  // and so no sprite. spTeams must be filled in that order. The size check covers a list with
  // fewer entries.
  int index = teamType == 99 ? 3 : teamType >= 1 && teamType <= 3 ? teamType - 1 : -1;
  if (index < 0 || index >= static_cast<int>(spTeams.size())) return nullptr;
  return spTeams[index].teamIcon;
}

void Common_MemberInfo::SetTexts() {
  // The idol must be set: it is dereferenced without a test, and both callers check it first.
  const MstIdolMember& m = *idol;
  if (imgTeamIcon) {
    // A team outside the four has no icon (and must not index past them).
    engine::SpritePtr team = TeamSprite(m.teamType);
    const bool known = m.teamType == 99 || (m.teamType >= 1 && m.teamType <= 3);
    imgTeamIcon->SetSprite(team);
    imgTeamIcon->node().SetActive(known && team);
  }
  SetText(txtName, m.memberName);
  SetText(txtNickName, m.nickname);
  SetText(txtBirthDay, m.birthDay);
  SetText(txtBloodType, m.bloodType);
  SetText(txtBirthPlace, m.hometown);
  for (auto* t :
       {&txtName, &txtNickName, &txtBirthDay, &txtBloodType, &txtBirthPlace, &txtNickNameHeader,
        &txtBirthDayHeader, &txtBloodTypeHeader, &txtBirthPlaceHeader})
    if (*t) (*t)->SetColor(normalColor);
}

void Common_MemberInfo::SetIntimacy() {
  // Without a record these defaults give level 1, an empty bar and "1 Exp", in a block that
  // SetMemberInfoData then hides.
  int level = 1, exp = 0, maxExp = 1;
  if (userIntimacy) {
    level = userIntimacy->level;
    exp = userIntimacy->exp;
    maxExp = userIntimacy->maxExp;
  }
  if (intimacy.imgLevel) intimacy.imgLevel->SetValue(level);
  // A level without experience to fill shows an empty bar, and the bar never
  // runs outside its frame.
  const float fill =
      maxExp > 0 ? std::clamp(static_cast<float>(exp) / static_cast<float>(maxExp), 0.0f, 1.0f)
                 : 0.0f;
  if (intimacy.imgExpBar) intimacy.imgExpBar->SetFillAmount(fill);
  // With exp 30 of 100 the bar is at 0.3 and the text reads "70 Exp"; with 120 of 100 the bar is
  // full and the text "0 Exp". Subtracting in 64 bits keeps extreme values from overflowing.
  const long long needed = std::max(0LL, static_cast<long long>(maxExp) - exp);
  SetText(intimacy.txtExp, mallowfen::Format("{0} Exp", needed));
}

void Common_MemberInfo::OnMemberTap() {
  if (onTapMember) onTapMember();
}

void Common_MemberInfo::OnIncentive() {
  // No idol, or one marked as graduated, means no sound, no callback and no popup.
  if (!idol || idol->isGraduate) return;
  popupsound::Button();
  // The owner's callback is optional and runs before the popup is requested; the popup is
  // requested with or without it.
  if (onTapIncentive) onTapIncentive();
  MenuPopup::ShowIntimacyIncentive(userIntimacy, idol->memberId);
}

namespace {

constexpr engine::Color kCard = engine::Color::FromRGBA8(0xF4, 0xFB, 0xF8);
constexpr engine::Color kBarBack = engine::Color::FromRGBA8(0xC8, 0xD8, 0xD2);
constexpr engine::Color kBarFill = engine::Color::FromRGBA8(0xF2, 0x6F, 0xA0);

// Takes y as a distance down from the parent's top-left corner and negates it, because y points up
// in the layout: Row(232, 84, ...) is placed at (232, -84).
ui::Rect Row(float x, float y, float w, float h) {
  return {.pos = {x, -y}, .size = {w, h}, .anchor = ui::kTopLeft, .pivot = ui::kTopLeft};
}

engine::Text& LeftText(engine::Node& parent, std::string name, const ui::Rect& r, float size,
                       std::string_view text = {}) {
  // Member texts come from the master data, shown as they are written.
  engine::Text& t = ui::PlainLabel(parent, std::move(name), r, size, text);
  t.alignment = engine::TextAnchor::MiddleLeft;
  t.SetColor(Common_MemberInfo::normalColor);
  return t;
}

}  // namespace

engine::Template<Common_MemberInfo> Common_MemberInfoTemplate() {
  return {"Common_MemberInfo", [](engine::Node& root) -> Common_MemberInfo& {
            root.rect().sizeDelta = {600, 360};
            ui::Image(root, "back", ui::Fill(), headerart::Load("ui/member/panel"), kCard);
            auto& self = root.AddComponent<Common_MemberInfo>();

            auto& photo = ui::Button(root, "imgMemberPhot", Row(16, 16, 200, 260), nullptr);
            // The button sits under the same root as the component, so the listener can hold
            // `self` by reference.
            photo.onClick.AddListener([&self] { self.OnMemberTap(); });
            // The photo's Image is the button's own, so the picture itself takes the tap. It has
            // no sprite yet, and Init hides it until one is set.
            self.imgMemberPhot = photo.node().GetComponent<engine::Image>();
            self.imgMemberPhot->SetPreserveAspect(true);
            self.goVoice = ui::Image(root, "goVoice", Row(176, 236, 36, 36),
                                     headerart::Load("ui/member/voice"),
                                     engine::Color::FromRGBA8(0x6A, 0xC0, 0xE0))
                               .node();

            self.imgTeamIcon = ui::Image(root, "imgTeamIcon", Row(232, 16, 56, 56), nullptr);
            self.txtName = LeftText(root, "txtName", Row(296, 16, 290, 56), 30);
            struct Line {
              const char* header;
              const char* label;
              const char* value;
              // Pointers to members let the loop below store each header and value in its own
              // field, so another text line needs only one more table entry and its two fields.
              engine::Ref<engine::Text> Common_MemberInfo::*headerField;
              engine::Ref<engine::Text> Common_MemberInfo::*valueField;
            };
            const Line lines[] = {
                {"txtNickNameHeader", "ニックネーム", "txtNickName",
                 &Common_MemberInfo::txtNickNameHeader, &Common_MemberInfo::txtNickName},
                {"txtBirthDayHeader", "誕生日", "txtBirthDay",
                 &Common_MemberInfo::txtBirthDayHeader, &Common_MemberInfo::txtBirthDay},
                {"txtBloodTypeHeader", "血液型", "txtBloodType",
                 &Common_MemberInfo::txtBloodTypeHeader, &Common_MemberInfo::txtBloodType},
                {"txtBirthPlaceHeader", "出身地", "txtBirthPlace",
                 &Common_MemberInfo::txtBirthPlaceHeader, &Common_MemberInfo::txtBirthPlace},
            };
            // The four lines start at 84, 128, 172 and 216, and the last ends at 252, clear of the
            // intimacy block at 286. A fifth would start at 260 and run into it.
            float y = 84;
            for (const Line& l : lines) {
              self.*l.headerField = LeftText(root, l.header, Row(232, y, 130, 36), 20, l.label);
              self.*l.valueField = LeftText(root, l.value, Row(362, y, 224, 36), 22);
              y += 44;
            }

            // The intimacy block along the bottom.
            engine::Node& block = ui::Box(root, "intimacy", Row(16, 286, 568, 60));
            // Init and both binding methods show or hide the whole block through this node, so the
            // widgets below are made as its children.
            self.intimacy.goIntimacyParent = block;
            LeftText(block, "txtLevelCaption", Row(0, 0, 90, 60), 20, "親密度Lv");
            auto& level =
                ui::Box(block, "imgLevel", Row(92, 10, 60, 40)).AddComponent<ImageNumber>();
            level.spr_numbers = headerart::Digits();
            level.alignment = ImageNumber::ALIGNMENT::LEFT;
            level.SetColor(Common_MemberInfo::normalColor);
            level.pitch = 22;
            self.intimacy.imgLevel = level;
            // The back has the same rectangle as the bar and is made first, so it shows where the
            // bar is not filled.
            ui::Image(block, "expBack", Row(160, 18, 220, 24), nullptr, kBarBack);
            auto& bar = ui::Image(block, "imgExpBar", Row(160, 18, 220, 24), nullptr, kBarFill);
            // SetIntimacy drives the bar by its fill amount, which needs the Filled type; at 0.3
            // the bar covers 66 of its 220 units.
            bar.SetType(engine::Image::Type::Filled);
            bar.SetFillMethod(engine::Image::FillMethod::Horizontal);
            self.intimacy.imgExpBar = bar;
            self.intimacy.txtExp = LeftText(block, "txtExp", Row(390, 12, 110, 36), 20);
            engine::SpritePtr incentiveArt = headerart::Load("ui/member/incentive");
            // With art the button is white, so the sprite keeps its own colours; without it the
            // bar's pink stands in as a plain background.
            auto& incentive = ui::CaptionButton(block, "btnIncentive", Row(504, 8, 64, 44), "報酬",
                                                incentiveArt ? engine::Color::white() : kBarFill,
                                                {.fontSize = 18, .sprite = incentiveArt});
            incentive.onClick.AddListener([&self] { self.OnIncentive(); });

            // The order must match TeamSprite, which expects team 99 in entry 3. Art that fails to
            // load leaves an empty entry, and SetTexts then hides the icon.
            for (int team : {1, 2, 3, 99})
              self.spTeams.push_back({headerart::Load("ui/member/team_" + std::to_string(team))});
            // Comes after the widgets are stored, because Init skips references that are not set
            // and would leave those widgets visible.
            self.Init();
            return self;
          }};
}
