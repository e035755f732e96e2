/*
 * Turns the formation page's actions into host requests and keeps the data the page shows.
 * Creating sends the record held by the creation window. A full record that arrives replaces
 * m_PageRecord and refreshes the role buttons and setting controls, while list parts are appended
 * to m_Entries. A further list request names the last entry held, so the list grows part by part
 * until a refresh empties it.
 */
#include "windows/social/FormationWindow.h"

#include "core/GbkText.h"
#include "net/CharacterInfo.h"
#include "net/IMRequests.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "interface/MessageBoxActions.h"
#include "windows/social/ChatWindowHost.h"
#include "windows/social/PageFonts.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
constexpr int kFormationInvitationBox = 1;
// A formation battle under way makes these questions moot: invite name, transfer, ban, leave.
constexpr int kFormationBattleMootBoxes[4] = {7, 6, 2, 3};
} // namespace

CFormationWindow::CFormationWindow(IChatWindowHost* host, CFormationCreateWindow* create)
    : m_pHost(host ? host : &GetClientChatWindowHost()), m_pCreate(create), m_Settings(SETTING_LAYOUT)
{
}

void CFormationWindow::CreateFormation()
{
    if (!m_pCreate) return;
    const CHARACTER_INFO* own = Host().OwnCharacter();
    // The record the create button built (or the mission master's), as the question was asked.
    const PARTY_INFO& record = m_pCreate->GetFormationInfo();
    Host().WriteIM(IMRequests::PartyCreate(own ? own->CharacterUniqueNumber : 0u, record));
}

void CFormationWindow::LeaveFormation()
{
    if (Host().FormationNumber() != 0) Host().LeaveFormation();
}

void CFormationWindow::SendLeaveFromArena()
{
    if (Host().FormationNumber() != 0) Host().LeaveFormationFromArena();
}

// Only mode 0 accepts; any other value leaves the invitation box open. The 64-bit number arrives
// in halves, and the high one is widened before the shift so its bits survive: high 1 and low 5
// give 4294967301.
void CFormationWindow::JoinFormation(int mode, uint32_t numberLow, uint32_t numberHigh)
{
    if (mode != 0) return;
    Host().AcceptFormationInvite(static_cast<uint64_t>(numberHigh) << 32 | numberLow);
    Host().CloseMessageBoxes(kFormationInvitationBox);
}

void CFormationWindow::SetRequestState(int state)
{
    if (state == 0)
        for (int box : kFormationBattleMootBoxes) Host().CloseMessageBoxes(box);
    m_nRequestState = state;
}

bool CFormationWindow::PickNearestPilotName(int px, int py, std::string& input)
{
    return PickOtherPilotName(px, py, input);
}

void CFormationWindow::SendInvite(const std::string& name)
{
    char invited[20] = {};
    CopyGbkText(invited, sizeof(invited), name);
    if (invited[0] == '\0') return;
    Host().WriteField(FieldRequests::PartyRequestInvite(invited));
}

void CFormationWindow::JoinSelectedFree(const char* password)
{
    if (m_nSelected < 0 || static_cast<size_t>(m_nSelected) >= m_Entries.size()) return;
    const LIST_ENTRY& entry = m_Entries[static_cast<size_t>(m_nSelected)];
    char bounded[CFormationSettingControls::PASSWORD_LIMIT + 1] = {};
    // The password is copied only for an entry that asks for one. A flagged entry with a null
    // password sends an empty string, an unflagged one sends null.
    if (entry.PasswordFlag && password) CopyGbkText(bounded, sizeof(bounded), password);
    Host().JoinFreeFormation(entry.Number, entry.PasswordFlag ? bounded : nullptr);
    // The typed password does not outlive the request.
    std::fill(std::begin(bounded), std::end(bounded), '\0');
}

void CFormationWindow::SetPartyInfo(std::span<const uint8_t> record)
{
    // A record shorter than PARTY_INFO is dropped whole and the page keeps its old one; surplus
    // bytes are ignored. The copy comes first because ShowPartyInfo fills the controls from it.
    if (record.size() < sizeof(m_PageRecord)) return;
    std::memcpy(&m_PageRecord, record.data(), sizeof(m_PageRecord));
    UpdateRoleButtons();
    ShowPartyInfo();
}

void CFormationWindow::AddPartyInfo(std::span<const uint8_t> list)
{
    orv::ByteReader reader(list);
    const uint32_t total = reader.read<uint32_t>();
    const uint32_t count = reader.read<uint32_t>();
    if (!reader.ok()) return;
    m_nListTotal = total;
    // Records past the bytes that arrived are not read.
    const size_t present = std::min<size_t>(count, reader.remaining() / LIST_RECORD_SIZE);
    // With a count of 20 but 200 bytes left, 200 / 96 gives 2 records and the last 8 bytes stay
    // unused.
    for (size_t i = 0; i < present; ++i)
    {
        std::vector<uint8_t> record(LIST_RECORD_SIZE);
        if (!reader.readBytes(record.data(), record.size())) break;
        // A text field may fill its whole width without a terminator, so strnlen bounds the read;
        // 33 bytes fit the widest field, 32, plus a terminator.
        const auto text = [&](size_t at, size_t size)
        {
            char bounded[33] = {};
            CopyGbkText(bounded, std::min(sizeof(bounded), size + 1),
                        std::string_view(reinterpret_cast<const char*>(&record[at]),
                                         strnlen(reinterpret_cast<const char*>(&record[at]), size)));
            return std::string(bounded);
        };
        const auto word = [&](size_t at)
        {
            uint32_t value = 0;
            std::memcpy(&value, &record[at], sizeof(value));
            return value;
        };
        LIST_ENTRY entry;
        std::memcpy(&entry.Number, &record[0], sizeof(entry.Number));
        // Taken before the push, so Row equals the entry's index in the whole list, not within
        // this part.
        entry.Row = static_cast<int>(m_Entries.size());
        entry.Title = text(8, 32);
        entry.SettingA = record[40];
        entry.SettingB = record[41];
        entry.PasswordFlag = word(44);
        entry.MinLevel = static_cast<int32_t>(word(56));
        entry.MaxLevel = static_cast<int32_t>(word(60));
        entry.Master = text(64, 20);
        entry.Members = record[84];
        entry.Voice = word(88);
        m_Entries.push_back(std::move(entry));
    }
    // The range is at least one page: 15 entries give range 15 and a highest scroll of 3, while 5
    // give 12 and 0. Clamping keeps the scroll position when a part is appended.
    const int highest = std::max(0, static_cast<int>(m_Entries.size()) - LIST_ROWS);
    m_nScrollRange = std::max(static_cast<int>(m_Entries.size()), LIST_ROWS);
    m_nScroll = std::clamp(m_nScroll, 0, highest);
}

void CFormationWindow::RequestPartyList()
{
    m_bListRequested = true;
    m_nListRequestSeconds = Host().ServerSeconds();
    Host().SendIM(IMRequests::PartyListInfo(m_Entries.empty() ? 0 : m_Entries.back().Number));
}

void CFormationWindow::RefreshPartyList()
{
    m_bListRefresh = true;
    // Emptied before the request, which then sends 0 instead of the last number held. The waiting
    // flag set above stays until SetWaitingAnswer clears it.
    m_Entries.clear();
    m_nSelected = -1;
    m_nScroll = 0;
    m_nScrollRange = 0;
    RequestPartyList();
}
