/*
 * Runs the display of the nations' wars: up to two countdown panels, a row of map gauges for each
 * nation, and an options panel open to certain races. StartWar passes a war to AddWar, or queues
 * it until the next Tick while the server's clock is unknown; Tick then counts the entries down
 * and ends them through EndWar. Entries are packed from index 0 in order of arrival, while m_Lists
 * and m_bWarActive are indexed by nation, so the two kinds of index must not be mixed. Option
 * edits stay in a copy until the player confirms, and the displayed options change when
 * SetDisplayOptions is called with a new word.
 */
#include "windows/war/WarInfoWindow.h"

#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Window.h"
#include "ui/ImageButton.h"
#include "ui/ToggleButtons.h"
#include "ui/UIImage.h"
#include "windows/war/StatusGaugeWindow.h"
#include "windows/war/WarDeclarationWindow.h"
#include "windows/war/WarDrawing.h"
#include "windows/war/WarWindowHost.h"

#include <algorithm>
#include <cstring>

namespace
{
// The maps of the two icon rows, in display order.
constexpr uint16_t kWarInfoBcuMaps[] = {3067, 3004, 3005, 3006, 3063, 3029, 4010, 3028, 3025};
constexpr uint16_t kWarInfoAniMaps[] = {3014, 3013, 4006, 3009, 3007, 3031, 3015, 3045, 3022};

// Buffer size including a terminator, so WarLine keeps at most 259 bytes.
constexpr size_t kWarLineWidth = 260;
constexpr size_t kMsWarRecordSize = 32;
// Two hours in seconds, the ceiling AddWar puts on the remaining time.
constexpr float kWarDuration = 7200.0f;
// Seconds between two icons appearing in a row.
constexpr float kRevealStep = 0.25f;
constexpr float kOptionCooldown = 60.0f;
constexpr uint16_t kOptionRaces = 0x190; // the leader, administrators and game masters
constexpr int kOptionsWidth = 234, kOptionsHeight = 251;
constexpr COLORREF kWarNationColour = 0x00A8FF, kWarInfoLineColour = 0xDEDEDE;
constexpr uint32_t kOptionLineColour = 0xFFFF;
constexpr int kOptionLineKind = 10;

const char* const kWarNationFormat = "%s 国战正在进行中";
const char* const kWarTimeFormat = "剩余时间   %02d:%02d";
const char* const kWarTimeShort = "剩余时间   未满5分钟";
const char* const kBcuName = "本杰明";
const char* const kAniName = "艾林顿";
const char* const kBcuArea = "进行区域   泰澜丛林";
const char* const kAniArea = "进行区域   列纳海岸";

// The option marks, relative to the panel: bit and position.
struct WAR_OPTION_MARK
{
    uint16_t bit;
    int x, y;
};
// HitTestOption repeats these positions and bits as literals, so a mark moved here has to be moved
// there as well.
constexpr WAR_OPTION_MARK kWarOptionMarks[] = {{0x002, 25, 42},  {0x004, 25, 59},  {0x008, 25, 76},
                                        {0x010, 25, 93},  {0x020, 25, 110}, {0x040, 25, 155},
                                        {0x080, 25, 172}, {0x100, 56, 194}};

std::string WarLine(std::string text)
{
    if (text.size() > kWarLineWidth - 1) text.resize(kWarLineWidth - 1);
    return text;
}

std::string WarTimeLine(int seconds)
{
    const int hours = seconds / 3600, minutes = seconds % 3600 / 60;
    // 299 seconds is 4 minutes and gives the short text; 300 seconds gives "00:05", and 7199 gives
    // "01:59".
    if (hours == 0 && minutes <= 4) return kWarTimeShort;
    return WarFormat(kWarTimeFormat, hours, minutes);
}

bool WarInfoClockKnown(const CDateTime& now)
{
    // A time with all of these fields zero is taken as a clock that has not been set yet.
    return now.Year != 0 || now.Month != 0 || now.Day != 0 || now.Minute != 0;
}

int WarInfoNationIndex(uint8_t nation)
{
    // Any value other than WAR_NATION_BCU falls to index 1.
    return nation == WAR_NATION_BCU ? 0 : 1;
}
} // namespace

