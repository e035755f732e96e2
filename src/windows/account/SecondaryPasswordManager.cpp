/*
 * Keeps the four secondary password windows of one owner object, routes drawing, ticks and input
 * to those marked visible, and turns typed passwords into digest requests to the server.
 * Visibility is one bit per window in m_dwVisibleMask, which ShowWindow alone changes, together
 * with the opening or closing of the window itself. A request first asks MayRequest, then sends,
 * and switches the application's request word off when it went out; the result handlers switch it
 * on again and decide which windows close. The update handler tells a removal from a set or change
 * by m_nRequestKind, so the kind has to be stored before sending.
 */
#include "windows/account/SecondaryPasswordManager.h"

#include "core/MD5.h"
#include "faces/HudWindows.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "windows/account/SecondaryPasswordWindows.h"

#include <cstring>
#include <strings.h>

namespace
{
constexpr uint32_t kSecPassNoticeColour = 0xFFB4FF;
constexpr int kSecPassMessageType = 10;

// The digest text of the typed password: 32 upper-case hexadecimal digits and a NUL.
void SecPassDigest(const char* password, char (&text)[MD5_HEX_SIZE])
{
    // The raw digest is an intermediate copy of password-derived data, so it is wiped as soon as
    // its text form exists. explicit_bzero is used because a plain memset on a buffer about to die
    // may be optimised away.
    uint8_t digest[MD5_DIGEST_SIZE];
    CMD5().DigestString(password, digest);
    FormatDigestHex(digest, text);
    explicit_bzero(digest, sizeof(digest));
}

// Type and body as one message, sent as the server routing rule wants it; the request is wiped.
// The callers clear the request word only after a request that went out: its answer (or its
// error) sets the word again. A request the connection refused has no answer coming, and a word
// cleared for it would refuse every later secondary password request for the rest of the game.
bool SecPassSend(CRequest request)
{
    // With no socket manager the write is skipped and the result is false, but the wipe below
    // still runs.
    const bool sent = g_pFieldSocketManager && FieldRequests::WriteChecked(g_pFieldSocketManager, request);
    request.Wipe();
    return sent;
}
} // namespace

CSecondaryPasswordManager::CSecondaryPasswordManager() = default;

CSecondaryPasswordManager::~CSecondaryPasswordManager()
{
    // The windows are built with a pointer to this manager, so they are released while it is still
    // whole. The qualified name makes plain that no override of a derived class can run from here.
    CSecondaryPasswordManager::DeleteDeviceObjects();
}

CUIWindow* CSecondaryPasswordManager::WindowAt(int index) const
{
    switch (index)
    {
    case SECPASS_WINDOW_LOCK:
        return m_pLockWindow;
    case SECPASS_WINDOW_CONFIRM:
        return m_pConfirmWindow;
    case SECPASS_WINDOW_CHANGE:
        return m_pChangeWindow;
    case SECPASS_WINDOW_INPUT:
        return m_pInputWindow;
    default: return nullptr;
    }
}

bool CSecondaryPasswordManager::IsWindowVisible(int index) const
{
    return index >= 0 && index < 32 && (m_dwVisibleMask & (1u << index)) != 0;
}

HRESULT CSecondaryPasswordManager::InitDeviceObjects()
{
    // Makes a repeated init start from empty pointers instead of adding a second set of children.
    DeleteDeviceObjects();
    // The template lambda takes the window's class from the pointer field it is given, so one body
    // builds four different types. Game data is handed over before the window's own init runs.
    const auto make = [this]<class Window>(Window*& window)
    {
        window = AddNewChild<Window>(this);
        window->SetGameData(GetGameData());
        window->InitDeviceObjects();
    };
    make(m_pLockWindow);
    make(m_pConfirmWindow);
    make(m_pChangeWindow);
    make(m_pInputWindow);
    return S_OK;
}

HRESULT CSecondaryPasswordManager::DeleteDeviceObjects()
{
    CUIWindow::DeleteDeviceObjects();
    // The field is taken by reference so that it becomes null along with the removal; WindowAt
    // then returns null and drawing and ticking skip that window.
    const auto drop = [this](auto*& window)
    {
        if (window) RemoveChild(window);
        window = nullptr;
    };
    drop(m_pLockWindow);
    drop(m_pConfirmWindow);
    drop(m_pChangeWindow);
    drop(m_pInputWindow);
    return S_OK;
}

