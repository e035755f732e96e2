/*
 * Keeps a list of running countdowns and turns each into message lines and a final report to a
 * server. Start appends an entry, taken from a server body or from direct values. Tick lowers the
 * remaining time and flags an entry when its whole second changes; Render prints the flagged
 * entries and clears the flag, so the two meet through bChanged and nShownSecond.
 */
#include "windows/war/BattleCountdown.h"

#include "net/FieldRequests.h"
#include "net/IMRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "windows/war/WarDrawing.h"
#include "windows/war/WarWindowHost.h"

namespace
{
constexpr int32_t kBattleCountdownColour = 0x0000FF;

const char* BattleCountdownName(uint8_t kind)
{
    static const char* const kNames[] = {"1:1 战斗", "编队战斗", "军团战斗"};
    return kind < 3 ? kNames[kind] : "";
}
} // namespace

void CBattleCountdown::Start(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto seconds = reader.read<int32_t>();
    const auto kind = reader.read<uint8_t>();
    if (!reader.ok())
    {
        DbgOut("countdown start of %zu bytes dropped: too short\n", body.size());
        return;
    }
    Start(kind, static_cast<float>(seconds), kBattleCountdownColour);
}

void CBattleCountdown::Start(uint8_t kind, float seconds, int32_t colour)
{
    BATTLE_COUNTDOWN countdown;
    countdown.Kind = kind;
    countdown.Colour = colour;
    // The starting second counts as already shown, so a 5 second countdown first prints 4, when a
    // Tick leaves 4.98, and ends with 0.
    countdown.nShownSecond = static_cast<int32_t>(seconds);
    countdown.fStartSeconds = countdown.fRemaining = seconds;
    countdown.Name = BattleCountdownName(kind);
    m_Countdowns.push_back(std::move(countdown));
}

void CBattleCountdown::Tick()
{
    const float dt = WarHost().ElapsedTime();
    for (size_t i = 0; i < m_Countdowns.size();)
    {
        BATTLE_COUNTDOWN& countdown = m_Countdowns[i];
        countdown.fRemaining -= dt;
        if (countdown.fRemaining >= 0.0f)
        {
            const auto second = static_cast<int32_t>(countdown.fRemaining);
            if (second != countdown.nShownSecond)
            {
                countdown.nShownSecond = second;
                countdown.bChanged = 1;
            }
            ++i;
            continue;
        }
        const uint8_t kind = countdown.Kind;
        // A kind above 2 matches neither branch and ends without a report.
        if (kind == 0 || kind == 1)
            WarHost().SendChecked(FieldRequests::CountdownDone(kind), false);
        else if (kind == 2) WarHost().SendChecked(IMRequests::CountdownDone(kind), true);
        // The next entry slides into slot i, so i must not advance here, and the reference
        // countdown is invalid from this line on.
        m_Countdowns.erase(m_Countdowns.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CBattleCountdown::Render()
{
    for (BATTLE_COUNTDOWN& countdown : m_Countdowns)
    {
        if (!countdown.bChanged) continue;
        WarHost().AddMessage(WarFormat("%s 计算 : %d", countdown.Name.c_str(), countdown.nShownSecond).c_str(),
                             static_cast<uint32_t>(countdown.Colour), WAR_SYSTEM_LINE);
        countdown.bChanged = 0;
    }
}
