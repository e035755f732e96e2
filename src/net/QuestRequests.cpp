/*
 * Fills the fixed-size bodies of the quest start and quest success requests. Both begin zeroed, so
 * spare bytes and unused text leave as zeros, and both pass positions through the same 16-bit
 * reduction.
 */
#include "net/QuestRequests.h"

#include <cmath>
#include <cstring>

int16_t QuestPositionCoordinate(float value)
{
    // Out-of-range values would make the conversion undefined; a position is never that far out.
    if (!std::isfinite(value) || std::fabs(value) >= 2147483648.0f) return 0;
    // The unsigned steps keep the low 16 bits: -1.5 becomes -1, and 40000.7 becomes 40000, which
    // wraps to -25536.
    return int16_t(uint16_t(uint32_t(int32_t(value))));
}

MSG_FC_QUEST_REQUEST_START MakeQuestStartRequest(int32_t questNumber, uint8_t a, uint8_t b, float x, float y,
                                                 float z, const char* text)
{
    MSG_FC_QUEST_REQUEST_START body{};
    body.QuestIndex = questNumber;
    body.FirstValue = a;
    body.SecondValue = b;
    body.PositionX = QuestPositionCoordinate(x);
    body.PositionY = QuestPositionCoordinate(y);
    body.PositionZ = QuestPositionCoordinate(z);
    // A text of 30 bytes or more fills the field without a terminator.
    if (text) std::memcpy(body.Text, text, strnlen(text, sizeof(body.Text)));
    return body;
}

MSG_FC_QUEST_REQUEST_SUCCESS MakeQuestSuccessRequest(int32_t questNumber, int32_t selection,
                                                     int32_t timeLimitMinutes, float countdownSeconds,
                                                     float x, float y, float z)
{
    MSG_FC_QUEST_REQUEST_SUCCESS body{};
    body.QuestIndex = questNumber;
    body.Selection = selection;
    // Ten minutes with 125.5 seconds left give 600 - 125.5 = 474.5, sent as 474.
    const float spent = float(int64_t(timeLimitMinutes) * 60) - countdownSeconds;
    body.SpentSeconds = std::isfinite(spent) && std::fabs(spent) < 2147483648.0f ? int32_t(spent) : 0;
    body.PositionX = QuestPositionCoordinate(x);
    body.PositionY = QuestPositionCoordinate(y);
    body.PositionZ = QuestPositionCoordinate(z);
    return body;
}
