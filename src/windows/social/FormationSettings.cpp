// The own formation's settings on the formation page: the title, password and level boxes, the
// join-mode radios, the experience, item and shape lists, the voice check box, the volume knob,
// and the master's apply that sends them.
#include "windows/social/FormationWindow.h"

#include "core/GbkText.h"
#include "faces/Faces.h"
#include "faces/SocialWindows.h"
#include "faces/UiServices.h"
#include "net/IMRequests.h"
#include "net/MessageTypes.h"
#include "ui/DropDownList.h"
#include "ui/UIWindow.h"
#include "windows/social/ChatWindowHost.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr int kFormationSettingRadioSize = 12;
constexpr int kFormationSettingGroupCall = 2;

bool FormationSettingHit(POINT at, int left, int top, int width, int height)
{
    return at.x >= left && at.x < left + width && at.y >= top && at.y < top + height;
}
} // namespace

// The boxes (title, password, minimum and maximum level) and the lists' heads (experience, items,
// shape) from the page's corner; every list opens 17 pixels below its head.
const CFormationSettingControls::LAYOUT CFormationWindow::SETTING_LAYOUT = {
    {{93, 87, 140}, {127, 164, 50}, {127, 182, 40}, {187, 182, 40}}, {{138, 224}, {138, 242}, {258, 107}}};

void CFormationWindow::ShowPartyInfo()
{
    m_Settings.SetBoxText(BOX_TITLE, std::string(m_PageRecord.Title, strnlen(m_PageRecord.Title, CFormationSettingControls::TITLE_LIMIT)));
    char password[CFormationSettingControls::PASSWORD_LIMIT + 1] = {};
    if (m_PageRecord.JoinMode == 1)
        CopyGbkText(password, sizeof(password),
                    std::string_view(m_PageRecord.Password, strnlen(m_PageRecord.Password, sizeof(m_PageRecord.Password))));
    m_Settings.SetBoxText(BOX_PASSWORD, password);
    explicit_bzero(password, sizeof(password));
    m_Settings.SetBoxText(BOX_MIN_LEVEL, std::to_string(m_PageRecord.MinLevel).substr(0, CFormationSettingControls::LEVEL_DIGITS));
    m_Settings.SetBoxText(BOX_MAX_LEVEL, std::to_string(m_PageRecord.MaxLevel).substr(0, CFormationSettingControls::LEVEL_DIGITS));
    // A choice the lists do not have shows as their first.
    m_Settings.SetChoice(LIST_EXPERIENCE, m_PageRecord.ExperienceDistribution);
    m_Settings.SetChoice(LIST_ITEMS, m_PageRecord.ItemDistribution);
    m_Settings.SetChoice(LIST_SHAPE, m_PageRecord.Shape);
}

void CFormationWindow::ReadPartyInfo()
{
    std::memset(m_PageRecord.Title, 0, sizeof(m_PageRecord.Title));
    CopyGbkText(m_PageRecord.Title, CFormationSettingControls::TITLE_LIMIT + 1, m_Settings.GetBoxText(BOX_TITLE));
    std::memset(m_PageRecord.Password, 0, sizeof(m_PageRecord.Password));
    if (m_PageRecord.JoinMode == 1) m_Settings.GetPassword(m_PageRecord.Password, sizeof(m_PageRecord.Password));
    m_PageRecord.MinLevel = m_Settings.GetLevel(BOX_MIN_LEVEL);
    m_PageRecord.MaxLevel = m_Settings.GetLevel(BOX_MAX_LEVEL);
    m_PageRecord.Shape = m_Settings.GetChoice(LIST_SHAPE);
    m_PageRecord.ExperienceDistribution = static_cast<uint8_t>(m_Settings.GetChoice(LIST_EXPERIENCE));
    m_PageRecord.ItemDistribution = static_cast<uint8_t>(m_Settings.GetChoice(LIST_ITEMS));
    m_PageRecord.PasswordPresent = m_PageRecord.Password[0] != '\0' ? 1 : 0;
}

void CFormationWindow::ApplySettings()
{
    if (Host().OwnFormationRole() != 1) return;
    EndTextEntry();
    ReadPartyInfo();
    // The IM connection takes the request lock for this type; its answer or error releases it.
    Host().SendIM(IMRequests::PartyChangeInfo(m_PageRecord));
    Host().ChangeFlightFormation(m_PageRecord.Shape);
}

void CFormationWindow::SelectJoinMode(int mode)
{
    m_PageRecord.JoinMode = static_cast<uint8_t>(mode == 1 ? 1 : 0);
    if (m_PageRecord.JoinMode == 0) m_Settings.ClearPassword();
}

int CFormationWindow::OnSettingsPress(POINT at)
{
    const int x = m_nX, y = m_nY;
    // The password box takes the keyboard only while joining needs a password.
    if (m_Settings.PressBox(at, m_PageRecord.JoinMode == 1)) return UI_MESSAGE_CONSUMED;
    for (int mode = 0; mode < 2; ++mode)
        if (FormationSettingHit(at, x + 46, y + 126 + 18 * mode, kFormationSettingRadioSize, kFormationSettingRadioSize))
        {
            SelectJoinMode(mode);
            return UI_MESSAGE_CONSUMED;
        }
    // The voice check box and the second pair only show state: a press on them just redraws.
    if (FormationSettingHit(at, x + 48, y + 284, kFormationSettingRadioSize, kFormationSettingRadioSize) ||
        FormationSettingHit(at, x + 46, y + 297, kFormationSettingRadioSize, kFormationSettingRadioSize) ||
        FormationSettingHit(at, x + 46, y + 315, kFormationSettingRadioSize, kFormationSettingRadioSize))
        return UI_MESSAGE_CONSUMED;
    // Only a choice from the shape list takes the press; opening or closing it lets the press go on.
    return m_Settings.PressList(LIST_SHAPE, at) == DROPDOWN_ITEM_CHOSEN ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
}

void CFormationWindow::RenderSettings(int x, int y)
{
    if (!m_pImages) return;
    m_Settings.TickPasswordBox();
    m_Settings.RenderBoxes();
    const int shape = m_Settings.GetChoice(LIST_SHAPE);
    if (shape >= 1 && shape <= 8)
    {
        char picture[16];
        std::snprintf(picture, sizeof(picture), "c_pf%d", shape - 1);
        m_pImages->Draw(picture, static_cast<float>(x + 391), static_cast<float>(y + 142));
    }
    for (int mode = 0; mode < 2; ++mode)
        m_pImages->Draw(m_PageRecord.JoinMode == mode ? "radio_17a" : "radio_17b", static_cast<float>(x + 46),
                        static_cast<float>(y + 126 + 18 * mode));
    const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>();
    const bool groupCall = chat && chat->GetVoiceMode() == kFormationSettingGroupCall;
    m_pImages->Draw(groupCall ? "radio_a" : "radio_b", static_cast<float>(x + 48), static_cast<float>(y + 284));
    // The second pair keeps its state 1, shown as the creation window shows it: its first radio checked.
    m_pImages->Draw("radio_17a", static_cast<float>(x + 46), static_cast<float>(y + 297));
    m_pImages->Draw("radio_17b", static_cast<float>(x + 46), static_cast<float>(y + 315));
    m_pImages->Draw("scrl_b", static_cast<float>(x + 67 + m_nKnobOffset), static_cast<float>(y + 340));
    m_Settings.RenderDistributionLists();
    m_Settings.RenderShapeList();
}
