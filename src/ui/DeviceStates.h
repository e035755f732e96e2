#pragma once
// Rows of the device states a widget sets before it draws (internal to ui/).

#include "platform/D3D9Constants.h"

struct RENDER_STATE_VALUE
{
    D3DRENDERSTATETYPE state;
    DWORD value;
};

struct STAGE_STATE_VALUE
{
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE state;
    DWORD value;
};
