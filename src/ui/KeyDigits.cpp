/*
 * Looks a key message's lParam up in a fixed table of twenty values, ten for each key group, and
 * returns the digit beside it.
 */
#include "ui/KeyDigits.h"

int DigitOfKeyMessage(LPARAM lParam)
{
    // The high word holds the scan code, the low word a repeat count of 1: 0x004F0001 is scan code
    // 0x4F, the pad's 1. The whole value must match, so a held key, which sets bit 30, gives -1.
    static constexpr struct
    {
        LPARAM lParam;
        int digit;
    } kKeyDigits[20] = {
        {0x000B0001, 0}, {0x00020001, 1}, {0x00030001, 2}, {0x00040001, 3}, {0x00050001, 4},
        {0x00060001, 5}, {0x00070001, 6}, {0x00080001, 7}, {0x00090001, 8}, {0x000A0001, 9},
        {0x00520001, 0}, {0x004F0001, 1}, {0x00500001, 2}, {0x00510001, 3}, {0x004B0001, 4},
        {0x004C0001, 5}, {0x004D0001, 6}, {0x00470001, 7}, {0x00480001, 8}, {0x00490001, 9},
    };
    for (const auto& entry : kKeyDigits)
        if (entry.lParam == lParam) return entry.digit;
    return -1;
}
