/*
 * Keeps a list of tip lines read from the help archive and sends them to the system message list,
 * either at random from Tick or by index through ShowTip. InitDeviceObjects reads the lines and
 * makes the pictures, font and scroll bars. Tick then decides which panel flashes and which one is
 * shown, and RenderFlash, RenderPanels and WndProc act on those flags. ShowTip also stores the
 * tip's position, from which WndProc works out the close area.
 */
#include "windows/shops/HelpWindow.h"

#include "core/ColorText.h"
#include "core/Settings.h"
#include "data/GameData.h"
#include "data/ItemStore.h"
#include "data/Item.h"
#include "data/OptionRecords.h"
#include "data/QuestManager.h"
#include "data/ResourcePaths.h"
#include "data/ResourceStrings.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/GameState.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "net/CharacterInfo.h"
#include "platform/Messages.h"
#include "ui/ButtonScrollBar.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "ui/WindowPictures.h"
#include "windows/shops/ShopHost.h"

#include <cstdlib>

namespace
{
constexpr DWORD kHelpTipColour = 0x00FFA8;
constexpr DWORD kHelpPointerColour = 0x00FFFF;
constexpr int kHelpTipLineType = 11;
constexpr int kHelpNoNation = 1;
constexpr int kHelpPanelWrapWidth = 203;
constexpr int kHelpPanelLines = 4;
constexpr int kHelpBeginnerQuest = 1002;
// The order is the slot order: the first item goes to quick slot 0, the last to slot 2.
constexpr uint32_t kHelpBeginnerItems[3] = {7002600, 7002830, 7000790};

int HelpScreenWidth()
{
    return shopwin::ScreenWidth();
}

int HelpScreenHeight()
{
    return shopwin::ScreenHeight();
}
} // namespace

CHelpWindow::CHelpWindow() : m_Pictures(CWindowPictures::AddTo(*this))
{
    for (PANEL& panel : m_Panels)
    {
        panel.nX = HelpScreenWidth() - 246;
        panel.nY = HelpScreenHeight() - 227;
    }
}

CHelpWindow::~CHelpWindow()
{
    // A base destructor can no longer reach this override, so the scroll bars have to be released
    // here. After an explicit delete this second call finds nothing left to invalidate.
    CHelpWindow::DeleteDeviceObjects();
}

void CHelpWindow::SetHelpText(std::string_view text)
{
    m_vecLines.clear();
    size_t start = 0;
    // The loop runs one step past the last character so that the end of the text closes the last
    // line. "ab\r\n\ncd" gives "ab" and "cd": the empty pieces between the breaks fail the i >
    // start test.
    for (size_t i = 0; i <= text.size(); ++i)
    {
        // The size test comes first, so text[i] is not read at i == text.size().
        const bool end = i == text.size() || text[i] == '\0' || text[i] == '\n' || text[i] == '\r';
        if (!end) continue;
        if (i > start) m_vecLines.emplace_back(text.substr(start, i - start));
        start = i + 1;
    }
}

void CHelpWindow::ReadHelpLines()
{
    std::string path;
    GetResourcePath(path, IDS_FOLDER_TEX, "helptext.tex");
    const std::string& key = GetClientSettings().keyHelpText;
    CGameData archive;
    // If the archive can't be opened the lines stay as they were; with none loaded, PrintTip has
    // nothing to print by index.
    if (!archive.SetFile(path.c_str(), 1, key.data(), static_cast<int>(key.size()), 1)) return;
    if (CGameDataEntry* entry = archive.Find("help")) SetHelpText(std::string_view(entry->GetData(), entry->GetSize()));
}

