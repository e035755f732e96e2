/*
 * Builds, feeds and tears down the two boards of maps 2001 and 2002. OnMapLoaded creates them and
 * asks the server for notices; InsertString then keeps each record in m_Strings and hands its text
 * to the nation board's scroll strip under the same key. Tick drops expired notices, turns the
 * ranking board to its next list and only then ticks both boards. Either board pointer may be
 * null, so the methods test it before use, and without a nation board incoming notices and points
 * are ignored.
 */
#include "windows/war/WarSignBoard.h"

#include "data/WorldRankManager.h"
#include "engine/SignBoard.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/DebugOut.h"
#include "windows/war/WarDrawing.h"
#include "windows/war/WarWindowHost.h"

#include <cstring>

namespace
{
constexpr uint16_t kSignBoardMapB = 2001, kSignBoardMapA = 2002;
constexpr int32_t kNoticeStripKey = 1;
constexpr int kSignBoardFontSize = 9;
constexpr COLORREF kWarRankFirstColour = 0x00A8FF, kWarRankColour = 0xFFFFFF;

// One column of a ranking row: x and width place the cell, textWidth goes to AddCell as its
// separate text size. The row's y and height are supplied by BuildRankingBoard.
struct WAR_SIGN_AREA
{
    float x, width;
    int32_t textWidth;
};
// The ranking board's columns: position, guild, value, service and name, influence. The first
// ranker takes the top row (keys 1..5), ranker k the keys 5k + 1 .. 5k + 5 below it.
constexpr WAR_SIGN_AREA kWarRankHeader[5] = {{8.5f, 12.4f, 25}, {16.2f, 18.4f, 70}, {34.5f, 12.4f, 50}, {46.5f, 36.0f, 100},
                                      {78.5f, 12.4f, 25}};
constexpr WAR_SIGN_AREA kWarRankRow[5] = {{9.1f, 12.4f, 35}, {16.2f, 18.4f, 80}, {34.5f, 12.4f, 60}, {46.5f, 36.0f, 110},
                                   {78.7f, 12.4f, 35}};
// Only four heights, for rankers 2 to 5: the first ranker sits in the header row, whose y is fixed
// at 23.0.
constexpr float kWarRankRowY[4] = {28.3f, 32.3f, 36.3f, 40.3f};
// Indexed by ranking kind 0 to 2, in the order RotateRanking uses to pick the value column, so
// both must change together.
const char* const kWarRankTitles[3] = {"LEVEL", "FAME", "PVP"};

// Folds "no manager" and "manager not available" into one null, so callers need a single test.
CWorldRankManager* WarSignBoardRanks()
{
    CWorldRankManager* ranks = GetAppWorldRankManager();
    return ranks && ranks->IsAvailable() ? ranks : nullptr;
}
} // namespace

// Defined here and not in the header, because there CSignBoard is only declared and unique_ptr
// needs the complete type.
CWarSignBoard::CWarSignBoard() = default;

CWarSignBoard::~CWarSignBoard()
{
    DeleteBoards();
}

// Device objects are released before the board itself is destroyed. m_Strings is left alone, so
// the notices outlive the boards.
void CWarSignBoard::DeleteBoards()
{
    for (auto* board : {&m_pNationBoard, &m_pRankingBoard})
        if (*board)
        {
            (*board)->DeleteDeviceObjects();
            board->reset();
        }
}

HRESULT CWarSignBoard::OnMapLoaded(uint16_t map)
{
    if (map != kSignBoardMapB && map != kSignBoardMapA)
    {
        if (m_pNationBoard) DeleteBoards();
        return E_FAIL;
    }
    if (m_pNationBoard) DeleteBoards();
    // The influence is read once per load; a later change shows on the board only after the next
    // OnMapLoaded.
    const uint8_t influence = OwnInfluence();
    const bool b = map == kSignBoardMapB;
    m_pNationBoard = b ? std::make_unique<CSignBoard>(0, 71.601f, 33.869f, 0x3497FD, 801.281f, 328.0f, 5105.23f, 0.0f,
                                                      -1.57f, 0.0f, 0)
                       : std::make_unique<CSignBoard>(0, 71.601f, 33.869f, 0xFDFC00, 817.827f, 988.097f, 5169.648f,
                                                      0.0f, -1.57f, 0.0f, 0);
    m_pNationBoard->SetText(b ? "SignBoard02" : "SignBoard04");
    // Only the own nation's board shows the points and the notices.
    if (influence & (b ? 2 : 4))
    {
        // Map 2001 wants influence bit 2, map 2002 bit 4. An influence of 4 on map 2001 gives 4 &
        // 2 = 0, so that board gets its picture but no cell and no strip.
        m_pNationBoard->AddCellRow(9, 1.5f, b ? 8.0f : 6.0f, 67.0f, 19.5f, 70, 30);
        m_pNationBoard->AddScrollArea(kNoticeStripKey, 1.5f, 29.5f, 69.0f, 3.4f, 200, 30, 0.1f, 1);
    }
    RequestStringList();
    // The sole place the ranking board is made: if the ranks are not available at this moment,
    // there is none until a later load.
    if (WarSignBoardRanks() && !m_pRankingBoard) BuildRankingBoard(map);
    return S_OK;
}

