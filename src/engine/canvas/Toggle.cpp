/*
 * Keeps on/off controls and the groups that link them in step. Clicks and the setters go through
 * Set, which has the group switch the other toggles off, or takes back a switch-off the group
 * forbids, and then updates the graphic and raises the event. A toggle joins or leaves a group by
 * SetGroup, and leaves it when destroyed.
 */
#include "engine/canvas/Toggle.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
  if (group_.get() == group) return;
  if (auto* g = group_.get()) g->Unregister(*this);
  group_ = group;
  if (group) {
    group->Register(*this);
    // A toggle that joins while on silently switches off the members already on.
    if (isOn_) group->NotifyToggleOn(*this, false);
  }
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  Set(!isOn_, true);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

void Toggle::OnDestroy() {
  if (auto* g = group_.get()) g->Unregister(*this);
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  if (auto* g = group_.get(); g && g->isActiveAndEnabled()) {
    if (isOn_) {
      // The others are switched off, and their events raised, before this toggle raises its own.
      g->NotifyToggleOn(*this, notify);
    } else if (!g->AnyTogglesOn() && !g->allowSwitchOff) {
      isOn_ = true;  // the last one on stays on
      ShowGraphic();
      return;
    }
  }
  ShowGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (auto* g = graphic.get()) g->node().SetActive(isOn_);
}

void ToggleGroup::Register(Toggle& t) {
  for (auto& r : toggles_) {
    if (r.get() == &t) return;
  }
  toggles_.emplace_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  // Walks a copy, because a callback may change the group's list.
  for (auto& r : std::vector<Ref<Toggle>>(toggles_)) {
    Toggle* t = r.get();
    if (!t || t == &toggle || !t->isOn()) continue;
    if (sendCallback) {
      // Written directly rather than by Set, which would call back into the group.
      t->isOn_ = false;
      t->ShowGraphic();
      t->onValueChanged.Invoke(false);
    } else {
      t->isOn_ = false;
      t->ShowGraphic();
    }
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return GetFirstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_) {
    if (r && r->isOn()) out.push_back(r.get());
  }
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  auto on = ActiveToggles();
  return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool keep = allowSwitchOff;
  // Lifted for the loop, or Set would turn the last toggle back on.
  allowSwitchOff = true;
  for (auto& r : std::vector<Ref<Toggle>>(toggles_)) {
    if (Toggle* t = r.get()) t->Set(false, sendCallback);
  }
  allowSwitchOff = keep;
}

void ToggleGroup::Start() {
  if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty() && toggles_.front()) {
    toggles_.front()->SetIsOn(true);
  }
}

}  // namespace engine
