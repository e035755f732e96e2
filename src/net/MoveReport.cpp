#include "net/MoveReport.h"

#include <cmath>

namespace
{
// Truncates toward zero and keeps the low 16 bits, as a plain conversion through int does; a
// value no int can hold (or not a number) gives 0 instead of undefined behaviour.
int16_t ToWireShort(float value)
{
    constexpr float kIntLimit = 2147483520.0f;
    if (!std::isfinite(value) || std::fabs(value) > kIntLimit) return 0;
    return static_cast<int16_t>(static_cast<int32_t>(value));
}
} // namespace

MSG_FC_MOVE MakeMoveReport(uint16_t clientIndex, uint16_t milliseconds, const D3DVECTOR& position,
                           const D3DVECTOR& forward, const D3DVECTOR& up)
{
    auto put = [](int16_t(&out)[3], const D3DVECTOR& vector, float scale)
    {
        out[0] = ToWireShort(vector.x * scale);
        out[1] = ToWireShort(vector.y * scale);
        out[2] = ToWireShort(vector.z * scale);
    };
    MSG_FC_MOVE body{};
    body.ClientIndex = clientIndex;
    body.Milliseconds = milliseconds;
    put(body.Position, position, 1.0f);
    put(body.Forward, forward, 1000.0f);
    put(body.Up, up, 1000.0f);
    return body;
}