// Only lays out empty cells; RotateRanking fills them later by key. Key 0 is the title, so the
// columns start at key 1.
void CWarSignBoard::BuildRankingBoard(uint16_t map)
{
    m_pRankingBoard = map == kSignBoardMapB
                          ? std::make_unique<CSignBoard>(0, 98.0f, 47.0f, 0xFFFFFF, 1545.0f, 404.0f, 5150.0f, 0.0f,
                                                         1.57f, 0.0f, 0)
                          : std::make_unique<CSignBoard>(0, 98.0f, 47.0f, 0xFFFFFF, 1724.0f, 1065.0f, 5151.0f, 0.0f,
                                                         1.57f, 0.0f, 0);
    m_pRankingBoard->SetText("WBoard");
    m_pRankingBoard->AddCell(0, 5.5f, 13.0f, 50.0f, 3.4f, 100, 30);
    for (int c = 0; c < 5; ++c)
        m_pRankingBoard->AddCell(c + 1, kWarRankHeader[c].x, 23.0f, kWarRankHeader[c].width, 3.4f, kWarRankHeader[c].textWidth, 30);
    // Starts at 1 because row 0 was laid out above from the header columns. The last cell, r = 4
    // and c = 4, gets key 25 at height kWarRankRowY[3] = 40.3.
    for (int r = 1; r <= 4; ++r)
        for (int c = 0; c < 5; ++c)
            m_pRankingBoard->AddCell(5 * r + c + 1, kWarRankRow[c].x, kWarRankRowY[r - 1], kWarRankRow[c].width, 3.4f,
                                     kWarRankRow[c].textWidth, 40);
}

void CWarSignBoard::RestoreDeviceObjects()
{
    // A board that fails to restore is dropped for good and its pointer becomes null, which the
    // other methods take as "no board"; the other board is kept.
    for (auto* board : {&m_pNationBoard, &m_pRankingBoard})
        if (*board && FAILED((*board)->RestoreDeviceObjects()))
        {
            (*board)->DeleteDeviceObjects();
            board->reset();
        }
}

void CWarSignBoard::InvalidateDeviceObjects()
{
    if (m_pNationBoard) m_pNationBoard->InvalidateDeviceObjects();
    if (m_pRankingBoard) m_pRankingBoard->InvalidateDeviceObjects();
}

void CWarSignBoard::DeleteDeviceObjects()
{
    DeleteBoards();
}

void CWarSignBoard::Render(float* bias)
{
    if (m_pNationBoard) m_pNationBoard->Render(bias);
    if (m_pRankingBoard) m_pRankingBoard->Render(bias);
}

// Takes a notice off the strip by setting its item value to 0; the caller removes the entry from
// m_Strings itself.
void CWarSignBoard::MarkRemoved(int32_t key)
{
    if (m_pNationBoard) m_pNationBoard->SetItemValue(kNoticeStripKey, key, 0);
}

void CWarSignBoard::Tick(float dt)
{
    if (m_pNationBoard)
    {
        const CDateTime now = CDateTime::Now();
        // The index moves on only when nothing was erased, since erasing shifts the next entry
        // into slot i.
        for (size_t i = 0; i < m_Strings.size();)
        {
            if (m_Strings[i].EndTime.DiffSeconds(now) < 0)
            {
                MarkRemoved(m_Strings[i].Key);
                m_Strings.erase(m_Strings.begin() + static_cast<std::ptrdiff_t>(i));
            }
            else
                ++i;
        }
    }
    // The ranks are tested again on every tick, as RotateRanking uses the manager without a null
    // check.
    if (m_pRankingBoard && WarSignBoardRanks())
    {
        if (m_bRankingShown) m_fRankingTimer += dt;
        // With nothing shown, the search is repeated every tick; once a list is up, it stays for
        // kRankingSeconds.
        if (!m_bRankingShown || m_fRankingTimer >= kRankingSeconds) RotateRanking();
    }
    if (m_pNationBoard) m_pNationBoard->Tick(dt);
    if (m_pRankingBoard) m_pRankingBoard->Tick(dt);
}

