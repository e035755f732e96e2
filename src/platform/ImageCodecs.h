#pragma once
// The per-format readers behind DecodeImage. Each fills out.info from the header and, unless
// infoOnly, out.levels; each returns false for anything it cannot read safely.

#include "platform/Image.h"

namespace orv
{

bool DecodeBmp(std::span<const uint8_t> file, Image& out, bool infoOnly);
bool DecodeTga(std::span<const uint8_t> file, Image& out, bool infoOnly);
bool DecodeDds(std::span<const uint8_t> file, Image& out, bool infoOnly);
bool DecodePng(std::span<const uint8_t> file, Image& out, bool infoOnly);
bool DecodeJpeg(std::span<const uint8_t> file, Image& out, bool infoOnly);

bool LooksLikeTga(std::span<const uint8_t> file);

// Reverses the row order of a level in place (bottom-up files).
void FlipRows(std::vector<uint8_t>& pixels, size_t rowBytes, uint32_t height);

} // namespace orv
