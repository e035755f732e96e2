// The HUD's rules as tables: gauge frames, the speed read-out, the gauge texts, the status icons'
// priority and blinking, the hit arcs' fade, the respawn notice's fade, the weapon panels, the
// event bonuses and gifts.
#include "platform/ByteReader.h"
#include "windows/hud/HitDirectionHud.h"
#include "windows/hud/MainHud.h"
#include "windows/hud/MainHudEvents.h"
#include "windows/hud/RespawnNotice.h"
#include "windows/hud/StatusIconBar.h"
#include "windows/hud/WeaponHud.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// One row of the gauge table: a fill ratio and the gauge's number of pictures go in, the picture
// index comes out. An expected frame of -1 means that the gauge draws nothing. With skipFirst set,
// picture 0 is not used, so a ratio that would select it gives -1 instead.
struct GAUGE_FRAME_CASE
{
    const char* name;
    float ratio;
    int frames;
    bool skipFirst;
    int frame;
};

TEST(MainHudRules, GaugeFramesFollowTheRatio)
{
    // The expected values fit ratio times frames, cut to a whole number and held at frames - 1. So
    // 0.05 of 20 gives 1, 0.049 of 20 gives 0.98 and thus 0, which skipFirst turns into -1, and
    // 1.5 of 17 gives 25.5, held at 16. An empty gauge gives -1 even where picture 0 is in use,
    // and a NaN must not reach the conversion to an index.
    const GAUGE_FRAME_CASE cases[] = {
        {"a full energy gauge shows frame 19", 1.0f, 20, true, 19},
        {"below 5 % no energy frame", 0.049f, 20, true, -1},
        {"5 % shows frame 1", 0.05f, 20, true, 1},
        {"an empty gauge shows nothing", 0.0f, 20, true, -1},
        {"a booster at 1 % shows frame 0", 0.01f, 18, false, 0},
        {"an empty booster shows nothing", 0.0f, 18, false, -1},
        {"a full fuel gauge shows frame 16", 1.0f, 17, false, 16},
        {"an overfull gauge stays at the last frame", 1.5f, 17, false, 16},
        {"a ratio that is not a number shows nothing", std::nanf(""), 20, true, -1},
    };
    for (const GAUGE_FRAME_CASE& test : cases)
        EXPECT_EQ(CMainHud::GaugeFrame(test.ratio, test.frames, test.skipFirst), test.frame) << test.name;
}

// A speed and the layout it must give: minusX is -1 when no minus sign is drawn, digitX is the
// left edge of the first digit, and the digits run from left to right.
struct SPEED_CASE
{
    int speed;
    int minusX;
    int digitX;
    std::vector<int> digits;
};

TEST(MainHudRules, SpeedReadoutShowsAtMostThreeDigits)
{
    // The positions follow from 8 pixels a digit: one digit starts at 72 and three at 56. A minus
    // sign stands 10 pixels before its first digit and moves the digits 3 to the right, so -5 has
    // its digit at 75 and its sign at 65. A value of four digits is shown as 999, not cut to its
    // last three.
    const SPEED_CASE cases[] = {
        {-5, 65, 75, {5}},
        {1234, -1, 56, {9, 9, 9}},
        {0, -1, 72, {0}},
        {250, -1, 56, {2, 5, 0}},
        {-42, 57, 67, {4, 2}},
    };
    for (const SPEED_CASE& test : cases)
    {
        SCOPED_TRACE(test.speed);
        const SPEED_READOUT readout = CMainHud::SpeedReadout(test.speed);
        EXPECT_EQ(readout.nMinusX, test.minusX);
        EXPECT_EQ(readout.nDigitX, test.digitX);
        // This has to stop the test on a mismatch, because the loop below indexes test.digits by
        // the read-out's own count.
        ASSERT_EQ(readout.nDigits, static_cast<int>(test.digits.size()));
        for (int i = 0; i < readout.nDigits; ++i) EXPECT_EQ(readout.anDigit[i], test.digits[i]);
    }
}

