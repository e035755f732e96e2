#include "windows/social/FormationWindow.h"

#include "core/ByteReader.h"
#include "core/GbkText.h"
#include "faces/UiServices.h"
#include "net/CharacterInfo.h"
#include "net/MessageTypes.h"
#include "windows/social/ChatWindowHost.h"
#include "windows/social/PageFonts.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr const char* kDefaultTitles[3] = {"最强ORV飞行员编队", "自由飞翔吧~！ORV", "无敌的ORV编队"};
constexpr int kLevelSpread = 14;
constexpr int kTopLevel = 100;
constexpr int kFormationInvitationBox = 1;
// A formation battle under way makes these questions moot: invite name, transfer, ban, leave.
constexpr int kFormationBattleMootBoxes[4] = {7, 6, 2, 3};
constexpr int kFormationPickRadius = 50;

// The decimal value of a level box: at most 5 characters, 0 when empty or not a number.
int32_t LevelOf(const std::string& text)
{
    const std::string digits = text.substr(0, 5);
    return static_cast<int32_t>(std::strtol(digits.c_str(), nullptr, 10));
}
} // namespace

CFormationCreateWindow::CFormationCreateWindow(IChatWindowHost* host)
    : m_pHost(host ? host : &GetClientChatWindowHost())
{
}

int CFormationCreateWindow::OwnLevel() const
{
    const CHARACTER_INFO* own = Host().OwnCharacter();
    return own ? own->Level : 1;
}

void CFormationCreateWindow::Open(int open)
{
    m_bShown = open != 0;
    if (!m_bShown) return;
    m_Record = PARTY_INFO{};
    m_nShape = 0;
    const int level = OwnLevel();
    m_strMinLevel = std::to_string(level - kLevelSpread >= 1 ? level - kLevelSpread : 1);
    m_strMaxLevel = std::to_string(level + kLevelSpread <= kTopLevel ? level + kLevelSpread : kTopLevel);
    m_strTitle = kDefaultTitles[std::rand() % 3];
}

void CFormationCreateWindow::Show()
{
    Host().AdoptPartyInfo(reinterpret_cast<const uint8_t*>(&m_Record), m_Record.Shape);
    m_bShown = false;
}

void CFormationCreateWindow::SetHelpRequest(uint32_t value1, uint32_t value2)
{
    m_HelpRequest[0] = value1;
    m_HelpRequest[1] = value2;
    m_bHelpRequestKept = true;
}

bool CFormationCreateWindow::TakeHelpRequest(uint32_t& value)
{
    if (!m_bHelpRequestKept || !m_bMissionHelp) return false;
    value = m_HelpRequest[0];
    m_bHelpRequestKept = false;
    m_bMissionHelp = 0;
    return true;
}

void CFormationCreateWindow::FillPartyInfo(PARTY_INFO& out) const
{
    out = PARTY_INFO{};
    const CHARACTER_INFO* own = Host().OwnCharacter();
    out.Influence = own ? own->InfluenceType : 0;
    CopyGbkText(out.Title, sizeof(out.Title), m_strTitle);
    out.JoinMode = m_nJoinMode == 1 ? 1 : 0;
    if (m_nExperience == 0 || m_nExperience == 1) out.ExperienceDistribution = static_cast<uint8_t>(m_nExperience);
    if (m_nItems >= 0 && m_nItems <= 2) out.ItemDistribution = static_cast<uint8_t>(m_nItems);
    if (out.JoinMode == 1) CopyGbkText(out.Password, PASSWORD_LIMIT + 1, m_strPassword);
    out.PasswordPresent = out.Password[0] != '\0' ? 1 : 0;
    out.MinLevel = LevelOf(m_strMinLevel);
    out.MaxLevel = LevelOf(m_strMaxLevel);
    out.Shape = m_nShape >= 0 && m_nShape < SHAPE_COUNT ? m_nShape : 0;
}

PARTY_INFO& CFormationCreateWindow::BuildFormationInfo()
{
    FillPartyInfo(m_Record);
    return m_Record;
}

void CFormationCreateWindow::PrepareMissionFormation(const char* title)
{
    m_Record = PARTY_INFO{};
    m_nShape = 0;
    m_strTitle = title ? std::string(title, strnlen(title, sizeof(m_Record.Title))) : std::string();
    CopyGbkText(m_Record.Title, sizeof(m_Record.Title), m_strTitle);
    const int level = OwnLevel();
    m_strMinLevel = std::to_string(level - kLevelSpread >= 1 ? level - kLevelSpread : 1);
    m_strMaxLevel = std::to_string(kTopLevel);
    m_Record.MinLevel = LevelOf(m_strMinLevel);
    m_Record.MaxLevel = kTopLevel;
    m_nJoinMode = 1;
    m_Record.JoinMode = 1;
    m_Record.PasswordPresent = 0;
    const CHARACTER_INFO* own = Host().OwnCharacter();
    m_Record.Influence = own ? own->InfluenceType : 0;
    m_bMissionHelp = 1;
}

