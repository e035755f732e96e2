#pragma once
// The blur effect of the glow post-process ("Res-Eff/gb.obj"), in the client's text effect format:
// technique "TShader" whose passes 0 and 1 blur across and down with the first 4 taps of "weight",
// and passes 2 and 3 with all 8; "SrcMap" is the source, "MAP_WIDTH" and "MAP_HEIGHT" its size.

#include <string>

namespace effectwriter
{
std::string BuildBlurEffect();
// Writes the effect to `path`; false with the reason in `error`.
bool WriteBlurEffect(const std::string& path, std::string& error);
} // namespace effectwriter
