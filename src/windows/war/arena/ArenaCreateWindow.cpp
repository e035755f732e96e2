/*
 * Runs a small dialog that collects an arena mode, a team size and up to five password digits and
 * sends them as a create-team request. Open resets the form, SetCreateInfo then fills it from a
 * message body, and the mouse and key handlers edit the selection that Render draws. A press works
 * the two drop-down lists and the button looks; a release runs a button and decides whether the
 * password field takes keys. Drawing and hit tests repeat the same offsets from m_nX and m_nY, so
 * both must change together.
 */
#include "windows/war/arena/ArenaCreateWindow.h"

#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "platform/Window.h"
#include "ui/KeyDigits.h"
#include "windows/war/WarDrawing.h"
#include "windows/war/WarWindowBase.h"
#include "windows/war/WarWindowHost.h"

#include <cstring>

namespace
{
constexpr int kArenaPasswordDigits = 5;
// In a key message the low word is the repeat count and the next byte the scan code, here 1 and
// 0x0E. Auto-repeat sets a further bit, so holding the key erases only one digit.
constexpr LPARAM kArenaBackspaceKey = 0xE0001;
constexpr COLORREF kArenaCreateYellow = 0x00FFFF;
constexpr COLORREF kArenaCreateWhite = 0xFFFFFF;

const char* ArenaModeText(int mode)
{
    return mode == 1 ? "死亡竞赛" : "回合竞赛";
}

// The edges themselves are outside: the create button, from 136 to 174, answers to offsets 137 to
// 173.
bool InsideOpen(int px, int py, int left, int top, int right, int bottom)
{
    return px > left && px < right && py > top && py < bottom;
}
} // namespace

CArenaCreateWindow::CArenaCreateWindow(CSceneNode* owner)
    : m_pImages(AddNewChild<CWarImages>()),
      m_pText(AddNewChild<CWarTextLines>(9, 0, 128, 32))
{
    m_pParent = owner;
}

CArenaCreateWindow::~CArenaCreateWindow() = default;

HRESULT CArenaCreateWindow::InitDeviceObjects()
{
    // The number in the name is the button state the mouse handlers set: 0 under the pointer, 1
    // pressed, 3 at rest.
    m_pImages->LoadRange(*this, "scre%d", 0, 3);
    m_pImages->LoadRange(*this, "shmcan0%d", 0, 3);
    for (const char* name : {"arecreate", "cbcount", "cbamode"}) m_pImages->Load(*this, name);
    m_pText->InitDeviceObjects();
    return S_OK;
}

HRESULT CArenaCreateWindow::DeleteDeviceObjects()
{
    DbgOut("Arena Create DeleteDeviceObjects()\n");
    CUIWindow::DeleteDeviceObjects();
    return S_OK;
}

// SetCreateInfo has to come after this, since it lists the sizes of the mode chosen here.
void CArenaCreateWindow::Open()
{
    m_bVisible = 1;
    m_nSelectedSizeIndex = 0;
    std::memset(m_szPassword, 0, sizeof(m_szPassword));
    m_nSelectedMode = 1;
}

void CArenaCreateWindow::Close()
{
    m_bVisible = 0;
    m_SizeList.clear();
    std::memset(m_szPassword, 0, sizeof(m_szPassword));
}

void CArenaCreateWindow::SetPosition(int x, int y)
{
    m_nX = x;
    m_nY = y;
}

