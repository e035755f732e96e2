#pragma once
// The in-game owner of the secondary password: it owns the four password windows, shows and hides
// them, sends the lock and password-update requests with the MD5 digest of what was typed, and
// applies the answers the main interface passes on. The lock state and the password-set flag are
// the application's.

#include "faces/CityWindows.h"
#include "ui/UIWindow.h"

#include <cstdint>

class CSecondaryPasswordChangeWindow;
class CSecondaryPasswordConfirmWindow;
class CSecondaryPasswordLockWindow;
class CSecondaryPasswordWindow;

// Window indices: also the drawing order, and the inverse of the input order.
constexpr int SECPASS_WINDOW_LOCK = 0;
constexpr int SECPASS_WINDOW_CONFIRM = 1;
constexpr int SECPASS_WINDOW_CHANGE = 2;
constexpr int SECPASS_WINDOW_INPUT = 3;
constexpr int SECPASS_WINDOW_COUNT = 4;

// Kinds of the last password-update request.
constexpr int SECPASS_REQUEST_SET_OR_CHANGE = -1;
constexpr int SECPASS_REQUEST_REMOVE = 2;

// Wire sizes: the lock body (flag and digest text), the update body (two digest texts).
constexpr size_t SECPASS_DIGEST_FIELD = 33;
constexpr size_t SECPASS_LOCK_BODY_SIZE = 1 + SECPASS_DIGEST_FIELD;
constexpr size_t SECPASS_UPDATE_BODY_SIZE = 2 * SECPASS_DIGEST_FIELD;

class CSecondaryPasswordManager : public CUIWindow, public ISecondaryPasswordManager
{
public:
    CSecondaryPasswordManager();
    ~CSecondaryPasswordManager() override;

    // The four windows are children, made by the init and restored and invalidated through the
    // scene node's forwarding; the delete releases them.
    HRESULT InitDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    // Only the highest visible window is offered the message.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void ShowWindow(int index, int show, int param);
    void ResetWindows();
    int IsAnyWindowVisible() const { return m_dwVisibleMask != 0 ? 1 : 0; }
    bool IsWindowVisible(int index) const;
    void ShowConfirmWindow() { ShowWindow(SECPASS_WINDOW_CONFIRM, 1, 0); }
    void ShowChangeWindow() { ShowWindow(SECPASS_WINDOW_CHANGE, 1, 0); }
    void ShowInputWindow(int mode) { ShowWindow(SECPASS_WINDOW_INPUT, 1, mode); }
    int GetState() const override { return m_nRequestKind; }

    // The requests with the digests of the typed texts; false when nothing was sent (another
    // request waits for its answer, or there is no connection).
    bool RequestLock(const char* password, int unlock);
    bool RequestSetPassword(const char* newPassword);
    bool RequestChangePassword(const char* currentPassword, const char* newPassword);
    bool RequestRemovePassword(const char* password);

    void OnLockResult(int unlock, int success);
    void OnUpdatePasswordResult(int success, int firstSet);

    CSecondaryPasswordLockWindow* GetLockWindow() const { return m_pLockWindow; }
    CSecondaryPasswordConfirmWindow* GetConfirmWindow() const { return m_pConfirmWindow; }
    CSecondaryPasswordChangeWindow* GetChangeWindow() const { return m_pChangeWindow; }
    CSecondaryPasswordWindow* GetInputWindow() const { return m_pInputWindow; }

private:
    // The windows by index; null before InitDeviceObjects.
    CUIWindow* WindowAt(int index) const;
    // False, with a line for the player, while another request waits for its answer.
    bool MayRequest() const;
    bool SendUpdate(const char* currentPassword, const char* newPassword);

    CSecondaryPasswordLockWindow* m_pLockWindow = nullptr;
    CSecondaryPasswordConfirmWindow* m_pConfirmWindow = nullptr;
    CSecondaryPasswordChangeWindow* m_pChangeWindow = nullptr;
    CSecondaryPasswordWindow* m_pInputWindow = nullptr;
    uint32_t m_dwVisibleMask = 0;
    int m_nRequestKind = SECPASS_REQUEST_SET_OR_CHANGE;
    int m_bHoldsBlock = 0;
};
