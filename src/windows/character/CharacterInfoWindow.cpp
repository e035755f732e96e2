/*
 * Runs the pilot's character window: it creates the images, fonts and buttons, draws the header
 * and the stats, and turns mouse input into dragging, page changes and requests to spend bonus
 * points. The character record is fetched anew from the player's gear for each draw or action, and
 * without it nothing is drawn. Tick compares the gear totals with the stat cap and leaves the
 * result in two arrays, which drawing and spending then read. WndProc serves the header buttons,
 * the title bar and the tabs first and passes what is left to the current page. Device objects go
 * through init, restore, invalidate and delete, with m_bRestored keeping restore and invalidate
 * paired.
 */
#include "windows/character/CharacterInfoWindow.h"

#include "faces/HandlerServices.h"
#include "core/ColorText.h"
#include "data/GameRuleTables.h"
#include "data/GameValueNames.h"
#include "data/InfoCache.h"
#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "data/WorldRankManager.h"
#include "engine/SoundManager.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/MessageBoxes.h"
#include "faces/SocialWindows.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "interface/Interface.h"
#include "net/CharacterInfo.h"
#include "net/CommunityRecords.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/Cursor.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "ui/GuildMarkImages.h"
#include "ui/ImageButton.h"
#include "ui/ImageCache.h"
#include "ui/ImageSources.h"
#include "ui/ScrollBars.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/character/CharacterInfoInternal.h"
#include "windows/GameMainFace.h"
#include "world/MyGear.h"
#include "world/MyGearEquipment.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr int kCharacterInfoLayer = 21;
constexpr int kInfoClickSound = 55;
constexpr int kNickNameBox = 136;
// In this arena state the nickname button stays hidden, even for a pilot without a nickname.
constexpr int kArenaPlayState = 5;
constexpr int kTitleBarHeight = 20;
constexpr int kServerInfoRows = 6;
// The start text of a quest entry: offset 16 of the record, after the number and the state byte.
constexpr size_t kServerTextInRest = 11;
// Upper bound of the kept text, which may fill the field without a terminator; readers have to
// limit the length themselves.
constexpr size_t kServerTextSize = 24;

// One texture font of the window: height, bold, outline, texture width.
struct CHARINFO_FONT
{
    int height;
    DWORD flags;
    int outline;
    UINT textureWidth;
};

// Creates the font's device objects at once, so the application's device must exist by now.
// RestoreDeviceObjects still has to run over the fonts afterwards.
std::unique_ptr<CTextureFont> MakeCharInfoFont(const CHARINFO_FONT& spec)
{
    auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), spec.height, spec.flags, spec.outline,
                                               spec.textureWidth, 32, 0, 0);
    font->InitDeviceObjects(GetAppDevice());
    return font;
}

std::unique_ptr<CUIImageButton> MakeCharInfoButton(const char* normal, const char* down, const char* over,
                                                   const char* disabled)
{
    auto button = std::make_unique<CUIImageButton>();
    button->SetImages(normal, down, over, disabled);
    return button;
}

// Positions of the six stat values and their bonus buttons, by display index.
constexpr POINT kStatValuePlaces[6] = {{209, 196}, {209, 215}, {443, 196}, {443, 215}, {209, 233}, {443, 233}};
// Each button sits 30 pixels right of its value and 3 below. The surplus text of a stat over the
// cap uses the same 30-pixel offset, which works because that stat's button is switched off then.
constexpr POINT kStatButtonPlaces[6] = {{239, 199}, {239, 218}, {473, 199}, {473, 218}, {239, 236}, {473, 236}};
} // namespace

namespace charinfo
{
// Null while the player has no gear, so callers have to check. The pointer leads into the gear's
// own record, not to a copy.
const CHARACTER_INFO* OwnCharacter()
{
    return g_pMyGear ? &g_pMyGear->Pilot().Record() : nullptr;
}

int StatValue(const CHARACTER_INFO& own, int index)
{
    // The record's totals with the equipment (each at most 300), not the base stats.
    const GEAR_STAT& stat = own.TotalGearStat;
    // Listed in display order, where dodge (4) comes before shield (5). The index isn't checked
    // here and has to be 0 to 5.
    const int16_t values[6] = {stat.AttackPart, stat.DefensePart, stat.FuelPart,
                               stat.SoulPart,   stat.DodgePart,   stat.ShieldPart};
    return values[index];
}

int TotalGearStat(int index)
{
    if (!g_pMyGear) return 0;
    // The gear total arrives as three 32-bit words holding six 16-bit stats; memcpy unpacks them
    // without reading the words through a pointer of another type. totalElement then maps the
    // display index, so index 4 reads element 5. The index has to be 0 to 5.
    uint32_t words[3] = {};
    g_pMyGear->Equipment().GetTotalGearStat(words);
    int16_t totals[6];
    std::memcpy(totals, words, sizeof(totals));
    return totals[STAT_ROWS[index].totalElement];
}

POINT CursorInClient()
{
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(GetAppWindow(), &point);
    return point;
}

void PlayClick()
{
    if (CSoundManager* sound = GetAppSoundManager())
        sound->PlayEffectSound(kInfoClickSound, D3DVECTOR{0, 0, 0}, FALSE);
}

void BringToFront()
{
    if (g_pInterface) g_pInterface->BringToFront(kCharacterInfoLayer);
}
} // namespace charinfo


