// The lucky machine's reels: each strip holds the machine's prizes for the result's prize key and
// the blank symbol, shuffled; a reel runs through the steps of its profile, slowing down, jumps to
// a point a little before its target and stops when the pay line shows the result.
#include "windows/shops/LuckyMachineWindow.h"

#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "platform/DebugOut.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// The blank counts too, so a strip needs at least six prizes.
constexpr int kLuckyMinStripLength = 7;
constexpr int kLuckyPayLineOffset = 3;
constexpr float kLuckyStopSnapSeconds = 9.0f;
constexpr int kLuckyStopReach = 11;

// The shuffle's source: the C library's generator cut to 15 bits.
struct LuckyShuffleSource
{
    using result_type = unsigned;
    // std::shuffle relies on min and max being the true range of operator(), so max and the mask
    // have to change together.
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0x7FFF; }
    result_type operator()() const { return static_cast<result_type>(std::rand()) & 0x7FFF; }
};

// Gives 0 to count - 1; count must be above 0, as it is the divisor.
int LuckyRandomUpTo(int count)
{
    return (std::rand() & 0x7FFF) % count;
}

// A position below 0 wraps to the strip's end, one past the end back to its start.
int LuckyNormalise(int position, int length)
{
    // Positions run from 0 to length inclusive. The readers take the remainder, so on a strip of 9
    // both 0 and 9 stand for the first symbol.
    if (position < 0) return length;
    if (position > length) return 0;
    return position;
}
} // namespace

void CLuckyMachineWindow::InitReelProfiles()
{
    struct PROFILE_STEP
    {
        float interval, duration;
    };
    // Each row is a profile of three steps whose growing interval slows the reel. The rows last
    // 2.0, 2.6 and 3.1 seconds in total, before the reel starts looking for its target.
    static constexpr PROFILE_STEP kDefaults[3][3] = {
        {{0.0f, 1.3f}, {0.02f, 0.2f}, {0.05f, 0.5f}},
        {{0.0f, 1.7f}, {0.03f, 0.3f}, {0.06f, 0.6f}},
        {{0.0f, 2.0f}, {0.04f, 0.4f}, {0.07f, 0.7f}},
    };
    for (auto& reel : m_Profiles)
        for (int profile = 0; profile < LUCKY_PROFILE_COUNT; ++profile)
            for (int step = 0; step < LUCKY_STEP_COUNT; ++step)
            {
                LUCKY_REEL_STEP& entry = reel[profile][step];
                // Entries outside the table, and the Move of every entry, keep the defaults of the
                // record.
                entry = LUCKY_REEL_STEP{};
                if (profile < 3 && step < 3)
                {
                    entry.Interval = kDefaults[profile][step].interval;
                    entry.Duration = kDefaults[profile][step].duration;
                    entry.Final = step == 2 ? 1 : 0;
                }
            }
}

// Reel numbers start at 1. Returns 0 for a usable strip and -1 for a bad number, an undefined
// prize or too few symbols; in the last case the strip is still filled.
int CLuckyMachineWindow::BuildReelStrip(int reelNumber, int32_t prizeKey)
{
    if (reelNumber < 1 || reelNumber > LUCKY_REEL_COUNT) return -1;
    std::vector<LUCKY_SYMBOL>& strip = m_Strips[reelNumber - 1];
    strip.clear();
    std::vector<const LUCKY_PRIZE_INFO*> prizes;
    // Without the cache there are no prizes, so the strip holds just the blank and the result is
    // -1.
    if (g_pInfoCache) g_pInfoCache->CollectLuckyPrizes(prizeKey, prizes);
    for (const LUCKY_PRIZE_INFO* prize : prizes)
    {
        const ITEM_INFO* info = g_pInfoCache->GetItemInfo(prize->PrizeItemNum);
        // A prize table naming an item the content lacks is broken content: the game ends.
        if (!info)
        {
            DbgOut("lucky machine: prize %d of key %d has no definition\n", prize->PrizeItemNum, prizeKey);
            AppFatalExit("结束服务器连接,游戏即将终止");
            return -1;
        }
        strip.push_back({static_cast<int32_t>(info->ImageNum), prize->PrizeItemNum});
    }
    strip.push_back({LUCKY_BLANK_SYMBOL, LUCKY_BLANK_SYMBOL});
    std::shuffle(strip.begin(), strip.end(), LuckyShuffleSource{});
    return static_cast<int>(strip.size()) < kLuckyMinStripLength ? -1 : 0;
}

void CLuckyMachineWindow::StartReels()
{
    for (const LUCKY_REEL_RESULT& result : m_vecResults)
    {
        if (result.ReelNumber < 1 || result.ReelNumber > LUCKY_REEL_COUNT) continue;
        const int reel = result.ReelNumber - 1;
        const std::vector<LUCKY_SYMBOL>& strip = m_Strips[reel];
        const auto found = std::find_if(strip.begin(), strip.end(),
                                        [&](const LUCKY_SYMBOL& symbol) { return symbol.ItemNumber == result.ItemNumber; });
        // The target is an index into the shuffled strip, so the strips must be built before this
        // and not shuffled again during the spin. An item the strip lacks gives target 0.
        m_Reels[reel].nTarget = found == strip.end() ? 0 : static_cast<int>(found - strip.begin());
    }
    m_RawCoin.reset();
}

// Profile and step are clamped to the table; the reel index is not, so the caller must pass a
// valid one.
const LUCKY_REEL_STEP& CLuckyMachineWindow::StepOf(int reel) const
{
    const LUCKY_REEL& state = m_Reels[reel];
    return m_Profiles[reel][std::clamp(state.nProfile, 0, LUCKY_PROFILE_COUNT - 1)]
                     [std::clamp(state.nStep, 0, LUCKY_STEP_COUNT - 1)];
}

