#pragma once
// What the quest manager asks of neighbours that are not built yet: the own craft, the item store,
// the HUD countdown, the system message list, the city window and the fatal end. The application
// supplies one object that answers for all of them; the pilot record is handed over as its raw
// little-endian bytes and read with bounds. Without it the manager sees no pilot, no items and no
// windows.

#include <cstdint>
#include <span>

struct CHARACTER_INFO;

class CQuestInfo;
struct QUEST_ITEM_COUNT;

class CQuestServices
{
public:
    virtual ~CQuestServices() = default;

    // The own craft's pilot record; null while there is none.
    virtual const CHARACTER_INFO* GetCharacter() const = 0;
    // The own craft's position (x, y, z).
    virtual void GetPosition(float& x, float& y, float& z) const = 0;
    // The item store holds at least the count of that item number.
    virtual bool HasEnoughItems(const QUEST_ITEM_COUNT& item) const = 0;
    // The seconds the HUD countdown still shows.
    virtual float GetCountdownSeconds() const = 0;
    // One line of the system message list.
    virtual void AddMessage(const char* text, uint32_t colour, int32_t kind) = 0;

    // The city window of the entered building, reached through the interface manager.
    virtual bool HasCityWindow() const = 0;
    virtual void ClearQuestList() = 0;
    virtual void AddQuest(const CQuestInfo& quest) = 0;
    virtual void ShowMissionGoal(const char* text) = 0;

    // Ends the program with the text once the window has closed.
    virtual void FatalExit(const char* text) = 0;
};
