#pragma once
// The arena state of the player.
// Least form until the arena handlers are built: the player is never in the arena.

class CArenaManager
{
public:
    virtual ~CArenaManager() = default;
    int GetState() const { return m_nState; }

private:
    int m_nState = 0; // 4 and 5 while the pilot plays on an arena server
};