void CSecondaryPasswordManager::Render()
{
    // Ascending order puts later windows on top: the input window (3) is drawn over the lock panel
    // (0) that opened it.
    for (int i = 0; i < SECPASS_WINDOW_COUNT; ++i)
        if (CUIWindow* window = WindowAt(i); window && IsWindowVisible(i)) window->Render();
}

void CSecondaryPasswordManager::Tick()
{
    for (int i = 0; i < SECPASS_WINDOW_COUNT; ++i)
        if (CUIWindow* window = WindowAt(i); window && IsWindowVisible(i)) window->Tick();
}

int CSecondaryPasswordManager::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The search runs from the top down and ends at the first visible window, even if that one
    // does not consume the message. With mask 9 (bits 0 and 3) the input window gets it and the
    // lock panel does not.
    for (int i = SECPASS_WINDOW_COUNT - 1; i >= 0; --i)
        if (IsWindowVisible(i))
        {
            CUIWindow* window = WindowAt(i);
            // A bit can be set before the windows are made, so the pointer needs its own check.
            return window ? window->WndProc(msg, wParam, lParam) : UI_MESSAGE_NOT_CONSUMED;
        }
    return UI_MESSAGE_NOT_CONSUMED;
}

void CSecondaryPasswordManager::ShowWindow(int index, int show, int param)
{
    // The range guards the shift: shifting a 32-bit value by 32 or more, or by a negative count,
    // is undefined.
    if (index >= 0 && index < 32)
    {
        if (show)
            m_dwVisibleMask |= 1u << index;
        else
            m_dwVisibleMask &= ~(1u << index);
    }
    switch (index)
    {
    case SECPASS_WINDOW_LOCK:
        if (show)
        {
            // The flag pairs raise with release: showing the panel twice raises one block, and
            // hiding a panel that was not shown, as ResetWindows may do, releases none.
            if (!m_bHoldsBlock)
            {
                if (IHudWindows* main = faces::Hud()) main->RaiseBlock();
                m_bHoldsBlock = 1;
            }
            if (m_pLockWindow) m_pLockWindow->EvaluateButtons();
        }
        else if (m_bHoldsBlock)
        {
            if (IHudWindows* main = faces::Hud()) main->ReleaseBlock();
            m_bHoldsBlock = 0;
        }
        break;
    case SECPASS_WINDOW_CONFIRM:
        AppSetImeMode(show, 0);
        if (!m_pConfirmWindow) break;
        if (show)
            m_pConfirmWindow->Open();
        else
            m_pConfirmWindow->Close();
        break;
    case SECPASS_WINDOW_CHANGE:
        AppSetImeMode(show, 0);
        if (!m_pChangeWindow) break;
        if (show)
            m_pChangeWindow->Open();
        else
            m_pChangeWindow->Close();
        break;
    case SECPASS_WINDOW_INPUT:
        AppSetImeMode(show, 0);
        if (!m_pInputWindow) break;
        if (show)
            m_pInputWindow->Open(param);
        else
            m_pInputWindow->Close();
        break;
    default:
        break;
    }
}

void CSecondaryPasswordManager::ResetWindows()
{
    // Goes through ShowWindow rather than clearing the mask, so that boxes are emptied, the input
    // method mode is switched and a held block is released.
    for (int i = 0; i < SECPASS_WINDOW_COUNT; ++i) ShowWindow(i, 0, 0);
}

// A second click before the answer sends no second request, and says nothing: the first one's
// answer is on its way.
bool CSecondaryPasswordManager::MayRequest() const
{
    return GetAppRequestEnable();
}

bool CSecondaryPasswordManager::RequestLock(const char* password, int unlock)
{
    if (!MayRequest()) return false;
    char digest[MD5_HEX_SIZE];
    SecPassDigest(password, digest);
    const bool sent = SecPassSend(FieldRequests::SecondaryPasswordLock(unlock != 0, digest));
    explicit_bzero(digest, sizeof(digest));
    // The request word is cleared only now, after a successful send; OnLockResult sets it again.
    if (sent) SetAppRequestEnable(false);
    return sent;
}

