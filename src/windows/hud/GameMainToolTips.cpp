// The pop-up layer of the game screen: the one-line tooltip with its frame, the F1 help pictures
// and the server-time box.
#include "windows/hud/GameMain.h"

#include "core/DateTime.h"
#include "faces/ItemWindows.h"
#include "faces/Faces.h"
#include "faces/ShopWindows.h"
#include "ui/TextureFont.h"
#include "ui/TooltipBox.h"
#include "ui/UIImage.h"
#include "ui/ImageSources.h"
#include "windows/hud/GameMainInternal.h"

#include <cstdio>
#include <cstring>

using namespace gamemain;

namespace
{
constexpr int kToolTipCharWidth = 6;
constexpr DWORD kToolTipColour = 0xDEDEDE;

// The clock's time line; the first showing writes hours past noon as PM less 12, every later
// frame writes PM from noon on with the hour unchanged.
std::string ClockLine(const CDateTime& now, bool firstShowing)
{
    int hour = now.Hour;
    const char* half = "AM";
    // At 14:05 the first showing writes "PM 02:05", while the later frames leave the hour alone
    // and write "PM 14:05".
    if (firstShowing && hour > 12)
    {
        half = "PM";
        hour -= 12;
    }
    else if (!firstShowing && hour >= 12)
        half = "PM";
    char line[32];
    std::snprintf(line, sizeof(line), "%s %02d:%02d", half, hour, now.Minute);
    return line;
}

std::string DateLine(const CDateTime& now)
{
    std::string text;
    FormatDate(now.Year, now.Month, now.Day, text, FALSE);
    return text;
}
} // namespace

// Stores the text and place that RenderToolTip draws later. An empty or null text hides the
// tooltip, since the drawing tests the first character. The return value depends on the path: y
// when cleared, the width when shifted left, otherwise x.
int CGameMain::SetToolTipText(int x, int y, const char* text)
{
    // Zeroing the whole buffer first clears the old text and leaves the closing zero that strncpy
    // does not write for a text of full length or more.
    std::memset(m_szToolTip, 0, sizeof(m_szToolTip));
    if (!text || !*text)
    {
        m_nToolTipX = x;
        m_nToolTipY = y;
        return y;
    }
    std::strncpy(m_szToolTip, text, sizeof(m_szToolTip) - 1);
    const int width = kToolTipCharWidth * static_cast<int>(std::strlen(m_szToolTip));
    m_nToolTipY = y;
    // The width is estimated at 6 pixels per byte, not measured. On a screen 1024 wide, 20 bytes
    // at x = 950 would end at 1070, so the text starts at 1024 - 120 = 904.
    if (x + width > ScreenWidth())
    {
        m_nToolTipX = ScreenWidth() - width;
        return width;
    }
    m_nToolTipX = x;
    return x;
}

// The one-line tooltip is the overlay pass's gauge caption, drawn once above every window layer.
void CGameMain::RenderTooltips()
{
    RenderHelpImages();
}

void CGameMain::RenderToolTip()
{
    CTextureFont* font = m_pFonts[2].get();
    if (!m_szToolTip[0] || !font) return;
    SIZE extent{};
    font->GetTextExtent(&extent, m_szToolTip);
    // The frame is drawn first so that the text lies over it. SetGaugePosition lifts its pictures
    // by 2, so a frame asked for at y - 15 and a text at y - 17 share the same top. The width here
    // is the measured one.
    SetGaugePosition(m_nToolTipX + 10, m_nToolTipY - 15, extent.cx, 1);
    font->DrawText(static_cast<float>(m_nToolTipX + 10), static_cast<float>(m_nToolTipY - 17), kToolTipColour,
                   m_szToolTip);
}

void CGameMain::DrawSmallText(int x, int y, const char* text)
{
    if (CTextureFont* font = m_pFonts[2].get(); font && text)
        font->DrawText(static_cast<float>(x), static_cast<float>(y), kToolTipColour, text);
}

// Builds a frame from a left cap, a stretched middle and a right cap; a missing picture is
// skipped. For x = 100 and width = 60 the caps stand at 93 and 160, and the middle starts at 100
// with 60 as its horizontal scale.
void CGameMain::SetGaugePosition(int x, int y, int width, int shown)
{
    if (!shown) return;
    const auto draw = [](CUIImage* image, int px, int py, float scaleX)
    {
        if (!image) return;
        image->SetScale(scaleX, 1.0f);
        image->Move(static_cast<float>(px), static_cast<float>(py));
        image->Render();
    };
    draw(m_pGaugeImages[0].get(), x - 7, y - 2, 1.0f);
    draw(m_pGaugeImages[1].get(), x, y - 2, static_cast<float>(width));
    draw(m_pGaugeImages[2].get(), x + width, y - 2, 1.0f);
}

