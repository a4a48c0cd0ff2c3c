#pragma once

#include "app/account/DialogAccountClearCheck.h"
#include "engine/scene/Template.h"

// The first warning before an account is cleared.
class DialogAccountClear : public DialogAccountClearCheck {};
// The second confirmation.
class DialogAccountClearConfirm : public DialogAccountClearCheck {};

engine::Template<DialogAccountClear> DialogAccountClearTemplate();
engine::Template<DialogAccountClearConfirm> DialogAccountClearConfirmTemplate();
