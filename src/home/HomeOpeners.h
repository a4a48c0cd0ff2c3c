#pragma once

// Openers of the home hub's popups on the loaded popup manager, through the
// slots their features fill (nothing opens while a slot is empty). Under
// the start-up dialog flag the popup opened is marked as the queue's, so
// that the flag is released when it leaves the stack; one that could not
// be opened releases the flag at once.
namespace HomeOpeners {

void ShowNotice();
void ShowLoginBonus();
void ShowComeBackLoginBonus();
void ShowSubscriptionLoginBonus();
// The list-walking bonuses from their `index`-th entry; an empty list
// opens nothing.
void ShowBirthDayLoginBonus(int index);
void ShowSpecialLoginBonus(int index);

}  // namespace HomeOpeners
