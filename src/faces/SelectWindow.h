#pragma once
// The pilot select screen as the world and the message boxes reach it: the account's slots and
// the answers of the deletion and creation boxes. Bound by the select screen while it exists.

struct CHARACTER_SUMMARY;

class ISelectWindow
{
public:
    // The slot's summary; a negative index ends the program, one past the slots is ignored.
    virtual void SetSlot(int index, CHARACTER_SUMMARY summary) = 0;
    // The carousel's current index.
    virtual int GetSelectedSlot() const = 0;
    // The confirmation of the name prompt: sends the deletion when the typed name matches.
    virtual void ConfirmDeletePrompt(const char* typedName) = 0;
    // The deletion prompt closed without a deletion: a double click starts the game again.
    virtual void KeepCharacter() = 0;
    // The server refused the new pilot: the creation screen stops waiting and shows no tip.
    virtual void RejectCreation() = 0;
    // The skip button's prologue ends: the tutorial skip is sent.
    virtual void SkipTutorial() = 0;

protected:
    ~ISelectWindow() = default;
};

namespace faces
{
// Null while no select screen exists.
ISelectWindow* SelectWindow();
// False, leaving the bound screen in place, while another is bound.
bool Bind(ISelectWindow& window);
void Unbind(ISelectWindow& window);
} // namespace faces
