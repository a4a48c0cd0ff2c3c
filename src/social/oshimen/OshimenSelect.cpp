/*
 * Runs the choice of one member from tap to result. Show builds a group of tiles for each team
 * with a member who has not graduated. A tap on a tile reaches OnSelectMember, which marks it,
 * fills the profile panel and, if downloads are enabled, waits for photo and voice. OnOK closes
 * the popup and passes on the id. While a flag in loading is set, further choices are dropped. The
 * photo's answer, SelectMemberVoice and LoadLimit clear the flags, each after checking generation_
 * to see whether its choice is still current.
 */
#include "social/oshimen/OshimenSelect.h"

#include <algorithm>
#include <utility>

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Time.h"
#include "foundation/TextFormat.h"
#include "match/MatchRandom.h"
#include "services/audio/AudioManager.h"
#include "services/audio/MemberVoiceSet.h"
#include "services/image/ImageLoder.h"
#include "social/oshimen/OshimenItemGroup.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/header/Common_MemberInfo.h"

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
  // Stays off until OnSelectMember has accepted a member.
  if (btnSelect) btnSelect->SetInteractable(false);
  if (commonMemberInfo) commonMemberInfo->Init();

  MasterData* master = MasterData::Instance();
  if (master && master->mstIdolMemberList && content) {
    int index = 0;
    for (int team : teamTypes) {
      // A skipped team leaves no gap, because index counts only the groups made: they stand at y =
      // 210, 10, -190 and -390 in turn.
      if (!HasSelectableMember(*master->mstIdolMemberList, team)) continue;
      engine::Node& cell = ui::ListItem(
          *content, index,
          {.pos = {0, 210.0f - 200.0f * static_cast<float>(index)}, .size = {600, 200}});
      ++index;
      OshimenItemGroup& group = engine::Instantiate(OshimenItemGroupTemplate(), cell);
      group.SetOshimenItem(
          team, oshimenItems,
          [self = engine::Ref<OshimenSelect>(this)](std::shared_ptr<MstIdolMember> member) {
            // The tiles hold a checked reference to the popup, so a tap does nothing once the
            // popup is gone.
            if (OshimenSelect* s = self.get()) s->OnSelectMember(std::move(member));
          });
    }
  }
  OnActivate(true);
}

void OshimenSelect::SetMemberInfo(std::shared_ptr<MstIdolMember> member, int generation) {
  // Without a panel no photo answer will come, and loading.image is then cleared by LoadLimit
  // alone.
  if (!commonMemberInfo) return;
  engine::Ref<OshimenSelect> self(this);
  commonMemberInfo->Init();
  commonMemberInfo->SetMemberInfoData(
      std::move(member), nullptr,
      [self] {
        if (OshimenSelect* s = self.get()) s->OnTapMember();
      },
      nullptr,
      [self, generation] {
        // The photo has arrived; a missing one is let go by the load limit.
        OshimenSelect* s = self.get();
        if (s && s->generation_ == generation) s->loading.image = false;
      });
}

void OshimenSelect::OnSelectMember(std::shared_ptr<MstIdolMember> member) {
  // Members are compared by id, so tapping the current one again starts no new load and does not
  // replay its voice.
  if (!member || (mstIdolMember && mstIdolMember->memberId == member->memberId)) return;
  // The profile panel takes the hint's place once the hint goes.
  if (msg) msg->SetActive(false);
  if (nodeMemberInfo) nodeMemberInfo->SetActive(true);
  // A tap during loading is dropped, not queued: the earlier choice stands, and the player has to
  // tap again once the flags are clear.
  if (loading.IsLoading()) return;
  AudioManager* audio = AudioManager::Instance();
  if (audio) audio->PlayButtonSE();

  // Each accepted choice gets its own number. If the photo of choice 1 arrives after choice 2 was
  // made, 1 no longer equals generation_ and the flags of choice 2 stay as they are.
  const int generation = ++generation_;
  const bool download = GameData::Instance().enableDownloadBundle;
  // With downloads disabled both flags stay false: no voice preview is started and the next choice
  // is accepted at once.
  loading.image = download;
  loading.voice = download;
  if (loading.voice) {
    if (audio) audio->LoadMemberVoice(member->memberId);
    StartRoutine(SelectMemberVoice(generation));
  }
  if (loading.IsLoading()) StartRoutine(LoadLimit(generation));
  // Has to come after the flags are set. The photo's answer clears loading.image, and raising the
  // flag after that answer would block the next choice until the time limit.
  SetMemberInfo(member, generation);

  // Searches the tiles of all teams, since the old and the new member may be in different groups.
  // Returns null if the member has no tile.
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
  // Replaced last: the lines above need the old member to find the tile to unmark, and need
  // `member` before it is moved from.
  mstIdolMember = std::move(member);
  if (btnSelect) btnSelect->SetInteractable(true);
}

