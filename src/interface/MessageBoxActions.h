#pragma once
// What confirming or cancelling a message box does, by its type.

class CMessageBox;

// The type's action: cancel 0 confirms, 1 cancels. Types without an action do nothing.
void RunMessageBoxAction(CMessageBox& box, int cancel);
// False while the box may not be confirmed yet: a choice box (80) without a choice refuses OK.
bool MayConfirmMessageBox(const CMessageBox& box);
// A click into the world while a name box is open puts the clicked pilot's name into it; true
// when the release ends there (the boxes of another craft's item and the restore card).
bool PickNameForBox(CMessageBox& box, int mx, int my);
// The own craft stops waiting for its revive, as when a revive question is closed unanswered.
void EndReviveWait();
