#pragma once
// The millisecond clock the game code measures intervals with. It wraps after 49.7 days, so
// intervals are taken as unsigned differences.

#include "platform/Types.h"

DWORD timeGetTime();
