#pragma once
// The server timers of a craft (timed effects and items).
// Least form until the game world is built: it adds up the time it was given.

class CUnitTimerList
{
public:
    void Tick(float elapsed)
    {
        ++m_nTicks;
        m_fTime += elapsed;
    }

    int m_nTicks = 0;
    float m_fTime = 0.0f;
};