void CLuckyMachineWindow::TickReel(int reel, float elapsed)
{
    LUCKY_REEL& state = m_Reels[reel];
    const int length = static_cast<int>(m_Strips[reel].size());
    // A negative stop timer means it is switched off; only one at 0 or above counts on.
    if (state.fStopTimer >= 0.0f) state.fStopTimer += elapsed;
    if (!state.bStopping)
    {
        state.fStepTime += elapsed;
        if (state.fStepTime > StepOf(reel).Duration)
        {
            state.bStopping = AdvanceReelStep(reel);
            JumpReelBeforeTarget(reel);
        }
    }
    // Read after the advance, so a new step's interval already applies in this tick.
    const LUCKY_REEL_STEP& step = StepOf(reel);
    // With interval 0 the reel moves on every tick. With 0.05 and ticks of 0.02 the time goes
    // 0.02, 0.04, 0.06 and the fourth tick moves it.
    if (step.Interval > state.fMoveTime)
        state.fMoveTime += elapsed;
    else
    {
        state.fMoveTime = 0.0f;
        state.nPosition += step.Move;
    }
    state.nPosition = LuckyNormalise(state.nPosition, length);
    // The target counts only once the steps are over; before that the reel runs past it.
    if (state.bStopping && !state.bStopped && IsReelOnTarget(reel)) state.bStopped = 1;
    if (state.fStopTimer > kLuckyStopSnapSeconds)
    {
        // A reel that has not found its target by now is brought within reach of it.
        state.fStopTimer = -1.0f;
        if (std::abs(state.nPosition - state.nTarget) > kLuckyStopReach)
        {
            // The reel is put on the side it is coming from: with target 14 and Move 1 it goes to
            // 3. A result below 0 wraps to the strip's end.
            state.nPosition = step.Move < 1 ? state.nTarget + kLuckyStopReach : state.nTarget - kLuckyStopReach;
            state.nPosition = LuckyNormalise(state.nPosition, length);
        }
    }
}

// Returns 1 when the profile is over: at the last table entry, after a Final step, or when the
// next step has duration -1. The reel then keeps its last step, so it goes on moving at that speed
// until TickReel finds the target.
int CLuckyMachineWindow::AdvanceReelStep(int reel)
{
    LUCKY_REEL& state = m_Reels[reel];
    const int left = state.nStep;
    if (left + 1 >= LUCKY_STEP_COUNT) return 1;
    state.nStep = left + 1;
    state.fStepTime = 0.0f;
    const auto& profile = m_Profiles[reel][std::clamp(state.nProfile, 0, LUCKY_PROFILE_COUNT - 1)];
    if (!profile[left].Final && profile[state.nStep].Duration != -1.0f) return 0;
    state.nStep = left;
    return 1;
}

// Acts only while the reel is in step 1, which TickReel reaches when the first, fastest step ends.
void CLuckyMachineWindow::JumpReelBeforeTarget(int reel)
{
    LUCKY_REEL& state = m_Reels[reel];
    const int length = static_cast<int>(m_Strips[reel].size());
    const int before = 22 + LuckyRandomUpTo(3);
    if (state.nStep != 1) return;
    const int reach = length - LuckyRandomUpTo(3);
    // The jump is limited to about one strip length. With target 5, length 12, before 22 and reach
    // 11 the position is 5 - 11 = -6, which becomes 6.
    state.nPosition = state.nTarget - std::min(before, reach);
    if (state.nPosition < 0)
        state.nPosition += length;
    else if (state.nPosition > length)
        state.nPosition -= length;
    state.nPosition = LuckyNormalise(state.nPosition, length);
}

bool CLuckyMachineWindow::IsReelOnTarget(int reel) const
{
    const std::vector<LUCKY_SYMBOL>& strip = m_Strips[reel];
    // An empty strip counts as on target, so its reel can stop and the spin can end.
    if (strip.empty()) return true;
    const int length = static_cast<int>(strip.size());
    const int offset = length >= 3 ? kLuckyPayLineOffset : length;
    // On a strip of 9 at position 8 the pay line shows symbol (8 + 3) % 9 = 2.
    const int payLine = (m_Reels[reel].nPosition + offset) % length;
    const int target = std::clamp(m_Reels[reel].nTarget, 0, length - 1);
    // Items are compared, not indexes, so any symbol with the same item stops the reel.
    return strip[payLine].ItemNumber == strip[target].ItemNumber;
}

void CLuckyMachineWindow::Tick()
{
    // Reels, blinking and the jackpot timer all stand still while the list page is open.
    if (m_nPage != LUCKY_PAGE_MACHINE) return;
    const float elapsed = GetAppElapsedTime();
    m_fBlinkTimer += elapsed;
    if (m_fBlinkTimer > 0.5f)
    {
        m_nBlinkPhase ^= 1;
        m_fBlinkTimer = 0.0f;
    }
    if (m_bJackpotActive)
    {
        m_fJackpotTimer += elapsed;
        if (m_fJackpotTimer > 5.0f) m_bJackpotActive = 0;
    }
    if (m_nState != LUCKY_STATE_SPINNING) return;
    bool allStopped = true;
    for (int reel = 0; reel < GetReelCount(); ++reel)
    {
        // A stopped reel is not ticked again, so its position stays where the result was found.
        if (!m_Reels[reel].bStopped) TickReel(reel, elapsed);
        allStopped = allStopped && m_Reels[reel].bStopped;
    }
    if (allStopped) SetState(LUCKY_STATE_STOPPED);
}
