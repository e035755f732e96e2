/*
 * Answers small game questions from constant tables and arithmetic. Most gear lookups test the
 * unit-kind mask one nibble at a time from the lowest, so a mask with bits in several nibbles
 * takes the first match. The other functions produce model numbers and sizes, fade colours, random
 * offsets, rounded numbers and turned vectors. Apart from the info cache, the window and cursor
 * state and the shared std::rand sequence, results depend on the arguments alone.
 */
#include "data/RuleHelpers.h"

#include "data/InfoCache.h"
#include "platform/Cursor.h"
#include "platform/D3DTypes.h"
#include "platform/D3DXMath.h"
#include "platform/Types.h"
#include "platform/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// Gear-type results by nibble B, M, A, I, then for a mask with none of them.
int32_t ByGearNibble(uint16_t unitKind, const int32_t (&values)[5])
{
    constexpr uint16_t kNibbles[] = {0x000F, 0x00F0, 0x0F00, 0xF000};
    for (int i = 0; i < 4; ++i)
        if (unitKind & kNibbles[i]) return values[i];
    return values[4];
}

} // namespace

// A mask without bits gives 0, the same as the first gear type, so callers cannot tell the two
// apart.
int GetGearTypeIndex(uint16_t unitKind)
{
    return ByGearNibble(unitKind, {0, 1, 2, 3, 0});
}

int32_t GetGearBodyEffect(uint16_t unitKind)
{
    return ByGearNibble(unitKind, {1100074, 1100076, 1100077, 1100075, 0});
}

int32_t GetGearNumberA(uint16_t unitKind)
{
    return ByGearNibble(unitKind, {7001230, 7002580, 7002590, 7002570, 0});
}

int32_t GetGearNumberB(uint16_t unitKind)
{
    return ByGearNibble(unitKind, {6351600, 6357000, 6353100, 6350500, 0});
}

int32_t GetGearNumberC(uint16_t unitKind)
{
    return ByGearNibble(unitKind, {6332800, 6336000, 6333400, 6332400, 0});
}

// Tests one nibble only, so 0x0110 gives 7000050 here although the nibble lookups above would
// choose by 0x00F0.
int32_t GetGearNumberD(uint16_t unitKind)
{
    return (unitKind & 0x0F00) ? 7000050 : 7001950;
}

// Compares the whole mask, not its nibbles: 0x0010 gives 11, but 0x0020 or a mix of bits gives 0.
int32_t GetGearKindValue(uint16_t unitKind)
{
    switch (unitKind)
    {
    case 0x0001:
        return 1;
    case 0x0010:
        return 11;
    case 0x0100:
        return 21;
    case 0x1000:
        return 31;
    default:
        return 0;
    }
}

int32_t GetUnitObjectNumber(int degree, int32_t fixedModel, uint16_t unitKind, bool cityMode)
{
    if (cityMode)
    {
        // Kind 3 gives 20000300 and kind 102 gives 20010200; other kinds fall back to the base
        // number of their side of 100.
        if (unitKind <= 5 || (unitKind >= 100 && unitKind <= 105)) return 20000000 + unitKind * 100;
        return unitKind < 100 ? 20000000 : 20010000;
    }
    // Degrees below 2 count as 2, so d is at least 60. Then kind 0x0010 gives (11 + 120000) * 100
    // = 12001100, and a fixed model, which takes precedence, gets 4000000 added. The 64-bit type
    // keeps the products from overflowing before the final cast.
    int64_t d = int64_t(std::max(degree, 2)) * 5 + 50;
    if (fixedModel != 0) return static_cast<int32_t>(d * 200000 + fixedModel - 8000000);
    if (unitKind != 0) return static_cast<int32_t>((GetGearKindValue(unitKind) + d * 2000) * 100);
    return 0;
}

float GetPilotModelHeight(int32_t model)
{
    struct Height
    {
        int32_t model;
        float height;
    };
    static constexpr Height kHeights[] = {
        {20000000, 16.89f},  {20000100, 16.95f},  {20000500, 16.95f},  {20010200, 16.95f},
        {20000200, 16.215f}, {20000300, 16.5f},   {20000400, 16.92f},  {20010000, 16.77f},
        {20010100, 16.77f},  {20010300, 17.175f}, {20010400, 17.025f}, {20010500, 17.25f},
    };
    for (const Height& h : kHeights)
        if (h.model == model) return h.height;
    return 0;
}

float GetPilotMoveSpeed()
{
    return 42.0f;
}