TEST(MainHudRules, SettersFormatTheirTextsAndGuardTheRatio)
{
    CMainHud hud;
    hud.SetFuelGauge(120.0f, 100.0f);
    EXPECT_STREQ(hud.GetText(HUD_TEXT_FUEL), "100/100") << "fuel above its maximum shows the maximum twice";
    EXPECT_FLOAT_EQ(hud.m_fFuelRatio, 1.0f);
    // The fraction is cut, not rounded, so 57.9 reads 57. The current value is padded to four
    // places, which keeps the digits in line as the number gets shorter.
    hud.SetEnergy(57.9f, 300.0f);
    EXPECT_STREQ(hud.GetText(HUD_TEXT_ENERGY), "  57");
    EXPECT_STREQ(hud.GetText(HUD_TEXT_ENERGY_MAX), "/300");
    // Here the slash belongs to the text of the current value, while energy carries it in the text
    // of the maximum.
    hud.SetSpGauge(3.0f, 40.0f);
    EXPECT_STREQ(hud.GetText(HUD_TEXT_SP), "   3/");
    EXPECT_STREQ(hud.GetText(HUD_TEXT_SP_MAX), "  40");
    // A maximum of 0 gives an empty gauge, never a division by zero.
    for (auto setter : {&CMainHud::SetEnergy, &CMainHud::SetShield, &CMainHud::SetSpGauge, &CMainHud::SetFuelGauge,
                        &CMainHud::SetBoosterRatio})
        (hud.*setter)(10.0f, 0.0f);
    // The fuel ratio was still 1 from the first call, so a 0 here also shows that a zero maximum
    // overwrites the old ratio and does not just leave it alone.
    for (int gauge = 0; gauge < 5; ++gauge) EXPECT_EQ(hud.GetRatio(gauge), 0.0f) << gauge;
    hud.SetSpeedRatio(50.0f, 0.0f, 0.0f);
    EXPECT_EQ(hud.m_fSpeedRatio, 0.0f);
    // The arguments are speed, minimum and maximum. 50 of 100 gives 0.5; a scale that began at the
    // minimum would give 30 of 80, or 0.375.
    hud.SetSpeedRatio(50.0f, 20.0f, 100.0f);
    EXPECT_FLOAT_EQ(hud.m_fSpeedRatio, 0.5f) << "a positive minimum does not lower the scale";

    // A full bar is held just below 100 %. 0.9999 times 219 is 218.98, which cuts to 218, whereas
    // a ratio of 1 would reach 219. The text is searched, not compared whole, so the check does
    // not depend on what surrounds the percentage.
    hud.SetExp(100.0f);
    EXPECT_NE(std::string(hud.GetText(HUD_TEXT_EXP)).find("99.99%"), std::string::npos) << hud.GetText(HUD_TEXT_EXP);
    EXPECT_EQ(static_cast<int>(hud.m_fExpRatio * 219.0f), 218);
    hud.SetExp(-3.0f);
    EXPECT_NE(std::string(hud.GetText(HUD_TEXT_EXP)).find(" 0.00%"), std::string::npos);
    EXPECT_EQ(hud.m_fExpRatio, 0.0f);
}

TEST(MainHudRules, WarningsBlinkEveryHalfSecond)
{
    CMainHud hud;
    EXPECT_FALSE(hud.IsBlinkOn());
    hud.Advance(0.5f);
    EXPECT_FALSE(hud.IsBlinkOn()) << "toggles only past half a second";
    hud.Advance(0.01f);
    EXPECT_TRUE(hud.IsBlinkOn());
    // The 0.01 s beyond the last toggle is carried over: 0.01 + 0.5 passes the half second again.
    // A timer set back to 0 at each toggle would stand at exactly 0.5 here and not turn.
    hud.Advance(0.5f);
    EXPECT_FALSE(hud.IsBlinkOn());
}

// An event record: code, influence mask, 18 bytes, then the six rates.
std::vector<uint8_t> EventRecord(uint8_t code, uint8_t mask, std::array<float, 6> rates)
{
    // The order of the writes is the record's layout. One byte each for code and mask and 18 bytes
    // of padding put the first rate at offset 20, and six floats of 4 bytes make the record 44
    // bytes long.
    orv::ByteWriter writer;
    writer.write(code).write(mask).pad(18);
    for (float rate : rates) writer.write(rate);
    return writer.release();
}

