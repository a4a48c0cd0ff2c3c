/*
 * Stands in for the real screens by appending requests as text to calls, in order, and keeping the
 * button callbacks for a caller to run. SetCanLogin just stores its value and adds no entry.
 */
#include "match/client/RecordingMatchLinkScreens.h"

#include <algorithm>

namespace mallowfen::daifugo {

// Compares whole entries: after SetMatchingEntry(2, 4), "Entry:2/4" is found but "Entry:" is not.
bool RecordingMatchLinkScreens::Saw(const std::string& call) const {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

bool RecordingMatchLinkScreens::PressDialogOK() {
  if (!dialogOK) return false;
  // The callback is taken out and cleared before it runs, because it may open another dialog;
  // clearing afterwards would erase the new one's callback.
  auto ok = std::move(dialogOK);
  dialogOK = nullptr;
  ok();
  return true;
}

void RecordingMatchLinkScreens::ShowMatchingView(std::function<void()> onCancel) {
  calls.push_back("ShowMatchingView");
  matchingCancel = std::move(onCancel);
}
void RecordingMatchLinkScreens::SetMatchingEntry(int count, int max) {
  calls.push_back("Entry:" + std::to_string(count) + "/" + std::to_string(max));
}
void RecordingMatchLinkScreens::MatchingComplete() {
  calls.push_back("MatchingComplete");
}
void RecordingMatchLinkScreens::DestroyMatchingView() {
  calls.push_back("DestroyMatchingView");
  // The cancel callback goes with the view, whereas ForgetViews only records its call.
  matchingCancel = nullptr;
}
// The timeout is ignored and no timer runs, so giving up happens only when ochimodoriGiveUp is
// called.
void RecordingMatchLinkScreens::ShowOchimodoriView(float, std::function<void()> onGiveUp) {
  calls.push_back("ShowOchimodoriView");
  ochimodoriGiveUp = std::move(onGiveUp);
}
void RecordingMatchLinkScreens::ForgetViews() {
  calls.push_back("ForgetViews");
}
void RecordingMatchLinkScreens::OpenCurtain() {
  calls.push_back("OpenCurtain");
}
void RecordingMatchLinkScreens::CloseAllPopups() {
  calls.push_back("CloseAllPopups");
}
void RecordingMatchLinkScreens::HideIndicator() {
  calls.push_back("HideIndicator");
}
void RecordingMatchLinkScreens::ShowDialogOK(const std::string&, const std::string& text,
                                             std::function<void()> onOK) {
  // Only the text is recorded, not the title. A newer dialog replaces the pending callback.
  calls.push_back("Dialog:" + text);
  dialogOK = std::move(onOK);
}
void RecordingMatchLinkScreens::LoadDaifugo() {
  calls.push_back("LoadDaifugo");
  // The entry is added first, so the optional hook already finds the load in calls.
  if (onLoadDaifugo) onLoadDaifugo();
}
void RecordingMatchLinkScreens::LoadMenu() {
  calls.push_back("LoadMenu");
  if (onLoadMenu) onLoadMenu();
}
void RecordingMatchLinkScreens::OnMatchScreenError() {
  calls.push_back("OnMatchScreenError");
}
void RecordingMatchLinkScreens::LoadOchimodoriAssetVersions() {
  calls.push_back("LoadOchimodoriAssetVersions");
}
void RecordingMatchLinkScreens::StopBgm() {
  calls.push_back("StopBgm");
}
void RecordingMatchLinkScreens::StopSe() {
  calls.push_back("StopSe");
}
void RecordingMatchLinkScreens::PlaySe(const std::string& name) {
  calls.push_back("PlaySe:" + name);
}
void RecordingMatchLinkScreens::PlayErrorSe() {
  calls.push_back("PlayErrorSe");
}
void RecordingMatchLinkScreens::SetCanLogin(bool value) {
  canLogin = value;
}

}  // namespace mallowfen::daifugo
