#pragma once
// The pilot creation window of the select screen.
// Least form until the select screen is built: its waiting flag.

class CCharacterCreateWindow
{
public:
    virtual ~CCharacterCreateWindow() = default;
    int m_bWaiting = 0; // 1 from sending the creation request until the answer
};
