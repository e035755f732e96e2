// The tutorial's screens ("tutorial.tex"), the operator's guide ("operator.tex") and the operator's
// talk panel (part of "interface.tex"): plain panels, marks, digits and balloon pieces under the
// names the windows look up.
#include "uiartwriter/Canvas.h"
#include "uiartwriter/UiArt.h"

#include <cstdio>
#include <string>

namespace uiart
{
namespace
{
struct TUTORIAL_ART
{
    const char* pattern; // with one "%d" expanded over first..last
    int first, last;
    int width, height;
    uint32_t rgb;
    bool button; // tinted by the state digit: 0 over, 1 pressed, 2 disabled, 3 normal
};

uint32_t TutorialTinted(uint32_t rgb, int state)
{
    static constexpr int kPercent[4] = {130, 70, 50, 100};
    return Scale(rgb, kPercent[state & 3]);
}

std::vector<uint8_t> TutorialPanel(int width, int height, uint32_t rgb)
{
    Canvas canvas(width, height);
    canvas.Fill(rgb);
    if (width > 4 && height > 4) canvas.Bevel(Scale(rgb, 140), Scale(rgb, 60));
    return canvas.Png();
}

// A digit plate whose lit bars spell the digit (a seven-segment figure), so that a picture shows
// which digit was drawn.
std::vector<uint8_t> TutorialDigit(int digit)
{
    static constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    Canvas canvas(32, 48);
    const uint8_t lit = kSegments[digit];
    const uint32_t on = TUTORIAL_ART_DIGIT;
    if (lit & 0x01) canvas.Rect(6, 2, 26, 7, on);    // top
    if (lit & 0x02) canvas.Rect(25, 4, 30, 23, on);  // top right
    if (lit & 0x04) canvas.Rect(25, 25, 30, 44, on); // bottom right
    if (lit & 0x08) canvas.Rect(6, 41, 26, 46, on);  // bottom
    if (lit & 0x10) canvas.Rect(2, 25, 7, 44, on);   // bottom left
    if (lit & 0x20) canvas.Rect(2, 4, 7, 23, on);    // top left
    if (lit & 0x40) canvas.Rect(6, 21, 26, 27, on);  // middle
    return canvas.Png();
}

void AddTutorialArt(std::vector<orvpack::ArchiveEntry>& entries, const TUTORIAL_ART* art, size_t count)
{
    for (size_t k = 0; k < count; ++k)
        for (int i = art[k].first; i <= art[k].last; ++i)
        {
            char name[64];
            std::snprintf(name, sizeof(name), art[k].pattern, i);
            entries.push_back(
                {name, TutorialPanel(art[k].width, art[k].height,
                                     art[k].button ? TutorialTinted(art[k].rgb, i) : art[k].rgb)});
        }
}

const TUTORIAL_ART kTutorialScreenArt[] = {
    {"main", 0, 0, 800, 600, TUTORIAL_ART_BACKGROUND, false},
    {"chart", 0, 0, 370, 524, TUTORIAL_ART_CHART, false},
    {"cari", 0, 0, 160, 200, 0x506070, false},
    {"complete", 0, 0, 90, 28, TUTORIAL_ART_COMPLETE, false},
    {"selectc", 0, 0, 220, 28, TUTORIAL_ART_SELECTED, false},
    {"str%d", 0, 3, 70, 27, TUTORIAL_ART_START, true},
    {"ende%d", 0, 3, 70, 27, 0xA04030, true},
    {"backa", 0, 0, 232, 180, 0x283848, false},
    {"ahead%d", 0, 3, 196, 29, 0x3C5A78, true},
    {"bhead%d", 0, 3, 196, 29, 0x3C5A78, true},
    {"mainsc%d", 0, 3, 196, 29, 0x3C5A78, true},
    {"ended%d", 0, 3, 196, 29, 0x3C5A78, true},
    {"insertbk", 0, 0, 260, 240, TUTORIAL_ART_DIAGRAM, false},
    {"clml", 0, 0, 30, 40, TUTORIAL_ART_HIGHLIGHT, false},
    {"clmr", 0, 0, 30, 40, TUTORIAL_ART_HIGHLIGHT, false},
    {"clmx", 0, 0, 40, 40, TUTORIAL_ART_HIGHLIGHT, false},
    {"clsp", 0, 0, 120, 28, TUTORIAL_ART_HIGHLIGHT, false},
    {"clsh", 0, 0, 60, 28, TUTORIAL_ART_HIGHLIGHT, false},
    {"clsm", 0, 0, 28, 28, TUTORIAL_ART_HIGHLIGHT, false},
    {"le1-%d", 1, 7, 400, 80, TUTORIAL_ART_INSTRUCTION, false},
    {"le2-%d", 1, 3, 400, 80, TUTORIAL_ART_INSTRUCTION, false},
    {"le3-%d", 1, 2, 400, 80, TUTORIAL_ART_INSTRUCTION, false},
    {"le%d-1", 4, 9, 400, 80, TUTORIAL_ART_INSTRUCTION, false},
    {"le5-%d", 2, 2, 400, 80, TUTORIAL_ART_INSTRUCTION, false},
    {"le10-%d", 1, 4, 400, 80, TUTORIAL_ART_INSTRUCTION, false},
    {"me1-%d", 1, 7, 400, 60, TUTORIAL_ART_SUCCESS, false},
    {"me2-%d", 1, 3, 400, 60, TUTORIAL_ART_SUCCESS, false},
    {"me3-%d", 1, 2, 400, 60, TUTORIAL_ART_SUCCESS, false},
    {"me%d-1", 4, 9, 400, 60, TUTORIAL_ART_SUCCESS, false},
    {"me5-%d", 2, 2, 400, 60, TUTORIAL_ART_SUCCESS, false},
    {"me10-%d", 1, 4, 400, 60, TUTORIAL_ART_SUCCESS, false},
    {"sp", 0, 0, 100, 20, TUTORIAL_ART_GAUGE_HINT, false},
    {"boo", 0, 0, 150, 20, TUTORIAL_ART_GAUGE_HINT, false},
    {"stanwe", 0, 0, 200, 30, TUTORIAL_ART_GAUGE_HINT, false},
    {"speswe", 0, 0, 200, 30, TUTORIAL_ART_GAUGE_HINT, false},
    {"bull1", 0, 0, 200, 9, TUTORIAL_ART_GAUGE_HINT, false},
    {"heat_1st", 0, 0, 200, 9, 0xE08040, false},
    {"bull2", 0, 0, 200, 9, TUTORIAL_ART_GAUGE_HINT, false},
    {"heat_2nd", 0, 0, 200, 9, 0xE08040, false},
    {"helptex", 0, 0, 600, 24, 0x304860, false},
    {"CL", 0, 0, 10, 48, TUTORIAL_ART_DIGIT, false},
    {"ok", 0, 0, 200, 80, 0x40C040, false},
    {"fail", 0, 0, 200, 80, 0xC04040, false},
};

const TUTORIAL_ART kOperatorGuideArt[] = {
    {"npcvcu", 0, 0, 180, 240, OPERATOR_ART_PORTRAIT, false},
    {"npcani", 0, 0, 180, 240, Scale(OPERATOR_ART_PORTRAIT, 80), false},
    {"npcvcu_v", 0, 0, 200, 260, OPERATOR_ART_PORTRAIT, false},
    {"npcani_v", 0, 0, 200, 260, Scale(OPERATOR_ART_PORTRAIT, 80), false},
    {"op_start%d", 0, 3, 60, 22, OPERATOR_ART_BUTTON, true},
    {"op_next%d", 0, 3, 60, 22, OPERATOR_ART_BUTTON, true},
    {"op_main%d", 0, 3, 60, 22, 0x608040, true},
    {"op_close%d", 0, 3, 60, 22, 0x806040, true},
    {"op_bbk", 0, 0, 640, 560, 0x283848, false},
    {"op_bnext%d", 0, 3, 60, 22, OPERATOR_ART_BUTTON, true},
    {"op_b_ex%d", 1, 3, 640, 500, 0x405060, false},
};

// The balloon's nine pieces and its tail: corners and edges 8 by 6, the edges and centre one pixel
// long, so that the guide stretches them to the balloon's size.
std::vector<orvpack::ArchiveEntry> BalloonPieces()
{
    struct PIECE
    {
        int width, height;
    };
    static constexpr PIECE kPieces[10] = {{8, 6}, {1, 6}, {8, 6}, {8, 1}, {1, 1}, {8, 1}, {8, 6}, {1, 6}, {8, 6}, {20, 16}};
    std::vector<orvpack::ArchiveEntry> entries;
    for (int i = 0; i < 10; ++i)
    {
        Canvas canvas(kPieces[i].width, kPieces[i].height);
        canvas.Fill(OPERATOR_ART_BALLOON);
        entries.push_back({"op_bal" + std::to_string(i), canvas.Png()});
    }
    return entries;
}
} // namespace

// The announcer's face in the talk panel: head and shoulders of an operator with a headset, in the
// uniform of her nation, before a dark backdrop (the panel's text stands to its right).
std::vector<uint8_t> OperatorFace(int width, int height, uint32_t uniform)
{
    Canvas canvas(width, height);
    for (int y = 0; y < height; ++y) canvas.Rect(0, y, width, y + 1, Scale(0x2A3848, 70 + 50 * y / height));
    const auto ellipse = [&](int cx, int cy, int rx, int ry, uint32_t rgb)
    {
        for (int y = cy - ry; y <= cy + ry; ++y)
            for (int x = cx - rx; x <= cx + rx; ++x)
                if ((x - cx) * (x - cx) * ry * ry + (y - cy) * (y - cy) * rx * rx <= rx * rx * ry * ry) canvas.Set(x, y, rgb);
    };
    const int cx = width / 2, head = height * 2 / 5;
    const int rx = width / 5, ry = height / 5;
    constexpr uint32_t kSkin = 0xEAC6A8, kHair = 0x3A2418, kHeadset = 0x303438;
    // Shoulders and collar in the uniform, the neck above them.
    ellipse(cx, height + height / 8, width * 9 / 20, height / 3, uniform);
    canvas.Rect(cx - width / 14, head + ry - 4, cx + width / 14, height * 4 / 5, Scale(kSkin, 85));
    canvas.Rect(cx - width / 6, height * 4 / 5 - 2, cx + width / 6, height * 4 / 5 + 4, Scale(uniform, 150));
    // Hair falling behind the head, the face, the fringe.
    ellipse(cx, head + ry / 3, rx + width / 14, ry + height / 10, kHair);
    ellipse(cx, head, rx, ry, kSkin);
    ellipse(cx, head - ry * 3 / 5, rx, ry / 2, kHair);
    // Brows, eyes, nose and a smile.
    const int eyeY = head - ry / 8, eyeX = rx * 2 / 5;
    for (int side : {-1, 1})
    {
        canvas.Rect(cx + side * eyeX - 6, eyeY - 7, cx + side * eyeX + 6, eyeY - 5, Scale(kHair, 80));
        ellipse(cx + side * eyeX, eyeY, 5, 3, 0xF8F8F8);
        ellipse(cx + side * eyeX, eyeY, 2, 3, 0x284058);
    }
    canvas.Rect(cx - 1, eyeY + 6, cx + 2, eyeY + ry / 2, Scale(kSkin, 80));
    canvas.Rect(cx - rx / 3, head + ry / 2, cx + rx / 3, head + ry / 2 + 2, 0xB05050);
    canvas.Rect(cx - rx / 3 - 2, head + ry / 2 - 2, cx - rx / 3, head + ry / 2, 0xB05050);
    canvas.Rect(cx + rx / 3, head + ry / 2 - 2, cx + rx / 3 + 2, head + ry / 2, 0xB05050);
    // The headset: its band over the hair, the ear cup and the microphone at the mouth.
    for (int x = cx - rx - 4; x <= cx + rx + 4; ++x)
    {
        const int dx = x - cx, r = rx + 4;
        const int y = head - ry * 4 / 5 - (ry / 3) * (r * r - dx * dx) / (r * r);
        canvas.Rect(x, y, x + 1, y + 4, kHeadset);
    }
    ellipse(cx - rx - 2, head, 6, 10, kHeadset);
    canvas.Rect(cx - rx - 2, head + 6, cx - rx / 2, head + 9, kHeadset);
    for (int x = cx - rx / 2; x < cx - rx / 4; ++x) canvas.Rect(x, head + ry / 2 - 1, x + 1, head + 9 - (x - (cx - rx / 2)) / 2 + 2, kHeadset);
    ellipse(cx - rx / 4, head + ry / 2, 3, 2, 0x202020);
    canvas.Bevel(Scale(uniform, 160), Scale(uniform, 50));
    return canvas.Png();
}

std::vector<orvpack::ArchiveEntry> BuildTutorialArt()
{
    std::vector<orvpack::ArchiveEntry> entries;
    AddTutorialArt(entries, kTutorialScreenArt, std::size(kTutorialScreenArt));
    for (int digit = 0; digit < 10; ++digit) entries.push_back({std::to_string(digit), TutorialDigit(digit)});
    return entries;
}

std::vector<orvpack::ArchiveEntry> BuildOperatorArt()
{
    std::vector<orvpack::ArchiveEntry> entries;
    AddTutorialArt(entries, kOperatorGuideArt, std::size(kOperatorGuideArt));
    for (orvpack::ArchiveEntry& piece : BalloonPieces()) entries.push_back(std::move(piece));
    return entries;
}

std::vector<orvpack::ArchiveEntry> BuildOperatorTalkArt()
{
    const TUTORIAL_ART kTalkArt[] = {{"opsbk%d", 1, 2, 342, 187, OPERATOR_ART_TALK, false}};
    std::vector<orvpack::ArchiveEntry> entries;
    AddTutorialArt(entries, kTalkArt, std::size(kTalkArt));
    // The face of each mode, by the pilot's nation: B.C.U in blue, A.N.I in red.
    for (int mode = 1; mode <= 2; ++mode)
    {
        entries.push_back({"opsnpcvcu" + std::to_string(mode), OperatorFace(140, 160, OPERATOR_ART_UNIFORM_BCU)});
        entries.push_back({"opsnpcani" + std::to_string(mode), OperatorFace(140, 160, OPERATOR_ART_UNIFORM_ANI)});
    }
    return entries;
}

} // namespace uiart
