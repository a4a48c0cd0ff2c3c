#include "social/oshimen/OshimenSelect.h"

#include <algorithm>
#include <utility>

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "foundation/TextFormat.h"
#include "match/MatchRandom.h"
#include "services/audio/AudioManager.h"
#include "services/audio/MemberVoiceSet.h"
#include "services/image/ImageLoder.h"
#include "social/oshimen/OshimenItemGroup.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

namespace {

bool HasSelectableMember(const MstIdolMemberList& list, int team) {
  return std::any_of(list.begin(), list.end(), [team](const std::shared_ptr<MstIdolMember>& m) {
    return m && m->teamType == team && !m->isGraduate;
  });
}

}  // namespace

void OshimenSelect::Show(OnFinish finish) {
  onFinish = std::move(finish);
  isFinished = false;
  loading = Loading{};
  if (btnSelect) btnSelect->SetInteractable(false);
  InitMemberInfo();

  MasterData* master = MasterData::Instance();
  if (master && master->mstIdolMemberList && content) {
    int index = 0;
    for (int team : teamTypes) {
      if (!HasSelectableMember(*master->mstIdolMemberList, team)) continue;
      engine::Node& cell = ui::ListItem(
          *content, index,
          {.pos = {0, 210.0f - 200.0f * static_cast<float>(index)}, .size = {600, 200}});
      ++index;
      OshimenItemGroup& group = engine::Instantiate(OshimenItemGroupTemplate(), cell);
      group.SetOshimenItem(
          team, oshimenItems,
          [self = engine::Ref<OshimenSelect>(this)](std::shared_ptr<MstIdolMember> member) {
            if (OshimenSelect* s = self.get()) s->OnSelectMember(std::move(member));
          });
    }
  }
  OnActivate(true);
}

void OshimenSelect::InitMemberInfo() {
  if (imgMemberPhoto) imgMemberPhoto->node().SetActive(false);
  if (txtMemberName) txtMemberName->text.clear();
  if (txtMemberProfile) txtMemberProfile->text.clear();
}

void OshimenSelect::SetMemberInfo(const MstIdolMember& member, int generation) {
  if (txtMemberName) txtMemberName->text = member.memberName;
  if (txtMemberProfile) {
    txtMemberProfile->text = member.nickname + "\n" + member.birthDay + "\n" + member.bloodType +
                             "型\n" + member.hometown;
  }
  engine::Ref<OshimenSelect> self(this);
  ImageLoder::Ensure().LoadSprite(
      "profMember", mallowfen::Format("prof_member{0}", member.memberId),
      [self, generation](engine::SpritePtr sp) {
        OshimenSelect* s = self.get();
        if (!s) return;
        if (sp && s->imgMemberPhoto && s->generation_ == generation) {
          s->imgMemberPhoto->SetSprite(sp);
          s->imgMemberPhoto->node().SetActive(true);
        }
        // The photo's load has ended, whatever it brought.
        if (s->generation_ == generation) s->loading.image = false;
      },
      true);
}

void OshimenSelect::OnSelectMember(std::shared_ptr<MstIdolMember> member) {
  if (!member || (mstIdolMember && mstIdolMember->memberId == member->memberId)) return;
  if (msg) msg->SetActive(false);
  if (loading.IsLoading()) return;
  AudioManager* audio = AudioManager::Instance();
  if (audio) audio->PlayButtonSE();

  const int generation = ++generation_;
  const bool download = GameData::Instance().enableDownloadBundle;
  loading.image = download;
  loading.voice = download;
  if (loading.voice) {
    if (audio) audio->LoadMemberVoice(member->memberId);
    StartRoutine(SelectMemberVoice(generation));
  }
  if (loading.IsLoading()) StartRoutine(LoadLimit(generation));
  InitMemberInfo();
  SetMemberInfo(*member, generation);

  auto tileOf = [this](int id) -> OshimenItem* {
    for (const auto& ref : oshimenItems) {
      OshimenItem* item = ref.get();
      if (item && item->mstIdolMember() && item->mstIdolMember()->memberId == id) return item;
    }
    return nullptr;
  };
  if (OshimenItem* now = tileOf(member->memberId)) now->ActiveSelected(true);
  if (mstIdolMember)
    if (OshimenItem* before = tileOf(mstIdolMember->memberId)) before->ActiveSelected(false);
  mstIdolMember = std::move(member);
  if (btnSelect) btnSelect->SetInteractable(true);
}