HRESULT CHelpWindow::InitDeviceObjects()
{
    ReadHelpLines();
    m_Pictures.Add(m_pPicture, "stathelp");
    m_Pictures.Add(m_pFlash, "flash");
    for (PANEL& panel : m_Panels)
    {
        // The scroll bar is given the addresses of nX and nY, so a panel must not move in memory
        // while its bar lives. The fixed array inside the window guarantees that; a growing vector
        // would not.
        panel.pScrollBar = std::make_unique<CButtonScrollBar>(GetGameData(), &panel.nX, &panel.nY, 226, 19, 11, 38, 0, 0, 72);
        panel.pScrollBar->SetImages("c_scrlb", nullptr, nullptr, nullptr);
    }
    if (!m_pFont) m_pFont = AddNewChild<CTextureFont>(GetAppFontFaceName(), 9, 0, 0, 256, 32, 0, 0);
    m_pFont->InitDeviceObjects(g_pD3DDevice);
    return S_OK;
}

HRESULT CHelpWindow::RestoreDeviceObjects()
{
    if (m_bRestored) return S_OK;
    CUIWindow::RestoreDeviceObjects();
    // The scroll bars belong to the panels and are not child nodes, so the base call does not
    // reach them.
    for (PANEL& panel : m_Panels)
        if (panel.pScrollBar) panel.pScrollBar->RestoreDeviceObjects();
    m_bRestored = 1;
    return S_OK;
}

