/*
 * Runs the panel where a new pilot is named, given a face and sent to the server. The typed name
 * lives in the owner's m_szCreateName, while the face, gear type and stats collect in m_Record,
 * the record that is sent. SetGearType has to fill that record before the create button is used,
 * because OnButton adds just the name, the choice and the account number. WndProc turns mouse
 * messages into button states, which Render uses as image indices, and a completed click goes to
 * OnButton. Positions are worked out in RestoreDeviceObjects, so hit tests and drawing depend on
 * it having run.
 */
#include "windows/select/CharacterCreateWindow.h"

#include "data/GameRuleTables.h"
#include "engine/SoundManager.h"
#include "faces/EngineServices.h"
#include "faces/GameState.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "interface/Interface.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "net/RequestLock.h"
#include "platform/ByteReader.h"
#include "platform/Messages.h"
#include "ui/ImageCache.h"
#include "ui/ImageSources.h"
#include "ui/TextInput.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/select/SelectWindowCommon.h"

#include <cstdio>
#include <cstring>

namespace
{
// The most bytes of the typed name that OnButton copies into the request; the rest is cut off.
constexpr int kNameFieldBytes = 14;
constexpr uint16_t kNewPilotRace = 2;
constexpr float kNameCaretBlinkSeconds = 0.7f;
constexpr const char* kBadNameText = "不正确的名字";
// The creation screen's text-input owner, whose candidate lines this window draws.
constexpr int kCreateTextOwner = 4;

// Button offsets from (W/2, H), and the widths of their areas (all 36 high).
struct CREATE_BUTTON_PLACE
{
    int x, y, width;
};
// Rows follow the BUTTON enum. Render and InButton both add kButtonImageOffset to x, so a change
// here moves picture and click area together. With W/2 = 400 and H = 600 the create button starts
// at 400 + 91 + 37 = 528, 600 - 81 = 519 and ends at x 605, just where cancel begins (400 + 168 +
// 37).
constexpr CREATE_BUTTON_PLACE kCreateButtons[CCharacterCreateWindow::BUTTON_COUNT] = {
    {91, -81, 77}, {168, -81, 77}, {-341, -87, 28}, {-212, -87, 28}};
constexpr int kButtonImageOffset = 37;
constexpr int kCreateButtonHeight = 36;

// Race labels from the record's race flags; later rows override earlier ones.
struct RACE_LABEL
{
    uint16_t bit;
    const char* text;
};
constexpr RACE_LABEL kRaceLabels[] = {{2, "迪卡"},        {1, "塔伦斯"}, {0x800, "demo"}, {0x100, "游戏管理员"},
                                      {0x80, "管理员"},   {0x400, "guest"}, {0x200, "监控"}};

std::unique_ptr<CUIImage> Picture(const CUIWindow& window, const char* name)
{
    return MakeImage(window.FindImage(name));
}
} // namespace

CCharacterCreateWindow::CCharacterCreateWindow(CCharacterSelectWindow* owner) : m_pOwner(owner) {}

// The call names the class because virtual dispatch no longer reaches a derived class in a
// destructor. It does no harm after an earlier delete: the pointers are null by then and are
// skipped.
CCharacterCreateWindow::~CCharacterCreateWindow()
{
    CCharacterCreateWindow::DeleteDeviceObjects();
}

// Makes the fonts and pictures but places nothing; RestoreDeviceObjects must follow. Delete the
// old set before calling this again: while m_bRestored is still 1, the restore returns early and
// would leave the new objects unrestored.
HRESULT CCharacterCreateWindow::InitDeviceObjects()
{
    m_pNameFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), 10, 4, 1, 512, 32, 0, 0);
    m_pNameFont->InitDeviceObjects(GetAppDevice());
    for (auto& font : m_pLabelFonts)
    {
        font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 0, 128, 32, 0, 0);
        font->InitDeviceObjects(GetAppDevice());
    }
    m_pBackground = Picture(*this, "creback");
    // The order is that of the TIP values, which Render uses as the index; entry 1 is the second
    // tip, which has no TIP value.
    const char* const tips[4] = {"selfocn", "selfocs", "selfoc1", "selfoc2"};
    for (int i = 0; i < 4; ++i) m_pTips[i] = Picture(*this, tips[i]);
    // The nine "toimg%d" pictures of the select archive are not loaded: nothing on this screen draws
    // them, so holding their textures would only cost memory.
    m_pTitle = Picture(*this, "cretitle");
    for (int b = 0; b < BUTTON_COUNT; ++b)
        for (int s = 0; s < 2; ++s)
        {
            char name[32];
            // The button comes first and the state second: crebtn01 is the create button pressed,
            // crebtn10 the cancel button under the mouse. The normal state, 2, has no picture.
            std::snprintf(name, sizeof(name), "crebtn%d%d", b, s);
            m_pButtonImages[b][s] = Picture(*this, name);
        }
    for (int i = 0; i < 3; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "boxtip%d", i);
        m_pTipFrame[i] = Picture(*this, name);
    }
    return S_OK;
}