CFormationWindow::CFormationWindow(IChatWindowHost* host, CFormationCreateWindow* create)
    : m_pHost(host ? host : &GetClientChatWindowHost()), m_pCreate(create)
{
}

void CFormationWindow::CreateFormation()
{
    if (!m_pCreate) return;
    const CHARACTER_INFO* own = Host().OwnCharacter();
    const PARTY_INFO& record = m_pCreate->BuildFormationInfo();
    orv::ByteWriter message;
    message.write(T_IC_PARTY_CREATE).write(uint32_t{own ? own->CharacterUniqueNumber : 0u});
    message.writeBytes(&record, sizeof(record));
    Host().WriteIM(message.bytes().data(), static_cast<int>(message.size()));
}

void CFormationWindow::LeaveFormation()
{
    if (Host().FormationNumber() != 0) Host().LeaveFormation();
}

void CFormationWindow::SendLeaveFromArena()
{
    if (Host().FormationNumber() != 0) Host().LeaveFormationFromArena();
}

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
    if (!g_pScene) return false;
    const int width = static_cast<int>(GetAppBackBufferWidth()), height = static_cast<int>(GetAppBackBufferHeight());
    const COtherGear* nearest = nullptr;
    long best = static_cast<long>(kFormationPickRadius) * kFormationPickRadius;
    for (const auto& [index, gear] : g_pScene->m_OtherGears)
    {
        if (!gear || !gear->m_bShown || gear->m_nScreenZ <= 0) continue;
        if (gear->m_nScreenX <= 0 || gear->m_nScreenY <= 0 || gear->m_nScreenX >= width || gear->m_nScreenY >= height)
            continue;
        const long dx = gear->m_nScreenX - px, dy = gear->m_nScreenY - py;
        if (dx * dx + dy * dy >= best) continue;
        best = dx * dx + dy * dy;
        nearest = gear;
    }
    if (!nearest) return false;
    input.assign(nearest->m_Record.CharacterName,
                 strnlen(nearest->m_Record.CharacterName, sizeof(nearest->m_Record.CharacterName)));
    input += '_';
    return true;
}

void CFormationWindow::SendInvite(const std::string& name)
{
    char invited[20] = {};
    CopyGbkText(invited, sizeof(invited), name);
    if (invited[0] == '\0') return;
    orv::ByteWriter message;
    message.write(T_FC_PARTY_REQUEST_INVITE).writeBytes(invited, sizeof(invited));
    Host().WriteField(message.bytes().data(), static_cast<int>(message.size()));
}

void CFormationWindow::JoinSelectedFree(const char* password)
{
    if (m_nSelected < 0 || static_cast<size_t>(m_nSelected) >= m_Entries.size()) return;
    const LIST_ENTRY& entry = m_Entries[static_cast<size_t>(m_nSelected)];
    char bounded[CFormationCreateWindow::PASSWORD_LIMIT + 1] = {};
    if (entry.PasswordFlag && password) CopyGbkText(bounded, sizeof(bounded), password);
    Host().JoinFreeFormation(entry.Number, entry.PasswordFlag ? bounded : nullptr);
    // The typed password does not outlive the request.
    std::fill(std::begin(bounded), std::end(bounded), '\0');
}

void CFormationWindow::SetPartyInfo(std::span<const uint8_t> record)
{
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
    for (size_t i = 0; i < present; ++i)
    {
        std::vector<uint8_t> record(LIST_RECORD_SIZE);
        if (!reader.readBytes(record.data(), record.size())) break;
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
    const int highest = std::max(0, static_cast<int>(m_Entries.size()) - LIST_ROWS);
    m_nScrollRange = std::max(static_cast<int>(m_Entries.size()), LIST_ROWS);
    m_nScroll = std::clamp(m_nScroll, 0, highest);
}

void CFormationWindow::RequestPartyList()
{
    uint8_t after[8] = {};
    m_bListRequested = true;
    m_nListRequestSeconds = Host().ServerSeconds();
    if (!m_Entries.empty()) std::memcpy(after, &m_Entries.back().Number, sizeof(after));
    Host().SendIM(T_IC_PARTY_LIST_INFO, after, sizeof(after));
}

void CFormationWindow::RefreshPartyList()
{
    m_bListRefresh = true;
    m_Entries.clear();
    m_nSelected = -1;
    m_nScroll = 0;
    m_nScrollRange = LIST_ROWS;
    RequestPartyList();
}