float GetUnitModelScale(int32_t number, bool altMode)
{
    // A known item is replaced by its image number, so the table below is matched against that;
    // without a cache or an item the number is used as given.
    if (g_pInfoCache)
        if (const ITEM_INFO* item = g_pInfoCache->GetItemInfo(number))
            number = static_cast<int32_t>(item->ImageNum);
    struct Scale
    {
        int32_t number;
        float normal;
        float alt;
    };
    static constexpr Scale kScales[] = {
        {8050400, 15, 15}, {8290600, 10.85f, 10.85f}, {8290800, 17, 8.5f}, {8291600, 10.85f, 10.85f},
        {8291800, 21, 14}, {8292600, 13, 13},         {8292800, 19, 16},   {8293600, 10.85f, 10.85f},
        {8293800, 22, 13}, {8410100, 35, 12},         {8412100, 35, 12},
    };
    for (const Scale& s : kScales)
        if (s.number == number) return altMode ? s.alt : s.normal;
    return 7.087f;
}

int NormalizeRect(RECT& rect)
{
    int swapped = 0;
    if (rect.right < rect.left)
    {
        std::swap(rect.left, rect.right);
        swapped |= 1;
    }
    if (rect.bottom < rect.top)
    {
        std::swap(rect.top, rect.bottom);
        swapped |= 2;
    }
    return swapped;
}

// Types 2 to 9 map to 1 to 8, and any other type to 0.
int GetButtonIndexForType(int type)
{
    return type >= 2 && type <= 9 ? type - 1 : 0;
}

namespace
{
// By the craft family's bits, first match in order.
struct UNIT_KIND_FITTING
{
    uint16_t nBits;
    int32_t nEngineEffect;
    int32_t nAttachment;
};
constexpr UNIT_KIND_FITTING kUnitKindFittings[] = {
    {0x000F, 6351600, 6332800}, {0x00F0, 6357000, 6336000}, {0x0F00, 6353100, 6333400}, {0xF000, 6350500, 6332400}};

// The lowest matching nibble wins; null, for a mask without bits, becomes 0 in both callers.
const UNIT_KIND_FITTING* FindUnitKindFitting(uint16_t unitKind)
{
    for (const UNIT_KIND_FITTING& fitting : kUnitKindFittings)
        if (unitKind & fitting.nBits) return &fitting;
    return nullptr;
}
} // namespace

int32_t GetUnitEngineEffectNumber(uint16_t unitKind)
{
    const UNIT_KIND_FITTING* fitting = FindUnitKindFitting(unitKind);
    return fitting ? fitting->nEngineEffect : 0;
}

int32_t GetUnitAttachmentNumber(uint16_t unitKind)
{
    const UNIT_KIND_FITTING* fitting = FindUnitKindFitting(unitKind);
    return fitting ? fitting->nAttachment : 0;
}

int GetTableIndex(bool flag, int n)
{
    return flag ? n + 101 : n + 61;
}

int GetTableIndex2(bool flag, int n)
{
    return flag ? n + 151 : n + 101;
}

// The cap applies only with the flag: 280 becomes 300, and 320 is lowered to 300, while without
// the flag both stay unchanged.
int CapPlus30(int n, bool flag)
{
    return flag ? std::min(n + 30, 300) : n;
}

bool IsCursorInClient()
{
    HWND window = orv::GetMainWindow();
    POINT cursor{};
    RECT client{};
    if (!GetCursorPos(&cursor) || !ScreenToClient(window, &cursor) || !GetClientRect(window, &client))
        return false;
    // The right and bottom edges lie just outside the client area, hence the strict comparison.
    return cursor.x >= client.left && cursor.x < client.right && cursor.y >= client.top &&
           cursor.y < client.bottom;
}

float RandomBetween(float a, float b)
{
    if (a == b) return a;
    float low = std::min(a, b);
    // Steps of 0.01 are counted over the whole part of the distance: for 1 and 3.5 that is 200
    // steps, giving 1.00 to 2.99. A distance below 1 has no steps and returns the lower bound.
    int64_t steps = static_cast<int64_t>(std::trunc(std::abs(a - b))) * 100;
    if (steps <= 0) return low;
    return low + static_cast<float>(std::rand() % steps) * 0.01f;
}

void RandomPointNear(D3DVECTOR& out, const D3DVECTOR& point, int n)
{
    n = std::max(n, 10);
    auto offset = [n]
    {
        // Joins three draws into a non-negative 31-bit number, because std::rand may deliver only
        // 15 bits. For n = 10 the remainder by 21 is 0 to 20, shifted to -10 to 10.
        int32_t random = ((std::rand() & 0x7FFF) << 16) | ((std::rand() & 0xFF) << 8) | (std::rand() & 0xFF);
        return static_cast<float>(random % (2 * n + 1) - n);
    };
    out = point;
    out.x += offset();
    out.z += offset();
}

