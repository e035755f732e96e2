/*
 * Shortens a text from its end, one whole character at a time, measuring each candidate together
 * with its dots.
 */
#include "ui/TextFit.h"

#include "core/GbkText.h"
#include "ui/TextureFont.h"

#include <string>

namespace
{
int FitTextWidth(CTextureFont& font, const std::string& text)
{
    SIZE size{};
    return font.GetTextExtent(&size, text.c_str())->cx;
}
} // namespace

void FitTextWithDots(CTextureFont* font, int width, char* text, size_t capacity)
{
    if (font == nullptr || text == nullptr || capacity == 0) return;
    std::string kept = text;
    if (FitTextWidth(*font, kept) < width) return;
    std::string fitted = "..";
    while (!kept.empty())
    {
        // CharPrevA steps back over a whole character, so a double-byte one is never cut in half.
        kept.resize(static_cast<size_t>(CharPrevA(kept.c_str(), kept.c_str() + kept.size()) - kept.c_str()));
        if (FitTextWidth(*font, kept + "..") < width)
        {
            fitted = kept + "..";
            break;
        }
    }
    CopyGbkText(text, capacity, fitted);
}
