/*
 * Edits the game's options in a private working copy and puts them to use only when the apply
 * button is released. Showing the window loads the live records into m_Working and keeps the
 * system record in m_Saved; clicks change m_Working, and UpdateControls then sets the controls
 * from it. ApplyOptions compares m_Working with m_Saved to find which costly effects must run,
 * then writes the live records and saves the option file. Closing without applying drops the
 * edits, because the next showing loads the live values again. The controls must be created, then
 * restored, before their places and sizes are right, and the destructor tears them down in the
 * reverse order.
 */
#include "windows/city/OptionWindow.h"

#include "engine/Camera.h"
#include "engine/MapScene.h"
#include "engine/SoundManager.h"
#include "faces/CityWindows.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/SocialWindows.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "interface/Interface.h"
#include "platform/D3D9.h"
#include "platform/Messages.h"
#include "ui/DropDownList.h"
#include "ui/ImageButton.h"
#include "ui/ImageSources.h"
#include "ui/TextureFont.h"
#include "ui/ToggleButtons.h"
#include "ui/UIImage.h"
#include "windows/GameMainFace.h"
#include "windows/OptionLists.h"
#include "world/MyGear.h"
#include "world/MyGearLanding.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr int kOptionButtonSound = 55;
constexpr int kOptionCloseSound = 88;
// Index into the game options; a value other than 0 there means the interface is hidden, so
// ApplyOptions inverts it for m_bInterfaceShown.
constexpr int kOptionInterfaceHideEntry = 8;
// Bits 8 to 11 of the unit kind; one of them set is enough for the test in ClickSingleBox.
constexpr uint16_t kOptionATypeUnits = 0x0F00;
// Offsets from the window's top, indexed by list number, so there must be one for each list. The
// first seven are 16 apart; the gap between 399 and 460 leaves room for the low-spec box at 413.
constexpr int kOptionListTops[9] = {303, 319, 335, 351, 367, 383, 399, 460, 478};
constexpr DWORD kOptionResolutionColour = 0xFFFFFF;

void OptionSound(int number)
{
    if (CSoundManager* sound = GetAppSoundManager())
    {
        const D3DVECTOR at = g_pMyGear ? g_pMyGear->GetPosition() : D3DXVECTOR3{};
        // The last argument is TRUE only for the close sound, and only while a craft exists.
        sound->PlayEffectSound(number, at, number == kOptionCloseSound && g_pMyGear ? TRUE : FALSE);
    }
}

std::unique_ptr<CUIImageButton> OptionButton(const char* prefix)
{
    auto button = std::make_unique<CUIImageButton>();
    button->LoadImages(prefix);
    return button;
}

// The image for the unchecked state comes first, then the one for the checked state; swapped names
// would show each option reversed.
std::unique_ptr<CCheckBox> OptionBox(const char* unchecked, const char* checked)
{
    auto box = std::make_unique<CCheckBox>();
    box->Create(unchecked, checked);
    return box;
}
} // namespace

// Turns a brightness level into the rise of the gamma ramp for each of its 256 entries. 256 is the
// full linear ramp and smaller steps darken it. Levels 0 to 5 all give the full ramp, and a value
// outside -3 to 5, above as well as below, gets the darkest step, 168.
int OptionGammaStep(int brightness)
{
    switch (brightness)
    {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        return 256;
    case -1:
        return 216;
    case -2:
        return 192;
    case -3:
        return 176;
    default:
        return 168;
    }
}

// The working copy holds the defaults until the first showing replaces it with the live records.
COptionWindow::COptionWindow() : m_Working(GetDefaultSettings())
{
    if (g_pSystemOption) m_Saved = *g_pSystemOption;
}

COptionWindow::~COptionWindow()
{
    // The qualified name fixes the call to this class's version. It may follow an earlier
    // DeleteDeviceObjects, since by then the pointers are null and are skipped.
    COptionWindow::DeleteDeviceObjects();
}

// Builds a complete set without touching the live records. StartCountdown with request 2 puts it
// into m_Working, so the defaults button changes what the window shows, and the game follows only
// after an apply.
OPTION_WORK_SET COptionWindow::GetDefaultSettings()
{
    OPTION_WORK_SET set;
    SYSTEM_OPTION& system = set.System;
    system.nEffectVolume = -2000;
    system.nMusicLevel = 8;
    system.nAutoLevel = 1;
    system.nFlightOptionB = 1;
    system.nShowMusicPlayer = 1;
    system.nMouseFlightOff = 1;
    for (int32_t& filter : system.nChatFilters)
        filter = 1;
    system.words120[0] = 1;
    // The detail levels depend on the graphics class, so the defaults can differ from one machine
    // to another.
    ApplyDetailPreset(system, GetAppGraphicsClass());
    set.Character.bHelpWindow = 1;
    GetAppDefaultGameOptions(set.GameOptions);
    set.bOperator = 1;
    return set;
}