CCharacterInfoWindow::CCharacterInfoWindow(IGameMainFace* owner) : m_pGameMain(owner) {}

CCharacterInfoWindow::~CCharacterInfoWindow()
{
    // Releases whatever the owner hasn't released yet. After an earlier delete the pointers are
    // null and m_bRestored is 0, so the second pass finds nothing to do. The qualified name spells
    // out that no override of a derived class runs from a destructor.
    CCharacterInfoWindow::DeleteDeviceObjects();
}

// Applies step to each image, button and scroll bar that exists; the nickname button, for one, may
// never have been created. A new control has to be added both here and to the resets in
// DeleteDeviceObjects, or it misses the device steps.
template <typename Step>
void CCharacterInfoWindow::ForEachControl(Step step)
{
    for (auto* image : {&m_pStatusPageImage, &m_pFrameImage, &m_pSkillPageImage, &m_pScrollThumbImage})
        if (*image) step(**image);
    for (auto* button : {&m_pInfoOpenButton, &m_pCloseButton, &m_pNickNameButton})
        if (*button) step(**button);
    for (auto& button : m_pStatButtons)
        if (button) step(*button);
    if (m_pSkillShopScrollBar) step(*m_pSkillShopScrollBar);
    for (auto& bar : m_pServerInfoScrollBars)
        if (bar) step(*bar);
}

// The fonts have a walk of their own because their steps take a CTextureFont, while the controls
// are handled as CSceneNode.
template <typename Step>
static void ForEachCharInfoFont(Step step, std::initializer_list<std::unique_ptr<CTextureFont>*> fonts)
{
    for (auto* font : fonts)
        if (*font) step(**font);
}

// One list serves both as the argument of the font walk and as the array initialiser in
// DeleteDeviceObjects, so the two can't drift apart. A font member left out of it would be neither
// restored nor invalidated with the rest.
#define CHARINFO_ALL_FONTS                                                                                          \
    {&m_pDefenseFonts[0], &m_pDefenseFonts[1], &m_pEvasionFonts[0], &m_pEvasionFonts[1], &m_pStatFonts[0],        \
     &m_pStatFonts[1], &m_pStatFonts[2], &m_pStatFonts[3], &m_pStatFonts[4], &m_pStatFonts[5], &m_pStatFonts[6],   \
     &m_pNameFont, &m_pLevelFont, &m_pGuildFont, &m_pRankFont, &m_pPropensityFont, &m_pSkillFonts[0],              \
     &m_pSkillFonts[1], &m_pSkillFonts[2], &m_pSkillFonts[3], &m_pSkillFonts[4], &m_pSkillFonts[5],                \
     &m_pSkillFonts[6], &m_pSkillFonts[7], &m_pSkillFonts[8], &m_pSkillFonts[9], &m_pWeaponFonts[0],               \
     &m_pWeaponFonts[1], &m_pWeaponFonts[2], &m_pWeaponFonts[3], &m_pInventoryFont, &m_pWeightFont,                \
     &m_pStatValueFont, &m_pOverCapFont, &m_pNickNameFont}

