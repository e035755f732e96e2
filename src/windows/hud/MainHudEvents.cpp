/*
 * Holds the event bonuses and gift notices that the main HUD draws, and formats their texts. Event
 * records are decoded by ReadRates; each setter then resets its own block of rates, fills it
 * through ApplyRates when the event starts, and has RebuildLines append lines for the sums over
 * all blocks. A record that cannot be read in full leaves the state alone, for a stop as well as a
 * start. Gifts wait in a queue, oldest first. The functions at the end turn times, widths and
 * rates into what the drawing code needs.
 */
#include "windows/hud/MainHudEvents.h"

#include "core/GbkText.h"
#include "platform/ByteReader.h"
#include "windows/hud/GameMainInternal.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr size_t kHudEventRatesOffset = 20;
constexpr uint8_t kHudAllInfluences = 255;

// The rates in the order they are announced and listed, with their texts.
struct HUD_EVENT_RATE_LINE
{
    // A pointer to member, so one loop can handle the same rate in any block; the table order sets
    // the order of the lines and differs from the order in the record.
    float HUD_EVENT_RATES::*rate;
    const char* text;
};
constexpr HUD_EVENT_RATE_LINE kHudEventRateLines[] = {
    {&HUD_EVENT_RATES::fMonsterExp, "怪物经验值增加 %.0f%% "},
    {&HUD_EVENT_RATES::fRareDrop, "稀有属性的道具暴率增加 %.0f%% "},
    {&HUD_EVENT_RATES::fDeathPenalty, "死亡时处罚经验减少 %.0f%% "},
    {&HUD_EVENT_RATES::fItemDrop, "道具暴率增加 %.0f%% "},
    {&HUD_EVENT_RATES::fSpi, "SPI量增加 %.0f%% "},
    {&HUD_EVENT_RATES::fWarPoint, "增加%.0f%%战争点"},
};

// A record too short for its rates changes nothing.
bool IsHudEventRecord(std::span<const uint8_t> record)
{
    HUD_EVENT_RATES rates;
    uint8_t mask = 0;
    return MAIN_HUD_EVENTS::ReadRates(record, rates, mask);
}

std::string FormatHudEventRate(const char* format, float fraction)
{
    char line[96];
    std::snprintf(line, sizeof(line), format, static_cast<double>(fraction) * 100.0);
    return line;
}
} // namespace

// The influence mask is byte 1 and six floats start at byte 20, so a record needs at least 44
// bytes. The floats go into a local first, so rates stays untouched on failure; mask is written
// before the check and counts only when the result is true.
bool MAIN_HUD_EVENTS::ReadRates(std::span<const uint8_t> record, HUD_EVENT_RATES& rates, uint8_t& mask)
{
    orv::ByteReader reader(record);
    reader.skip(1);
    mask = reader.read<uint8_t>();
    reader.skip(kHudEventRatesOffset - 2);
    HUD_EVENT_RATES read;
    read.fMonsterExp = reader.read<float>();
    read.fSpi = reader.read<float>();
    read.fDeathPenalty = reader.read<float>();
    read.fItemDrop = reader.read<float>();
    read.fRareDrop = reader.read<float>();
    read.fWarPoint = reader.read<float>();
    if (!reader.ok()) return false;
    rates = read;
    return true;
}

// Only a rate above 0 is announced and copied.
void MAIN_HUD_EVENTS::ApplyRates(int silent, std::span<const uint8_t> record, HUD_EVENT_RATES& block)
{
    HUD_EVENT_RATES rates;
    uint8_t mask = 0;
    if (!ReadRates(record, rates, mask)) return;
    for (const HUD_EVENT_RATE_LINE& line : kHudEventRateLines)
    {
        // A rate of 0 or less leaves the block's value as it was, which is why the setters clear
        // the block before calling this.
        if (!(rates.*line.rate > 0.0f)) continue;
        block.*line.rate = rates.*line.rate;
        if (!silent) gamemain::SystemLine(FormatHudEventRate(line.text, rates.*line.rate).c_str(), gamemain::kNoticeColour);
    }
    if (!silent) gamemain::SystemLine("祝您开心 ^^", gamemain::kNoticeColour);
}

void MAIN_HUD_EVENTS::SetHappyHourEvent(int silent, int start, std::span<const uint8_t> record, uint8_t ownInfluence)
{
    HUD_EVENT_RATES unused;
    uint8_t mask = 0;
    if (!ReadRates(record, unused, mask)) return;
    // This test must come before the nation test, since 255 shares a bit with every influence but
    // 0 and would otherwise land in the nation's block.
    if (mask == kHudAllInfluences)
    {
        m_AllHappyHourRates = {};
        m_bAllHappyHour = start ? 1 : 0;
        if (start) ApplyRates(silent, record, m_AllHappyHourRates);
    }
    else if (mask & ownInfluence)
    {
        m_HappyHourRates = {};
        m_nHappyHourInfluence = start ? mask : 0;
        if (start) ApplyRates(silent, record, m_HappyHourRates);
    }
    else
    {
        return; // another nation's happy hour
    }
    RebuildLines();
}

