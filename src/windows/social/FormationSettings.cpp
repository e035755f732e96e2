// The own formation's settings on the formation page: the title, password and level boxes, the
// join-mode radios, the experience, item and shape lists, the voice marks, the volume knob, and
// the master's apply that sends them.
#include "windows/social/FormationWindow.h"

#include "core/GbkText.h"
#include "faces/Faces.h"
#include "faces/SocialWindows.h"
#include "faces/UiServices.h"
#include "net/IMRequests.h"
#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "platform/Keys.h"
#include "ui/ImeContext.h"
#include "ui/TextInput.h"
#include "ui/UIWindow.h"
#include "windows/social/ChatWindowHost.h"
#include "windows/social/FormationChoices.h"
#include "windows/social/PageFonts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
constexpr DWORD kFormationSettingText = 0xDEDEDE;
constexpr int kFormationSettingBoxHeight = 16;
constexpr int kFormationSettingListWidth = 110;
constexpr int kFormationSettingListHeight = 17;
constexpr int kFormationSettingEntryHeight = 13;
constexpr int kFormationSettingRadioSize = 12;
constexpr int kFormationSettingGroupCall = 2;
constexpr int kFormationSettingPasswordLimit = 4;

// Where each box sits from the page corner, and how wide its click area is.
struct FORMATION_SETTING_BOX_PLACE
{
    int dx, dy, width;
};
constexpr FORMATION_SETTING_BOX_PLACE kFormationSettingBoxes[4] = {
    {93, 87, 140}, {127, 164, 50}, {127, 182, 40}, {187, 182, 40}};

struct FORMATION_SETTING_LIST_PLACE
{
    int dx, dy, openDy;
};
constexpr FORMATION_SETTING_LIST_PLACE kFormationSettingLists[3] = {{138, 224, 241}, {138, 242, 259}, {258, 107, 124}};

// Font lines after the member rows, the list's columns and the member frames.
constexpr size_t kFormationSettingFonts = 200;

bool FormationSettingHit(POINT at, int left, int top, int width, int height)
{
    return at.x >= left && at.x < left + width && at.y >= top && at.y < top + height;
}

// The decimal value of a level box, read from at most its first five characters.
int32_t FormationSettingLevel(const std::string& text)
{
    return static_cast<int32_t>(std::strtol(text.substr(0, 5).c_str(), nullptr, 10));
}
} // namespace

std::string* CFormationWindow::BoxText(int box)
{
    switch (box)
    {
    case BOX_TITLE: return &m_strTitle;
    case BOX_PASSWORD: return &m_strPassword;
    case BOX_MIN_LEVEL: return &m_strMinLevel;
    case BOX_MAX_LEVEL: return &m_strMaxLevel;
    default: return nullptr;
    }
}

void CFormationWindow::ShowPartyInfo()
{
    m_strTitle.assign(m_PageRecord.Title, strnlen(m_PageRecord.Title, TITLE_LIMIT));
    char password[kFormationSettingPasswordLimit + 1] = {};
    if (m_PageRecord.JoinMode == 1)
        CopyGbkText(password, sizeof(password),
                    std::string_view(m_PageRecord.Password, strnlen(m_PageRecord.Password, sizeof(m_PageRecord.Password))));
    m_strPassword = password;
    m_strMinLevel = std::to_string(m_PageRecord.MinLevel).substr(0, LEVEL_DIGITS);
    m_strMaxLevel = std::to_string(m_PageRecord.MaxLevel).substr(0, LEVEL_DIGITS);
    // A choice the lists do not have shows as their first.
    const int values[3] = {m_PageRecord.ExperienceDistribution, m_PageRecord.ItemDistribution, m_PageRecord.Shape};
    for (int i = 0; i < 3; ++i)
        m_nListChoice[i] = values[i] >= 0 && values[i] < kFormationChoices[i].count ? values[i] : 0;
    m_nOpenList = LIST_NONE;
}

