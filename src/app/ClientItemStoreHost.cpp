#include "app/ClientItemStoreHost.h"

#include "app/ClientApplication.h"
#include "handlers/Reports.h"
#include "net/CharacterInfo.h"
#include "platform/DebugOut.h"
#include "windows/items/ItemWindows.h"
#include "world/MyGear.h"

namespace
{
// The craft's model is a mesh: its failure text ends the client.
constexpr int kResourceErrorMesh = 1;
} // namespace

const CHARACTER_INFO* CClientItemStoreHost::GetOwnCharacter()
{
    return g_pMyGear ? &g_pMyGear->m_Character : nullptr;
}

bool CClientItemStoreHost::HasSystemMessageList()
{
    return m_App.GetMessageList() != nullptr;
}

void CClientItemStoreHost::AddSystemMessage(const std::string& text, uint32_t colour, int /*kind*/)
{
    AddSystemLine(m_App, text.c_str(), colour);
}

int64_t CClientItemStoreHost::GetMoney()
{
    return g_ItemWindows.m_nMoney;
}

void CClientItemStoreHost::SetMoney(int64_t money)
{
    g_ItemWindows.m_nMoney = money;
}

void CClientItemStoreHost::ReplayTutorialMessages()
{
    m_App.ReplayPendingStoreMessages();
}

void CClientItemStoreHost::SetRequestEnable(int enable)
{
    m_App.SetRequestEnable(enable);
}

void CClientItemStoreHost::OnCraftModelUnreadable(const std::string& fileName)
{
    DbgOut("armour model unreadable: %s", fileName.c_str());
    m_App.ReportResourceError(kResourceErrorMesh);
}

bool CClientItemStoreHost::FindCompletableQuest()
{
    return m_App.FindCompletableQuest(0) != nullptr;
}
