#pragma once
// The message boxes open over a screen, drawn above everything else of it.
// Least form until the interface framework is built: a count of open boxes and of draws.

class CMessageBoxManager
{
public:
    bool HasBoxes() const { return m_nBoxCount > 0; }
    void RenderBoxes() { ++m_nRenders; }

    int m_nBoxCount = 0;
    int m_nRenders = 0;
};