// The pictures are held only while the help is shown: hiding releases them, showing loads them
// again as help00, help01 and so on. A newly made picture must be restored here, as the screen's
// own restore may have run long before.
void CGameMain::ToggleHelpImages()
{
    if (m_bHelpImagesShown)
    {
        for (auto& image : m_pHelpImages)
        {
            if (image) image->InvalidateDeviceObjects();
            image.reset();
        }
    }
    else
    {
        char name[16];
        for (size_t i = 0; i < m_pHelpImages.size(); ++i)
        {
            std::snprintf(name, sizeof(name), "help%02d", static_cast<int>(i));
            m_pHelpImages[i] = MakeImage(FindImage(name));
            if (m_pHelpImages[i]) m_pHelpImages[i]->RestoreDeviceObjects();
        }
    }
    m_bHelpImagesShown = m_bHelpImagesShown ? 0 : 1;
}

// Needs no look at the shown flag, because ToggleHelpImages leaves empty slots when the help is
// off. With a width of 1024 the first picture starts at 512 - 359 = 153 and the second at 512.
void CGameMain::RenderHelpImages()
{
    const int x = ScreenWidth() / 2;
    const int y = ScreenHeight() / 2 - 150;
    const int left[2] = {x - 359, x};
    for (size_t i = 0; i < m_pHelpImages.size(); ++i)
    {
        if (!m_pHelpImages[i]) continue;
        m_pHelpImages[i]->Move(static_cast<float>(left[i]), static_cast<float>(y));
        m_pHelpImages[i]->Render();
    }
}

void CGameMain::ToggleServerClock()
{
    if (m_pToolTipBox) ShowServerClock(m_pToolTipBox->IsShow() ? 0 : 1);
}

void CGameMain::ShowServerClock(int show)
{
    if (!m_pToolTipBox) return;
    POINT at = m_pToolTipBox->GetPosition();
    // A box with both coordinates below 1 counts as not yet placed and gets the default place,
    // (856, 313) on a screen 1024 wide. Otherwise it reopens where it stood.
    if (at.x < 1 && at.y < 1) at = {ScreenWidth() - 168, 313};
    if (show)
    {
        CDateTime now;
        GetServerTime(now);
        m_pToolTipBox->Clear();
        m_pToolTipBox->AddLine("SERVER TIME");
        m_pToolTipBox->AddLine(DateLine(now).c_str());
        m_pToolTipBox->AddLine(ClockLine(now, true).c_str());
    }
    // The information box's show takes the flag and the place: its width follows its widest line,
    // so no width is handed to it.
    m_pToolTipBox->Show(show, &at);
}

// Refreshes the time and draws the box in one call, and does neither while the box is hidden. It
// relies on ShowServerClock having added the three lines.
void CGameMain::UpdateServerClock()
{
    if (!m_pToolTipBox || !m_pToolTipBox->IsShow()) return;
    CDateTime now;
    GetServerTime(now);
    m_pToolTipBox->SetLine(1, DateLine(now).c_str());
    m_pToolTipBox->SetLine(2, ClockLine(now, false).c_str());
    m_pToolTipBox->Render();
}

// Opening the help also repeats the notice of unspent points to a pilot without a nation; closing
// it does not.
void CGameMain::ShowHelpWindow(int on)
{
    m_bHelpMode = on;
    if (IShopWindows* shops = faces::Shops()) shops->ShowHelpWindow(on, m_pGameData);
    if (on) NotifyStatPointsIfAny();
}

void CGameMain::ShowHelpPointer(int tip, int x, int y)
{
    constexpr int kHelpPointerWidth = 400;
    // The pointer's text stays 10 s; the next random tip comes 20 s after it.
    constexpr float kHelpPointerSeconds = 10.0f;
    constexpr float kHelpNextTipSeconds = 20.0f;
    IHelpWindow* help = faces::Window<&IShopWindows::HelpWindow>();
    // A tip that is already current is left alone, so repeated calls do not start its timers
    // again.
    if (!help || help->GetCurrentTip() == tip) return;
    help->ShowTip(x, y, kHelpPointerWidth, tip);
    help->SetPointing(1, kHelpPointerSeconds);
    help->SetTipTimer(kHelpNextTipSeconds);
}

// Only panels 0 and 1 have a flag; another number reads as 0 here and is ignored by
// SetHelpAttention, which keeps the index inside the array.
int CGameMain::IsHelpAttentionSet(int panel) const
{
    return panel == 0 || panel == 1 ? m_bHelpAttention[panel] : 0;
}

void CGameMain::SetHelpAttention(int panel, int on)
{
    if (panel == 0 || panel == 1) m_bHelpAttention[panel] = on ? 1 : 0;
}
