/*
 * Builds the shop page's address, opens it in the system browser and switches the device's
 * dialog-box mode around it. OpenItemShop creates the host, whose constructor opens the page;
 * ShowItemShop then refreshes it, and CloseItemShop drops the host so that the next open starts
 * afresh.
 */
#include "app/ItemShop.h"

#include "core/Settings.h"
#include "platform/D3D9.h"
#include "platform/MessageBox.h"
#include "platform/UrlOpener.h"

namespace
{
constexpr std::string_view kShopPage = "/sub/item/gamecash_add2.htm";

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}
} // namespace

std::string BuildItemShopAddress(std::string_view host, std::string_view account)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string address;
    if (host.find("://") == std::string_view::npos) address = "http://";
    address.append(host);
    address.append(kShopPage);
    address.append("?userid=");
    for (char ch : account)
    {
        // Plain char may be signed; without the cast a byte such as 0xB0 could shift to a negative
        // index into kHex instead of giving %B0.
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c))
        {
            address.push_back(ch);
            continue;
        }
        address.push_back('%');
        address.push_back(kHex[c >> 4]);
        address.push_back(kHex[c & 0x0F]);
    }
    return address;
}

CWebBrowserHost::CWebBrowserHost(HWND window, std::string address)
    : m_hWnd(window), m_strAddress(std::move(address))
{
    m_bNavigated = Navigate();
    m_bFresh = m_bNavigated;
}

bool CWebBrowserHost::Navigate()
{
    if (orv::OpenUrl(m_strAddress)) return true;
    MessageBox(m_hWnd, "IE ERROR!", "Error", MB_ICONERROR);
    return false;
}

void CWebBrowserHost::Refresh()
{
    // If the first opening failed, refreshes do nothing for the life of this host. After a success
    // the first refresh only clears the fresh mark, and the next one opens the page again.
    if (!m_bNavigated) return;
    if (!m_bFresh) Navigate();
    m_bFresh = false;
}

CItemShopWindow::CItemShopWindow() = default;
CItemShopWindow::~CItemShopWindow() = default;

void CItemShopWindow::SetDialogBoxMode(bool enabled)
{
    if (m_pd3dDevice) m_pd3dDevice->SetDialogBoxMode(enabled ? TRUE : FALSE);
}

void CItemShopWindow::OpenItemShop(HWND owner, std::string_view account)
{
    SetDialogBoxMode(false);
    // An existing host is kept with its address, so a different account takes effect only after
    // CloseItemShop.
    if (!m_pBrowserHost)
        m_pBrowserHost = std::make_unique<CWebBrowserHost>(
            owner, BuildItemShopAddress(GetClientSettings().itemShopHost, account));
}

void CItemShopWindow::ShowItemShop()
{
    SetDialogBoxMode(true);
    if (m_pBrowserHost) m_pBrowserHost->Refresh();
    m_nItemShopMode = 1;
}

void CItemShopWindow::HideItemShop()
{
    SetDialogBoxMode(false);
    m_nItemShopMode = 0;
}

void CItemShopWindow::CloseItemShop()
{
    m_pBrowserHost.reset();
    m_nItemShopMode = 0;
}