void CArenaCreateWindow::SetCreateInfo(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto count = reader.read<uint8_t>();
    // Checked before anything is cleared, so a body too short for its count leaves the earlier
    // choices in place.
    if (!reader.needRecords(count, sizeof(ARENA_CREATE_CHOICE)))
    {
        DbgOut("arena creation choices of %zu bytes dropped: %u entries do not fit\n", body.size(), count);
        return;
    }
    m_nModeCount = 0;
    m_nLastMode = -1;
    m_Choices.clear();
    for (unsigned i = 0; i < count; ++i)
    {
        ARENA_CREATE_CHOICE choice{};
        choice.Mode = reader.read<uint8_t>();
        choice.Size = reader.read<uint8_t>();
        // This counts runs of equal modes, so entries must come grouped: (1,2), (1,4), (2,3) give
        // two modes, while the modes 1, 2, 1 would give three. No byte equals the starting -1, so
        // the first entry always counts.
        if (choice.Mode != m_nLastMode)
        {
            ++m_nModeCount;
            m_nLastMode = choice.Mode;
        }
        m_Choices.push_back(choice);
    }
    m_SizeList.clear();
    for (const ARENA_CREATE_CHOICE& choice : m_Choices)
        if (choice.Mode == m_nSelectedMode) m_SizeList.push_back(choice.Size);
    // With mode 1 selected, the entries above give the sizes 2 and 4, and index 0 picks 2. An
    // index past the list keeps the former size.
    if (m_nSelectedSizeIndex >= 0 && static_cast<size_t>(m_nSelectedSizeIndex) < m_SizeList.size())
        m_nSelectedSize = m_SizeList[m_nSelectedSizeIndex];
}

void CArenaCreateWindow::CreateTeam()
{
    IWarWindowHost& host = WarHost();
    if (host.IsWarInProgress())
    {
        host.AddMessage("势力战正在进行,无法参与.", WAR_REFUSAL_COLOUR, WAR_SYSTEM_LINE);
        return;
    }
    if (host.IsArenaFlagSet(1))
    {
        host.AddMessage("已进入阿雷纳等待房间。", WAR_REFUSAL_COLOUR, WAR_SYSTEM_LINE);
        return;
    }
    const std::string_view password(m_szPassword, strnlen(m_szPassword, kArenaPasswordDigits));
    host.SendField(FieldRequests::ArenaCreateTeam(static_cast<uint8_t>(m_nSelectedMode), m_nSelectedSize,
                                                  host.ArenaClientIndex(), password));
}

void CArenaCreateWindow::Render()
{
    if (!m_bVisible) return;
    const float x = static_cast<float>(m_nX), y = static_cast<float>(m_nY);
    m_pText->Begin();
    m_pImages->Draw("arecreate", x, y);
    m_pImages->Draw(WarFormat("scre%d", m_nCreateState), x + 136, y + 168);
    m_pImages->Draw(WarFormat("shmcan0%d", m_nCancelState), x + 179, y + 168);
    m_pText->DrawRight(x + 117, y + 53, kArenaCreateWhite, WarFormat("%d", m_nSelectedSize));
    m_pText->DrawCentred(x + 147, y + 81, kArenaCreateWhite, ArenaModeText(m_nSelectedMode));
    if (m_bSizeListOpen)
        for (size_t k = 0; k < m_SizeList.size(); ++k)
        {
            // Rows lie 15 pixels apart from offset 69, the same figures OnLButtonDown uses to find
            // the row; the third starts at 99.
            m_pImages->Draw("cbcount", x + 100, y + 69 + 15.0f * k);
            m_pText->DrawRight(x + 117, y + 68 + 15.0f * k, kArenaCreateYellow, WarFormat("%d", m_SizeList[k]));
        }
    if (m_bModeListOpen)
        for (int k = 0; k < m_nModeCount; ++k)
        {
            m_pImages->Draw("cbamode", x + 100, y + 97 + 15.0f * k);
            m_pText->DrawCentred(x + 147, y + 96 + 15.0f * k, kArenaCreateYellow, k == 0 ? "死亡竞赛" : "回合竞赛");
        }
    // The digits are masked, one mark per digit.
    const std::string masked(strnlen(m_szPassword, kArenaPasswordDigits), '*');
    // The underscore serves as a caret and shows even before the first digit.
    if (m_bPasswordActive) m_pText->Draw(x + 106, y + 110, kArenaCreateWhite, masked + "_");
    else if (!masked.empty()) m_pText->Draw(x + 106, y + 110, kArenaCreateWhite, masked);
}

int CArenaCreateWindow::ButtonUnder(int px, int py) const
{
    if (InsideOpen(px, py, m_nX + 136, m_nY + 168, m_nX + 174, m_nY + 185)) return 1;
    if (InsideOpen(px, py, m_nX + 179, m_nY + 168, m_nX + 217, m_nY + 185)) return 2;
    return 0;
}