// Either text may be null: its field then stays all zeros (no current password for a first
// set, no new one for a removal).
bool CSecondaryPasswordManager::SendUpdate(const char* currentPassword, const char* newPassword)
{
    char current[MD5_HEX_SIZE];
    char next[MD5_HEX_SIZE];
    // A digest buffer is filled only when its text was given, and the call below passes null for
    // the other one, so unfilled bytes are not read. Both are wiped in either case.
    if (currentPassword) SecPassDigest(currentPassword, current);
    if (newPassword) SecPassDigest(newPassword, next);
    const bool sent = SecPassSend(FieldRequests::SecondaryPasswordUpdate(currentPassword ? current : nullptr,
                                                                         newPassword ? next : nullptr));
    explicit_bzero(current, sizeof(current));
    explicit_bzero(next, sizeof(next));
    if (sent) SetAppRequestEnable(false);
    return sent;
}

bool CSecondaryPasswordManager::RequestSetPassword(const char* newPassword)
{
    if (!MayRequest()) return false;
    // Stored only after MayRequest agreed, so a refused click cannot change the kind under a
    // request whose answer is still to come.
    m_nRequestKind = SECPASS_REQUEST_SET_OR_CHANGE;
    return SendUpdate(nullptr, newPassword);
}

bool CSecondaryPasswordManager::RequestChangePassword(const char* currentPassword, const char* newPassword)
{
    if (!MayRequest()) return false;
    m_nRequestKind = SECPASS_REQUEST_SET_OR_CHANGE;
    return SendUpdate(currentPassword, newPassword);
}

bool CSecondaryPasswordManager::RequestRemovePassword(const char* password)
{
    if (!MayRequest()) return false;
    m_nRequestKind = SECPASS_REQUEST_REMOVE;
    return SendUpdate(password, nullptr);
}

void CSecondaryPasswordManager::OnLockResult(int unlock, int success)
{
    // The answer ends the wait whether it was a success or not; otherwise a refused password would
    // block the next try.
    SetAppRequestEnable(true);
    if (!success)
    {
        // The input window stays open with an empty box, ready for another attempt.
        if (m_pInputWindow) m_pInputWindow->ClearPassword();
        return;
    }
    AppAddMessage(unlock ? "\\y安全系统已解除。" : "\\y已激活安全系统。", kSecPassNoticeColour, kSecPassMessageType);
    ShowWindow(SECPASS_WINDOW_INPUT, 0, 0);
    // The lock panel may still be open below the input window, so its lock and unlock buttons are
    // switched directly.
    if (m_pLockWindow) m_pLockWindow->SetUnlocked(unlock ? 1 : 0);
}

void CSecondaryPasswordManager::OnUpdatePasswordResult(int success, int firstSet)
{
    SetAppRequestEnable(true);
    if (m_nRequestKind != SECPASS_REQUEST_REMOVE)
    {
        if (!success)
        {
            // Open is called on the window itself, not through ShowWindow: it empties the boxes
            // and puts the focus on the first one, without touching the mask.
            if (m_pChangeWindow) m_pChangeWindow->Open();
            return;
        }
        AppAddMessage("\\y安全密码已变更。", kSecPassNoticeColour, kSecPassMessageType);
        // Set and change share one request kind, so both windows are hidden, whichever of them
        // asked.
        ShowWindow(SECPASS_WINDOW_CONFIRM, 0, 0);
        ShowWindow(SECPASS_WINDOW_CHANGE, 0, 0);
        if (firstSet)
        {
            // The reset has to come before the show, because ShowWindow is what calls
            // EvaluateButtons.
            if (m_pLockWindow) m_pLockWindow->ResetButtonEvaluation();
            ShowWindow(SECPASS_WINDOW_LOCK, 1, 0);
        }
        return;
    }
    // A refused removal leaves the input window open with its text.
    if (!success) return;
    if (m_pLockWindow) m_pLockWindow->ResetButtonEvaluation();
    AppAddMessage("\\y安全系统已解除。重新激活请按F10。", kSecPassNoticeColour, kSecPassMessageType);
    ShowWindow(SECPASS_WINDOW_INPUT, 0, 0);
}
