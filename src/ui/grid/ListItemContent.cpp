/*
 * Whichever comes first, pooling or the end of loading, the cell ends Ready.
 */
#include "ui/grid/ListItemContent.h"

void ListItemContent::SetState(eState s) {
  if (s == eState::LoadCompleted && isHide_) s = eState::Ready;
  state_ = s;
}

void ListItemContent::SetIsHide(bool hide) {
  isHide_ = hide;
  if (hide && state_ == eState::LoadCompleted) state_ = eState::Ready;
}