void MAIN_HUD_EVENTS::SetCafeEvent(int silent, int start, std::span<const uint8_t> record)
{
    if (!IsHudEventRecord(record)) return;
    // This flag marks the running event and its rates; the café icon has a flag of its own,
    // m_bCafeEventIcon.
    m_bCafeEvent = start ? 1 : 0;
    m_CafeRates = {};
    if (start) ApplyRates(silent, record, m_CafeRates);
    RebuildLines();
}

void MAIN_HUD_EVENTS::SetNationEvent(int silent, int start, std::span<const uint8_t> record)
{
    if (!IsHudEventRecord(record)) return;
    m_bNationEvent = start ? 1 : 0;
    m_NationRates = {};
    if (start) ApplyRates(silent, record, m_NationRates);
    RebuildLines();
}

void MAIN_HUD_EVENTS::SetGrowthEvent(int silent, int start, std::span<const uint8_t> record)
{
    if (!IsHudEventRecord(record)) return;
    m_bGrowthEvent = start ? 1 : 0;
    m_GrowthRates = {};
    if (start) ApplyRates(silent, record, m_GrowthRates);
    RebuildLines();
}

// Drops the rates and flags together, so no event stays active without its rates. The gifts and
// the café icon's flag are kept.
void MAIN_HUD_EVENTS::ClearEventBonuses()
{
    m_vecEventLines.clear();
    m_HappyHourRates = m_AllHappyHourRates = m_CafeRates = m_NationRates = m_GrowthRates = {};
    m_nHappyHourInfluence = m_bAllHappyHour = m_bCafeEvent = m_bNationEvent = m_bGrowthEvent = 0;
}

bool MAIN_HUD_EVENTS::IsEventActive(uint8_t ownInfluence) const
{
    return m_bCafeEvent || m_bAllHappyHour == 1 || (m_nHappyHourInfluence & ownInfluence) || m_bNationEvent ||
           m_bGrowthEvent;
}

// Each rate summed over the five blocks; the rare-item line shows any sum but 0 (a negative one
// too), the death-penalty reduction is capped at 100 %.
void MAIN_HUD_EVENTS::RebuildLines()
{
    for (const HUD_EVENT_RATE_LINE& line : kHudEventRateLines)
    {
        float sum = 0.0f;
        for (const HUD_EVENT_RATES* block :
             {&m_GrowthRates, &m_NationRates, &m_CafeRates, &m_AllHappyHourRates, &m_HappyHourRates})
            sum += block->*line.rate;
        // Blocks can add up to more than the whole penalty: 0.7 and 0.6 make 1.3, shown as 100 %.
        if (line.rate == &HUD_EVENT_RATES::fDeathPenalty) sum = std::min(sum, 1.0f);
        const bool shown = line.rate == &HUD_EVENT_RATES::fRareDrop ? sum != 0.0f : sum > 0.0f;
        if (shown) m_vecEventLines.push_back(FormatHudEventRate(line.text, sum));
    }
}

// The notice body: notice number, second value, a value and a kind, then the text.
bool MAIN_HUD_EVENTS::AddGift(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    GIFT_NOTICE gift;
    gift.nNoticeNumber = reader.read<uint32_t>();
    gift.nSecondValue = reader.read<uint32_t>();
    // These bytes are the value and the kind, which are not kept. With the two numbers before
    // them, 13 bytes must be present; the text after them may be empty.
    reader.skip(5);
    if (!reader.ok()) return false;
    const std::string text = reader.readFixedString(std::min(GIFT_NOTICE_TEXT_SIZE, reader.remaining()));
    CopyGbkText(gift.szText, sizeof(gift.szText), text);
    m_vecGifts.push_back(gift);
    // Restarts the blinking, so a new gift begins with the longer phase.
    m_fGiftBlinkTime = 0.0f;
    return true;
}

void MAIN_HUD_EVENTS::RemoveFirstGift()
{
    if (m_vecGifts.empty())
    {
        m_fGiftBlinkTime = 0.0f;
        return;
    }
    m_vecGifts.pop_front();
}

// Minutes appear only when less than an hour is left: 1500 seconds give 25 minutes, while 90061
// seconds give 1 day and 1 hour with the rest dropped.
std::string PremiumTimeText(int64_t secondsLeft)
{
    const int64_t days = secondsLeft / 86400, hours = secondsLeft % 86400 / 3600;
    const int64_t minutes = secondsLeft % 86400 % 3600 / 60;
    char text[64];
    if (days <= 0 && hours <= 0)
        std::snprintf(text, sizeof(text), "[会员剩余时间] %d分", static_cast<int>(minutes));
    else
        std::snprintf(text, sizeof(text), "[会员剩余时间] %d日 %d小时", static_cast<int>(days), static_cast<int>(hours));
    return text;
}

// The 10 pixels of margin are added only when a line is wider than the box so far: widths 100, 105
// and 115 give 110, 110 and 125.
int WidenEventListBox(int box, int lineWidth)
{
    return lineWidth > box ? lineWidth + 10 : box;
}

int RecoveryBonusLevel(float rate)
{
    // One level per full 5 %, starting at 0 for 5 %: 12 % gives 2.4 - 1 and so level 1, 25 % gives
    // level 4. The clamp keeps the result a valid index for the five growth images.
    const int level = static_cast<int>(static_cast<float>(static_cast<int>(rate * 100.0f)) * 0.2f - 1.0f);
    return std::clamp(level, 0, 4);
}