HRESULT CCharacterInfoWindow::InitDeviceObjects()
{
    m_pStatusPageImage = MakeImage(FindImage("in_bk1"));
    m_pFrameImage = MakeImage(FindImage("in_bk0"));
    m_pSkillPageImage = MakeImage(FindImage("in_bk2"));
    m_pScrollThumbImage = MakeImage(FindImage("c_scrlb"));

    constexpr CHARINFO_FONT small{9, 0, 0, 256}, medium{10, 0, 0, 256};
    for (auto& font : m_pDefenseFonts) font = MakeCharInfoFont(small);
    for (auto& font : m_pEvasionFonts) font = MakeCharInfoFont(small);
    for (auto& font : m_pStatFonts) font = MakeCharInfoFont(medium);
    m_pNameFont = MakeCharInfoFont(medium);
    m_pLevelFont = MakeCharInfoFont(medium);
    m_pGuildFont = MakeCharInfoFont(small);
    m_pRankFont = MakeCharInfoFont(small);
    m_pPropensityFont = MakeCharInfoFont(small);
    for (auto& font : m_pSkillFonts) font = MakeCharInfoFont({9, 0, 1, 256});
    for (auto& font : m_pWeaponFonts) font = MakeCharInfoFont(small);
    m_pInventoryFont = MakeCharInfoFont(small);
    m_pWeightFont = MakeCharInfoFont(small);
    m_pStatValueFont = MakeCharInfoFont({9, 1, 0, 256});
    m_pOverCapFont = MakeCharInfoFont(small);

    // The bars take their place from the screen size at this moment, not from m_nX and m_nY. On a
    // 1024x768 screen x0 is 152, which puts a bar at (641, 371) and the wheel area from (152, 313)
    // to (652, 494).
    const int x0 = (charinfo::ScreenWidth() - 720) / 2, h = charinfo::ScreenHeight();
    m_pSkillShopScrollBar = std::make_unique<CScrollBar>(0, x0 + 489, h - 397, 181, 5, 11, 38, nullptr, 0);
    m_pSkillShopScrollBar->SetGameData(GetGameData());
    m_pSkillShopScrollBar->InitDeviceObjects();
    m_pSkillShopScrollBar->SetWheelArea(x0, h - 455, x0 + 500, h - 274);
    for (auto& bar : m_pServerInfoScrollBars)
    {
        bar = std::make_unique<CScrollBar>(0, x0 + 489, h - 397, 181, kServerInfoRows, 11, 38, nullptr, 0);
        bar->SetGameData(GetGameData());
        bar->InitDeviceObjects();
    }

    // The digits in the image names don't follow the argument order: 3 is normal, 1 down, 0 over
    // and 2 disabled.
    m_pInfoOpenButton = MakeCharInfoButton("uopbtn3", "uopbtn1", "uopbtn0", "uopbtn2");
    m_pCloseButton = MakeCharInfoButton("xclose", "xclose", "xclose", "xclose");
    for (auto& button : m_pStatButtons) button = MakeCharInfoButton("stat02", "stat03", "stat03", "stat01");
    // The nickname exists only where the world ranking runs.
    if (const CWorldRankManager* ranks = GetAppWorldRankManager(); ranks && ranks->IsAvailable())
    {
        m_pNickNameButton = MakeCharInfoButton("op_j3", "op_j1", "op_j0", "op_j2");
        m_pNickNameFont = MakeCharInfoFont({9, 0, 0, 512});
    }
    return S_OK;
}

HRESULT CCharacterInfoWindow::RestoreDeviceObjects()
{
    // A repeated restore would otherwise run the nodes' and fonts' restore step twice without an
    // invalidate in between.
    if (m_bRestored) return S_OK;
    ForEachControl([](CSceneNode& node) { node.RestoreDeviceObjects(); });
    ForEachCharInfoFont([](CTextureFont& font) { font.RestoreDeviceObjects(); }, CHARINFO_ALL_FONTS);
    m_bRestored = 1;
    return S_OK;
}

HRESULT CCharacterInfoWindow::InvalidateDeviceObjects()
{
    // Before the first restore, or after an earlier invalidate, there is nothing to undo.
    if (!m_bRestored) return S_OK;
    ForEachControl([](CSceneNode& node) { node.InvalidateDeviceObjects(); });
    ForEachCharInfoFont([](CTextureFont& font) { font.InvalidateDeviceObjects(); }, CHARINFO_ALL_FONTS);
    m_bRestored = 0;
    return S_OK;
}