// Applies one step to each picture that exists, so restoring and invalidating cover the same set.
// A picture added to the class has to be added here too, or it misses both.
template <typename F>
void ForEachPicture(std::unique_ptr<CUIImage>& background, std::unique_ptr<CUIImage>& title,
                    std::unique_ptr<CUIImage> (&buttons)[CCharacterCreateWindow::BUTTON_COUNT][2],
                    std::unique_ptr<CUIImage> (&tips)[4], std::unique_ptr<CUIImage> (&frame)[3], F step)
{
    for (auto* image : {&background, &title})
        if (*image) step(**image);
    for (auto& pair : buttons)
        for (auto& image : pair)
            if (image) step(*image);
    for (auto& image : tips)
        if (image) step(*image);
    for (auto& image : frame)
        if (image) step(*image);
}

HRESULT CCharacterCreateWindow::RestoreDeviceObjects()
{
    // Stops a second restore without an invalidate between. The positions below are therefore
    // computed afresh after each invalidate, which is how a changed screen size reaches them.
    if (m_bRestored) return S_OK;
    const int w2 = SelectScreenHalfWidth(), h = SelectScreenHeight();
    m_nNameX = w2 - 77;
    m_nNameY = h - 120;
    if (m_pNameFont) m_pNameFont->RestoreDeviceObjects();
    for (int i = 0; i < 8; ++i)
    {
        // A grid of two columns 88 pixels apart and four rows 18 apart, filled row by row. Label 5
        // is in column 1, row 2: x = W/2 - 64 + 88 = W/2 + 24, y = H - 101 + 36 = H - 65.
        m_nLabelX[i] = w2 - 64 + 88 * (i % 2);
        m_nLabelY[i] = h - 101 + 18 * (i / 2);
        if (m_pLabelFonts[i]) m_pLabelFonts[i]->RestoreDeviceObjects();
    }
    ForEachPicture(m_pBackground, m_pTitle, m_pButtonImages, m_pTips, m_pTipFrame,
                   [](CUIImage& image) { image.RestoreDeviceObjects(); });
    for (int b = 0; b < BUTTON_COUNT; ++b)
    {
        m_fButtonX[b] = static_cast<float>(w2 + kCreateButtons[b].x);
        m_fButtonY[b] = static_cast<float>(h + kCreateButtons[b].y);
    }
    m_bRestored = 1;
    return S_OK;
}

HRESULT CCharacterCreateWindow::InvalidateDeviceObjects()
{
    if (!m_bRestored) return S_OK;
    if (m_pNameFont) m_pNameFont->InvalidateDeviceObjects();
    for (auto& font : m_pLabelFonts)
        if (font) font->InvalidateDeviceObjects();
    ForEachPicture(m_pBackground, m_pTitle, m_pButtonImages, m_pTips, m_pTipFrame,
                   [](CUIImage& image) { image.InvalidateDeviceObjects(); });
    m_bRestored = 0;
    return S_OK;
}

HRESULT CCharacterCreateWindow::DeleteDeviceObjects()
{
    // Device resources are let go before the objects that hold them are destroyed.
    CCharacterCreateWindow::InvalidateDeviceObjects();
    if (m_pNameFont) m_pNameFont->DeleteDeviceObjects();
    m_pNameFont.reset();
    for (auto& font : m_pLabelFonts)
    {
        if (font) font->DeleteDeviceObjects();
        font.reset();
    }
    m_pBackground.reset();
    m_pTitle.reset();
    for (auto& pair : m_pButtonImages)
        for (auto& image : pair) image.reset();
    for (auto& image : m_pTips) image.reset();
    for (auto& image : m_pTipFrame) image.reset();
    return S_OK;
}