// With period 2 and time 0.5, mode 0 gives opacity 0.5 and thus alpha 127. A period of 0 or less
// skips the switch, which avoids dividing by it, and gives full opacity.
uint32_t CalcFadeAlpha(float time, int mode, float period, float hold)
{
    float opacity = 1;
    if (period > 0) switch (mode)
        {
        case 0:
        {
            float half = period / 2;
            float phase = std::fmod(std::max(time, 0.0f), period);
            opacity = phase < half ? phase / half : (period - phase) / half;
            break;
        }
        case 1:
        {
            float ramp = (period - hold) / 2;
            // A hold as long as the period leaves no time for ramps, so the colour is opaque until
            // the period ends, and the division by ramp is avoided.
            if (ramp <= 0)
                opacity = time < period ? 1 : 0;
            else if (time < ramp)
                opacity = time / ramp;
            else if (time < ramp + hold)
                opacity = 1;
            else
                opacity = (period - time) / ramp;
            break;
        }
        case 2:
            opacity = time / period;
            break;
        case 3:
            opacity = 1 - time / period;
            break;
        default:
            break;
        }
    // Clamping is what makes modes 2 and 3 stay at their end value once time passes the period.
    uint32_t alpha = static_cast<uint32_t>(std::clamp(opacity, 0.0f, 1.0f) * 255);
    return (alpha << 24) | 0xFFFFFF;
}

int32_t TruncToInt32(double value)
{
    // Tested first because clamp lets NaN through, and converting it to an integer is undefined.
    if (std::isnan(value)) return 0;
    return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

double TruncateDecimals(double x, int places)
{
    char text[512];
    // "%f" writes six decimals, so x is rounded at the sixth before the cut: 1.239 with two places
    // becomes "1.239000", then "1.23". More than six places change nothing.
    std::snprintf(text, sizeof(text), "%f", x);
    if (char* point = std::strchr(text, '.'))
    {
        int keep = std::clamp(places, 0, static_cast<int>(std::strlen(point + 1)));
        point[keep + 1] = '\0';
    }
    return std::atof(text);
}

double RoundToHundredths(double x)
{
    char text[512];
    std::snprintf(text, sizeof(text), "%.2f", x);
    return std::atof(text);
}

// Level 50 gives 0 and level 100 gives 693. Level 0 yields minus infinity, which TruncToInt32
// holds at the int32 minimum, and a negative level yields NaN and so 0.
int32_t CalcLogScale(int level)
{
    return TruncToInt32(1000.0 * std::log(level * 0.02));
}

float AngleBetweenVectors(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    // Rounding can push the product of unit vectors past -1 as well as past 1, and the arc
    // cosine of either is not a number.
    return std::acos(std::clamp(D3DXVec3Dot(&a, &b), -1.0f, 1.0f));
}

D3DXVECTOR3& RotateAboutSideAxis(D3DXVECTOR3& out, const D3DXVECTOR3& direction, const D3DXVECTOR3& up,
                                 float angle)
{
    D3DXVECTOR3 forward, side;
    D3DXVec3Normalize(&forward, &direction);
    D3DXVec3Cross(&side, &forward, &up);
    D3DXMATRIX rotation;
    // The side axis needs no normalising of its own, as D3DXMatrixRotationAxis does that.
    // Direction and up must not be parallel, or their cross product is zero and there is no axis.
    D3DXMatrixRotationAxis(&rotation, &side, angle);
    D3DXVECTOR3 turned;
    D3DXVec3TransformCoord(&turned, &up, &rotation);
    D3DXVec3Normalize(&out, &turned);
    return out;
}

float ReflectVector(D3DXVECTOR3& out, const D3DXVECTOR3& v, const D3DXVECTOR3& normal, bool negate)
{
    // Negation affects only the dot product; v itself enters the sum below. With v (1, -1, 0),
    // normal (0, 1, 0) and negate, d is 1 and the sum (1, 1, 0), which is then normalised.
    D3DXVECTOR3 incoming = negate ? -v : v;
    float d = D3DXVec3Dot(&incoming, &normal);
    D3DXVECTOR3 reflected = v + normal * (2 * d);
    D3DXVec3Normalize(&out, &reflected);
    return d;
}
