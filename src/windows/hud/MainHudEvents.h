#pragma once
// The data behind the main HUD's notice elements: the event-bonus rates of the running events and
// the lines shown over the event icon, the internet-café icon, and the waiting gift notices.

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

// Six fractions (0.2 = 20 %).
struct HUD_EVENT_RATES
{
    float fMonsterExp = 0.0f;
    float fSpi = 0.0f;
    float fDeathPenalty = 0.0f;
    float fItemDrop = 0.0f;
    float fRareDrop = 0.0f;
    float fWarPoint = 0.0f;
};

constexpr size_t GIFT_NOTICE_TEXT_SIZE = 512;

struct GIFT_NOTICE
{
    uint64_t nNoticeNumber = 0;
    uint64_t nSecondValue = 0;
    char szText[GIFT_NOTICE_TEXT_SIZE] = {};
};

// The event areas as the event handler names them.
enum HUD_EVENT_AREA
{
    HUD_EVENT_HAPPY_HOUR = 0,
    HUD_EVENT_CAFE = 1,
    HUD_EVENT_NATION = 2,
    HUD_EVENT_GROWTH = 3,
};

struct MAIN_HUD_EVENTS
{
    // The record's rates, and whether the event record fits at all.
    static bool ReadRates(std::span<const uint8_t> record, HUD_EVENT_RATES& rates, uint8_t& mask);

    // The setters of the four event kinds; announcements go to `announce` unless silent.
    // ownInfluence: the own character's influence mask.
    void SetHappyHourEvent(int silent, int start, std::span<const uint8_t> record, uint8_t ownInfluence);
    void SetCafeEvent(int silent, int start, std::span<const uint8_t> record);
    void SetNationEvent(int silent, int start, std::span<const uint8_t> record);
    void SetGrowthEvent(int silent, int start, std::span<const uint8_t> record);
    void ClearEventBonuses();
    bool IsEventActive(uint8_t ownInfluence) const;
    void RebuildLines();

    // Keeps a gift notice; false (nothing kept) for a body too short.
    bool AddGift(std::span<const uint8_t> body);
    void RemoveFirstGift();

    std::vector<std::string> m_vecEventLines;
    std::deque<GIFT_NOTICE> m_vecGifts;
    HUD_EVENT_RATES m_HappyHourRates;
    HUD_EVENT_RATES m_AllHappyHourRates;
    HUD_EVENT_RATES m_CafeRates;
    int m_bEventListHover = 0;
    int m_bRecoveryHover = 0;
    int m_nEventIconX = 0, m_nEventIconY = 0;
    int m_nCafeIconX = 0, m_nCafeIconY = 0;
    int m_bCafeEventIcon = 0;
    int m_nHappyHourInfluence = 0;
    int m_bAllHappyHour = 0;
    int m_bCafeEvent = 0;
    int m_bNationEvent = 0;
    HUD_EVENT_RATES m_NationRates;
    int m_bGrowthEvent = 0;
    HUD_EVENT_RATES m_GrowthRates;
    int m_nGiftBox[4] = {}; // x, y, width, height of the drawn gift box
    float m_fGiftBlinkTime = 0.0f;
    int m_bPremiumHover = 0;

private:
    void ApplyRates(int silent, std::span<const uint8_t> record, HUD_EVENT_RATES& block);
};

// The recovery-bonus icon's level 0..4 for a rate (a fraction).
int RecoveryBonusLevel(float rate);
// The premium icon's hover text for the seconds left: days and hours, or minutes in the last hour.
std::string PremiumTimeText(int64_t secondsLeft);
// The event list's box, taken line by line from 0: a line wider than the box so far widens it to
// that line's pixel width + 10.
int WidenEventListBox(int box, int lineWidth);