void CCharacterCreateWindow::Tick()
{
    m_fCaretTimer += GetAppFrameElapsedTime();
    // The caret flips at most once per frame and the time beyond 0.7 s is dropped, so a long frame
    // delays the blink instead of making it catch up.
    if (m_fCaretTimer > kNameCaretBlinkSeconds)
    {
        m_bCaretShown = !m_bCaretShown;
        m_fCaretTimer = 0.0f;
    }
}

void CCharacterCreateWindow::Render()
{
    const int w2 = SelectScreenHalfWidth(), h = SelectScreenHeight();
    DrawImageAt(m_pTitle.get(), w2 - 147, 0);
    DrawImageAt(m_pBackground.get(), w2 - 320, h - 148);
    for (int b = 0; b < BUTTON_COUNT; ++b)
        if (m_nButtonStates[b] != 2)
            DrawImageAt(m_pButtonImages[b][m_nButtonStates[b]].get(),
                        static_cast<int>(m_fButtonX[b]) + kButtonImageOffset,
                        static_cast<int>(m_fButtonY[b]));
    if (m_pOwner && m_pOwner->m_pFaceCache)
        DrawImageAt(m_pOwner->m_pFaceCache->GetImage(GetFaceNumber()), w2 - 274, h - 122);

    const char* name = m_pOwner ? m_pOwner->m_szCreateName : "";
    if (name[0] != '\0' && m_pNameFont)
    {
        // The two extra bytes leave room for the caret's underscore and the terminator after a
        // full name.
        char shown[CREATE_NAME_SIZE + 2];
        std::snprintf(shown, sizeof(shown), m_bCaretShown ? "%s_" : "%s", name);
        m_pNameFont->DrawText(static_cast<float>(m_nNameX), static_cast<float>(m_nNameY), SELECT_TEXT_COLOUR,
                              shown);
    }
    if (g_nTextInputOwner == kCreateTextOwner) AppDrawImeCandidates(m_nNameX, m_nNameY - 15);
    AppDrawImeLanguageName();

    const char* race = nullptr;
    // The loop runs to the end on purpose, without stopping at the first match. Race 0x102 matches
    // the row for 2 first and then the row for 0x100, whose text is the one drawn.
    for (const RACE_LABEL& label : kRaceLabels)
        if (m_Record.Race & label.bit) race = label.text;
    if (race && m_pLabelFonts[0])
        m_pLabelFonts[0]->DrawText(static_cast<float>(m_nLabelX[0] - 30), static_cast<float>(m_nLabelY[0]),
                                   SELECT_TEXT_COLOUR, race);
    for (int k = 0; k < 6; ++k)
    {
        // SELECT_STAT_FONTS gives the label slot of stat k; font and position must use the same
        // slot.
        CTextureFont* font = m_pLabelFonts[SELECT_STAT_FONTS[k]].get();
        if (!font) continue;
        char text[16];
        std::snprintf(text, sizeof(text), "%d", m_Record.Stats[k]);
        font->DrawText(static_cast<float>(m_nLabelX[SELECT_STAT_FONTS[k]]),
                       static_cast<float>(m_nLabelY[SELECT_STAT_FONTS[k]]), SELECT_TEXT_COLOUR, text);
    }

    // The tip is compared with the known values before it becomes an index, since TIP_NONE is -1
    // and would read in front of the array.
    if (m_nTipIndex == TIP_EMPTY_NAME || m_nTipIndex == TIP_BAD_NAME || m_nTipIndex == TIP_NAME_TAKEN)
        DrawImageAt(m_pTips[m_nTipIndex].get(), w2 - 88, h - 158);
    // The test is for exactly 1 because the hidden value is TIP_NONE, -1, which a plain truth test
    // would take as shown.
    if (m_bSecondTip == 1) DrawImageAt(m_pTips[1].get(), w2 + 56, h - 144);
}