engine::Routine OshimenSelect::SelectMemberVoice(int generation) {
  float waited = 0;
  auto arrived = engine::WaitUntil{[this, &waited] {
    waited += engine::Time::deltaTime();
    AudioManager* audio = AudioManager::Instance();
    if (audio && audio->memberVoiceSet && audio->memberVoiceSet->IsClip(voiceId)) return true;
    return waited >= kLoadLimit;
  }};
  co_await arrived;
  if (generation_ != generation) co_return;
  AudioManager* audio = AudioManager::Instance();
  // A voice that did not arrive in time is not played late.
  if (audio && audio->memberVoiceSet && audio->memberVoiceSet->IsClip(voiceId))
    audio->PlayMemberVoice(voiceId);
  loading.voice = false;
}

engine::Routine OshimenSelect::LoadLimit(int generation) {
  co_await engine::Wait{kLoadLimit};
  if (generation_ != generation) co_return;
  loading.image = false;
  loading.voice = false;
}

void OshimenSelect::OnTapMember() {
  if (!mstIdolMember) return;
  mallowfen::daifugo::MatchRandom& source =
      random ? *random : mallowfen::daifugo::MatchRandom::Shared();
  const int voice = source.Range(0, 6) + 37;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayMemberVoice(voice);
}

void OshimenSelect::OnOK() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  // Once is enough, and only with a member.
  if (isFinished || !mstIdolMember) return;
  isFinished = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->StopMemberVoice();
  OnFinish callback = onFinish;
  const int memberId = mstIdolMember->memberId;
  Close();
  if (callback) callback(memberId);
}

engine::Template<OshimenSelect> OshimenSelectTemplate() {
  return {
      "OshimenSelect", [](engine::Node& root) -> OshimenSelect& {
        popupui::Panel(root, {640, 1136});
        auto& self = root.AddComponent<OshimenSelect>();
        popupui::Text(root, "txtTitle", {.pos = {0, 530}, .size = {600, 50}}, 30,
                      "推しメンを選んでください");
        engine::Node& info = ui::Box(root, "nodeMemberInfo", {.pos = {0, 415}, .size = {600, 170}});
        self.nodeMemberInfo = &info;
        engine::Image& photo =
            ui::Image(info, "imgMember", {.pos = {-220, 0}, .size = {128, 164}}, nullptr);
        engine::Button& photoTap = photo.node().AddComponent<engine::Button>();
        photoTap.onClick.AddListener([&self] { self.OnTapMember(); });
        self.imgMemberPhoto = &photo;
        engine::Text& name = ui::Label(info, "txtName", {.pos = {60, 55}, .size = {400, 44}}, 26);
        name.SetColor(popupui::kInk);
        self.txtMemberName = &name;
        engine::Text& profile =
            ui::Label(info, "txtProfile", {.pos = {60, -25}, .size = {400, 110}}, 18);
        profile.SetColor(popupui::kInk);
        self.txtMemberProfile = &profile;
        engine::Text& hint = popupui::Text(root, "msg", {.pos = {0, 415}, .size = {600, 60}}, 24,
                                           "メンバーをタップしてください");
        self.msg = &hint.node();
        self.content = &ui::Box(root, "content", {.pos = {0, 0}, .size = {600, 840}});
        engine::Button& ok = popupui::CaptionButton(root, "btnSelect",
                                                    {.pos = {0, -518}, .size = {260, 72}}, "決定");
        ok.onClick.AddListener([&self] { self.OnOK(); });
        self.btnSelect = &ok;
        return self;
      }};
}
