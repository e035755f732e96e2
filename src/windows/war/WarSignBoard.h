#pragma once
// The war sign boards standing on the war maps 2001 and 2002.
// Least form until the boards are built: they keep the map they were told and record their draws
// and the depth bias each was given (a real board may change it).

#include "platform/Types.h"

class CWarSignBoard
{
public:
    // Boards exist only on the war maps; any other map has none.
    HRESULT OnMapLoaded(int mapNumber)
    {
        m_nMap = mapNumber;
        return mapNumber == 2001 || mapNumber == 2002 ? S_OK : E_FAIL;
    }
    // Draws each board with the world pass's depth bias, which a board may change.
    void Render(float* bias)
    {
        ++m_nRenders;
        m_fBiasGiven = *bias;
    }

    int m_nMap = 0;
    int m_nRenders = 0;
    float m_fBiasGiven = 0.0f;
};