// Draws the left cap, the stretched middle and the right cap. For x = 100 and width = 200 they
// start at 93, 100 and 300. The middle is scaled by the width itself, so it spans the gap exactly
// when its picture is one pixel wide.
void CCharacterCreateWindow::RenderTipFrame(int x, int y, int width)
{
    if (m_pTipFrame[0]) DrawImageAt(m_pTipFrame[0].get(), x - 7, y - 2);
    if (CUIImage* middle = m_pTipFrame[1].get())
    {
        middle->SetScale(static_cast<float>(width), 1.0f);
        DrawImageAt(middle, x, y - 2);
    }
    if (m_pTipFrame[2]) DrawImageAt(m_pTipFrame[2].get(), x + width, y - 2);
}

bool CCharacterCreateWindow::InButton(int button, int x, int y) const
{
    return PointInRect(x, y, static_cast<int>(m_fButtonX[button]) + kButtonImageOffset,
                       static_cast<int>(m_fButtonY[button]), kCreateButtons[button].width,
                       kCreateButtonHeight) != 0;
}

bool CCharacterCreateWindow::InNameArea(int x, int y) const
{
    return PointInRect(x, y, m_nNameX, m_nNameY, 130, 15) != 0;
}

// A click needs press and release on the same button without leaving it: the press sets state 1, a
// move outside drops it to 2, and coming back gives 0, which a release ignores. Each path returns
// not consumed, so the message stays available to other handlers.
int CCharacterCreateWindow::WndProc(UINT msg, WPARAM, LPARAM lParam)
{
    if (msg != WM_MOUSEMOVE && msg != WM_LBUTTONDOWN && msg != WM_LBUTTONUP) return UI_MESSAGE_NOT_CONSUMED;
    const POINT point = UiPointOf(lParam);
    // A press on the name takes the tip away and leaves the button states as they are.
    if (msg == WM_LBUTTONDOWN && InNameArea(point.x, point.y))
    {
        m_nTipIndex = TIP_NONE;
        return UI_MESSAGE_NOT_CONSUMED;
    }
    bool overSomething = false;
    for (int b = 0; b < BUTTON_COUNT; ++b)
    {
        const bool inside = InButton(b, point.x, point.y);
        if (msg == WM_MOUSEMOVE)
        {
            if (inside)
            {
                // A pressed button stays pressed while the mouse moves inside it; setting 0 here
                // would lose the click.
                if (m_nButtonStates[b] != 1) m_nButtonStates[b] = 0;
                overSomething = true;
            }
            else
                m_nButtonStates[b] = 2;
        }
        else if (msg == WM_LBUTTONDOWN)
        {
            m_nButtonStates[b] = inside ? 1 : 2;
            if (inside)
                if (CSoundManager* sound = GetAppSoundManager())
                    sound->PlayEffectSound(SELECT_SOUND_CLICK, D3DVECTOR{0, 0, 0}, FALSE);
        }
        else if (inside && m_nButtonStates[b] == 1)
        {
            m_nButtonStates[b] = 0;
            OnButton(b);
        }
        else
            m_nButtonStates[b] = 2;
    }
    if (msg == WM_MOUSEMOVE && m_pOwner) m_pOwner->m_nCursorIndex = overSomething ? 1 : 0;
    // Overrides the state 0 set in the loop, so after a click the highlight returns with the next
    // mouse move.
    if (msg == WM_LBUTTONUP)
        for (int& state : m_nButtonStates) state = 2;
    return UI_MESSAGE_NOT_CONSUMED;
}

// Empties both the owner's buffer and the application's text input. OnButton's name pointer refers
// to that same buffer, so whatever is still needed must be copied before this call.
void CCharacterCreateWindow::ClearName()
{
    if (m_pOwner)
    {
        std::memset(m_pOwner->m_szCreateName, 0, sizeof(m_pOwner->m_szCreateName));
        m_pOwner->m_nCreateNameLength = 0;
    }
    AppClearChatInput();
}

int CCharacterCreateWindow::IsValidName(const char* name)
{
    if (!name) return 1;
    // The filter gets a writable copy, cut to CREATE_NAME_SIZE - 1 bytes and terminated by the
    // zero fill, so the caller's text stays untouched. A null name counts as valid.
    char text[CREATE_NAME_SIZE] = {};
    std::memcpy(text, name, strnlen(name, sizeof(text) - 1));
    return AppFilterChatText(text) ? 0 : 1;
}