HRESULT CHelpWindow::InvalidateDeviceObjects()
{
    // This guard lets DeleteDeviceObjects run at any time, also twice in a row or before a
    // restore.
    if (!m_bRestored) return S_OK;
    CUIWindow::InvalidateDeviceObjects();
    for (PANEL& panel : m_Panels)
        if (panel.pScrollBar) panel.pScrollBar->InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

HRESULT CHelpWindow::DeleteDeviceObjects()
{
    InvalidateDeviceObjects();
    CUIWindow::DeleteDeviceObjects();
    for (PANEL& panel : m_Panels)
    {
        if (panel.pScrollBar) panel.pScrollBar->DeleteDeviceObjects();
        panel.pScrollBar.reset();
    }
    return S_OK;
}

// Without an own character the nation counts as chosen, which keeps the panels hidden until the
// character is known.
bool CHelpWindow::InfluenceChosen() const
{
    const CHARACTER_INFO* own = shopwin::OwnCharacter();
    return !own || own->InfluenceType != kHelpNoNation;
}

void CHelpWindow::OnCreated()
{
    const CHARACTER_INFO* own = shopwin::OwnCharacter();
    if (!own) return;
    if (own->Level == 1 && GetAppGameState() == GAME_STATE_CITY)
    {
        FillBeginnerQuickSlots();
        const IHudWindows* main = faces::Hud();
        const int b = main && main->GetLayout() != 0 ? 8 : 9;
        // The x position steps left from the screen centre by 67 for each pair in b and 33 for an
        // odd one. At a width of 1024, b = 9 gives 513 - 268 - 33 = 212 and b = 8 gives 245.
        ShowTip(HelpScreenWidth() / 2 + 1 - 67 * (b / 2) - 33 * (b % 2), HelpScreenHeight() / 3, HelpScreenWidth() / 2, 0);
        return;
    }
    // A beginner on the training quest has seen tip 6 already.
    const CHARACTER_QUEST* quest = g_pQuestManager ? g_pQuestManager->FindCharacterQuest(kHelpBeginnerQuest) : nullptr;
    // Only the index is set here: nothing is printed and the pointer text does not change.
    if ((own->Level == 1 || own->Level == 2) && GetAppGameState() == GAME_STATE_FIELD && quest && quest->QuestState == 1)
        m_nCurrentTip = 6;
}

void CHelpWindow::FillBeginnerQuickSlots()
{
    if (!g_pCharacterEnv || !g_pItemStore) return;
    bool filled = false;
    for (int slot = 0; slot < 3; ++slot)
    {
        const CItem* item = g_pItemStore->FindItemByItemNumber(kHelpBeginnerItems[slot]);
        // A slot that already holds something is kept, so the player's own choice is not
        // overwritten.
        if (!item || g_pCharacterEnv->nQuickSlotItems[0][slot] != 0) continue;
        // The item number and the unique number describe the same slot and have to be written
        // together.
        g_pCharacterEnv->nQuickSlotItems[0][slot] = static_cast<int32_t>(item->ItemNum);
        g_pCharacterEnv->nQuickSlotUniqueNumbers[slot] = static_cast<int64_t>(item->UniqueNumber);
        filled = true;
    }
    if (filled)
        if (IQuickSlotBar* bar = faces::Window<&IHudWindows::QuickSlotBar>()) bar->Refresh();
}

// The position is stored even when the index has no line, so the close area moves although nothing
// is printed.
void CHelpWindow::ShowTip(int x, int y, int width, int index)
{
    m_nTipX = x;
    m_nTipY = y;
    m_nTipWidth = width;
    PrintTip(index, nullptr);
}

void CHelpWindow::PrintTip(int index, const char* text)
{
    // The index is recorded before the line is looked up, so GetCurrentTip reports it even if no
    // such line exists. In that case the pointer text keeps the previous tip.
    m_nCurrentTip = index;
    std::string line;
    if (text)
        line = text;
    else if (index >= 0 && static_cast<size_t>(index) < m_vecLines.size())
        line = m_vecLines[static_cast<size_t>(index)];
    else
        return; // a tip the help text does not have prints nothing
    m_strPointerText = line;
    AppAddMessage(("[帮助] " + line).c_str(), kHelpTipColour, kHelpTipLineType);
}

// The seconds are only kept for GetPointingSeconds. Tick does not count them down, so pointing
// lasts until SetPointing(0, ...) or HideTip.
void CHelpWindow::SetPointing(int on, float seconds)
{
    m_bPointing = on ? 1 : 0;
    m_fPointingSeconds = seconds;
}

void CHelpWindow::DrawPointerText(int x, int y)
{
    if (m_pFont && !m_strPointerText.empty())
        m_pFont->DrawText(static_cast<float>(x), static_cast<float>(y), kHelpPointerColour, m_strPointerText.c_str());
}

void CHelpWindow::HideTip()
{
    m_bPointing = 0;
}

void CHelpWindow::OnLevelChanged()
{
    const IHudWindows* main = faces::Hud();
    if (main && (main->IsHelpAttentionSet(0) || main->IsHelpAttentionSet(1))) m_nSlideCounter = HELP_SLIDE_STEPS;
}

// Returns -1 when no panel is shown; test for it before using the result as an index.
int CHelpWindow::FirstShownPanel() const
{
    for (int i = 0; i < HELP_PANEL_COUNT; ++i)
        if (m_Panels[static_cast<size_t>(i)].bShown) return i;
    return -1;
}

void CHelpWindow::Tick()
{
    const float elapsed = GetAppElapsedTime();
    // Both flags are rebuilt on every tick, so a panel goes away as soon as its attention is no
    // longer set.
    for (PANEL& panel : m_Panels) panel.bFlash = panel.bShown = 0;
    const IHudWindows* main = faces::Hud();
    if (!InfluenceChosen() && main)
    {
        for (int i = 0; i < HELP_PANEL_COUNT; ++i)
        {
            if (!main->IsHelpAttentionSet(i)) continue;
            m_fSlideTime += elapsed;
            // At most one step is taken here and the time above 0.1 is dropped. With one panel
            // set, the ten steps therefore take at least about a second.
            if (m_fSlideTime >= 0.1f)
            {
                m_fSlideTime = 0.0f;
                if (m_nSlideCounter > 0) --m_nSlideCounter;
            }
            PANEL& panel = m_Panels[static_cast<size_t>(i)];
            panel.bFlash = 1;
            // Both panels may flash, but panel 1 is shown only when panel 0 is not. This relies on
            // panel 0 being handled first.
            if (i == 0 || !m_Panels[0].bShown) panel.bShown = 1;
        }
    }
    // With no panel shown the counter goes back to the start, so the next panel slides in from the
    // edge again.
    if (FirstShownPanel() < 0) m_nSlideCounter = HELP_SLIDE_STEPS;

    m_fTipTimer -= elapsed;
    // Everything below runs only when a tip is due; work needed on every tick belongs above this
    // return.
    if (m_fTipTimer > 0.0f) return;
    m_fTipTimer = HELP_TIP_SECONDS;
    // Tip 0 is the city greeting; the random tips are the other lines, each as often.
    const int lines = static_cast<int>(m_vecLines.size());
    // This also keeps the remainder below from dividing by zero when there is just one line. With
    // five lines the index is 1 + 0..3, so 1 to 4.
    if (lines < 2) return;
    ShowTip(HelpScreenWidth() / 2 - 220, 130, 400, 1 + (std::rand() & 0x7FFF) % (lines - 1));
}

void CHelpWindow::Render()
{
    RenderPanels();
}

void CHelpWindow::RenderFlash()
{
    const int width = HelpScreenWidth(), height = HelpScreenHeight();
    for (int i = 0; i < HELP_PANEL_COUNT; ++i)
        if (m_Panels[static_cast<size_t>(i)].bFlash && m_pFlash)
        {
            // One picture serves both buttons: it is moved and drawn once for each flashing panel.
            m_pFlash->Move(static_cast<float>(width - (i == 0 ? 202 : 102)), static_cast<float>(height - 33));
            m_pFlash->Render();
        }
}

void CHelpWindow::RenderPanels()
{
    const int width = HelpScreenWidth(), height = HelpScreenHeight();
    if (InfluenceChosen()) return;
    const int shown = FirstShownPanel();
    if (shown < 0) return;
    PANEL& panel = m_Panels[static_cast<size_t>(shown)];
    if (m_pPicture)
    {
        // Each remaining step shifts the picture 24 pixels to the right. At 10 it starts at width
        // - 246 + 240 = width - 6, at 0 it rests at width - 246.
        m_pPicture->Move(static_cast<float>(panel.nX + 24 * m_nSlideCounter), static_cast<float>(panel.nY));
        m_pPicture->Render();
    }
    // The bar follows nX and nY without the slide offset, so it is drawn only once the picture is
    // at rest.
    if (m_nSlideCounter == 0 && panel.pScrollBar) panel.pScrollBar->Render();
    if (!m_pFont || panel.strText.empty()) return;
    std::vector<std::string> lines;
    WrapColoredText(panel.strText, kHelpPanelWrapWidth, lines,
                    [this](std::string_view text)
                    {
                        // The font takes a terminated string and a string_view need not be one,
                        // hence the copy.
                        SIZE size{};
                        m_pFont->GetTextExtent(&size, std::string(text).c_str());
                        return static_cast<int>(size.cx);
                    }, 0);
    const int first = panel.pScrollBar ? panel.pScrollBar->GetFirstItem() : 0;
    for (int k = 0; k < kHelpPanelLines && first + k < static_cast<int>(lines.size()); ++k)
        m_pFont->DrawText(static_cast<float>(width + 24 * m_nSlideCounter - 236), static_cast<float>(height - 202 + 15 * k),
                          0xFFFFFF, lines[static_cast<size_t>(first + k)].c_str());
}

int CHelpWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const int shown = FirstShownPanel();
    if (shown >= 0 && m_Panels[static_cast<size_t>(shown)].pScrollBar &&
        m_Panels[static_cast<size_t>(shown)].pScrollBar->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
        return UI_MESSAGE_CONSUMED;
    // The last tip's close area stays where it was: every press in it counts, also once the tip has ended.
    if (msg != WM_LBUTTONDOWN) return UI_MESSAGE_NOT_CONSUMED;
    const POINT point = shopwin::PointOf(lParam);
    const int right = m_nTipX + m_nTipWidth;
    // The bounds are strict. A tip at x 292, y 130 with width 400 has right = 692, so the area
    // covers x 714 to 730 and y 131 to 147.
    if (!(right + 21 < point.x && point.x < right + 39 && m_nTipY < point.y && point.y < m_nTipY + 18))
        return UI_MESSAGE_NOT_CONSUMED;
    // The count is not reset in this window, so the closes need not follow each other directly.
    ++m_nCloseCount;
    HideTip();
    // The fifth close turns the help off, which deletes this window: nothing of it is touched after.
    if (m_nCloseCount >= HELP_CLOSES_TO_TURN_OFF)
        if (IHudWindows* main = faces::Hud()) main->ShowHelpWindow(0);
    return UI_MESSAGE_CONSUMED;
}
