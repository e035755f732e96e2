// A frame of 1,000 characters of mixed ASCII and Chinese text with colour escapes in 30 outlined
// lines, drawn through texture fonts with warm caches: either the lines stay as they were (the
// usual frame: one quad a line from the texture that holds it), or every line changes every frame
// and is drawn into its texture again from the glyph cache. Beside each, the time to rasterise the
// same characters with FreeType one by one, as a font without the caches would; prints both per
// character and their ratio.

#include "core/ColorText.h"
#include "platform/GlyphRasterizer.h"
#include "platform/TextCodec.h"
#include "support/NullDevice.h"
#include "ui/TextureFont.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kLines = 30;

// Two texts a line, alternated from frame to frame; about 34 visible characters each.
std::string LineText(int line, int variant)
{
    const int value = line * 37 + variant * 11;
    return "\\y战机" + std::to_string(line) + "\\y Pilot 第" + std::to_string(value) + "队 HP 1234 \\r敌人来袭\\r OK!";
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}
} // namespace

// changing: 1 when the lines alternate between two texts from frame to frame.
static void BM_TextureFontMixedTextFrame(benchmark::State& state)
{
    const int changing = static_cast<int>(state.range(0));
    orv::test::NullDevice device;
    std::vector<std::unique_ptr<CTextureFont>> fonts;
    int characters = 0;
    for (int i = 0; i < kLines; ++i)
    {
        fonts.push_back(std::make_unique<CTextureFont>("Tahoma", 9, 4, 1, 512, 32, 0, 0));
        fonts.back()->InitDeviceObjects(device.device);
        fonts.back()->RestoreDeviceObjects();
        characters += GetVisibleTextLength(LineText(i, 0));
    }
    auto frame = [&](int variant)
    {
        for (int i = 0; i < kLines; ++i)
            fonts[i]->DrawText(10.0f, 12.0f * static_cast<float>(i), 0xFFFFFF, LineText(i, variant).c_str());
        device.backend->ClearRecords();
    };
    frame(0);
    frame(1); // every glyph of both variants is cached now

    int variant = 0;
    double cachedSeconds = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        frame(variant);
        cachedSeconds += Seconds(start);
        variant ^= changing;
    }

    // The reference: every character of a frame rasterised by FreeType itself.
    auto rasterizer = orv::GlyphRasterizer::Create("Tahoma", -12, false);
    if (!rasterizer)
    {
        state.SkipWithError("no font");
        return;
    }
    std::u16string frameText;
    for (int i = 0; i < kLines; ++i)
    {
        std::string plain;
        const std::string text = LineText(i, 0);
        for (size_t pos = 0; pos < text.size(); ++pos)
            if (text[pos] == '\\' && pos + 1 < text.size() && IsColorCodeLetter(text[pos + 1]))
                ++pos;
            else
                plain += text[pos];
        frameText += orv::GbkToUtf16(plain);
    }
    const int referenceFrames = 5;
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < referenceFrames; ++f)
        for (char16_t code : frameText) benchmark::DoNotOptimize(rasterizer->RasterizeGlyph(code));
    const double freetypePerChar = Seconds(start) / (referenceFrames * static_cast<double>(frameText.size()));

    const double cachedPerChar = cachedSeconds / (static_cast<double>(state.iterations()) * characters);
    state.counters["chars_per_frame"] = characters;
    state.counters["cached_ns_per_char"] = cachedPerChar * 1e9;
    state.counters["freetype_ns_per_char"] = freetypePerChar * 1e9;
    state.counters["speedup"] = freetypePerChar / cachedPerChar;
}
BENCHMARK(BM_TextureFontMixedTextFrame)->ArgName("changing")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