void CFormationWindow::ReadPartyInfo()
{
    std::memset(m_PageRecord.Title, 0, sizeof(m_PageRecord.Title));
    CopyGbkText(m_PageRecord.Title, TITLE_LIMIT + 1, m_strTitle);
    std::memset(m_PageRecord.Password, 0, sizeof(m_PageRecord.Password));
    if (m_PageRecord.JoinMode == 1)
        CopyGbkText(m_PageRecord.Password, kFormationSettingPasswordLimit + 1, m_strPassword);
    m_PageRecord.MinLevel = FormationSettingLevel(m_strMinLevel);
    m_PageRecord.MaxLevel = FormationSettingLevel(m_strMaxLevel);
    m_PageRecord.Shape = m_nListChoice[LIST_SHAPE];
    m_PageRecord.ExperienceDistribution = static_cast<uint8_t>(m_nListChoice[LIST_EXPERIENCE]);
    m_PageRecord.ItemDistribution = static_cast<uint8_t>(m_nListChoice[LIST_ITEMS]);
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
    if (m_PageRecord.JoinMode == 0)
    {
        std::fill(m_strPassword.begin(), m_strPassword.end(), '\0');
        m_strPassword.clear();
        if (m_nFocusBox == BOX_PASSWORD) m_nFocusBox = BOX_NONE;
    }
}

std::string CFormationWindow::GetTitleShown() const
{
    return m_nFocusBox == BOX_TITLE ? m_strTitle + g_ImeContext.m_strComposition + "_" : m_strTitle;
}

void CFormationWindow::EndTextEntry()
{
    if (m_nFocusBox == BOX_TITLE)
    {
        // The title keeps what was committed; a composition still open goes with the input method.
        Host().ClearTextInput();
        Host().EnableIme(false);
    }
    m_nFocusBox = BOX_NONE;
}

int CFormationWindow::OnSettingsKey(UINT msg, WPARAM wParam, LPARAM lParam)
{
    std::string* text = BoxText(m_nFocusBox);
    if (!text || Host().OwnFormationRole() != 1) return UI_MESSAGE_NOT_CONSUMED;
    switch (msg)
    {
    case WM_INPUTLANGCHANGE:
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_SETCONTEXT:
        // The title box shows what the input method composes; its committed text comes as characters.
        if (m_nFocusBox != BOX_TITLE) return UI_MESSAGE_NOT_CONSUMED;
        if (CTextInput* input = Host().TextInput()) input->OnWindowMessage(GetAppWindow(), msg, wParam, lParam);
        return UI_MESSAGE_CONSUMED;
    default:
        break;
    }
    if (msg == WM_KEYDOWN)
    {
        if (wParam != VK_BACK) return UI_MESSAGE_NOT_CONSUMED;
        if (!text->empty())
        {
            // A whole character goes, not half of one.
            text->erase(GbkLastCharStart(*text));
        }
        return UI_MESSAGE_CONSUMED;
    }
    if (msg != WM_CHAR) return UI_MESSAGE_NOT_CONSUMED;
    const char c = static_cast<char>(wParam & 0xFF);
    if (static_cast<unsigned char>(c) < 0x20) return UI_MESSAGE_CONSUMED;
    switch (m_nFocusBox)
    {
    case BOX_TITLE:
        if (GbkTypedByteFits(text->size(), TITLE_LIMIT, static_cast<uint8_t>(c), m_TitleTyping)) text->push_back(c);
        break;
    case BOX_PASSWORD:
        if (text->size() < static_cast<size_t>(kFormationSettingPasswordLimit) && static_cast<unsigned char>(c) < 0x80)
            text->push_back(c);
        break;
    default:
        if (text->size() < LEVEL_DIGITS && c >= '0' && c <= '9') text->push_back(c);
        break;
    }
    return UI_MESSAGE_CONSUMED;
}

