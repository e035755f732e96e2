#pragma once
// The digit a key-down message types: the top row's or the number pad's, pressed once without
// flags; -1 for any other key message.

#include "platform/Types.h"

int DigitOfKeyMessage(LPARAM lParam);
