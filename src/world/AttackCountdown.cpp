/*
 * Counts ten seconds down through Tick, which posts a message per second, then calls Finish to set
 * exactly 0, the value CanAttack compares with.
 */
#include "world/AttackCountdown.h"

#include "faces/WorldServices.h"
#include "ui/MessageList.h"

#include <cstdio>

namespace
{
constexpr uint32_t kCountdownColour = 0x0000FF;
} // namespace

void CAttackCountdown::Start()
{
    m_fSecondsLeft = 10.0f;
    m_nNextSecond = 10;
    m_bRunning = 1;
}

void CAttackCountdown::Finish()
{
    m_fSecondsLeft = 0.0f;
    m_bRunning = 0;
}

void CAttackCountdown::Tick(float elapsed)
{
    if (!m_bRunning || m_bFreeAttack) return;
    m_fSecondsLeft -= elapsed;
    if (m_fSecondsLeft > 0.0f)
    {
        // At most one line per tick: at 9.98 left it posts 10, then waits for 9.0 or less.
        if (m_fSecondsLeft <= static_cast<float>(m_nNextSecond))
        {
            char line[32];
            std::snprintf(line, sizeof(line), "%u秒", m_nNextSecond);
            AppAddMessage(line, kCountdownColour, MESSAGE_TYPE_SYSTEM);
            --m_nNextSecond;
        }
        return;
    }
    AppAddMessage("可以0秒攻击", kCountdownColour, MESSAGE_TYPE_SYSTEM);
    Finish();
}