TEST(MainHudEvents, RatesAreSummedOverTheRunningEvents)
{
    // Happy hours are filtered by nation and the cafe event is not, so just the first kind of call
    // takes the pilot's own influence. The value 2 is a bit to be matched against the record's
    // mask: mask 4 shares no bit with it, mask 2 does.
    MAIN_HUD_EVENTS events;
    const uint8_t own = 2;
    // Experience, SPI, death penalty, item drop, rare drop, war points.
    events.SetHappyHourEvent(1, 1, EventRecord(2, 4, {0.5f, 0, 0, 0, 0, 0}), own);
    EXPECT_FALSE(events.IsEventActive(own)) << "another nation's happy hour";
    EXPECT_TRUE(events.m_vecEventLines.empty());

    events.SetHappyHourEvent(1, 1, EventRecord(2, 2, {0.5f, 0, 0.8f, 0, -0.1f, 0}), own);
    // Emptied so that the lines compared below are those the cafe event's call leaves behind.
    events.m_vecEventLines.clear();
    events.SetCafeEvent(1, 1, EventRecord(12, 0, {0.25f, 0, 0.5f, 0, 0, 0}));
    EXPECT_TRUE(events.IsEventActive(own));
    // Each line shows the sum of both events: experience is 0.5 + 0.25, hence 75 %, and the death
    // penalty is 0.8 + 0.5, hence the cap.
    const std::vector<std::string> lines = events.m_vecEventLines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "怪物经验值增加 75% ");
    EXPECT_EQ(lines[1], "死亡时处罚经验减少 100% ") << "1.3 is capped at 100 %";

    // Only rates above 0 are copied, so a negative rare-item rate stays out of the blocks.
    events.m_vecEventLines.clear();
    // The negative rates are written straight into the block because the setters would not copy
    // them, and the lines then have to be rebuilt by hand. Experience sums to 0.5 - 2.0 = -1.5.
    // The rare-item sum is -0.2 alone; had the happy hour's -0.1 been copied, the line would read
    // -30 %.
    events.m_CafeRates.fRareDrop = -0.2f;
    events.m_CafeRates.fMonsterExp = -2.0f;
    events.RebuildLines();
    ASSERT_EQ(events.m_vecEventLines.size(), 2u) << "a negative experience sum has no line";
    EXPECT_EQ(events.m_vecEventLines[0], "稀有属性的道具暴率增加 -20% ") << "a negative rare-item sum has its line";

    events.ClearEventBonuses();
    EXPECT_FALSE(events.IsEventActive(own));
    EXPECT_TRUE(events.m_vecEventLines.empty());
    // Ten bytes end before the first rate at offset 20, so the record must be refused before
    // anything is read from it.
    events.SetNationEvent(1, 1, std::vector<uint8_t>(10));
    EXPECT_FALSE(events.IsEventActive(own)) << "a short record changes nothing";
}

TEST(MainHudEvents, GiftsAreKeptInOrderWithBoundedTexts)
{
    MAIN_HUD_EVENTS events;
    // A text with no terminator that fills the rest of a long body: cut on a whole GBK character.
    std::string text = "a";
    while (text.size() < 600) text += "礼";
    orv::ByteWriter body;
    // The three numbers and the byte take 13 bytes, and the text begins right after them. The
    // leading "a" puts the two-byte characters on odd offsets, so one of them covers bytes 511 and
    // 512 and a plain cut at 512 bytes would split it.
    body.write(uint32_t{0x11223344}).write(uint32_t{7}).write(int32_t{0}).write(uint8_t{2});
    for (char c : text) body.write(static_cast<uint8_t>(c));
    EXPECT_TRUE(events.AddGift(body.release()));
    orv::ByteWriter second;
    second.write(uint32_t{9}).write(uint32_t{0}).write(int32_t{0}).write(uint8_t{2}).writeFixedString("第二", 512);
    EXPECT_TRUE(events.AddGift(second.release()));
    EXPECT_FALSE(events.AddGift(std::vector<uint8_t>(6))) << "too short for the numbers";
    ASSERT_EQ(events.m_vecGifts.size(), 2u);
    // This refers to an element of the list, so its fields have to be read before RemoveFirstGift
    // takes that element out. The later check fetches front() anew.
    const GIFT_NOTICE& first = events.m_vecGifts.front();
    EXPECT_EQ(first.nNoticeNumber, 0x11223344u);
    EXPECT_EQ(first.nSecondValue, 7u);
    EXPECT_EQ(std::strlen(first.szText), 511u) << "1 + 255 whole characters fit 511 bytes";
    events.RemoveFirstGift();
    ASSERT_EQ(events.m_vecGifts.size(), 1u);
    EXPECT_STREQ(events.m_vecGifts.front().szText, "第二") << "the first confirmation removes only the oldest";
}