// The order matters: invalidate, then delete the device objects, then drop the pointers. Both
// walks skip null pointers, so resetting first would leave the objects without their invalidate
// and delete steps.
HRESULT CCharacterInfoWindow::DeleteDeviceObjects()
{
    CCharacterInfoWindow::InvalidateDeviceObjects();
    ForEachControl([](CSceneNode& node) { node.DeleteDeviceObjects(); });
    ForEachCharInfoFont([](CTextureFont& font) { font.DeleteDeviceObjects(); }, CHARINFO_ALL_FONTS);
    for (auto* image : {&m_pStatusPageImage, &m_pFrameImage, &m_pSkillPageImage, &m_pScrollThumbImage})
        image->reset();
    for (auto* button : {&m_pInfoOpenButton, &m_pCloseButton, &m_pNickNameButton}) button->reset();
    for (auto& button : m_pStatButtons) button.reset();
    m_pSkillShopScrollBar.reset();
    for (auto& bar : m_pServerInfoScrollBars) bar.reset();
    std::unique_ptr<CTextureFont>* fonts[] = CHARINFO_ALL_FONTS;
    for (auto* font : fonts) font->reset();
    return S_OK;
}

#undef CHARINFO_ALL_FONTS

// Returns 0 until the frame image exists. A centred ShowWindow before that puts the window's
// corner, not its middle, at the centre of the screen.
int CCharacterInfoWindow::GetFrameWidth() const
{
    return m_pFrameImage ? m_pFrameImage->GetImgWidth() : 0;
}

int CCharacterInfoWindow::GetFrameHeight() const
{
    return m_pFrameImage ? m_pFrameImage->GetImgHeight() : 0;
}

bool CCharacterInfoWindow::InsideFrame(int x, int y) const
{
    return PointInRect(x, y, m_nX, m_nY, GetFrameWidth(), GetFrameHeight()) != 0;
}

// Fonts 0 to 5 belong to the stats in display order and 6 to the remaining bonus points. An index
// out of range or a font not yet created gives an empty string, never null.
const char* CCharacterInfoWindow::GetStatFontText(int font) const
{
    return font >= 0 && font < 7 && m_pStatFonts[font] ? m_pStatFonts[font]->GetText() : "";
}

const char* CCharacterInfoWindow::GetWeaponFontText(int font) const
{
    return font >= 0 && font < 4 && m_pWeaponFonts[font] ? m_pWeaponFonts[font]->GetText() : "";
}

const char* CCharacterInfoWindow::GetInventoryText() const
{
    return m_pInventoryFont ? m_pInventoryFont->GetText() : "";
}

// The position is set on hiding too: without pos the window is centred again, whatever place it
// had been dragged to. Showing also resets the skill scroll and any unfinished drag, and raises
// the window's layer.
void CCharacterInfoWindow::ShowWindow(int show, const POINT* pos)
{
    m_bShow = show;
    if (pos)
    {
        m_nX = pos->x;
        m_nY = pos->y;
    }
    else
    {
        m_nX = (charinfo::ScreenWidth() - GetFrameWidth()) / 2;
        m_nY = (charinfo::ScreenHeight() - GetFrameHeight()) / 2;
    }
    if (!show) return;
    SetSkillScroll(0);
    m_bDragging = 0;
    m_nDragOffsetX = m_nDragOffsetY = 0;
    charinfo::BringToFront();
    if (m_pNickNameButton)
    {
        const CHARACTER_INFO* own = charinfo::OwnCharacter();
        const bool unnamed = own && own->Nickname[0] == '\0';
        // The button is offered while the record has no nickname and the arena isn't in play.
        // RenderHeader repeats this test on each draw, because both conditions can change while
        // the window is open.
        m_pNickNameButton->ShowWindow(unnamed && charinfo::ArenaState() != kArenaPlayState);
    }
}

void CCharacterInfoWindow::Tick()
{
    // A hidden window skips the update, so the cap arrays keep the values of the last tick during
    // which it was shown.
    if (m_bShow) UpdateStatButtons();
}

void CCharacterInfoWindow::UpdateStatButtons()
{
    for (int i = 0; i < 6; ++i)
    {
        const int total = charinfo::TotalGearStat(i);
        // Negative means room below the cap, 0 exactly at the cap, positive the surplus that
        // RenderStats prints: a total 3 above the cap gives 3 and appears as (+3). The button is
        // enabled in the first case alone.
        m_nStatOverCap[i] = total - STAT_POINT_CAP;
        m_bStatEnabled[i] = total < STAT_POINT_CAP ? 1 : 0;
        if (m_pStatButtons[i]) m_pStatButtons[i]->ShowWindow(m_bStatEnabled[i]);
    }
}