// Creates the controls and fills them; images get their sizes and the controls their places later,
// in RestoreDeviceObjects.
HRESULT COptionWindow::InitDeviceObjects()
{
    m_pBackground = MakeImage(FindImage("optionbk"));
    m_pApplyButton = OptionButton("optionapp");
    m_pDefaultsButton = OptionButton("optioninit");
    m_pLogOutButton = OptionButton("optionoff");
    m_pGameEndButton = OptionButton("optionend");
    m_pJoystickButton = OptionButton("op_j");
    m_pFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 1, 128, 32, 0, 0);
    m_pFont->InitDeviceObjects(GetAppDevice());
    for (auto& pair : m_pPairs)
        for (auto& box : pair)
            box = OptionBox("radio_b", "radio_a");
    for (int list = 0; list < OPTION_LIST_COUNT; ++list)
    {
        m_pLists[list] = std::make_unique<CDropDownList>("cbopa", "s_combo");
        m_pLists[list]->SetGameData(GetGameData());
        m_pLists[list]->InitDeviceObjects();
        // The entries must be in the list before UpdateControls below selects one of them.
        FillOptionList(*m_pLists[list], list);
    }
    m_pLowSpecBox = OptionBox("radio_17b", "radio_17a");
    for (auto& box : m_pSingles)
        box = OptionBox("radio_17b", "radio_17a");
    m_pCloseButton = std::make_unique<CUIImageButton>();
    // The close button uses one image for its four states, so it looks the same when hovered or
    // pressed.
    m_pCloseButton->SetImages("xclose", "xclose", "xclose", "xclose");
    UpdateControls();
    return S_OK;
}

HRESULT COptionWindow::RestoreDeviceObjects()
{
    // The flag pairs this with InvalidateDeviceObjects: a second restore without an invalidate
    // between them does nothing.
    if (m_bRestored) return S_OK;
    if (m_pBackground)
    {
        m_pBackground->RestoreDeviceObjects();
        // The window takes its size from the background image. If that has no width, the earlier
        // size stays, so centring and the inside test in WndProc still have numbers to work with.
        if (m_pBackground->GetImgWidth() > 0)
        {
            m_nWidth = m_pBackground->GetImgWidth();
            m_nHeight = m_pBackground->GetImgHeight();
        }
    }
    for (CUIImageButton* button : {m_pApplyButton.get(), m_pDefaultsButton.get(), m_pLogOutButton.get(),
                                   m_pGameEndButton.get(), m_pJoystickButton.get(), m_pCloseButton.get()})
        if (button) button->RestoreDeviceObjects();
    if (m_pFont) m_pFont->RestoreDeviceObjects();
    for (auto& pair : m_pPairs)
        for (auto& box : pair)
            if (box) box->RestoreDeviceObjects();
    for (auto& list : m_pLists)
        if (list) list->RestoreDeviceObjects();
    if (m_pLowSpecBox) m_pLowSpecBox->RestoreDeviceObjects();
    for (auto& box : m_pSingles)
        if (box) box->RestoreDeviceObjects();
    // Must come after the background is measured, because the centring uses m_nWidth and
    // m_nHeight.
    SetPosition();
    m_bRestored = 1;
    return S_OK;
}

