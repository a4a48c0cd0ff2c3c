/*
 * Builds the starting set of dialog registrations and gives access to the one registry that
 * features add theirs to.
 */
#include "ui/PopupRegistry.h"

#include <memory>

#include "engine/scene/ServiceSlot.h"
#include "ui/DialogBan.h"
#include "ui/DialogDownLoadComf.h"
#include "ui/DialogMaintenance.h"
#include "ui/DialogNetError.h"
#include "ui/DialogOK.h"
#include "ui/DialogOKCancel.h"
#include "ui/DialogReview.h"
#include "ui/PopupKinds.h"

PopupRegistry PopupRegistry::UiDialogs() {
  // No setup is passed for these kinds, so the setup in their entries stays empty.
  PopupRegistry r;
  r.Register<popup::DialogOK>(DialogOKTemplate());
  r.Register<popup::DialogOKCancel>(DialogOKCancelTemplate());
  r.Register<popup::DialogNetError>(DialogNetErrorTemplate());
  r.Register<popup::DialogMaintenance>(DialogMaintenanceTemplate());
  r.Register<popup::DialogBan>(DialogBanTemplate());
  r.Register<popup::DialogReview>(DialogReviewTemplate());
  r.Register<popup::DialogDownLoadComf>(DialogDownLoadComfTemplate());
  return r;
}

// Returned by reference, so registering on it changes the shared registry; a copy taken earlier
// does not gain kinds added afterwards.
PopupRegistry& PopupRegistry::Shared() {
  return engine::ServiceSlot<PopupRegistry>::Get(
      [] { return std::make_unique<PopupRegistry>(UiDialogs()); });
}