int CFormationWindow::OnSettingsPress(POINT at)
{
    const int x = m_nX, y = m_nY;
    for (int box = BOX_TITLE; box <= BOX_MAX_LEVEL; ++box)
    {
        // The password box is there only while joining needs a password.
        if (box == BOX_PASSWORD && m_PageRecord.JoinMode != 1) continue;
        const FORMATION_SETTING_BOX_PLACE& place = kFormationSettingBoxes[box];
        if (!FormationSettingHit(at, x + place.dx, y + place.dy, place.width, kFormationSettingBoxHeight)) continue;
        EndTextEntry();
        m_nFocusBox = box;
        m_TitleTyping = GBK_TYPING::ANY;
        if (box == BOX_TITLE)
        {
            Host().ClearTextInput();
            Host().EnableIme(true);
        }
        return UI_MESSAGE_CONSUMED;
    }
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
    if (m_nOpenList != LIST_NONE)
    {
        const FORMATION_SETTING_LIST_PLACE& place = kFormationSettingLists[m_nOpenList];
        const int count = kFormationChoices[m_nOpenList].count;
        if (FormationSettingHit(at, x + place.dx, y + place.openDy, kFormationSettingListWidth,
                                kFormationSettingEntryHeight * count))
        {
            m_nListChoice[m_nOpenList] = (at.y - y - place.openDy) / kFormationSettingEntryHeight;
            m_nOpenList = LIST_NONE;
            return UI_MESSAGE_CONSUMED;
        }
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

int CFormationWindow::OnSettingsListPress(POINT at)
{
    for (int list = LIST_EXPERIENCE; list <= LIST_SHAPE; ++list)
    {
        const FORMATION_SETTING_LIST_PLACE& place = kFormationSettingLists[list];
        if (!FormationSettingHit(at, m_nX + place.dx, m_nY + place.dy, kFormationSettingListWidth,
                                 kFormationSettingListHeight))
            continue;
        // One list is open at a time: a press on a list closes the other.
        m_nOpenList = m_nOpenList == list ? LIST_NONE : list;
        return UI_MESSAGE_CONSUMED;
    }
    m_nOpenList = LIST_NONE;
    return UI_MESSAGE_NOT_CONSUMED;
}

void CFormationWindow::RenderSettings(int x, int y)
{
    if (!m_pImages || !m_pFonts) return;
    size_t line = kFormationSettingFonts;
    const std::string caretless[4] = {{}, std::string(m_strPassword.size(), '*'), m_strMinLevel, m_strMaxLevel};
    for (int box = BOX_TITLE; box <= BOX_MAX_LEVEL; ++box)
    {
        if (box == BOX_PASSWORD && m_PageRecord.JoinMode != 1)
        {
            ++line;
            continue;
        }
        const std::string shown = box == BOX_TITLE ? GetTitleShown() : caretless[box] + (m_nFocusBox == box ? "_" : "");
        const FORMATION_SETTING_BOX_PLACE& place = kFormationSettingBoxes[box];
        m_pFonts->Draw(line++, x + place.dx, y + place.dy, kFormationSettingText, shown.c_str());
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
    const int shape = m_nListChoice[LIST_SHAPE];
    if (shape >= 1 && shape <= 8)
    {
        char picture[16];
        std::snprintf(picture, sizeof(picture), "c_pf%d", shape - 1);
        m_pImages->Draw(picture, static_cast<float>(x + 391), static_cast<float>(y + 142));
    }
    m_pImages->Draw("scrl_b", static_cast<float>(x + 67 + m_nKnobOffset), static_cast<float>(y + 340));
    // The closed lists show their choice; the open one is drawn last, over the others.
    for (int list = LIST_EXPERIENCE; list <= LIST_SHAPE; ++list)
    {
        const FORMATION_SETTING_LIST_PLACE& place = kFormationSettingLists[list];
        m_pFonts->Draw(line++, x + place.dx + 2, y + place.dy + 2, kFormationSettingText,
                       kFormationChoices[list].names[m_nListChoice[list]]);
    }
    if (m_nOpenList == LIST_NONE) return;
    const FORMATION_SETTING_LIST_PLACE& place = kFormationSettingLists[m_nOpenList];
    for (int i = 0; i < kFormationChoices[m_nOpenList].count; ++i)
    {
        const int top = y + place.openDy + kFormationSettingEntryHeight * i;
        m_pImages->Draw("c_masel", static_cast<float>(x + place.dx), static_cast<float>(top),
                        static_cast<float>(kFormationSettingListWidth) / 202.0f, 1.0f);
        m_pFonts->Draw(line++, x + place.dx + 2, top, kFormationSettingText, kFormationChoices[m_nOpenList].names[i]);
    }
}
