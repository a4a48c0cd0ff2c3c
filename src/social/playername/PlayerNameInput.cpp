/*
 * Asks for a player name beside the profile of a randomly picked member. Show prepares the panel,
 * the text field and the button. While the popup is open, OnValueChange and EndEdit correct the
 * text, and Update switches the button on or off according to NameInputRules. OnOK checks the
 * length once more, then closes the popup and passes the text on. The template has to fill
 * targetMembers before Show runs, because Show picks from it.
 */
#include "social/playername/PlayerNameInput.h"

#include <utility>

#include "data/master/MstIdolMember.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "foundation/TextFormat.h"
#include "match/MatchRandom.h"
#include "services/audio/AudioManager.h"
#include "services/image/ImageLoder.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/NameInputRules.h"
#include "ui/PopupWidgets.h"
#include "ui/header/Common_MemberInfo.h"

namespace {

constexpr const char* kTooShort = "名前が短すぎます。";

}  // namespace

void PlayerNameInput::Show(const std::string& name, OnFinish finish) {
  onFinish = std::move(finish);
  // The panel is made on the first Show and reused by later ones.
  if (goMemberInfo && !commonMemberInfo) {
    Common_MemberInfo& panel = engine::Instantiate(Common_MemberInfoTemplate(), *goMemberInfo);
    // The shared panel is drawn a little smaller to sit beside the field.
    panel.node().transform().localScale = {0.9f, 0.9f, 1};
    commonMemberInfo = &panel;
  }
  if (commonMemberInfo && !targetMembers.empty()) {
    mallowfen::daifugo::MatchRandom& source = mallowfen::daifugo::MatchRandom::Shared();
    const int pick = source.Range(0, 10000);
    // The remainder brings the draw into the list's range: with three entries, a draw of 7 gives 7
    // % 3 = 1, the second entry. The division needs a list that is not empty, which the condition
    // above ensures.
    shownMember = pick % static_cast<int>(targetMembers.size());
    ShowMember(targetMembers[static_cast<std::size_t>(shownMember)]);
  }
  isFinished = false;
  if (input) input->SetText(name);
  // Off for now, even if the given name is acceptable; the next Update sets the real state.
  if (btnOk) btnOk->SetInteractable(false);
  OnActivate(true);
}

void PlayerNameInput::ShowMember(const TargetMember& entry) {
  // The panel takes a master record, so one is built here from the entry; the master data itself
  // is neither read nor changed. The caller must have made sure that commonMemberInfo is set, as
  // Show does.
  auto member = std::make_shared<MstIdolMember>();
  member->memberId = entry.id;
  member->memberName = entry.name;
  member->nickname = entry.nickName;
  member->birthDay = entry.birthDay;
  member->bloodType = entry.bloodType;
  member->hometown = entry.birthPlace;
  member->teamType = entry.teamType;
  // Numbers the requests so that a slow picture cannot replace a later member: if request 1
  // answers after request 2 was made, the callback sees 1 != 2 and stops.
  const unsigned request = ++memberRequest_;
  // The profile goes up at once, even without a photo. If a picture is loaded later, the same
  // record is set again together with it.
  commonMemberInfo->SetMemberInfoDataWithSprite(member, entry.spMember);
  if (entry.spMember) return;
  // Without a photo in the layout the member's built-in picture is shown.
  engine::Ref<PlayerNameInput> self(this);
  ImageLoder::Ensure().LoadLocalSprite(
      "iconMemberList", mallowfen::Format("photo_main_text_{0:D2}_s", entry.id),
      [self, request, member](engine::SpritePtr sp) {
        PlayerNameInput* s = self.get();
        if (!s || !sp || s->memberRequest_ != request || !s->commonMemberInfo) return;
        s->commonMemberInfo->SetMemberInfoDataWithSprite(member, std::move(sp));
      },
      true);
}

void PlayerNameInput::Update() {
  // Judged on every update from the field's present text, so names put in by Show or shortened by
  // EndEdit count just like typed ones.
  if (btnOk) btnOk->SetInteractable(IsCorrect());
}

void PlayerNameInput::OnValueChange(engine::InputField& field) {
  std::string kept = NameInputRules::RemoveSurrogates(field.text());
  // Written back only if something was removed. Should SetText raise the change event again, the
  // second pass finds nothing to remove and ends there.
  if (kept != field.text()) field.SetText(std::move(kept));
}