CWarInfoWindow::CWarInfoWindow()
    : m_pDeclaration(std::make_unique<CWarDeclarationWindow>()), m_pImages(AddNewChild<CWarImages>()),
      m_pText(AddNewChild<CWarTextLines>(8, 0, 256, 32))
{
    const std::span<const uint16_t> maps[2] = {kWarInfoBcuMaps, kWarInfoAniMaps};
    for (int list = 0; list < 2; ++list)
        for (uint16_t map : maps[list])
        {
            // Maps the host does not have get no icon, so a row can be shorter than its table. The
            // icons are made once here and outlive DeleteDeviceObjects, which releases only their
            // device objects.
            if (!WarHost().HasMap(map)) continue;
            MAP_ICON icon{map, std::make_unique<CStatusGaugeWindow>()};
            icon.pGauge->SetKind(map);
            m_Lists[list].Icons.push_back(std::move(icon));
        }
}

CWarInfoWindow::~CWarInfoWindow() = default;

HRESULT CWarInfoWindow::InitDeviceObjects()
{
    for (ICON_LIST& list : m_Lists)
    {
        list.pButton = std::make_unique<CFourStateButton>();
        list.pButton->SetGameData(GetGameData());
        list.pButton->Create("infoMB");
        list.pButton->m_nFlags = FOUR_STATE_BUTTON_TOGGLE;
        list.pButton->OnClick(!list.bShown);
        for (MAP_ICON& icon : list.Icons)
        {
            icon.pGauge->SetGameData(GetGameData());
            icon.pGauge->InitDeviceObjects();
        }
    }
    m_pOK = std::make_unique<CUIImageButton>();
    m_pOK->SetGameData(GetGameData());
    m_pOK->LoadImages("shlaok0");
    m_pCancel = std::make_unique<CUIImageButton>();
    m_pCancel->SetGameData(GetGameData());
    m_pCancel->LoadImages("shmcan0");
    for (const char* name : {"radio_17a", "radio_17b", "mopt"}) m_pImages->Load(*this, name);
    // These frame pieces are optional: DrawFrame skips a missing one, while the three pictures
    // above decide the return value.
    m_pImages->LoadRange(*this, "c_bal%d", 0, 8);
    // The base class's InitDeviceObjects is not called here, so the text node is initialised
    // directly.
    m_pText->InitDeviceObjects();
    m_pDeclaration->SetGameData(GetGameData());
    m_pDeclaration->InitDeviceObjects();
    // Makes OnDisplayOptionOK take the first word after initialisation without announcing a
    // change.
    m_bOptionsChanged = 0;
    // Checked last, so the buttons, gauges and declaration window are set up even when a picture
    // is missing.
    for (const char* name : {"radio_17a", "radio_17b", "mopt"})
        if (!m_pImages->Get(name)) return 1;
    return S_OK;
}

HRESULT CWarInfoWindow::RestoreDeviceObjects()
{
    for (ICON_LIST& list : m_Lists)
    {
        if (list.pButton) list.pButton->RestoreDeviceObjects();
        for (MAP_ICON& icon : list.Icons) icon.pGauge->RestoreDeviceObjects();
    }
    // The calls on m_pOK below are unconditional, so the button must exist by then; the cancel
    // button is tested at each use instead.
    if (!m_pOK)
    {
        m_pOK = std::make_unique<CUIImageButton>();
        m_pOK->SetGameData(GetGameData());
        m_pOK->LoadImages("shlaok0");
    }
    m_pOK->RestoreDeviceObjects();
    if (m_pCancel) m_pCancel->RestoreDeviceObjects();
    // The offsets 75, 121 and 220 are repeated in OpenOptions and in the drag code of OnMessage;
    // all three places must agree or the buttons jump.
    m_pOK->SetBtnPosition(static_cast<float>(m_nOptionsX + 75), static_cast<float>(m_nOptionsY + 220));
    if (m_pCancel) m_pCancel->SetBtnPosition(static_cast<float>(m_nOptionsX + 121), static_cast<float>(m_nOptionsY + 220));
    CUIWindow::RestoreDeviceObjects();
    // The declaration window is held by a unique_ptr and not as a child node, so each device call
    // is passed on to it by hand.
    m_pDeclaration->RestoreDeviceObjects();
    return S_OK;
}

