#pragma once
// The cash item shop: a web page for the player's account, shown in the system browser. The frame
// owns one CItemShopWindow and forwards its item-shop switch to it.

#include "platform/Types.h"

#include <memory>
#include <string>
#include <string_view>

// "http://" plus the host (or the host as given when it names its scheme), the shop page and the
// account, percent-encoded byte by byte (account names are GBK).
std::string BuildItemShopAddress(std::string_view host, std::string_view account);

// Displays the shop address. The page opens when the host is made; a refresh opens it again
// unless it was opened just now.
class CWebBrowserHost
{
public:
    CWebBrowserHost(HWND window, std::string address);

    // False when the browser could not be started ("IE ERROR!" has been shown).
    bool IsNavigated() const { return m_bNavigated; }
    void Refresh();
    const std::string& GetAddress() const { return m_strAddress; }

private:
    bool Navigate();

    HWND m_hWnd;
    std::string m_strAddress;
    bool m_bNavigated = false;
    bool m_bFresh = false; // opened and not shown since
};

class IDirect3DDevice9;

// While the shop is shown the device is in dialog-box mode, so that a window can show over a
// full-screen device.
class CItemShopWindow
{
public:
    CItemShopWindow();
    ~CItemShopWindow();

    // The frame's device (not owned); null while there is none.
    void SetDevice(IDirect3DDevice9* device) { m_pd3dDevice = device; }

    // The shop for this account: makes the host (which opens the page) when there is none.
    void OpenItemShop(HWND owner, std::string_view account);
    // Refreshes the page and sets the item-shop mode flag.
    void ShowItemShop();
    void HideItemShop();
    // Releases the host; a later open starts again.
    void CloseItemShop();

    int GetItemShopMode() const { return m_nItemShopMode; }
    const CWebBrowserHost* GetBrowserHost() const { return m_pBrowserHost.get(); }

private:
    void SetDialogBoxMode(bool enabled);

    IDirect3DDevice9* m_pd3dDevice = nullptr;
    std::unique_ptr<CWebBrowserHost> m_pBrowserHost;
    int m_nItemShopMode = 0;
};