void CCharacterInfoWindow::UseBonusStat(int index)
{
    const CHARACTER_INFO* own = charinfo::OwnCharacter();
    // The enabled flag comes from the last UpdateStatButtons, so a stat at its cap sends no
    // request even when points remain. The range test has to come before the array access.
    if (!own || index < 0 || index > 5 || own->BonusStat == 0 || !m_bStatEnabled[index]) return;
    // Nothing is added to the stat or taken from the points here; this only sends the request.
    // serverKind isn't the display index throughout: dodge, at index 4, is sent as 5, and shield,
    // at index 5, as 4.
    FieldRequests::Write(g_pFieldSocketManager,
                         FieldRequests::CharacterUseBonusStat(own->ClientIndex, charinfo::STAT_ROWS[index].serverKind));
    SetAppRequestEnable(false);
}

// Only asks the question; no nickname is created here. kNickNameBox goes along with the text to
// identify the box, and without a HUD or its message boxes nothing happens.
void CCharacterInfoWindow::AskNickName()
{
    if (IMessageBoxes* boxes = faces::Hud() ? faces::Hud()->MessageBoxes() : nullptr)
        boxes->AddMessageBox("昵称在世界排名使用，确认后无法修改，需要创建昵称吗？ ", kNickNameBox);
}

// index counts the quests in progress, in the order of the quest container, not the quest numbers.
// A negative index empties the text and resets every bar; an index past the last such quest leaves
// the text empty.
void CCharacterInfoWindow::ShowServerInfo(int32_t index)
{
    if (index < 0)
    {
        for (auto& bar : m_pServerInfoScrollBars)
            if (bar) bar->Reset();
        m_ServerInfoLines.clear();
        return;
    }
    if (m_pServerInfoScrollBars[1]) m_pServerInfoScrollBars[1]->Reset();
    m_ServerInfoLines.clear();
    if (!g_pQuestManager) return;
    int found = 0;
    for (const auto& [number, quest] : g_pQuestManager->GetCharacterQuests())
    {
        // The short circuit matters: found goes up only for quests in progress. With one finished
        // quest followed by two in progress, index 1 skips the first uncounted, passes the second
        // as 0 and stops at the third.
        if (quest.QuestState != QUEST_STATE_IN_PROGRESS || found++ != index) continue;
        const CQuestInfo* info = g_pQuestManager->FindQuestInfo(number);
        if (!info) return;
        // The width is in bytes, so 28 leaves room for 14 two-byte characters per line.
        charinfo::WrapQuestDescription(info->DESCRIPTION, sizeof(info->DESCRIPTION), 28, m_ServerInfoLines);
        if (info->IsFlagSet())
        {
            // The server the quest was taken on, as the start answer left it in the entry.
            const char* kept = reinterpret_cast<const char*>(quest.Rest) + kServerTextInRest;
            char line[64];
            // The precision stops the copy at the terminator or after 24 bytes, whichever comes
            // first, so a completely filled field isn't read past its end.
            std::snprintf(line, sizeof(line), "服务器:%.*s", static_cast<int>(strnlen(kept, kServerTextSize)), kept);
            m_ServerInfoLines.emplace_back(line);
        }
        // Has to follow the last append, because the count includes the server line when the quest
        // has one.
        if (m_pServerInfoScrollBars[1]) m_pServerInfoScrollBars[1]->SetItemCount(static_cast<int>(m_ServerInfoLines.size()));
        return;
    }
}

// right and y are relative to the window. The text is measured first and then starts its own width
// before the edge: with m_nX at 100, right at 248 and a text 40 wide, it starts at 308.
void CCharacterInfoWindow::DrawRight(CTextureFont* font, int right, int y, const char* text, DWORD colour)
{
    if (!font) return;
    SIZE size{};
    font->GetTextExtent(&size, text);
    font->DrawText(static_cast<float>(m_nX + right - size.cx), static_cast<float>(m_nY + y), colour, text);
}

void CCharacterInfoWindow::Render()
{
    const CHARACTER_INFO* own = charinfo::OwnCharacter();
    if (!m_bShow || !own) return;
    // The header draws the frame image, so it has to come before the page, which would otherwise
    // be covered.
    RenderHeader(*own);
    if (m_nPage == PAGE_STATUS)
        RenderStatusPage(*own);
    else if (m_nPage == PAGE_SKILL)
        RenderSkillPage();
}

