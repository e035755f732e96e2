// The formation creation window: opening beside the community window with its defaults, the
// record its create button builds, and the mission master's help formation.
#include "windows/social/FormationWindow.h"

#include "core/GbkText.h"
#include "faces/Faces.h"
#include "faces/SocialWindows.h"
#include "faces/UiServices.h"
#include "net/CharacterInfo.h"
#include "windows/social/ChatWindowHost.h"
#include "windows/social/VoiceOptionsPanel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr const char* kDefaultTitles[3] = {"最强ORV飞行员编队", "自由飞翔吧~！ORV", "无敌的ORV编队"};
constexpr int kLevelSpread = 14;
constexpr int kTopLevel = 100;
constexpr int kCreateOffsetX = 230;
constexpr int kCreateHalfHeight = 226;
constexpr int kCreateKnobTravel = 65;
// The screen height before the device reports one.
constexpr int kCreateFallbackHeight = 768;
constexpr int kCreateFormationCall = 2;

// The boxes (title, password, minimum and maximum level) and the lists' heads (experience, items,
// shape) from the window's corner.
constexpr CFormationSettingControls::LAYOUT kCreateSettingLayout = {
    {{97, 37, 150}, {124, 117, 50}, {124, 135, 40}, {184, 135, 40}}, {{138, 176}, {138, 194}, {22, 335}}};
} // namespace

CFormationCreateWindow::CFormationCreateWindow(IChatWindowHost* host)
    : m_pHost(host ? host : &GetClientChatWindowHost()), m_Settings(kCreateSettingLayout)
{
    SetBoxText(BOX_MIN_LEVEL, "1");
    SetBoxText(BOX_MAX_LEVEL, std::to_string(kTopLevel));
}

CFormationCreateWindow::~CFormationCreateWindow()
{
    DeleteDeviceObjects();
}

int CFormationCreateWindow::OwnLevel() const
{
    const CHARACTER_INFO* own = Host().OwnCharacter();
    return own ? own->Level : 1;
}

void CFormationCreateWindow::Show(int show, int ownerX)
{
    m_bDragging = false;
    if (!show)
    {
        // Closing only ends the typing: the password stays in its box for the next opening.
        m_bShown = false;
        EndTextEntry();
        return;
    }
    m_bShown = true;
    m_nX = ownerX + kCreateOffsetX;
    const int height = static_cast<int>(GetAppBackBufferHeight());
    m_nY = (height > 0 ? height : kCreateFallbackHeight) / 2 - kCreateHalfHeight;
    PlaceControls();
    m_nKnobOffset = std::clamp(Host().VoiceCalls().VoiceVolume(), 1, 100) * kCreateKnobTravel / 100;
    ResetDefaults();
}

void CFormationCreateWindow::ResetDefaults()
{
    m_Record = PARTY_INFO{};
    m_nShape = 0;
    const int level = OwnLevel();
    SetBoxText(BOX_MIN_LEVEL, std::to_string(level - kLevelSpread >= 1 ? level - kLevelSpread : 1));
    SetBoxText(BOX_MAX_LEVEL, std::to_string(level + kLevelSpread <= kTopLevel ? level + kLevelSpread : kTopLevel));
    SetBoxText(BOX_TITLE, kDefaultTitles[std::rand() % 3]);
    const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>();
    m_bVoiceChecked = chat && chat->GetVoiceMode() == kCreateFormationCall;
    WriteLists();
}

void CFormationCreateWindow::Show()
{
    Host().AdoptPartyInfo(reinterpret_cast<const uint8_t*>(&m_Record), m_Record.Shape);
    Show(0);
}

void CFormationCreateWindow::SetHelpRequest(uint32_t value1, uint32_t value2)
{
    m_HelpRequest[0] = value1;
    m_HelpRequest[1] = value2;
    m_bHelpRequestKept = true;
}

bool CFormationCreateWindow::EndMissionHelp(uint32_t& value)
{
    // A word set by the mission master's own formation has no invitation behind it, so there is
    // no value to send; the word still goes, or the next formation would ask for a helper.
    const bool kept = m_bHelpRequestKept && m_bMissionHelp;
    value = m_HelpRequest[0];
    m_bHelpRequestKept = false;
    m_bMissionHelp = 0;
    return kept;
}

void CFormationCreateWindow::FillPartyInfo(PARTY_INFO& out) const
{
    out = PARTY_INFO{};
    const CHARACTER_INFO* own = Host().OwnCharacter();
    out.Influence = own ? own->InfluenceType : 0;
    CopyGbkText(out.Title, sizeof(out.Title), GetBoxText(BOX_TITLE));
    out.JoinMode = m_nJoinMode == 1 ? 1 : 0;
    if (m_nExperience == 0 || m_nExperience == 1) out.ExperienceDistribution = static_cast<uint8_t>(m_nExperience);
    if (m_nItems >= 0 && m_nItems <= 2) out.ItemDistribution = static_cast<uint8_t>(m_nItems);
    if (out.JoinMode == 1) m_Settings.GetPassword(out.Password, sizeof(out.Password));
    out.PasswordPresent = out.Password[0] != '\0' ? 1 : 0;
    out.MinLevel = m_Settings.GetLevel(BOX_MIN_LEVEL);
    out.MaxLevel = m_Settings.GetLevel(BOX_MAX_LEVEL);
    out.Shape = m_nShape >= 0 && m_nShape < SHAPE_COUNT ? m_nShape : 0;
}

PARTY_INFO& CFormationCreateWindow::BuildFormationInfo()
{
    m_Record = PARTY_INFO{};
    EndTextEntry();
    FillPartyInfo(m_Record);
    return m_Record;
}

void CFormationCreateWindow::PrepareMissionFormation(const char* title)
{
    m_Record = PARTY_INFO{};
    m_nShape = 0;
    const std::string given = title ? std::string(title, strnlen(title, sizeof(m_Record.Title))) : std::string();
    SetBoxText(BOX_TITLE, given);
    CopyGbkText(m_Record.Title, sizeof(m_Record.Title), given);
    const int level = OwnLevel();
    SetBoxText(BOX_MIN_LEVEL, std::to_string(level - kLevelSpread >= 1 ? level - kLevelSpread : 1));
    SetBoxText(BOX_MAX_LEVEL, std::to_string(kTopLevel));
    m_Record.MinLevel = m_Settings.GetLevel(BOX_MIN_LEVEL);
    m_Record.MaxLevel = kTopLevel;
    m_bVoiceChecked = false;
    m_nJoinMode = 1;
    m_Record.JoinMode = 1;
    m_Record.PasswordPresent = 0;
    const CHARACTER_INFO* own = Host().OwnCharacter();
    m_Record.Influence = own ? own->InfluenceType : 0;
    m_bMissionHelp = 1;
    WriteLists();
}
