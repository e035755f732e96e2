// The input-method overlays that text-input windows draw: the reading text or the candidate lines
// above the field, and the name of a newly chosen input language for a while.
#include "app/ClientInput.h"

#include "core/GbkText.h"
#include "faces/SelectWindow.h"
#include "platform/Window.h"
#include "ui/ImeContext.h"
#include "ui/TextureFont.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr DWORD kImeTextColour = 0xDEDEDE;
constexpr int kReadingFont = 10;
constexpr int kLanguageFont = 11;
// Candidate line i is drawn with font i, so the lines use fonts 0 to 10. Font 10 is also the
// reading font, which works because one call draws either the reading or the candidates. A higher
// limit would run into the language font.
constexpr int kMaxCandidateLines = 11;
constexpr int kCandidateLineStep = 15;
constexpr int kLineRaise = 3;
constexpr float kCandidateCharWidth = 6.5f;
constexpr float kLanguageNameSeconds = 30.0f;
// Text inputs of the select and creation screens, whose strip the select window draws.
constexpr int kSelectTextOwnerA = 4;
constexpr int kSelectTextOwnerB = 5;

// Stores the text when it is shorter than the field; false otherwise.
bool StoreImeText(char (&field)[IME_TEXT_SIZE], const char* text, int length)
{
    // A length equal to the field size is refused too, since the terminator needs the last byte.
    // On refusal the field keeps its earlier text.
    if (!text || length < 0 || length >= IME_TEXT_SIZE) return false;
    std::memcpy(field, text, static_cast<size_t>(length));
    field[length] = '\0';
    return true;
}
} // namespace

// A length of 0 empties the reading, which lets DrawImeCandidates show the candidates again. A
// text that is too long leaves the previous reading in place.
void CClientInput::SetImeReading(const char* text, int length)
{
    StoreImeText(m_szImeReading, text, length);
}

void CClientInput::SetImeLanguageName(const char* text, int length)
{
    // The countdown restarts only when the name was stored, so a refused text does not bring the
    // old name back.
    if (StoreImeText(m_szImeLanguageName, text, length)) m_fImeLanguageCountdown = kLanguageNameSeconds;
}

// Returns 1 when there is a reading, even if its font is missing, and 0 otherwise, whether or not
// candidates were drawn.
int CClientInput::DrawImeCandidates(int x, int y)
{
    if (m_szImeReading[0] != '\0')
    {
        if (CTextureFont* font = m_pImeFonts[kReadingFont])
            font->DrawText(x, y - kLineRaise, kImeTextColour, m_szImeReading);
        return 1;
    }
    const std::vector<std::string>& candidates = g_ImeContext.m_Candidates;
    const bool selectScreen =
        g_nTextInputOwner == kSelectTextOwnerA || g_nTextInputOwner == kSelectTextOwnerB;
    for (size_t i = 0; i < candidates.size() && i < kMaxCandidateLines; ++i)
    {
        char line[IME_TEXT_SIZE];
        std::snprintf(line, sizeof(line), "%d. %s", static_cast<int>(i) + 1, candidates[i].c_str());
        // The lines stack upwards from the field: with y at 500 the first is at 497, the second at
        // 482 and the eleventh at 347.
        const int lineY = y - kLineRaise - kCandidateLineStep * static_cast<int>(i);
        // The number, dot and space make the line at least three bytes long, so the subtraction
        // cannot wrap. A line of five bytes gives 6.5 * 4 = 26 pixels.
        const int width = static_cast<int>(kCandidateCharWidth * static_cast<float>(std::strlen(line) - 1));
        if (selectScreen)
        {
            if (ISelectWindow* select = faces::SelectWindow()) select->SetGaugePosition(x, lineY, width, 1);
        }
        else if (IHudWindows* main = faces::Hud())
            main->SetGaugePosition(x, lineY, width, 1);
        if (CTextureFont* font = m_pImeFonts[i]) font->DrawText(x, lineY, kImeTextColour, line);
    }
    return 0;
}

void CClientInput::DrawImeLanguageName()
{
    if (m_fImeLanguageCountdown <= 0.0f) return;
    // Time runs only when this is called, by one frame's elapsed time per call, so the name does
    // not expire while no window draws it.
    m_fImeLanguageCountdown -= m_App.GetElapsedTime();
    CTextureFont* font = m_pImeFonts[kLanguageFont];
    // Tested again after the subtraction, so the call that uses up the time draws nothing. With
    // the font missing, the time still runs down.
    if (m_fImeLanguageCountdown <= 0.0f || !font) return;
    const int width = static_cast<int>(m_App.GetBackBufferDesc().Width);
    const int height = static_cast<int>(m_App.GetBackBufferDesc().Height);
    const int state = m_App.GetGameState();
    // On a 1024 by 768 back buffer this gives 411, 698; the select screen uses 677, 641 and the
    // creation screen 624, 641.
    int x = width / 2 - 127 + 26;
    int y = height - 70;
    if (state == GAME_STATE_SELECT)
    {
        x = width / 2 + 165;
        y = height - 127;
    }
    else if (state == GAME_STATE_CREATE)
    {
        x = width / 2 + 112;
        y = height - 127;
    }
    font->DrawText(x, y, kImeTextColour, m_szImeLanguageName);
}

void CClientInput::ClearChatInput()
{
    // The test reads the typed text and the composition, so it has to come before ClearAll empties
    // the context.
    if (!g_ImeContext.m_strTypedText.empty() || !g_ImeContext.m_strComposition.empty())
        CancelImeComposition(orv::GetMainWindow());
    // Both buffers and the length are reset together, so no old length is left pointing into an
    // emptied buffer.
    std::memset(m_TextInput.m_szBuffer, 0, sizeof(m_TextInput.m_szBuffer));
    std::memset(m_TextInput.m_szChatText, 0, sizeof(m_TextInput.m_szChatText));
    m_TextInput.m_nLength = 0;
    m_TextInput.m_nInputWord2 = 0;
    g_ImeContext.ClearAll();
}

void CClientInput::CancelImeComposition(HWND window)
{
    g_ImeContext.CancelComposition(window);
}

// The application's own names for its input-method overlays.

void CClientApplication::SetImeReading(const char* text, int length)
{
    m_pInput->SetImeReading(text, length);
}

void CClientApplication::SetImeLanguageName(const char* text, int length)
{
    m_pInput->SetImeLanguageName(text, length);
}

int CClientApplication::DrawImeCandidates(int x, int y)
{
    return m_pInput->DrawImeCandidates(x, y);
}

void CClientApplication::DrawImeLanguageName()
{
    m_pInput->DrawImeLanguageName();
}

// The index follows the use above: 0 to 10 for the candidate lines, 10 also for the reading, 11
// for the language name.
CTextureFont* CClientApplication::GetImeFont(int index) const
{
    return m_pInput->GetImeFont(index);
}

void CClientApplication::ClearChatInput()
{
    m_pInput->ClearChatInput();
}

void CClientApplication::CancelImeComposition(HWND window)
{
    m_pInput->CancelImeComposition(window);
}