engine::Routine OshimenSelect::SelectMemberVoice(int generation) {
  float waited = 0;
  // Each poll adds one frame's time, so the wait ends when the clip is there or after kLoadLimit
  // seconds. The counter lives in the coroutine's frame, which keeps the captured reference valid
  // while the routine is suspended.
  auto arrived = engine::WaitUntil{[this, &waited] {
    waited += engine::Time::deltaTime();
    AudioManager* audio = AudioManager::Instance();
    if (audio && audio->memberVoiceSet && audio->memberVoiceSet->IsClip(voiceId)) return true;
    return waited >= kLoadLimit;
  }};
  co_await arrived;
  // A newer choice now owns the flags and the voice, so this routine leaves both alone.
  if (generation_ != generation) co_return;
  AudioManager* audio = AudioManager::Instance();
  // A voice that did not arrive in time is not played late.
  if (audio && audio->memberVoiceSet && audio->memberVoiceSet->IsClip(voiceId))
    audio->PlayMemberVoice(voiceId);
  // Cleared whether or not a voice was played, so that a missing clip does not hold back the next
  // choice.
  loading.voice = false;
}

engine::Routine OshimenSelect::LoadLimit(int generation) {
  // Started beside the loads, not after them, so the limit counts from the choice itself. If
  // everything has arrived by then, clearing the flags again changes nothing.
  co_await engine::Wait{kLoadLimit};
  if (generation_ != generation) co_return;
  loading.image = false;
  loading.voice = false;
}

void OshimenSelect::OnTapMember() {
  if (!mstIdolMember) return;
  mallowfen::daifugo::MatchRandom& source = mallowfen::daifugo::MatchRandom::Shared();
  // The draw is an offset from voice 37: a draw of 2 plays voice 39.
  const int voice = source.Range(0, 6) + 37;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayMemberVoice(voice);
}

void OshimenSelect::OnOK() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  // Once is enough, and only with a member.
  if (isFinished || !mstIdolMember) return;
  isFinished = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->StopMemberVoice();
  // The callback and the id are copied out before Close, so nothing of the popup is read after it
  // has closed. The callback runs last and may open another screen.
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
        engine::Node& info = ui::Box(root, "nodeMemberInfo", {.pos = {0, 418}, .size = {600, 180}});
        self.nodeMemberInfo = &info;
        Common_MemberInfo& panel = engine::Instantiate(Common_MemberInfoTemplate(), info);
        // Half size: the tiles take the rest of the popup.
        panel.node().transform().localScale = {0.5f, 0.5f, 1};
        self.commonMemberInfo = &panel;
        engine::Text& hint = popupui::Text(root, "msg", {.pos = {0, 415}, .size = {600, 60}}, 24,
                                           "メンバーをタップしてください");
        self.msg = &hint.node();
        // Until a tile is tapped the hint stands where the panel will be.
        info.SetActive(false);
        self.content = &ui::Box(root, "content", {.pos = {0, 0}, .size = {600, 840}});
        engine::Button& ok = popupui::CaptionButton(root, "btnSelect",
                                                    {.pos = {0, -518}, .size = {260, 72}}, "決定");
        ok.onClick.AddListener([&self] { self.OnOK(); });
        self.btnSelect = &ok;
        return self;
      }};
}
