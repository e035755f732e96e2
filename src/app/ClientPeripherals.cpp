// The application's side of the peripheral services: the item shop's page and the dump key.
#include "app/ClientApplication.h"

#include "data/InfoDumper.h"
#include "net/LauncherLine.h"
#include "platform/Keys.h"
#include "platform/Messages.h"

#include <cstring>

namespace
{
// The R key's first press: scan code 0x13, repeat count 1.
constexpr LPARAM kDumpKeyData = 0x130001;
} // namespace

std::string_view CClientApplication::GetItemShopAccount() const
{
    const LAUNCHER_FIELDS& launcher = GetLauncherFields();
    return {launcher.szAccountName, strnlen(launcher.szAccountName, sizeof(launcher.szAccountName))};
}

void CClientApplication::ShowItemShop(int on)
{
    if (on)
    {
        OpenItemShop();
        ShowItemShop();
        return;
    }
    HideItemShop();
    CloseItemShop();
}

bool CClientApplication::HandleDumpKey(UINT msg, WPARAM, LPARAM lParam)
{
    if (msg != WM_KEYDOWN || lParam != kDumpKeyData || !(GetAsyncKeyState(VK_CONTROL) & 0x8000)) return false;
    if (m_pInfoDumper == nullptr || !m_pInfoDumper->IsPrivileged()) return false;
    m_pInfoDumper->WriteItemFiles();
    m_pInfoDumper->WriteCharacterFiles();
    m_pInfoDumper->WriteLoginFile();
    m_pInfoDumper->WriteGameStartFile();
    return true;
}
