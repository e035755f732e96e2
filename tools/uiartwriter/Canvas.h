#pragma once
// RGBA pixels, row by row and transparent until painted, written out as a PNG picture: what every
// family's art is drawn on.

#include "platform/ImageFixtureWriters.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace uiart
{

class Canvas
{
public:
    Canvas(int width, int height) : m_nWidth(width), m_nHeight(height), m_Pixels(static_cast<size_t>(width * height) * 4) {}
    void Set(int x, int y, uint32_t rgb, uint8_t alpha = 255)
    {
        if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
        uint8_t* pixel = &m_Pixels[static_cast<size_t>(y * m_nWidth + x) * 4];
        pixel[0] = static_cast<uint8_t>(rgb >> 16);
        pixel[1] = static_cast<uint8_t>(rgb >> 8);
        pixel[2] = static_cast<uint8_t>(rgb);
        pixel[3] = alpha;
    }
    // Right and bottom excluded.
    void Rect(int left, int top, int right, int bottom, uint32_t rgb, uint8_t alpha = 255)
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) Set(x, y, rgb, alpha);
    }
    void Fill(uint32_t rgb) { Rect(0, 0, m_nWidth, m_nHeight, rgb); }
    // Lays the colour over what is there with the coverage as its opacity (glyph edges stay smooth
    // over any ground, a transparent one included).
    void Blend(int x, int y, uint32_t rgb, uint8_t coverage)
    {
        if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight || coverage == 0) return;
        uint8_t* pixel = &m_Pixels[static_cast<size_t>(y * m_nWidth + x) * 4];
        const int a = coverage, below = pixel[3] * (255 - a) / 255, out = a + below;
        for (int c = 0; c < 3; ++c)
        {
            const int src = static_cast<int>(rgb >> (16 - 8 * c) & 0xFF);
            pixel[c] = static_cast<uint8_t>((src * a + pixel[c] * below) / out);
        }
        pixel[3] = static_cast<uint8_t>(out);
    }
    void Outline(uint32_t rgb) { Bevel(rgb, rgb); }
    // Light on the top and left, dark on the bottom and right.
    void Bevel(uint32_t light, uint32_t dark)
    {
        Rect(0, 0, m_nWidth, 1, light);
        Rect(0, m_nHeight - 1, m_nWidth, m_nHeight, dark);
        Rect(0, 0, 1, m_nHeight, light);
        Rect(m_nWidth - 1, 0, m_nWidth, m_nHeight, dark);
    }
    // 0xRRGGBB of a pixel inside the canvas.
    uint32_t At(int x, int y) const
    {
        const uint8_t* pixel = &m_Pixels[static_cast<size_t>(y * m_nWidth + x) * 4];
        return static_cast<uint32_t>(pixel[0]) << 16 | static_cast<uint32_t>(pixel[1]) << 8 | pixel[2];
    }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    std::vector<uint8_t> Png() const
    {
        orv::PngFixture png;
        png.width = static_cast<uint32_t>(m_nWidth);
        png.height = static_cast<uint32_t>(m_nHeight);
        png.pixels = m_Pixels;
        return orv::WritePngFixture(png);
    }

private:
    int m_nWidth, m_nHeight;
    std::vector<uint8_t> m_Pixels;
};

} // namespace uiart
