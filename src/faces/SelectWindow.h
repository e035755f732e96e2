#pragma once
// The pilot select screen as the world, the message boxes, the handlers and the application reach
// it: the account's slots, the carousel, the creation screen's name and tips, the deletion window,
// its message boxes and the passes the application draws over it. Bound by the select screen while
// it exists.

#include <cstdint>
#include <string_view>

struct CHARACTER_INFO;
struct CHARACTER_SUMMARY;
class IMessageBoxes;

// An account keeps at most this many pilots.
constexpr int SELECT_SLOT_COUNT = 3;
// New pilots start on this map.
constexpr uint16_t TUTORIAL_MAP_NUMBER = 8001;

class ISelectWindow
{
public:
    // The slot's summary; a negative index ends the program, one past the slots is ignored.
    virtual void SetSlot(int index, CHARACTER_SUMMARY summary) = 0;
    // Into the slot whose summary carries the record's character number; 0 when none does.
    virtual int StoreCharacterInfo(CHARACTER_INFO character) = 0;
    // Zeroes the slot's record.
    virtual void ClearSlot(int index) = 0;
    // The carousel's current index.
    virtual int GetSelectedSlot() const = 0;
    // -1 when there is none.
    virtual int FindFirstOccupiedSlot() const = 0;
    virtual int FindFreeSlot() const = 0;
    virtual void SelectCarouselSlot(int index) = 0;
    // Zeroes the records and asks the field server for the selected pilot's record again.
    virtual void RequestCharacter() = 0;

    // The carousel laid out for mode 3 (select) or 4 (create), camera and index reset.
    virtual void ArrangeSlots(int mode) = 0;
    // The carousel laid out again for its current mode, camera and index kept.
    virtual void ArrangeSlotsForState() = 0;
    // The carousel attaches its effects again on its next pass.
    virtual void ReattachSlotEffects() = 0;

    // The deletion answer and the field error path pass 0, which closes the deletion window.
    virtual void SetDeleteResult(int visible) = 0;
    // The confirmation of the name prompt: sends the deletion of the pilot in the prompt's slot
    // when the typed name matches.
    virtual void ConfirmDeletePrompt(const char* typedName, int slot) = 0;
    // The deletion prompt closed without a deletion: a double click starts the game again.
    virtual void KeepCharacter() = 0;

    // The name typed on the creation screen, one line already cut to its limit.
    virtual void SetCreateName(std::string_view name) = 0;
    // The creation request was answered: the creation screen stops waiting.
    virtual void StopCreationWait() = 0;
    // The server refused the new pilot: the creation screen stops waiting and shows no tip.
    virtual void RejectCreation() = 0;
    // The server already knows the new pilot's name: the creation screen says so.
    virtual void ShowNameTakenTip() = 0;
    // The skip button's prologue ends: the tutorial skip is sent.
    virtual void SkipTutorial() = 0;

    // The message boxes open over the select screen.
    virtual IMessageBoxes& MessageBoxes() = 0;
    // Places one candidate line's strip of the input method and frames it.
    virtual void SetGaugePosition(int x, int y, int width, int shown) = 0;
    // The pulsing mark of a request awaiting its answer (nothing for a negative phase).
    virtual void RenderWaitMark(float phase) = 0;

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
