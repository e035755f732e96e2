#pragma once
// What confirming or cancelling a message box does, by its type.

#include <string>

class CMessageBox;

// The type's action: cancel 0 confirms, 1 cancels. Types without an action do nothing.
void RunMessageBoxAction(CMessageBox& box, int cancel);
// A click into the world while a name box is open puts the clicked pilot's name into it; true
// when the release ends there (the boxes of another craft's item and the restore card).
bool PickNameForBox(CMessageBox& box, int mx, int my);
// The input a name box takes from a click in the world: the name of the other pilot's craft
// drawn on the screen and picked at the point (CScene::FindNearestOtherGear), cut to the name
// field on a whole character, and the cursor; false when no craft is picked there.
bool PickOtherPilotName(int x, int y, std::string& input);
// The own craft stops waiting for its revive, as when a revive question is closed unanswered.
void EndReviveWait();