HRESULT CWarInfoWindow::InvalidateDeviceObjects()
{
    for (ICON_LIST& list : m_Lists)
    {
        if (list.pButton) list.pButton->InvalidateDeviceObjects();
        for (MAP_ICON& icon : list.Icons) icon.pGauge->InvalidateDeviceObjects();
    }
    // Either button may be null before initialisation or after a delete.
    for (CUIImageButton* button : {m_pOK.get(), m_pCancel.get()})
        if (button) button->InvalidateDeviceObjects();
    CUIWindow::InvalidateDeviceObjects();
    m_pDeclaration->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CWarInfoWindow::DeleteDeviceObjects()
{
    for (ICON_LIST& list : m_Lists)
    {
        if (list.pButton) list.pButton->DeleteDeviceObjects();
        list.pButton.reset();
        for (MAP_ICON& icon : list.Icons) icon.pGauge->DeleteDeviceObjects();
    }
    // Goes through pointers to the unique_ptr members, so that reset empties the members
    // themselves.
    for (auto* button : {&m_pOK, &m_pCancel})
        if (*button)
        {
            (*button)->DeleteDeviceObjects();
            button->reset();
        }
    CUIWindow::DeleteDeviceObjects();
    m_pDeclaration->DeleteDeviceObjects();
    return S_OK;
}

IWarDeclarationWindow* CWarInfoWindow::DeclarationWindow()
{
    // Ownership stays here; the pointer is valid only as long as this window lives.
    return m_pDeclaration.get();
}

int CWarInfoWindow::IsWarActive(int nationIndex) const
{
    return nationIndex == 0 || nationIndex == 1 ? m_bWarActive[nationIndex] : 0;
}

void CWarInfoWindow::GetWar(int index, uint8_t& nation, CDateTime& start, int32_t& summon, uint32_t& monster) const
{
    // An index other than 0 or 1 leaves the caller's variables untouched. The index is the
    // position among the running wars, not the nation.
    if (index != 0 && index != 1) return;
    const WAR_ENTRY& entry = m_Entries[index];
    nation = entry.Nation;
    start = entry.Start;
    summon = entry.Summon;
    monster = entry.MonsterNumber;
}

const CStatusGaugeWindow* CWarInfoWindow::FindIcon(int nationIndex, uint16_t map) const
{
    // The mask keeps the index within the two lists: 2 reads list 0 and 3 reads list 1.
    for (const MAP_ICON& icon : m_Lists[nationIndex & 1].Icons)
        if (icon.Map == map) return icon.pGauge.get();
    return nullptr;
}

CStatusGaugeWindow* CWarInfoWindow::FindIconIn(ICON_LIST& list, uint16_t map)
{
    for (MAP_ICON& icon : list.Icons)
        if (icon.Map == map) return icon.pGauge.get();
    return nullptr;
}

void CWarInfoWindow::StartWar(uint8_t nation, const CDateTime& start, int32_t summon, uint32_t monster)
{
    const QUEUED_START war{nation, start, summon, monster};
    CDateTime now;
    GetServerTime(now);
    if (WarInfoClockKnown(now)) return AddWar(war);
    // Without the server's clock the remaining time cannot be told: the next tick adds it.
    if (m_nQueued >= 2) return;
    m_Queue[m_nQueued++] = war;
}

void CWarInfoWindow::AddWar(const QUEUED_START& war)
{
    const int index = WarInfoNationIndex(war.Nation);
    // A repeated start for a nation already at war is ignored, so it neither resets the gauges nor
    // adds a second entry.
    if (m_bWarActive[index]) return;
    m_bWarActive[index] = 1;
    ICON_LIST& list = m_Lists[index];
    // Clears what the previous war left on this nation's gauges before the row is shown again.
    for (MAP_ICON& icon : list.Icons)
    {
        icon.pGauge->SetOwner(0);
        icon.pGauge->Update(0, 10.0f);
    }
    list.bShown = 1;
    const bool bcu = war.Nation == WAR_NATION_BCU;

    CDateTime end = war.Start;
    end.AddSpan(0, 0, 0, 2, 0, 0);
    CDateTime now;
    GetServerTime(now);
    int64_t seconds = end.DiffSeconds(now);
    if (seconds < 0) return;
    // A start ahead of the server's clock would give more than the full length: ten minutes ahead
    // makes 7800 seconds, cut to 7200.
    seconds = std::min<int64_t>(seconds, static_cast<int64_t>(kWarDuration));
    const int hours = static_cast<int>(seconds / 3600), minutes = static_cast<int>(seconds % 3600 / 60);
    WarHost().AnnounceMothership(war.Nation, hours, minutes);

    // Taken before the count rises, so the influence mark is switched on only when going from no
    // war to one.
    const bool first = m_nWarCount == 0;
    m_nWarCount = std::min(m_nWarCount + 1, 2);
    // The new war goes behind the ones already running, which puts it in the lower panel when
    // there is one.
    WAR_ENTRY& entry = m_Entries[m_nWarCount - 1];
    entry.fRemaining = static_cast<float>(seconds);
    entry.Nation = war.Nation;
    entry.NationLine = WarLine(WarFormat(kWarNationFormat, bcu ? kBcuName : kAniName));
    entry.TimeLine = WarLine(WarTimeLine(static_cast<int>(seconds)));
    entry.AreaLine = WarLine(bcu ? kBcuArea : kAniArea);
    entry.Summon = war.Summon;
    entry.Start = war.Start;
    entry.MonsterNumber = war.MonsterNumber;
    if (first) WarHost().ShowInfluenceMark(1);
}

void CWarInfoWindow::EndWar(uint8_t nation)
{
    const int index = WarInfoNationIndex(nation);
    // The row is hidden even when no war of this nation is recorded, since this happens before the
    // active check.
    m_Lists[index].bShown = 0;
    // A position of (0, 0) tells RenderList to skip the row. Without the reset the button would
    // stay where the ended war's panel was, because PlaceList only runs for nations with an entry.
    m_Lists[index].ButtonPos = {0, 0};
    if (!m_bWarActive[index]) return;
    int found = -1;
    for (int i : {1, 0})
        if (i < m_nWarCount && m_Entries[i].Nation == nation)
        {
            found = i;
            break;
        }
    if (found < 0) return;
    // Moves the second war up so that the entries stay packed and its panel takes the top place.
    if (found == 0 && m_nWarCount == 2) m_Entries[0] = m_Entries[1];
    // Clears the slot that became free: with two wars and the first one ending, that is slot 1,
    // whose content has just been copied to slot 0.
    m_Entries[found == 0 && m_nWarCount == 2 ? 1 : found] = WAR_ENTRY{};
    m_bWarActive[index] = 0;
    m_nWarCount = std::max(m_nWarCount - 1, 0);
    if (m_nWarCount == 0) WarHost().ShowInfluenceMark(0);
}

void CWarInfoWindow::OnMsWarInfo(std::span<const uint8_t> record)
{
    // Bytes beyond the record size are ignored. A shorter record makes a read fail, and the ok()
    // test below drops it before any gauge is touched.
    orv::ByteReader reader(record.first(std::min(record.size(), kMsWarRecordSize)));
    const auto map = reader.read<uint16_t>();
    reader.skip(2);
    const auto kind = reader.read<int32_t>();
    const auto value = reader.read<int32_t>();
    const auto state = reader.read<int32_t>();
    const auto first = reader.read<CDateTime>();
    const auto second = reader.read<CDateTime>();
    if (!reader.ok()) return;
    int list = -1;
    // The thousands of the kind select the row: 1000 to 1999 is list 0, 2000 to 2999 is list 1,
    // and other kinds are ignored.
    if (kind >= 1000 && kind <= 1999) list = 0;
    else if (kind >= 2000 && kind <= 2999) list = 1;
    if (list < 0) return;
    CStatusGaugeWindow* icon = FindIconIn(m_Lists[list], map);
    if (!icon) return;
    icon->SetOwner(kind);
    icon->Update(state, static_cast<float>(value));
    // The two times are passed on in state 3 alone; in other states they are read but unused.
    if (state == 3) icon->SetCooldown(first, second);
}

int CWarInfoWindow::OnTeleportClickOK(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto map = reader.read<uint32_t>();
    const auto first = reader.read<CDateTime>();
    const auto second = reader.read<CDateTime>();
    // The map arrives as 32 bits but icons are keyed by 16. Without the range test 68540 would be
    // cut to 3004 and set the cooldown of the wrong map.
    if (!reader.ok() || map > 0xFFFF) return 0;
    // Stops at the first row that has the map and returns 1; 0 means the body was unreadable or no
    // icon matched.
    for (int list : {1, 0})
        if (CStatusGaugeWindow* icon = FindIconIn(m_Lists[list], static_cast<uint16_t>(map)))
        {
            icon->SetCooldown(first, second);
            return 1;
        }
    return 0;
}

void CWarInfoWindow::RevealIcons(float dt)
{
    m_fRevealTimer += dt;
    if (m_fRevealTimer <= kRevealStep) return;
    // Restarts from zero instead of keeping the excess, so even a long frame reveals at most one
    // icon per row.
    m_fRevealTimer = 0.0f;
    for (ICON_LIST& list : m_Lists)
    {
        if (list.bShown)
            list.nRevealed = std::min<uint32_t>(list.nRevealed + 1, static_cast<uint32_t>(list.Icons.size()));
        else
            list.nRevealed = 0;
    }
}

void CWarInfoWindow::CountDown(float dt)
{
    if (m_nQueued > 0)
    {
        const int queued = m_nQueued;
        // The count is taken and cleared first, so each queued war is handed to AddWar once.
        // Returning afterwards keeps this tick's time from being taken off the entries just made.
        m_nQueued = 0;
        for (int i = 0; i < queued; ++i) AddWar(m_Queue[i]);
        return;
    }
    // Runs downwards because EndWar packs the entries. If entry 0 ends while entry 1 runs, entry 1
    // has already been counted down when it moves to slot 0, so it loses dt only once.
    for (int i = m_nWarCount - 1; i >= 0; --i)
    {
        WAR_ENTRY& entry = m_Entries[i];
        entry.fRemaining -= dt;
        if (entry.fRemaining >= 0.0f)
        {
            entry.TimeLine = WarLine(WarTimeLine(static_cast<int>(entry.fRemaining)));
            continue;
        }
        entry.fRemaining = 0.0f;
        EndWar(entry.Nation);
    }
}

void CWarInfoWindow::Tick()
{
    const float dt = WarHost().ElapsedTime();
    m_fOptionCooldown -= dt;
    // Held at -1 once it has run out, so it does not keep falling; SendDisplayOption only asks
    // whether it is above zero.
    if (m_fOptionCooldown < 0.0f) m_fOptionCooldown = -1.0f;
    RevealIcons(dt);
    for (ICON_LIST& list : m_Lists)
        for (MAP_ICON& icon : list.Icons) icon.pGauge->Tick();
    CountDown(dt);
}

void CWarInfoWindow::MeasurePanel()
{
    // A width other than zero marks the panel as measured, so the temporary font is built only
    // once.
    if (m_nPanelWidth != 0) return;
    // Measures at size 9 while m_pText draws at size 8, which leaves the lines some room inside
    // the frame.
    CWarTextLines measure(9, 0, 256, 32);
    measure.InitDeviceObjects();
    int width = 0;
    for (const std::string& text :
         {WarFormat(kWarNationFormat, kBcuName), WarFormat(kWarNationFormat, kAniName), WarFormat(kWarTimeFormat, 2, 0),
          std::string(kWarTimeShort), std::string(kBcuArea), std::string(kAniArea)})
        width = std::max(width, measure.Width(text));
    measure.DeleteDeviceObjects();
    // At least 145 wide, even when the texts measure narrower or give no width.
    m_nPanelWidth = std::max(width, 145);
    m_nPanelHeight = 10;
}

void CWarInfoWindow::DrawFrame(int x, int y, int w, int h) const
{
    struct PIECE
    {
        int dx, dy;
        bool stretchX, stretchY;
    };
    // Three rows of left, middle and right pieces. w is the offset of the right column, so the
    // frame reaches beyond w by that piece's own width. For w 145 and h 55 the middle is stretched
    // to 137 by 43, filling x 8 to 145 and y 6 to 49.
    const PIECE pieces[9] = {{0, 0, false, false},     {8, 0, true, false},      {w, 0, false, false},
                             {0, 6, false, true},      {8, 6, true, true},       {w, 6, false, true},
                             {0, h - 6, false, false}, {8, h - 6, true, false}, {w, h - 6, false, false}};
    for (int i = 0; i < 9; ++i)
    {
        CUIImage* image = m_pImages->Get(WarFormat("c_bal%d", i));
        if (!image) continue;
        // The size test avoids a division by zero for a picture without width; the height below is
        // treated alike.
        const float sx = pieces[i].stretchX && image->GetImgWidth() > 0
                             ? static_cast<float>(w - 8) / static_cast<float>(image->GetImgWidth())
                             : 1.0f;
        const float sy = pieces[i].stretchY && image->GetImgHeight() > 0
                             ? static_cast<float>(h - 12) / static_cast<float>(image->GetImgHeight())
                             : 1.0f;
        image->SetScale(sx, sy);
        image->Move(static_cast<float>(x + pieces[i].dx), static_cast<float>(y + pieces[i].dy));
        image->Render();
        // The picture is shared through m_pImages, so the scale is put back for whoever draws it
        // next.
        image->SetScale(1.0f, 1.0f);
    }
}

void CWarInfoWindow::PlaceList(ICON_LIST& list, int x, int y)
{
    list.ButtonPos = {x, y};
    if (list.pButton) list.pButton->SetPosition(static_cast<float>(x), static_cast<float>(y));
    // The first 20 pixels are left for the button and the icons follow 53 apart: with x 326 they
    // stand at 346, 399, 452 and so on.
    for (size_t k = 0; k < list.Icons.size(); ++k) list.Icons[k].pGauge->Layout(x + 20 + 53 * static_cast<int>(k), y);
}

void CWarInfoWindow::RenderWarPanel()
{
    if (m_nWarCount == 0) return;
    MeasurePanel();
    m_pText->Begin();
    for (int i = 0; i < m_nWarCount; ++i)
    {
        const WAR_ENTRY& entry = m_Entries[i];
        // The second frame starts where the first ends: 45 plus the height of 55 is 100.
        const int frameY = i == 0 ? 45 : 100;
        DrawFrame(179, frameY, m_nPanelWidth, 55);
        m_pText->Draw(185, static_cast<float>(frameY + 3), kWarNationColour, entry.NationLine);
        m_pText->Draw(185, static_cast<float>(frameY + 18), kWarInfoLineColour, entry.TimeLine);
        m_pText->Draw(185, static_cast<float>(frameY + 33), kWarInfoLineColour, entry.AreaLine);
        // Rows are placed anew on each pass, so a row follows its war when EndWar moves the entry
        // up.
        if (entry.Nation == WAR_NATION_BCU) PlaceList(m_Lists[0], m_nPanelWidth + 181, frameY + 2);
        else if (entry.Nation == WAR_NATION_ANI) PlaceList(m_Lists[1], m_nPanelWidth + 181, frameY + 2);
    }
}

void CWarInfoWindow::RenderList(const ICON_LIST& list) const
{
    // Not placed, or reset by EndWar: neither the button nor the icons are drawn.
    if (list.ButtonPos.x == 0 && list.ButtonPos.y == 0) return;
    if (list.pButton) list.pButton->Render();
    if (!list.bShown) return;
    // The second bound keeps the index inside the row whatever nRevealed holds.
    for (uint32_t k = 0; k < list.nRevealed && k < list.Icons.size(); ++k) list.Icons[k].pGauge->Render();
}

void CWarInfoWindow::Render()
{
    // Must come first, since it gives the rows the positions that RenderList draws at. The options
    // panel is not drawn here but through RenderOptions.
    RenderWarPanel();
    for (const ICON_LIST& list : m_Lists) RenderList(list);
}

int CWarInfoWindow::WndProc(UINT msg, WPARAM, LPARAM lParam)
{
    const POINT pt = WarUiPoint(lParam);
    switch (msg)
    {
    case WM_MOUSEMOVE:
        // Both buttons see each move, and the message is left for other windows so that their
        // hover states update too.
        for (ICON_LIST& list : m_Lists)
            if (list.pButton) list.pButton->OnMouseMove(pt.x, pt.y);
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
        for (ICON_LIST& list : m_Lists)
            if (list.pButton && list.pButton->OnMouseDown(pt.x, pt.y)) return UI_MESSAGE_CONSUMED;
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONUP:
        for (ICON_LIST& list : m_Lists)
            if (list.pButton && list.pButton->OnMouseUp(pt.x, pt.y))
            {
                // Only the flag changes here; RevealIcons then brings the icons in one by one, or
                // sets the row back to none.
                list.bShown = !list.bShown;
                list.pButton->OnClick(list.bShown);
                return UI_MESSAGE_CONSUMED;
            }
        return UI_MESSAGE_NOT_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

void CWarInfoWindow::OpenOptions()
{
    const CHARACTER_INFO* own = WarHost().OwnCharacter();
    // Without an own character, or without one of the permitted race bits, the panel stays closed.
    if (!own || !(own->Race & kOptionRaces)) return;
    m_bOptionsOpen = 1;
    // Centres the panel: on a 1024 by 768 screen it opens at 395, 258.
    m_nOptionsX = (WarScreenWidth() - kOptionsWidth) / 2;
    m_nOptionsY = (WarScreenHeight() - kOptionsHeight) / 2;
    // Clicks change this copy only, so cancelling leaves m_nOptions as it was.
    m_nEditedOptions = m_nOptions;
    if (m_pOK) m_pOK->SetBtnPosition(static_cast<float>(m_nOptionsX + 75), static_cast<float>(m_nOptionsY + 220));
    if (m_pCancel) m_pCancel->SetBtnPosition(static_cast<float>(m_nOptionsX + 121), static_cast<float>(m_nOptionsY + 220));
}

void CWarInfoWindow::RenderOptions()
{
    if (!m_bOptionsOpen) return;
    m_pImages->Draw("mopt", static_cast<float>(m_nOptionsX), static_cast<float>(m_nOptionsY));
    for (const WAR_OPTION_MARK& mark : kWarOptionMarks)
        m_pImages->Draw((m_nEditedOptions & mark.bit) ? "radio_17a" : "radio_17b",
                        static_cast<float>(m_nOptionsX + mark.x), static_cast<float>(m_nOptionsY + mark.y));
    if (m_pOK) m_pOK->Render();
    if (m_pCancel) m_pCancel->Render();
}

void CWarInfoWindow::HitTestOption(int x, int y)
{
    const int px = x - m_nOptionsX, py = y - m_nOptionsY;
    if (px > 25 && px < 45 && py > 42)
        for (int i = 0; i < 5; ++i)
            if (py < 59 + 17 * i)
            {
                m_nEditedOptions ^= static_cast<uint16_t>(1u << (i + 1));
                break;
            }
    if (px > 25 && px < 45 && py > 155)
        for (int i = 0; i < 2; ++i)
            if (py < 172 + 17 * i)
            {
                m_nEditedOptions ^= static_cast<uint16_t>(1u << (i + 6));
                break;
            }
    if (px > 56 && px < 76 && py > 194 && py < 211) m_nEditedOptions ^= 0x100;
}

int CWarInfoWindow::OnMessage(UINT msg, WPARAM, LPARAM lParam)
{
    // While the panel is closed its messages go on to others.
    if (!m_bOptionsOpen) return UI_MESSAGE_NOT_CONSUMED;
    const POINT pt = WarUiPoint(lParam);
    switch (msg)
    {
    case WM_MOUSEMOVE:
        if (m_bDragging)
        {
            // Moves by the distance since the last message and keeps the panel on the screen. The
            // inner max keeps the upper limit from going below zero on a screen smaller than the
            // panel, which std::clamp does not allow.
            m_nOptionsX = std::clamp(m_nOptionsX + static_cast<int>(pt.x) - m_nDragX, 0,
                                     std::max(0, WarScreenWidth() - kOptionsWidth));
            m_nOptionsY = std::clamp(m_nOptionsY + static_cast<int>(pt.y) - m_nDragY, 0,
                                     std::max(0, WarScreenHeight() - kOptionsHeight));
            // Each move becomes the start of the next one; otherwise the whole distance would be
            // added again every time.
            m_nDragX = pt.x;
            m_nDragY = pt.y;
            if (m_pOK) m_pOK->SetBtnPosition(static_cast<float>(m_nOptionsX + 75), static_cast<float>(m_nOptionsY + 220));
            if (m_pCancel)
                m_pCancel->SetBtnPosition(static_cast<float>(m_nOptionsX + 121), static_cast<float>(m_nOptionsY + 220));
        }
        for (CUIImageButton* button : {m_pOK.get(), m_pCancel.get()})
            if (button) button->OnMouseMove(pt.x, pt.y);
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
        // Only the top 20 pixels of the panel serve as the drag handle.
        if (pt.x > m_nOptionsX && pt.x < m_nOptionsX + kOptionsWidth && pt.y > m_nOptionsY && pt.y < m_nOptionsY + 20)
        {
            m_bDragging = 1;
            m_nDragX = pt.x;
            m_nDragY = pt.y;
        }
        for (CUIImageButton* button : {m_pOK.get(), m_pCancel.get()})
            if (button) button->OnLButtonDown(pt.x, pt.y);
        HitTestOption(pt.x, pt.y);
        // While the panel is open, a press anywhere is consumed, even outside its frame.
        return UI_MESSAGE_CONSUMED;
    case WM_LBUTTONUP:
        m_bDragging = 0;
        if (m_pOK && m_pOK->OnLButtonUp(pt.x, pt.y))
        {
            // SendDisplayOption still reads m_nEditedOptions after this, so closing must leave the
            // edited word alone.
            CloseOptions();
            SendDisplayOption();
        }
        else if (m_pCancel && m_pCancel->OnLButtonUp(pt.x, pt.y))
            CloseOptions();
        return UI_MESSAGE_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

void CWarInfoWindow::SendDisplayOption()
{
    // Confirming without a change sends nothing, and so draws no refusal during the cooldown
    // either.
    if (m_nEditedOptions == m_nOptions) return;
    if (m_fOptionCooldown > 0.0f)
        return WarHost().AddMessage("\\y更改选项后一分钟内无法再次更改选项。", kOptionLineColour, kOptionLineKind);
    const CHARACTER_INFO* own = WarHost().OwnCharacter();
    // m_nOptions is not touched here; it changes in SetDisplayOptions, which OnDisplayOptionOK
    // calls. Without an own character, zeros are sent for its number and index.
    WarHost().SendField(FieldRequests::InfoMsWarInfoDisplayOption(
        m_nEditedOptions, own ? own->CharacterUniqueNumber : 0u, own ? own->ClientIndex : uint16_t{0}));
}

void CWarInfoWindow::OnDisplayOptionOK(uint16_t word)
{
    // The minute starts with this call, not when the request is sent, and it also starts when the
    // word is unchanged.
    m_fOptionCooldown = kOptionCooldown;
    // Has to be compared before SetDisplayOptions overwrites m_nOptions, or no change would ever
    // be seen.
    if (word != m_nOptions && m_bOptionsChanged)
        WarHost().AddMessage("\\y选项已更改。一分钟之内无法再次更改信息选项。", kOptionLineColour, kOptionLineKind);
    m_bOptionsChanged = 1;
    SetDisplayOptions(word);
}

void CWarInfoWindow::SetDisplayOptions(uint16_t word)
{
    m_nOptions = word;
    // Gauges of hidden rows get the word as well, so they are up to date when their row is shown.
    for (ICON_LIST& list : m_Lists)
        for (MAP_ICON& icon : list.Icons) icon.pGauge->SetFlags(word);
}