int CArenaCreateWindow::WndProc(UINT msg, WPARAM, LPARAM lParam)
{
    if (!m_bVisible) return UI_MESSAGE_NOT_CONSUMED;
    switch (msg)
    {
    case WM_KEYDOWN:
        if (!m_bPasswordActive) break;
        if (lParam == kArenaBackspaceKey)
        {
            const size_t digits = strnlen(m_szPassword, kArenaPasswordDigits);
            if (digits > 0) m_szPassword[digits - 1] = 0;
        }
        else if (const int digit = DigitOfKeyMessage(lParam); digit >= 0)
        {
            const size_t digits = strnlen(m_szPassword, kArenaPasswordDigits);
            // A sixth digit is ignored. The bytes behind the text are always zero, so the longer
            // text is still terminated.
            if (digits < kArenaPasswordDigits) m_szPassword[digits] = static_cast<char>('0' + digit);
        }
        break;
    case WM_MOUSEMOVE:
    {
        const POINT pt = WarUiPoint(lParam);
        const int under = ButtonUnder(pt.x, pt.y);
        m_nCreateState = under == 1 ? 0 : 3;
        m_nCancelState = under == 2 ? 0 : 3;
        break;
    }
    case WM_LBUTTONDOWN:
    {
        const POINT pt = WarUiPoint(lParam);
        OnLButtonDown(pt.x, pt.y);
        break;
    }
    case WM_LBUTTONUP:
    {
        const POINT pt = WarUiPoint(lParam);
        OnLButtonUp(pt.x, pt.y);
        break;
    }
    default:
        break;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

void CArenaCreateWindow::OnLButtonDown(int px, int py)
{
    const int x = m_nX, y = m_nY;
    if (m_bSizeListOpen && px > x + 100 && px < x + 132)
    {
        // A press above the list wraps to a huge row, as the unsigned division does.
        const unsigned index = static_cast<unsigned>(py - y - 69) / 15u;
        // Offset 90 gives (90 - 69) / 15 = 1, the second size. A press in the list's column closes
        // the list even when it hits no row, and it never reaches the buttons.
        if (index < m_SizeList.size())
        {
            m_nSelectedSizeIndex = static_cast<int>(index);
            m_nSelectedSize = m_SizeList[index];
        }
        m_bSizeListOpen = 0;
        return;
    }
    if (m_bModeListOpen && px > x + 100 && px < x + 202)
    {
        const unsigned index = static_cast<unsigned>(py - y - 97) / 15u;
        // Rows stand for the modes from 1 up: offset 115 gives row 1 and so mode 2.
        if (index < m_nModeCount) m_nSelectedMode = static_cast<int>(index) + 1;
        m_bModeListOpen = 0;
        return;
    }
    const int under = ButtonUnder(px, py);
    m_nCreateState = under == 1 ? 1 : 3;
    m_nCancelState = under == 2 ? 1 : 3;
    // At most one list is open. A press beside the open size list closes it here, and because the
    // size flag is settled first, the same press can open the mode list.
    m_bSizeListOpen = !m_bModeListOpen && InsideOpen(px, py, x + 100, y + 54, x + 132, y + 69) ? 1 : 0;
    m_bModeListOpen = !m_bSizeListOpen && InsideOpen(px, py, x + 100, y + 82, x + 202, y + 97) ? 1 : 0;
}

void CArenaCreateWindow::OnLButtonUp(int px, int py)
{
    const int under = ButtonUnder(px, py);
    if (under == 1)
    {
        m_nCreateState = 0;
        // CreateTeam reads the password that Close wipes, so it must run first. The dialog closes
        // even when the request was refused.
        CreateTeam();
        Close();
    }
    else if (under == 2)
    {
        m_nCancelState = 0;
        Close();
    }
    else
    {
        m_nCreateState = m_nCancelState = 3;
    }
    // A release anywhere outside the field, on a button included, ends digit entry.
    m_bPasswordActive = InsideOpen(px, py, m_nX + 100, m_nY + 110, m_nX + 185, m_nY + 125) ? 1 : 0;
}