HRESULT COptionWindow::InvalidateDeviceObjects()
{
    if (!m_bRestored) return S_OK;
    if (m_pBackground) m_pBackground->InvalidateDeviceObjects();
    for (CUIImageButton* button : {m_pApplyButton.get(), m_pDefaultsButton.get(), m_pLogOutButton.get(),
                                   m_pGameEndButton.get(), m_pJoystickButton.get(), m_pCloseButton.get()})
        if (button) button->InvalidateDeviceObjects();
    if (m_pFont) m_pFont->InvalidateDeviceObjects();
    for (auto& pair : m_pPairs)
        for (auto& box : pair)
            if (box) box->InvalidateDeviceObjects();
    for (auto& list : m_pLists)
        if (list) list->InvalidateDeviceObjects();
    if (m_pLowSpecBox) m_pLowSpecBox->InvalidateDeviceObjects();
    for (auto& box : m_pSingles)
        if (box) box->InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

HRESULT COptionWindow::DeleteDeviceObjects()
{
    // Releases what the restore made before the owners go; it returns at once if nothing is
    // restored.
    InvalidateDeviceObjects();
    m_pBackground.reset();
    // The list holds the addresses of the owning pointers, not the buttons, so that the reset
    // below empties the members themselves.
    for (auto* button : {&m_pApplyButton, &m_pDefaultsButton, &m_pLogOutButton, &m_pGameEndButton,
                         &m_pJoystickButton, &m_pCloseButton})
        if (*button)
        {
            (*button)->DeleteDeviceObjects();
            button->reset();
        }
    if (m_pFont) m_pFont->DeleteDeviceObjects();
    m_pFont.reset();
    for (auto& pair : m_pPairs)
        for (auto& box : pair)
            box.reset();
    for (auto& list : m_pLists)
        if (list)
        {
            list->DeleteDeviceObjects();
            list.reset();
        }
    m_pLowSpecBox.reset();
    for (auto& box : m_pSingles)
        box.reset();
    return S_OK;
}

// Centres the window and places each control at a fixed offset from its corner. A window 400 wide
// on a 1024 wide screen starts at 512 - 200 = 312. On a screen smaller than the window the corner
// stays at 0, so the top left part remains visible and the rest runs off the right and bottom.
void COptionWindow::SetPosition()
{
    const int screenWidth = static_cast<int>(GetAppBackBufferWidth());
    const int screenHeight = static_cast<int>(GetAppBackBufferHeight());
    m_nX = std::max(0, screenWidth / 2 - m_nWidth / 2);
    m_nY = std::max(0, screenHeight / 2 - m_nHeight / 2);
    const float x = static_cast<float>(m_nX), y = static_cast<float>(m_nY);
    const float buttonXs[4] = {81, 160, 239, 318};
    CUIImageButton* buttons[4] = {m_pApplyButton.get(), m_pDefaultsButton.get(), m_pLogOutButton.get(),
                                  m_pGameEndButton.get()};
    for (int i = 0; i < 4; ++i)
        if (buttons[i]) buttons[i]->SetBtnPosition(x + buttonXs[i], y + 648);
    if (m_pJoystickButton) m_pJoystickButton->SetBtnPosition(x + 306, y + 588);
    for (int k = 0; k < OPTION_PAIR_COUNT; ++k)
    {
        if (m_pPairs[k][0]) m_pPairs[k][0]->SetPosition(x + 306, y + 51 + 16 * k, 60);
        if (m_pPairs[k][1]) m_pPairs[k][1]->SetPosition(x + 376, y + 51 + 16 * k, 60);
    }
    for (int n = 0; n < OPTION_LIST_COUNT; ++n)
        if (m_pLists[n])
        {
            m_pLists[n]->SetButtonRect(m_nX + 307, m_nY + kOptionListTops[n], 70, 17);
            // The opened list starts right below its 17 high button; the item texts are set 6
            // further in from the left.
            m_pLists[n]->SetListRect(m_nX + 307, m_nY + kOptionListTops[n] + 17, 70, 13);
            m_pLists[n]->SetItemRect(m_nX + 313, m_nY + kOptionListTops[n] + 17, 70, 13);
        }
    if (m_pLowSpecBox) m_pLowSpecBox->SetPosition(x + 304, y + 413, 60);
    for (int k = 0; k < OPTION_SINGLE_COUNT; ++k)
        if (m_pSingles[k]) m_pSingles[k]->SetPosition(x + 304, y + 496 + 18 * k, 60);
    if (m_pCloseButton) m_pCloseButton->SetBtnPosition(x + 428, y + 9);
    // This is the right edge of the resolution text, not its left; Render subtracts the text's
    // width from it.
    m_nResolutionX = m_nX + 410;
    m_nResolutionY = m_nY + 284;
    // The log-out button never starts anything.
    if (m_pLogOutButton) m_pLogOutButton->EnableBtn(0);
}

// Sets the controls from m_Working and never the other way round. It has to follow each change of
// m_Working, because ReadLists later copies the selection of every list back and would otherwise
// undo the change with an old selection.
void COptionWindow::UpdateControls()
{
    for (int k = 0; k < OPTION_PAIR_COUNT; ++k)
        if (m_pPairs[k][0])
        {
            // The two boxes of a pair show one value: the first is checked for anything but 0, the
            // second for 0.
            m_pPairs[k][0]->SetChecked(m_Working.GameOptions[k] != 0);
            m_pPairs[k][1]->SetChecked(m_Working.GameOptions[k] == 0);
        }
    for (int list = 0; list < OPTION_LIST_COUNT; ++list)
        if (m_pLists[list])
        {
            m_pLists[list]->SetSelected(OptionListIndex(list, OptionListField(m_Working.System, list)));
            m_pLists[list]->UpdateSelected();
        }
    if (m_pLowSpecBox) m_pLowSpecBox->SetChecked(m_Working.System.nHideObjectKind10);
    // The order is the box number and must match the pointer table in ClickSingleBox, or a click
    // would change another option than the one displayed.
    const int32_t singles[OPTION_SINGLE_COUNT] = {m_Working.System.nMouseFlightOff, m_Working.Character.bHelpWindow,
                                                  m_Working.bOperator,           m_Working.System.nAutoLevel,
                                                  m_Working.System.nMirrorMouseY, m_Working.System.nMirrorMouseX,
                                                  m_Working.System.nFlightOptionB, m_Working.System.nShowMusicPlayer};
    for (int k = 0; k < OPTION_SINGLE_COUNT; ++k)
        if (m_pSingles[k]) m_pSingles[k]->SetChecked(singles[k]);
    const unsigned width = GetAppBackBufferWidth(), height = GetAppBackBufferHeight();
    if (IsAppWindowed())
        std::snprintf(m_szResolution, sizeof(m_szResolution), "%u*%u%s", width, height, "(窗口)");
    else
        std::snprintf(m_szResolution, sizeof(m_szResolution), "%u*%u", width, height);
}

// Copies the selection of all lists, not just the one clicked, into the working system record.
// OptionListField gives a reference to the field, so the assignment writes straight into the
// record.
void COptionWindow::ReadLists()
{
    for (int list = 0; list < OPTION_LIST_COUNT; ++list)
        if (m_pLists[list]) OptionListField(m_Working.System, list) = OptionListValue(list, m_pLists[list]->GetSelected());
}

// Hiding only moves the block count and the flag. Showing also reloads the records, even when the
// window is already open, so edits not yet applied are lost then.
void COptionWindow::ShowWindow(int show)
{
    // The window counts its own showing in the game main's block count, beside the count its
    // opener and its close button move; only a real change counts, so a repeated hide cannot
    // release another window's block.
    const BOOL shown = show ? TRUE : FALSE;
    // The comparison needs the old m_bShown, so the flag is stored only afterwards.
    if (IHudWindows* main = faces::Hud(); main && shown != m_bShown)
        shown ? main->RaiseBlock() : main->ReleaseBlock();
    m_bShown = shown;
    if (!show) return;
    // The pointer works the window, not the aim.
    if (IHudWindows* main = faces::Hud())
        if (ITargetHud* target = main->TargetHud()) target->SetSuppressed(0);
    if (g_pSystemOption)
    {
        // m_Saved must be what the game uses now, since ApplyOptions skips the effects of fields
        // that equal it.
        m_Saved = *g_pSystemOption;
        m_Working.System = *g_pSystemOption;
    }
    if (g_pCharacterEnv) m_Working.Character = *g_pCharacterEnv;
    if (g_pGameOptionTable) std::memcpy(m_Working.GameOptions, g_pGameOptionTable, sizeof(m_Working.GameOptions));
    if (g_pInterface) m_Working.bOperator = g_pInterface->GetOperatorOption();
    // Comes after the table copy on purpose: for this entry the value from GetAppOption replaces
    // the one in the table.
    m_Working.GameOptions[kOptionInterfaceHideEntry] = GetAppOption(kOptionInterfaceHideEntry);
    UpdateControls();
    // The button works if a device is in use or at least one was found.
    if (m_pJoystickButton) m_pJoystickButton->EnableBtn(GetAppJoystickDevice() || GetAppJoystickDeviceCount() > 0);
}

// Takes over a change of the interface switch made while the window is open; otherwise the next
// apply would write the old value back. A hidden window needs nothing, as it reads the value when
// shown.
void COptionWindow::SetInterfaceHideOption(int hidden)
{
    if (!m_bShown) return;
    m_Working.GameOptions[kOptionInterfaceHideEntry] = hidden;
    UpdateControls();
}

// The first box (second = 0) stores 1 and the second box stores 0. Clicking the box already
// checked changes nothing, as with radio buttons.
void COptionWindow::ClickPairBox(int pair, int second)
{
    if (pair < 0 || pair >= OPTION_PAIR_COUNT) return;
    m_Working.GameOptions[pair] = second ? 0 : 1;
    UpdateControls();
}

// Flips the value behind a box: 0 becomes 1 and anything else becomes 0. A box number out of range
// is ignored.
void COptionWindow::ClickSingleBox(int box)
{
    int32_t* values[OPTION_SINGLE_COUNT] = {&m_Working.System.nMouseFlightOff, &m_Working.Character.bHelpWindow,
                                            &m_Working.bOperator,           &m_Working.System.nAutoLevel,
                                            &m_Working.System.nMirrorMouseY, &m_Working.System.nMirrorMouseX,
                                            &m_Working.System.nFlightOptionB, &m_Working.System.nShowMusicPlayer};
    if (box < 0 || box >= OPTION_SINGLE_COUNT) return;
    // An A-type craft always flies without the mouse.
    if (box == 0 && g_pMyGear && (g_pMyGear->Pilot().UnitKind() & kOptionATypeUnits))
        *values[0] = 1;
    else
        *values[box] = *values[box] ? 0 : 1;
    UpdateControls();
}

// Does the same as a click on an entry, but by number: select it, read the lists back, then show
// the result.
void COptionWindow::ChooseListEntry(int list, int entry)
{
    if (list < 0 || list >= OPTION_LIST_COUNT || !m_pLists[list]) return;
    m_pLists[list]->SetSelected(entry);
    ReadLists();
    UpdateControls();
}

void COptionWindow::ToggleJoystickSetup()
{
    const ICityWindows* city = faces::City();
    if (city && g_pGameMainFace) g_pGameMainFace->ShowJoystickSetup(city->IsJoystickSetupOpen() ? 0 : 1);
}

// Works on the system record alone; the game options, the character options and the operator
// switch keep their edits. The change reaches the game with the next apply.
void COptionWindow::ToggleLowSpecMode()
{
    SYSTEM_OPTION& system = m_Working.System;
    system.nHideObjectKind10 = system.nHideObjectKind10 ? 0 : 1;
    if (system.nHideObjectKind10)
        ZeroDetailLevels(system);
    else
    {
        // Off again takes back the whole record as it was shown, other changes included.
        system = m_Saved;
        // The saved record may itself have the mode on, as when the window was opened in low-spec
        // mode. Without this line the copy would turn it on again and the box could not be
        // cleared.
        system.nHideObjectKind10 = 0;
    }
    UpdateControls();
}

// Fills the three colour channels with the same straight ramp. With step 256 the last entry is 255
// * 256 = 65280, with step 168 it is 42840; both are below the 65535 limit that the 16-bit entries
// need.
void COptionWindow::SetBrightness(int level)
{
    IDirect3DDevice9* device = GetAppDevice();
    if (!device) return;
    D3DGAMMARAMP ramp{};
    const int step = OptionGammaStep(level);
    for (int i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<uint16_t>(std::min(0xFFFF, i * step));
    device->SetGammaRamp(0, 0, &ramp);
}

void COptionWindow::ApplyViewMode(int32_t mode)
{
    if (mode == 1)
    {
        // On the ground the cockpit waits for the take-off.
        if (g_pMyGear && (g_pMyGear->GetUnitState() == 5 || g_pMyGear->Landing().GetSteeringMode() == 0))
            g_pMyGear->SetFirstPersonPending(1);
        else if (g_pCamera)
            g_pCamera->SetViewMode(1);
        return;
    }
    if (g_pCamera && !(g_pMyGear && g_pMyGear->IsFirstPersonPending())) g_pCamera->SetViewMode(0);
}

// The order matters: the comparisons with m_Saved come first, then the live records are replaced,
// then m_Saved takes the new values, and the file is saved last. Setting m_Saved earlier would
// make every comparison equal and skip the effects. A second apply without edits runs none of the
// compared effects, but still copies and saves.
void COptionWindow::ApplyOptions()
{
    // The layout blocks take the chat windows' places as they are now.
    if (ISocialWindows* social = faces::Social())
        if (const IChatWindow* chat = social->ChatWindow())
        {
            float systemMessage[6], chatLayout[6];
            chat->GetLayouts(systemMessage, chatLayout);
            // Copies the six floats as raw bytes, 24 in each block, without converting them to the
            // table's number type. Whoever reads these entries must copy them back the same way.
            std::memcpy(&m_Working.GameOptions[GAME_OPTION_LAYOUT_A], systemMessage, sizeof(systemMessage));
            std::memcpy(&m_Working.GameOptions[GAME_OPTION_LAYOUT_B], chatLayout, sizeof(chatLayout));
        }
    const SYSTEM_OPTION& system = m_Working.System;
    if (system.nBrightness != m_Saved.nBrightness) SetBrightness(system.nBrightness);
    if (system.nHideObjectKind10 != m_Saved.nHideObjectKind10) AppRestoreScene();
    if (system.nViewMode != m_Saved.nViewMode) ApplyViewMode(system.nViewMode);
    if (system.nShowMusicPlayer != m_Saved.nShowMusicPlayer)
        if (g_pGameMainFace) g_pGameMainFace->SetMusicEnabled(system.nShowMusicPlayer);
    if (g_pInterface) g_pInterface->m_bInterfaceShown = m_Working.GameOptions[kOptionInterfaceHideEntry] == 0;
    // The fog depends on both fields, so a change of either one renews it for the current map.
    if ((system.nHideObjectKind10 != m_Saved.nHideObjectKind10 || system.nViewDistance != m_Saved.nViewDistance) &&
        g_pMyGear)
        ApplyMapFog(g_pMyGear->Pilot().MapIndex(), true);
    if (g_pSystemOption) *g_pSystemOption = system;
    if (g_pCharacterEnv) *g_pCharacterEnv = m_Working.Character;
    if (g_pGameOptionTable) std::memcpy(g_pGameOptionTable, m_Working.GameOptions, sizeof(m_Working.GameOptions));
    m_Saved = system;
    if (g_pInterface)
    {
        g_pInterface->SetOperatorOption(m_Working.bOperator);
        // Switched off, the announcer falls silent at once; switched on, it waits for its next
        // announcement rather than showing the last one again.
        if (!m_Working.bOperator) g_pInterface->SetOperatorEnabled(0);
    }
    AppClipCursorToWindow();
    if (g_pInterface) g_pInterface->SaveOptionFile();
}

void COptionWindow::Render()
{
    if (!m_bShown) return;
    DrawImageAt(m_pBackground.get(), static_cast<float>(m_nX), static_cast<float>(m_nY));
    for (CUIImageButton* button : {m_pApplyButton.get(), m_pDefaultsButton.get(), m_pLogOutButton.get(),
                                   m_pGameEndButton.get(), m_pJoystickButton.get()})
        if (button) button->Render();
    if (m_pFont)
    {
        SIZE extent{};
        m_pFont->GetTextExtent(&extent, m_szResolution);
        // Right-aligned: a text 60 wide starts 60 to the left of m_nResolutionX, so longer
        // resolutions grow to the left.
        m_pFont->DrawText(static_cast<float>(m_nResolutionX - extent.cx), static_cast<float>(m_nResolutionY),
                          kOptionResolutionColour, m_szResolution);
    }
    for (auto& pair : m_pPairs)
        for (auto& box : pair)
            if (box) box->Render();
    if (m_pLowSpecBox) m_pLowSpecBox->Render();
    // Box 5, the horizontal mouse mirror, is neither drawn here nor clickable in WndProc; its
    // value is still loaded and saved with the rest.
    for (int k = 0; k < OPTION_SINGLE_COUNT; ++k)
        if (k != 5 && m_pSingles[k]) m_pSingles[k]->Render();
    CDropDownList* open = nullptr;
    for (auto& list : m_pLists)
    {
        if (!list) continue;
        // The open list is held back and drawn after the others, because its entries lie over the
        // lists and boxes below it.
        if (list->IsOpen() && !open)
            open = list.get();
        else
            list->Render();
    }
    if (open) open->Render();
    if (m_pCloseButton) m_pCloseButton->Render();
}

// Handles the mouse only while shown. A press arms a button or changes a box or list at once; the
// action of a button waits for the release.
int COptionWindow::WndProc(UINT msg, WPARAM, LPARAM lParam)
{
    if (!m_bShown) return UI_MESSAGE_NOT_CONSUMED;
    if (msg != WM_MOUSEMOVE && msg != WM_LBUTTONDOWN && msg != WM_LBUTTONUP) return UI_MESSAGE_NOT_CONSUMED;
    // The signed casts keep positions left of or above the client area negative: 0xFFFF becomes
    // -1, not 65535.
    POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    AdjustUiPosition(&point);
    const int x = point.x, y = point.y;
    CUIImageButton* buttons[6] = {m_pApplyButton.get(),   m_pDefaultsButton.get(), m_pLogOutButton.get(),
                                  m_pGameEndButton.get(), m_pJoystickButton.get(), m_pCloseButton.get()};
    switch (msg)
    {
    case WM_MOUSEMOVE:
        for (CUIImageButton* button : buttons)
            if (button) button->OnMouseMove(x, y);
        for (auto& list : m_pLists)
            if (list) list->OnMouseMove(x, y);
        // Moves are passed on so that other windows can update their hover state too.
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        // Leaves out entry 5, the close button, which is tried after the lists and boxes.
        for (int i = 0; i < 5; ++i)
            if (buttons[i] && buttons[i]->OnLButtonDown(x, y)) return UI_MESSAGE_CONSUMED;
        for (int k = 0; k < OPTION_PAIR_COUNT; ++k)
        {
            if (m_pPairs[k][0] && m_pPairs[k][0]->HitTest(x, y))
            {
                m_Working.GameOptions[k] = 1;
                // Only the pair loop ends here. The click goes on through the tests below, and the
                // UpdateControls near the end of this case shows the new value.
                break;
            }
            if (m_pPairs[k][1] && m_pPairs[k][1]->HitTest(x, y))
            {
                m_Working.GameOptions[k] = 0;
                break;
            }
        }
        for (auto& list : m_pLists)
        {
            // -1 means the click missed this list; any other result was handled by it.
            if (!list || list->OnClick(x, y) == -1) continue;
            // Closing the others keeps at most one list open, which the single held-back list in
            // Render relies on.
            for (auto& other : m_pLists)
                if (other && other != list) other->SetOpen(0);
            ReadLists();
            UpdateControls();
            return UI_MESSAGE_CONSUMED;
        }
        if (m_pLowSpecBox && m_pLowSpecBox->HitTest(x, y))
        {
            ToggleLowSpecMode();
            return UI_MESSAGE_CONSUMED;
        }
        for (int k = 0; k < OPTION_SINGLE_COUNT; ++k)
            if (k != 5 && m_pSingles[k] && m_pSingles[k]->HitTest(x, y))
            {
                ClickSingleBox(k);
                return UI_MESSAGE_CONSUMED;
            }
        if (m_pCloseButton && m_pCloseButton->OnLButtonDown(x, y)) return UI_MESSAGE_CONSUMED;
        UpdateControls();
        const bool inside = x >= m_nX && x <= m_nX + m_nWidth && y >= m_nY && y <= m_nY + m_nHeight;
        // A press on an empty part of the window is consumed as well, so it does not act on what
        // lies behind. The borders count as inside.
        return inside ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    default:
        // Only a button release gets here, as the other messages were filtered out above. The
        // first button that accepts the release ends the chain.
        if (m_pApplyButton && m_pApplyButton->OnLButtonUp(x, y))
            ApplyOptions();
        else if (m_pDefaultsButton && m_pDefaultsButton->OnLButtonUp(x, y))
            StartCountdown(2);
        else if (m_pLogOutButton && m_pLogOutButton->OnLButtonUp(x, y))
        {
        }
        else if (m_pGameEndButton && m_pGameEndButton->OnLButtonUp(x, y))
            StartCountdown(1);
        else if (m_pJoystickButton && m_pJoystickButton->OnLButtonUp(x, y))
            ToggleJoystickSetup();
        else if (m_pCloseButton && m_pCloseButton->OnLButtonUp(x, y))
        {
            ShowWindow(0);
            // The second release is for the count raised by the opener; ShowWindow above gave back
            // only the window's own.
            if (IHudWindows* main = faces::Hud()) main->ReleaseBlock();
            OptionSound(kOptionCloseSound);
            return UI_MESSAGE_CONSUMED;
        }
        else
            return UI_MESSAGE_NOT_CONSUMED;
        // Shared by the branches above except the close button, which plays its own sound and
        // returns earlier.
        OptionSound(kOptionButtonSound);
        return UI_MESSAGE_CONSUMED;
    }
}