void CCharacterInfoWindow::RenderHeader(const CHARACTER_INFO& own)
{
    char text[64];
    DrawImageAt(m_pFrameImage.get(), static_cast<float>(m_nX), static_cast<float>(m_nY));
    std::snprintf(text, sizeof(text), "%d", own.Level);
    DrawRight(m_pLevelFont.get(), 248, 74, text);

    // The record's name field may be full without a terminator; the extra zeroed byte ends the
    // string. The guild name and the nickname are copied the same way.
    char name[sizeof(own.CharacterName) + 1] = {};
    std::memcpy(name, own.CharacterName, sizeof(own.CharacterName));
    if (const IArenaSwitch* arena = faces::Handlers<IArenaSwitch>())
    {
        // The arena's display name replaces the record's name. The whole 20-byte buffer is copied
        // back, so name has to be at least that large.
        char shown[20] = {};
        arena->GetDisplayName(shown, name);
        std::memcpy(name, shown, sizeof(shown));
    }
    if (m_pNameFont) m_pNameFont->DrawText(static_cast<float>(m_nX + 100), static_cast<float>(m_nY + 56), 0xDEDEDE, name);
    if (g_pInterface)
        if (CUIImageCache* faces = g_pInterface->GetFaceCache())
            DrawImageAt(faces->GetImage(own.PilotFace), static_cast<float>(m_nX + 26), static_cast<float>(m_nY + 57));

    if (own.GuildUniqueNumber != 0)
    {
        char guild[sizeof(own.GuildName) + 1] = {};
        std::memcpy(guild, own.GuildName, sizeof(own.GuildName));
        DrawRight(m_pGuildFont.get(), 248, 92, guild);
        SIZE width{};
        if (m_pGuildFont) m_pGuildFont->GetTextExtent(&width, guild);
        // The guild name ends at 248, so 218 minus its width puts the mark 30 pixels before the
        // name's start. For a name 60 wide, the name starts at 188 and the mark at 158.
        DrawImageAt(GetGuildMarkImage(own.GuildUniqueNumber), static_cast<float>(m_nX + 218 - width.cx),
                    static_cast<float>(m_nY + 94));
    }
    if (const char* rank = GetMilitaryRankName(own.Level); rank && *rank) DrawRight(m_pRankFont.get(), 248, 110, rank);
    std::snprintf(text, sizeof(text), "%d", own.Propensity);
    DrawRight(m_pPropensityFont.get(), 486, 56, text);
    std::snprintf(text, sizeof(text), "%3d胜 %3d败", own.PKWinPoint, own.PKLossPoint);
    DrawRight(m_pGuildFont.get(), 486, 74, text);
    // The guild's war record comes from the guild window, so the line is left out while that
    // window has no guild information.
    if (own.GuildUniqueNumber != 0)
        if (IGuildWindow* guild = faces::Window<&ISocialWindows::GuildWindow>())
            if (const GUILD_INFO_RECORD* info = guild->GetGuildInfo())
            {
                std::snprintf(text, sizeof(text), "%3d胜 %3d败", static_cast<int>(info->WarVictories),
                              static_cast<int>(info->WarDefeats));
                DrawRight(m_pGuildFont.get(), 486, 92, text);
            }

    // The buttons get their position on each draw; that is how they follow the window while it is
    // dragged.
    if (m_pInfoOpenButton)
    {
        m_pInfoOpenButton->SetBtnPosition(static_cast<float>(m_nX + 415), static_cast<float>(m_nY + 149));
        m_pInfoOpenButton->Render();
    }
    if (m_pCloseButton)
    {
        m_pCloseButton->SetBtnPosition(static_cast<float>(m_nX + 490), static_cast<float>(m_nY + 7));
        m_pCloseButton->Render();
    }
    if (m_pNickNameButton)
    {
        const bool arena = charinfo::ArenaState() == kArenaPlayState;
        // The button and the nickname share one place at height 128. Once the record holds a
        // nickname, the next draw replaces the button with the text.
        m_pNickNameButton->ShowWindow(own.Nickname[0] == '\0' && !arena);
        if (m_pNickNameButton->IsShow())
        {
            m_pNickNameButton->SetBtnPosition(static_cast<float>(m_nX + 203), static_cast<float>(m_nY + 128));
            m_pNickNameButton->Render();
        }
        else
        {
            char nick[sizeof(own.Nickname) + 1] = {};
            std::memcpy(nick, own.Nickname, sizeof(own.Nickname));
            DrawRight(m_pNickNameFont.get(), 248, 128, nick);
        }
    }
}