void PlayerNameInput::EndEdit() {
  if (!input) return;
  // The text may run over the limit while it is being typed; it is cut when the edit ends. The
  // length is counted in UTF-16 units, not in the bytes of the string.
  if (NameInputRules::Utf16Length(input->text()) > NameInputRules::kMaxLength)
    input->SetText(NameInputRules::CutToLimit(input->text()));
}

bool PlayerNameInput::IsCorrect() const {
  // A missing field counts as not correct, which keeps the button off.
  return input && NameInputRules::IsCorrect(input->text());
}

int PlayerNameInput::GetTrimLength(const std::string& text) {
  return NameInputRules::GetTrimLength(text);
}

void PlayerNameInput::OnOK() {
  if (isFinished) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  const std::string text = input ? input->text() : std::string();
  const int n = GetTrimLength(text);
  // Checked here as well, because the button's state is only as recent as the last Update. On this
  // path isFinished stays false and the popup stays open, so the player can change the name and
  // press OK again.
  if (n < NameInputRules::kMinLength || n > NameInputRules::kMaxLength) {
    MenuPopup::ShowDialogOK("", kTooShort, nullptr, false);
    return;
  }
  // Set before closing, so that a second press cannot deliver the name twice.
  isFinished = true;
  // Copied, like the text above, before Close, so that the call after it relies on locals only.
  OnFinish callback = onFinish;
  Close();
  // The name goes out as typed: spaces around and inside it stay.
  if (callback) callback(text);
}

namespace {

// Three members of the content, one of each team.
std::vector<PlayerNameInput::TargetMember> ContentMembers() {
  using T = PlayerNameInput;
  // The null sprites make ShowMember load each picture by id; the entry with id 4 asks for
  // "photo_main_text_04_s".
  return {
      {nullptr, 1, "朝凪 ひより", "ひよりん", "3月14日", "A", "千葉県", T::TEAM_SORREL},
      {nullptr, 4, "雪代 みお", "みおっち", "1月9日", "AB", "北海道", T::TEAM_TANSY},
      {nullptr, 7, "柚木 るり", "るりるり", "2月27日", "B", "福岡県", T::TEAM_YARROW},
  };
}

}  // namespace

engine::Template<PlayerNameInput> PlayerNameInputTemplate() {
  return {
      "PlayerNameInput", [](engine::Node& root) -> PlayerNameInput& {
        popupui::Panel(root, {600, 860});
        auto& self = root.AddComponent<PlayerNameInput>();
        self.targetMembers = ContentMembers();
        popupui::Text(root, "txtTitle", {.pos = {0, 380}, .size = {560, 56}}, 30,
                      "プレイヤー名を入力してください");
        self.goMemberInfo = &ui::Box(root, "goMemberInfo", {.pos = {0, 120}, .size = {560, 420}});

        engine::Image& frame = ui::Image(root, "input", {.pos = {0, -180}, .size = {480, 72}},
                                         nullptr, engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF));
        // What the player types is shown as typed: never rich text.
        engine::Text& typed = ui::PlainLabel(frame.node(), "Text", ui::Fill(14), 28);
        typed.SetColor(popupui::kInk);
        typed.alignment = engine::TextAnchor::MiddleLeft;
        engine::Text& hint = ui::Label(frame.node(), "Placeholder", ui::Fill(14), 26, "10文字以内");
        hint.alignment = engine::TextAnchor::MiddleLeft;
        hint.SetColor(engine::Color(0.33f, 0.22f, 0.0f, 0.45f));
        auto& field = frame.node().AddComponent<engine::InputField>();
        field.textComponent = &typed;
        field.placeholder = &hint;
        self.input = &field;
        // The listener ignores the text it is given and passes the field itself, because
        // OnValueChange may have to write the corrected text back.
        field.onValueChanged.AddListener(
            [&self, &field](const std::string&) { self.OnValueChange(field); });
        field.onEndEdit.AddListener([&self](const std::string&) { self.EndEdit(); });

        engine::Button& ok =
            popupui::CaptionButton(root, "btnOk", {.pos = {0, -340}, .size = {240, 80}}, "OK");
        ok.onClick.AddListener([&self] { self.OnOK(); });
        self.btnOk = &ok;
        return self;
      }};
}