TEST(MainHudEvents, PremiumTimeInDaysAndHoursThenMinutes)
{
    // From one hour up the text gives days and hours and drops the minutes, so 3 h 59 min reads 0
    // days 3 hours. Below an hour it gives whole minutes, 119 s being 1, and a time already past
    // reads 0.
    const std::pair<int64_t, const char*> cases[] = {
        {119, "[会员剩余时间] 1分"},
        {25 * 3600, "[会员剩余时间] 1日 1小时"},
        {3 * 3600 + 59 * 60, "[会员剩余时间] 0日 3小时"},
        {59 * 60 + 59, "[会员剩余时间] 59分"},
        {-30, "[会员剩余时间] 0分"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(PremiumTimeText(seconds), text) << seconds;
}

// The event list's box grows only for a line wider than the box so far, to that line + 10.
TEST(MainHudEvents, EventListBoxWidensForALineWiderThanTheBox)
{
    // In the row 90, 95 the second line is wider than the first but still fits the box of 100, so
    // nothing grows. 101 does not fit and gives 111.
    const struct
    {
        std::vector<int> lines;
        int box;
    } cases[] = {{{}, 0}, {{90}, 100}, {{90, 95}, 100}, {{90, 101}, 111}, {{120, 90}, 130}};
    for (const auto& c : cases)
    {
        int box = 0;
        for (const int width : c.lines) box = WidenEventListBox(box, width);
        EXPECT_EQ(box, c.box) << testing::PrintToString(c.lines);
    }
}

TEST(MainHudEvents, RecoveryBonusLevels)
{
    // A rate of exactly 0.10 already earns level 1. 0.3 gives no more than 0.25 does, and zero or
    // negative rates give level 0.
    const std::pair<float, int> cases[] = {{0.05f, 0}, {0.10f, 1}, {0.25f, 4}, {0.3f, 4}, {0.0f, 0}, {-1.0f, 0}};
    for (const auto& [rate, level] : cases) EXPECT_EQ(RecoveryBonusLevel(rate), level) << rate;
}

// A mask of state bits joined with OR and the index of the one icon it must show, with -1 for
// none.
struct ICON_CASE
{
    uint32_t mask;
    int icon;
};

TEST(StatusIconRules, PriorityChoosesTheIcon)
{
    // Neither the lowest nor the highest bit simply wins: 0x80 goes before 0x4 and 0x100 before
    // 0x1, yet 0x1 goes before 0x20. The icon index is not the bit number throughout either, since
    // bit 20 gives icon 13. Bit 0x200 has no icon.
    const ICON_CASE cases[] = {
        {0x4 | 0x80, 7}, {0x1 | 0x100, 8}, {0x1 | 0x20, 0}, {0x10000 | 0x20, 5},
        {0x100000, 13},  {0x0, -1},        {0x200, -1},     {0x20000 | 0x80000, 10},
    };
    for (const ICON_CASE& test : cases) EXPECT_EQ(CStatusIconBar::GetTopIcon(test.mask), test.icon) << test.mask;
}

TEST(StatusIconRules, WarningsWaitFiveSecondsThenBlink)
{
    CStatusIconBar bar;
    // The bit is only pending at first. It enters the state mask once the wait is over, at 4.9 +
    // 0.2 = 5.1 s here.
    bar.SetBlink(0x1);
    bar.Advance(4.9f);
    EXPECT_EQ(bar.VisibleIcon(), -1) << "low energy shows only after 5 s";
    bar.Advance(0.2f);
    EXPECT_EQ(bar.GetStateMask(), 0x1u);
    EXPECT_EQ(bar.VisibleIcon(), 0);
    bar.Advance(1.3f);
    EXPECT_EQ(bar.VisibleIcon(), 0) << "on for 1.4 s";
    bar.Advance(0.2f);
    EXPECT_EQ(bar.VisibleIcon(), -1) << "off for 0.6 s";
    // A cycle is 1.4 s on and 0.6 s off, 2 s together; the steps 1.3 + 0.2 + 0.6 come to 2.1 s and
    // reach the next on phase.
    bar.Advance(0.6f);
    EXPECT_EQ(bar.VisibleIcon(), 0) << "the cycle starts again";

    bar.SetBlink(0x80000);
    EXPECT_EQ(bar.VisibleIcon(), 12) << "a flight state is shown at once and steadily";
    // 0x4 is missing from the mask below because it now waits as pending itself. Clearing the
    // states must drop it there too, which the check of the pending mask covers.
    bar.SetBlink(0x4);
    EXPECT_EQ(bar.GetStateMask(), 0x80001u) << "the next blink moves the pending bits to the shown ones";
    bar.ClearStates(0xFFFFFFFF);
    EXPECT_EQ(bar.GetStateMask(), 0u);
    EXPECT_EQ(bar.GetPendingMask(), 0u);
    EXPECT_EQ(bar.VisibleIcon(), -1);
}

TEST(HitDirectionRules, ArcsFadeOverOneSecond)
{
    CHitDirectionHud hits;
    hits.InitDeviceObjects();
    hits.SetHit(3);
    // Half of the second is gone, so 255 times 0.5 is cut to 127. An arc that is not lit reports
    // -1 and not 0.
    hits.Advance(0.5f);
    EXPECT_EQ(hits.ArcAlpha(3), 127);
    EXPECT_EQ(hits.ArcAlpha(2), -1);
    hits.SetHit(3);
    EXPECT_EQ(hits.ArcAlpha(3), 255) << "a second hit restarts the fade";
    hits.Advance(1.0f);
    EXPECT_EQ(hits.ArcAlpha(3), -1);
    // Advance moves the fade on, but the bit is cleared in Render, so the mask is read after a
    // drawing.
    hits.Render();
    EXPECT_EQ(hits.GetLitMask(), 0u) << "the drawing clears a faded arc's bit";
    hits.SetHit(8);
    hits.SetHit(-1);
    EXPECT_EQ(hits.GetLitMask(), 0u) << "sectors outside 0..7 are ignored";
}

TEST(RespawnNoticeRules, FadesInHoldsAndFadesOut)
{
    CRespawnNotice notice;
    notice.InitDeviceObjects();
    EXPECT_EQ(notice.CurrentAlpha(), -1);
    notice.Show(1);
    // The strength rises over the first half second: 0.25 of 0.5 s gives half of 255, cut to 127.
    notice.Advance(0.25f);
    EXPECT_EQ(notice.CurrentAlpha(), 127) << "half strength at 0.25 s";
    notice.Advance(0.75f);
    EXPECT_EQ(notice.CurrentAlpha(), 255);
    notice.Show(2);
    EXPECT_FLOAT_EQ(notice.GetDisplayTime(), 3.0f) << "a second notice restarts the three seconds";
    // The display time counts down, so 0.25 s are left of 3, and the fade-out mirrors the fade-in.
    // The next step overshoots the end by 0.25 s, and the time must stop at 0.
    notice.Advance(2.75f);
    EXPECT_EQ(notice.CurrentAlpha(), 127);
    notice.Advance(0.5f);
    EXPECT_EQ(notice.CurrentAlpha(), -1);
    EXPECT_EQ(notice.GetDisplayTime(), 0.0f);
}

// One weapon state judged by both panels. The state's values are, in order, whether there is a
// weapon, whether its kind suits the primary panel, its ammunition and whether it is overheated.
struct WEAPON_CASE
{
    const char* name;
    WEAPON_PANEL_STATE weapon;
    bool blinkOn;
    WEAPON_MARK primary;
    WEAPON_MARK secondary;
};

TEST(WeaponHudRules, MarksByAmmunitionHeatAndBlink)
{
    // The panels differ in their limits: 10 rounds are low for the primary panel but not for the
    // secondary. Blinking swaps digits for the low mark and has no say in the other marks. Being
    // empty goes before being overheated, and heat does not change the secondary mark.
    const WEAPON_CASE cases[] = {
        {"no weapon", {false, true, 0, false}, false, WEAPON_MARK_EMPTY, WEAPON_MARK_EMPTY},
        {"57 rounds, blink on", {true, true, 57, false}, true, WEAPON_MARK_LOW, WEAPON_MARK_DIGITS},
        {"57 rounds, blink off", {true, true, 57, false}, false, WEAPON_MARK_DIGITS, WEAPON_MARK_DIGITS},
        {"250 rounds never blink", {true, true, 250, false}, true, WEAPON_MARK_DIGITS, WEAPON_MARK_DIGITS},
        {"9 missiles blink", {true, true, 9, false}, true, WEAPON_MARK_LOW, WEAPON_MARK_LOW},
        {"10 missiles do not", {true, true, 10, false}, true, WEAPON_MARK_LOW, WEAPON_MARK_DIGITS},
        {"overheated with ammunition", {true, true, 300, true}, false, WEAPON_MARK_OVERHEATED, WEAPON_MARK_DIGITS},
        {"overheated and empty", {true, true, 0, true}, false, WEAPON_MARK_EMPTY, WEAPON_MARK_EMPTY},
        {"not a primary kind: gauge only", {true, false, 0, false}, true, WEAPON_MARK_NONE, WEAPON_MARK_EMPTY},
    };
    for (const WEAPON_CASE& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(CWeaponHud::PrimaryMark(test.weapon, test.blinkOn), test.primary);
        EXPECT_EQ(CWeaponHud::SecondaryMark(test.weapon, test.blinkOn), test.secondary);
    }
}

TEST(WeaponHudRules, DigitsAndGauges)
{
    std::array<int, 5> digits{};
    // The number is padded with zeros on the left to five places. A false result, as for 0 and -4
    // below, means that there are no digits to draw.
    ASSERT_TRUE(CWeaponHud::AmmoDigits(57, digits));
    EXPECT_EQ(digits, (std::array<int, 5>{0, 0, 0, 5, 7}));
    ASSERT_TRUE(CWeaponHud::AmmoDigits(123456, digits));
    EXPECT_EQ(digits, (std::array<int, 5>{2, 3, 4, 5, 6})) << "only the last five digits";
    EXPECT_FALSE(CWeaponHud::AmmoDigits(0, digits));
    EXPECT_FALSE(CWeaponHud::AmmoDigits(-4, digits));
    // 1.5 of 3.0 is half a bar. A rate of 0 must be caught before the division, and a negative
    // time is held at width 0.
    EXPECT_EQ(CWeaponHud::GaugeWidth(1.5f, 3.0f), 45);
    EXPECT_EQ(CWeaponHud::GaugeWidth(1.5f, 0.0f), WEAPON_GAUGE_WIDTH) << "a rate of 0 shows a full bar";
    EXPECT_EQ(CWeaponHud::GaugeWidth(-1.0f, 3.0f), 0);

    CWeaponHud weapons;
    // The starting phase is read, not assumed, and the checks compare against it.
    const bool start = weapons.IsBlinkOn();
    weapons.Advance(0.3f);
    // The sum of 0.6 s is past the half second, yet the phase turns in the next call, however
    // short that is. CMainHud differs: it toggles within the call that passes the limit.
    weapons.Advance(0.3f);
    EXPECT_EQ(weapons.IsBlinkOn(), start) << "the phase turns on the tick after half a second";
    weapons.Advance(0.01f);
    EXPECT_NE(weapons.IsBlinkOn(), start);
}
} // namespace