void CCharacterInfoWindow::RenderStats(const CHARACTER_INFO& own)
{
    char text[32];
    for (int i = 0; i < 6; ++i)
    {
        const int value = charinfo::StatValue(own, i);
        const float x = static_cast<float>(m_nX + kStatValuePlaces[i].x), y = static_cast<float>(m_nY + kStatValuePlaces[i].y);
        // Below the cap the stat uses its own font and needs no marking. At the cap or above, the
        // value is drawn with the shared m_pStatValueFont and an \e prefix, and a surplus is added
        // beside it.
        if (m_nStatOverCap[i] < 0)
        {
            std::snprintf(text, sizeof(text), "%4d", value);
            if (m_pStatFonts[i]) m_pStatFonts[i]->DrawText(x, y, 0xDEDEDE, text);
            continue;
        }
        if (m_nStatOverCap[i] > 0 && m_pOverCapFont)
        {
            std::snprintf(text, sizeof(text), "(+%d)", m_nStatOverCap[i]);
            m_pOverCapFont->DrawText(x + 30, y, 0x0000FF, text);
        }
        std::snprintf(text, sizeof(text), "\\e%4d", value);
        if (m_pStatValueFont) m_pStatValueFont->DrawText(x, y, 0xDEDEDE, text);
        // The capped value is drawn with the shared bold font; the stat font keeps it for readers.
        if (m_pStatFonts[i]) m_pStatFonts[i]->Clear();
    }
    std::snprintf(text, sizeof(text), "%4d", own.BonusStat);
    if (m_pStatFonts[6])
        m_pStatFonts[6]->DrawText(static_cast<float>(m_nX + 94), static_cast<float>(m_nY + 251), 0xDEDEDE, text);
    // Without points the buttons are neither placed nor drawn, and they keep the position of the
    // last draw that had points.
    if (own.BonusStat == 0) return;
    for (int i = 0; i < 6; ++i)
    {
        if (!m_pStatButtons[i]) continue;
        m_pStatButtons[i]->SetBtnPosition(static_cast<float>(m_nX + kStatButtonPlaces[i].x),
                                          static_cast<float>(m_nY + kStatButtonPlaces[i].y));
        m_pStatButtons[i]->Render();
    }
}

void CCharacterInfoWindow::ShowToolTip(int x, int y, const char* text)
{
    if (m_pGameMain) m_pGameMain->SetToolTipText(x, y, text);
}

