/*
 * Builds the arrow cursor from text rows and hands a cursor image to the Direct3D device.
 * LoadCursorResource makes the arrow once and returns a pointer to it; SetDeviceCursor turns a
 * monochrome or colour image into a 32-bit surface, optionally with a small mark in its top left
 * corner.
 */
#include "app/DeviceCursor.h"

#include <cstring>
#include <string_view>

namespace
{

// The arrow of the main window's class, monochrome: 'X' black, '.' white, ' ' transparent.
constexpr std::string_view kArrowRows[] = {
    "X",           "XX",          "X.X",         "X..X",        "X...X",       "X....X",
    "X.....X",     "X......X",    "X.......X",   "X........X",  "X.....XXXXX", "X..X..X",
    "X.X X..X",    "XX  X..X",    "X    X..X",   "     X..X",   "      XX",
};
constexpr int kArrowSize = 32;

// The mask holds two planes of one byte a pixel, first transparency, then black or white: 2 x 32 x
// 32 = 2048 bytes. Pixels outside the drawn rows are transparent.
CURSOR_IMAGE MakeArrow()
{
    CURSOR_IMAGE arrow;
    arrow.width = arrow.height = kArrowSize;
    arrow.mask.assign(size_t(kArrowSize) * kArrowSize * 2, 0);
    uint8_t* andMask = arrow.mask.data();
    uint8_t* image = andMask + kArrowSize * kArrowSize;
    for (int y = 0; y < kArrowSize; ++y)
        for (int x = 0; x < kArrowSize; ++x)
        {
            const std::string_view row = y < int(std::size(kArrowRows)) ? kArrowRows[y] : std::string_view{};
            const char pixel = x < int(row.size()) ? row[x] : ' ';
            andMask[y * kArrowSize + x] = pixel == ' ' ? 1 : 0;
            image[y * kArrowSize + x] = pixel == '.' ? 1 : 0;
        }
    return arrow;
}

// One row a value, the highest bit leftmost.
constexpr uint16_t kWatermark[] = {0xCCC0, 0xA2A0, 0xA4A0, 0xA2A0, 0xCCC0};
constexpr int kWatermarkWidth = 12;

} // namespace

// The image is static, so the caller must not free it; other ids give null.
const CURSOR_IMAGE* LoadCursorResource(int resourceId)
{
    static const CURSOR_IMAGE arrow = MakeArrow();
    return resourceId == IDC_MAIN_CURSOR ? &arrow : nullptr;
}

HRESULT SetDeviceCursor(IDirect3DDevice9* device, const CURSOR_IMAGE& cursor, bool watermark)
{
    const bool monochrome = cursor.colour.empty();
    const size_t pixels = size_t(cursor.width) * cursor.height;
    // A monochrome image needs both planes in its mask, a colour image one plane plus a colour for
    // each pixel.
    if (!device || cursor.width <= 0 || cursor.height <= 0 || cursor.mask.size() < (monochrome ? 2 : 1) * pixels ||
        (!monochrome && cursor.colour.size() < pixels))
        return E_FAIL;

    IDirect3DSurface9* surface = nullptr;
    HRESULT hr = device->CreateOffscreenPlainSurface(cursor.width, cursor.height, D3DFMT_A8R8G8B8,
                                                     D3DPOOL_SCRATCH, &surface, nullptr);
    if (FAILED(hr)) return hr;
    D3DLOCKED_RECT locked{};
    hr = surface->LockRect(&locked, nullptr, 0);
    if (SUCCEEDED(hr))
    {
        for (int y = 0; y < cursor.height; ++y)
        {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
            for (int x = 0; x < cursor.width; ++x)
            {
                const size_t at = size_t(y) * cursor.width + x;
                const uint32_t colour = monochrome ? (cursor.mask[pixels + at] ? 0xFFFFFF : 0) : cursor.colour[at];
                // For the arrow, 'X' gives 0xFF000000, '.' gives 0xFFFFFFFF and ' ' gives 0.
                uint32_t pixel = cursor.mask[at] ? 0 : (colour | 0xFF000000u);
                // 0xCCC0 sets columns 0, 1, 4, 5, 8 and 9. The OR makes a marked pixel opaque,
                // turning black or transparent to grey and leaving white as it is.
                if (watermark && y < int(std::size(kWatermark)) && x < kWatermarkWidth &&
                    (kWatermark[y] & (0x8000u >> x)))
                    pixel |= 0xFF808080u;
                row[x] = pixel;
            }
        }
        surface->UnlockRect();
        hr = device->SetCursorProperties(cursor.hotX, cursor.hotY, surface);
    }
    // Also reached when the lock failed, so the surface is released either way.
    surface->Release();
    return hr;
}
