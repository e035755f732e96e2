#pragma once
// The own craft's revive questions among the boxes: return to the city, to the base, the city
// only, and the arena's revive.

#include "interface/MessageBoxManager.h"

#include <array>

namespace orv::test
{
inline constexpr std::array<int, 4> kReviveQuestionTypes = {32, 89, 90, 105};

inline int OpenReviveQuestions(const CMessageBoxManager& boxes)
{
    int open = 0;
    for (const int type : kReviveQuestionTypes) open += boxes.HasBox(type);
    return open;
}

// Closes them without their actions, so the next question is not held back by an open one.
inline void CloseReviveQuestions(CMessageBoxManager& boxes)
{
    for (const int type : kReviveQuestionTypes) boxes.CloseBox(type);
}
} // namespace orv::test