// Coordinates are screen-based here; the page procedures receive the same point and subtract m_nX
// and m_nY where they need window offsets. A hidden window consumes nothing.
int CCharacterInfoWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bShow) return UI_MESSAGE_NOT_CONSUMED;
    POINT point{};
    // A move asks for the cursor's present position instead of the one in the message. Other
    // messages take lParam, where the signed casts keep points left of or above the client area
    // negative: 0xFFFF becomes -1, not 65535.
    if (msg == WM_MOUSEMOVE)
        point = charinfo::CursorInClient();
    else
        point = {static_cast<LONG>(static_cast<int16_t>(LOWORD(lParam))), static_cast<LONG>(static_cast<int16_t>(HIWORD(lParam)))};
    AdjustUiPosition(&point);
    const int x = point.x, y = point.y;
    CUIImageButton* const headerButtons[3] = {m_pCloseButton.get(), m_pInfoOpenButton.get(), m_pNickNameButton.get()};

    switch (msg)
    {
    case WM_MOUSEMOVE:
        for (CUIImageButton* button : headerButtons)
            if (button) button->OnMouseMove(x, y);
        // During a drag the move ends here, so the page shows no tooltip. The offset stored at the
        // press keeps the grabbed point under the cursor: pressed at 310 with the window at 300, a
        // move to 330 puts the window at 320.
        if (m_bDragging)
        {
            m_nX = x - m_nDragOffsetX;
            m_nY = y - m_nDragOffsetY;
            return UI_MESSAGE_CONSUMED;
        }
        break;
    case WM_LBUTTONDOWN:
    {
        bool pressed = false;
        // Hidden buttons take no press. The loop doesn't stop at the first hit, so every visible
        // header button gets to see the press.
        for (CUIImageButton* button : headerButtons)
            if (button && button->IsShow() && button->OnLButtonDown(x, y)) pressed = true;
        if (pressed) return UI_MESSAGE_CONSUMED;
        // Tested after the buttons because the close button, 7 pixels below the top, lies within
        // the 20-pixel title strip; the other way round, pressing it would start a drag.
        if (x >= m_nX && x <= m_nX + GetFrameWidth() && y >= m_nY && y <= m_nY + kTitleBarHeight)
        {
            m_bDragging = 1;
            m_nDragOffsetX = x - m_nX;
            m_nDragOffsetY = y - m_nY;
            charinfo::BringToFront();
            return UI_MESSAGE_CONSUMED;
        }
        const int rx = x - m_nX, ry = y - m_nY;
        // The tab strip covers offsets 156 to 177: 24 to 103 selects the status page, 105 to 183
        // the skill page. The press isn't consumed here, so the newly chosen page handles it
        // further down.
        if (ry > 155 && ry < 178)
        {
            if (rx >= 24 && rx < 104)
                m_nPage = PAGE_STATUS;
            else if (rx > 104 && rx < 184)
            {
                m_nPage = PAGE_SKILL;
                SetSkillScroll(0);
            }
        }
        if (InsideFrame(x, y)) charinfo::BringToFront();
        break;
    }
    case WM_LBUTTONUP:
        if (m_pInfoOpenButton && m_pInfoOpenButton->OnLButtonUp(x, y))
        {
            // Beside this window, at the screen's right side.
            if (ICommunityWindow* community = faces::Window<&ISocialWindows::CommunityWindow>())
                community->ToggleInfoOpenWindow(1);
            charinfo::PlayClick();
            return UI_MESSAGE_CONSUMED;
        }
        if (m_pCloseButton && m_pCloseButton->OnLButtonUp(x, y))
        {
            // With an owner, closing goes through its right panel; the window hides itself
            // directly only when it has none.
            if (m_pGameMain)
                m_pGameMain->ShowRightPanel(1, RIGHT_PANEL_CHARACTER);
            else
                ShowWindow(0, nullptr);
            charinfo::PlayClick();
            return UI_MESSAGE_CONSUMED;
        }
        if (m_pNickNameButton && m_pNickNameButton->IsShow() && m_pNickNameButton->OnLButtonUp(x, y))
        {
            AskNickName();
            charinfo::PlayClick();
            return UI_MESSAGE_CONSUMED;
        }
        // Checked after the buttons' releases. The release that ends a drag is consumed, so the
        // page never sees it.
        if (m_bDragging)
        {
            m_bDragging = 0;
            return UI_MESSAGE_CONSUMED;
        }
        break;
    default: break;
    }

    // Reached by whatever the header, the drag and the tabs didn't consume. For any other page
    // value, only a press inside the frame is consumed.
    if (m_nPage == PAGE_STATUS) return StatusPageWndProc(msg, x, y);
    if (m_nPage == PAGE_SKILL) return SkillPageWndProc(msg, wParam, x, y);
    return msg == WM_LBUTTONDOWN && InsideFrame(x, y) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
}

int CCharacterInfoWindow::StatusPageWndProc(UINT msg, int x, int y)
{
    switch (msg)
    {
    case WM_MOUSEMOVE:
    {
        // Clears the tooltip before looking for a new one, so text from a spot the cursor has left
        // doesn't stay on screen.
        ShowToolTip(x, y, nullptr);
        for (auto& button : m_pStatButtons)
            if (button) button->OnMouseMove(x, y);
        const CHARACTER_INFO* own = charinfo::OwnCharacter();
        // The lookup takes offsets from the window's corner. Without a record the text is empty,
        // and the move is still consumed if it lies inside the frame.
        if (const std::string text = own ? StatusTooltipAt(*own, x - m_nX, y - m_nY) : std::string(); !text.empty())
        {
            ShowToolTip(x, y, text.c_str());
            return UI_MESSAGE_CONSUMED;
        }
        return InsideFrame(x, y) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONDOWN:
    {
        const CHARACTER_INFO* own = charinfo::OwnCharacter();
        // The buttons are placed only while bonus points remain; without them nothing is pressed.
        for (int i = 0; own && own->BonusStat > 0 && i < 6; ++i)
            if (m_pStatButtons[i] && m_pStatButtons[i]->IsShow() && m_pStatButtons[i]->OnLButtonDown(x, y))
            {
                // The point is requested on the press, not on the release, and one press asks for
                // a single point.
                UseBonusStat(i);
                return UI_MESSAGE_CONSUMED;
            }
        return InsideFrame(x, y) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONUP:
        // The remaining points aren't checked here, so a button pressed for the last point can
        // still receive its release. A release that hits no stat button isn't consumed, even
        // inside the frame.
        for (auto& button : m_pStatButtons)
            if (button && button->IsShow() && button->OnLButtonUp(x, y)) return UI_MESSAGE_CONSUMED;
        return UI_MESSAGE_NOT_CONSUMED;
    default: return UI_MESSAGE_NOT_CONSUMED;
    }
}
