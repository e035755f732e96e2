#pragma once
// Whether the client can see a running quest's completion conditions as met. The own side is
// reached through a small view so that the conditions can be weighed without a running game.

#include <cstdint>

class CQuestInfo;

// The quest's end kinds the client treats apart.
inline constexpr uint8_t QUEST_END_TYPE_COUNTDOWN = 3; // done when the countdown runs out
inline constexpr uint8_t QUEST_END_TYPE_SERVER = 4;    // never ended on the client's initiative

// What the completion test reads of the own side; every answer is "absent" when its object is.
class CQuestCompletionView
{
public:
    virtual ~CQuestCompletionView() = default;

    // False when the item store has no item of that number; otherwise its kind and count.
    virtual bool FindOwnedItem(int32_t itemNumber, uint8_t& kind, int32_t& count) const = 0;
    // False without the HUD; otherwise the seconds its countdown still shows.
    virtual bool GetCountdownSeconds(float& seconds) const = 0;
    // False without the own craft; otherwise its map and position in the x-z plane.
    virtual bool GetOwnPlace(int32_t& mapIndex, float& x, float& z) const = 0;
    // The quest manager's kill count for the monster; -1 when it keeps none.
    virtual int32_t GetMonsterCount(int32_t monsterNumber) const = 0;
    virtual bool IsInFormation() const = 0;
};

// Every completion condition in order; `extra` is added to the owned count of countable items.
bool IsQuestCompletable(const CQuestInfo& quest, int32_t extra, const CQuestCompletionView& view);
