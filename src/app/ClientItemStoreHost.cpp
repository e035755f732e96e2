#include "app/ClientItemStoreHost.h"

#include "app/ClientApplication.h"
#include "net/CharacterInfo.h"
#include "platform/DebugOut.h"
#include "ui/MessageList.h"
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

void CClientItemStoreHost::AddSystemMessage(const std::string& text, uint32_t colour, int kind)
{
    if (CMessageList* list = m_App.GetMessageList()) list->AddMessage(text.c_str(), colour, kind);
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