// Shows the next ranking kind that has a ranker. Needs the ranking board and an available rank
// manager, both of which Tick ensures.
void CWarSignBoard::RotateRanking()
{
    CWorldRankManager* ranks = WarSignBoardRanks();
    m_fRankingTimer = 0.0f;
    int kind = m_nRankingKind;
    bool found = false;
    // Three kinds are tried in a circle, so the current one is also reached again: from kind 1 the
    // order is 2, 0, 1, then 2 once more. The initial -1 leads to kind 0. If all are empty,
    // m_nRankingKind keeps its value.
    for (int attempt = 0; attempt < 4 && !found; ++attempt)
    {
        kind = kind >= 2 || kind < 0 ? 0 : kind + 1;
        found = ranks->GetRankerCount(1, kind, 0, 0) > 0;
    }
    if (!found)
    {
        m_bRankingShown = 0;
        return;
    }
    m_nRankingKind = kind;
    m_bRankingShown = 1;
    const char* face = GetAppFontFaceName();
    m_pRankingBoard->AddTextItem(0, 0, face, kSignBoardFontSize, WarFormat("%s", kWarRankTitles[kind]).c_str(),
                                 kWarRankFirstColour);
    for (int k = 0; k < 5; ++k)
    {
        // Ranks with no ranker use a zeroed record, so they overwrite the previous list's text.
        // With three rankers, rows 4 and 5 show their position and the value 0.
        const WRK_RANKER_INFO* found = ranks->GetRanker(1, kind, 0, 0, k);
        WRK_RANKER_INFO empty{};
        const WRK_RANKER_INFO& ranker = found ? *found : empty;
        const int value = kind == 0 ? ranker.Level : kind == 1 ? ranker.Fame : ranker.PvpValue52;
        const std::string service = FieldText(ranker.ServiceName, sizeof(ranker.ServiceName));
        const std::string name = FieldText(ranker.CharacterName, sizeof(ranker.CharacterName));
        // The slash appears only when both parts exist; otherwise the sum is just the one that is
        // not empty.
        const std::string who = !service.empty() && !name.empty() ? service + "/" + name : service + name;
        const std::string texts[5] = {WarFormat("%d", k + 1), FieldText(ranker.GuildName, sizeof(ranker.GuildName)),
                                      WarFormat("%d", value), who,
                                      FieldText(ranker.InfluenceName, sizeof(ranker.InfluenceName))};
        // Keys must match BuildRankingBoard: the third ranker's name, k = 2 and c = 3, goes to 5 *
        // 2 + 3 + 1 = 14.
        for (int c = 0; c < 5; ++c)
            m_pRankingBoard->AddTextItem(5 * k + c + 1, 0, face, kSignBoardFontSize, texts[c].c_str(),
                                         k == 0 ? kWarRankFirstColour : kWarRankColour);
    }
}

void CWarSignBoard::InsertString(std::span<const uint8_t> record)
{
    if (!m_pNationBoard) return;
    WAR_SIGN_BOARD_STRING entry{};
    if (record.size() < sizeof(entry))
    {
        DbgOut("sign board string of %zu bytes dropped: too short\n", record.size());
        return;
    }
    std::memcpy(&entry, record.data(), sizeof(entry));
    // The text comes from the network and may fill all 64 bytes, so the last one is forced to 0
    // before it is used as a C string.
    entry.Text[sizeof(entry.Text) - 1] = 0;
    m_Strings.push_back(entry);
    m_pNationBoard->AddScrollText(kNoticeStripKey, GetAppFontFaceName(), kSignBoardFontSize, entry.Key, entry.Text);
}

// Removes the first entry with the key and stops; an unknown key changes nothing.
void CWarSignBoard::DeleteString(int32_t key)
{
    if (!m_pNationBoard) return;
    for (size_t i = 0; i < m_Strings.size(); ++i)
        if (m_Strings[i].Key == key)
        {
            m_Strings.erase(m_Strings.begin() + static_cast<std::ptrdiff_t>(i));
            MarkRemoved(key);
            return;
        }
}

void CWarSignBoard::UpdateContributionPoint(std::span<const uint8_t> body)
{
    if (!m_pNationBoard || body.size() < 8) return;
    int32_t points = 0;
    // Copied with memcpy because the body is a plain byte span with no alignment promise.
    std::memcpy(&points, body.data() + 4, sizeof(points));
    m_pNationBoard->ShowText("Arial Black", 15, GroupedNumber(points).c_str());
}

void CWarSignBoard::ClearStrings()
{
    if (!m_pNationBoard) return;
    for (const WAR_SIGN_BOARD_STRING& entry : m_Strings) m_pNationBoard->RemoveScrollText(kNoticeStripKey, entry.Key);
    m_Strings.clear();
}

// Needs no board. The number printed before each text is the key DeleteString looks for.
void CWarSignBoard::PrintStrings()
{
    for (const WAR_SIGN_BOARD_STRING& entry : m_Strings)
        WarHost().AddMessage(WarFormat("%d. %s", entry.Key, entry.Text).c_str(), WAR_CITY_COLOUR, WAR_SYSTEM_LINE);
}

void CWarSignBoard::RequestStringList()
{
    // Sends the key of the last string received that is still held, or -1 when none is: with keys
    // 3 and 7 held it sends 7.
    const int32_t last = m_Strings.empty() ? -1 : m_Strings.back().Key;
    WarHost().SendField(FieldRequests::WarReqSignBoardStringList(last));
}