void CCharacterCreateWindow::OnButton(int button)
{
    switch (button)
    {
    case BUTTON_CREATE:
    {
        OnAppVoiceOverEnded();
        const char* name = m_pOwner ? m_pOwner->m_szCreateName : "";
        if (name[0] == '\0')
        {
            m_nTipIndex = TIP_EMPTY_NAME;
            return;
        }
        if (!IsValidName(name))
        {
            m_nTipIndex = TIP_BAD_NAME;
            ClearName();
            return;
        }
        std::memset(m_Record.CharacterName, 0, sizeof(m_Record.CharacterName));
        std::memcpy(m_Record.CharacterName, name, strnlen(name, kNameFieldBytes));
        // The check is repeated on the copy, since the cut at 14 bytes can make it differ from the
        // text that passed above. A failure here opens a message box instead of the tip.
        if (IsValidName(m_Record.CharacterName))
        {
            m_Record.Choice = m_byChoice;
            m_Record.AccountUniqueNumber = GetAppAccountUniqueNumber();
            FieldRequests::Write(g_pFieldSocketManager, FieldRequests::CharacterCreate(m_Record));
            // Set once the request is written; application requests are then switched off as well.
            m_bWaiting = 1;
            SetAppRequestEnable(false);
        }
        else if (m_pOwner)
            m_pOwner->ShowMessageBox(kBadNameText, SELECT_BOX_BAD_NAME);
        ClearName();
        return;
    }
    case BUTTON_CANCEL:
        OnAppVoiceOverEnded();
        m_byChoice = 0;
        HideTips();
        // OnButton is public, so a call that does not come through WndProc also leaves the button
        // normal.
        m_nButtonStates[BUTTON_CANCEL] = 2;
        if (m_pOwner)
        {
            m_pOwner->m_pSelectScene->ArrangeSlots(SELECT_SCENE_MODE_SELECT);
            m_pOwner->m_pSelectScene->m_bEffectsAttached = 0;
        }
        AppResetTargetMarks();
        ChangeAppGameState(GAME_STATE_SELECT);
        return;
    case BUTTON_PREVIOUS_FACE:
        StepFace(-1);
        return;
    case BUTTON_NEXT_FACE:
        StepFace(1);
        return;
    default:
        return;
    }
}

void CCharacterCreateWindow::StepFace(int step)
{
    ClearName();
    // Adding 10 keeps the remainder from going negative: from entry 0, a step of -1 gives 9, face
    // 104. From the starting entry 6, a step of 1 gives 7, face 102.
    m_nFaceEntry = (m_nFaceEntry + step + 10) % 10;
    // The flag follows the face sent, not the face shown when the gear type was last set.
    m_Record.PilotFace = static_cast<uint8_t>(GetFaceNumber());
    m_Record.HighFace = GetFaceNumber() >= 100 ? 1 : 0;
}

// Refills the record for a gear type, keeping the chosen face and the name typed so far. Choice is
// not touched; OnButton sets it when sending.
void CCharacterCreateWindow::SetGearType(int gearBit)
{
    m_Record.AccountUniqueNumber = GetAppAccountUniqueNumber();
    std::memset(m_Record.CharacterName, 0, sizeof(m_Record.CharacterName));
    if (m_pOwner)
        std::memcpy(m_Record.CharacterName, m_pOwner->m_szCreateName,
                    strnlen(m_pOwner->m_szCreateName, sizeof(m_Record.CharacterName) - 1));
    m_Record.UnitKind = static_cast<uint16_t>(gearBit);
    m_Record.Race = kNewPilotRace;
    m_Record.PilotFace = static_cast<uint8_t>(GetFaceNumber());
    m_Record.HighFace = GetFaceNumber() >= 100 ? 1 : 0;
    if (const GEAR_STAT_RECORD* stats = FindGearStatRecord(m_Record.UnitKind, nullptr))
        std::memcpy(m_Record.Stats, stats->Stats, sizeof(m_Record.Stats));
    else
        std::memset(m_Record.Stats, 0, sizeof(m_Record.Stats));
}
