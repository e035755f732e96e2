#pragma once
// Bodies of the quest requests the client sends to the field server: T_FC_QUEST_REQUEST_START,
// T_FC_QUEST_REQUEST_SUCCESS and T_FC_QUEST_REQUEST_SUCCESS_CHECK.

#include <cstddef>
#include <cstdint>

inline constexpr size_t QUEST_START_TEXT_SIZE = 30;

#pragma pack(push, 1)
struct MSG_FC_QUEST_REQUEST_START
{
    int32_t QuestIndex;
    uint8_t FirstValue;  // 0 from every caller
    uint8_t SecondValue; // 0 from every caller
    int16_t PositionX;
    int16_t PositionY;
    int16_t PositionZ;
    char Text[QUEST_START_TEXT_SIZE]; // the coupon number, else all zero
    uint8_t Spare[2];
};

// The body of both the success request and the success check.
struct MSG_FC_QUEST_REQUEST_SUCCESS
{
    int32_t QuestIndex;
    int32_t Selection;    // the reward chosen in the mission window, else 0
    int32_t SpentSeconds; // time limit in seconds less what the countdown still shows
    int16_t PositionX;
    int16_t PositionY;
    int16_t PositionZ;
    uint8_t Spare[2];
};
#pragma pack(pop)
static_assert(sizeof(MSG_FC_QUEST_REQUEST_START) == 44);
static_assert(offsetof(MSG_FC_QUEST_REQUEST_START, PositionX) == 6);
static_assert(offsetof(MSG_FC_QUEST_REQUEST_START, Text) == 12);
static_assert(sizeof(MSG_FC_QUEST_REQUEST_SUCCESS) == 20);
static_assert(offsetof(MSG_FC_QUEST_REQUEST_SUCCESS, PositionX) == 12);

// A position coordinate as the requests carry it: truncated to a whole number, low 16 bits.
int16_t QuestPositionCoordinate(float value);

MSG_FC_QUEST_REQUEST_START MakeQuestStartRequest(int32_t questNumber, uint8_t a, uint8_t b, float x, float y,
                                                 float z, const char* text);
MSG_FC_QUEST_REQUEST_SUCCESS MakeQuestSuccessRequest(int32_t questNumber, int32_t selection,
                                                     int32_t timeLimitMinutes, float countdownSeconds,
                                                     float x, float y, float z);
