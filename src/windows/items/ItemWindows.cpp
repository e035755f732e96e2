#include "windows/items/ItemWindows.h"

#include "faces/Faces.h"
#include "windows/hud/GameMain.h"
#include "windows/items/ChannelWindow.h"
#include "windows/items/DamageNumberWindow.h"
#include "windows/items/FaceChangeWindow.h"
#include "windows/items/ItemInfoWindow.h"
#include "windows/items/ItemWindow.h"
#include "windows/items/TimedItemWindow.h"

CItemWindows::CItemWindows()
{
    faces::Bind(*this);
}

CItemWindows::~CItemWindows()
{
    faces::Unbind(*this);
}

IItemWindow* CItemWindows::ItemWindow()
{
    return g_pGameMain ? g_pGameMain->GetItemWindow() : nullptr;
}

int CItemWindows::GetFreeInventorySlots() const
{
    return ::GetFreeInventorySlots();
}

ITimedItemWindow* CItemWindows::TimedItemWindow()
{
    return g_pGameMain ? g_pGameMain->GetTimedItemWindow() : nullptr;
}

IDamageNumberWindow* CItemWindows::DamageNumberWindow()
{
    return g_pGameMain ? g_pGameMain->GetDamageNumberWindow() : nullptr;
}

IFaceChangeWindow* CItemWindows::FaceChangeWindow()
{
    return g_pGameMain ? g_pGameMain->GetFaceChangeWindow() : nullptr;
}

std::unique_ptr<IItemInfoWindow> CItemWindows::CreateItemInfoWindow(CSceneNode* parent)
{
    return std::make_unique<CItemInfoWindow>(parent);
}

IChannelWindow* CItemWindows::ChannelWindow()
{
    return m_pChannelWindow.get();
}

void CItemWindows::CreateChannelWindow(CGameData* archive)
{
    // A second channel list replaces the first, which holds the window's global until it is gone.
    m_pChannelWindow.reset();
    m_pChannelWindow = std::make_unique<CChannelWindow>();
    m_pChannelWindow->SetGameData(archive);
    m_pChannelWindow->InitDeviceObjects();
}

void CItemWindows::RestoreChannelWindow()
{
    if (m_pChannelWindow) m_pChannelWindow->RestoreDeviceObjects();
}

void CItemWindows::InvalidateChannelWindow()
{
    if (m_pChannelWindow) m_pChannelWindow->InvalidateDeviceObjects();
}

void CItemWindows::DeleteChannelWindow()
{
    if (!m_pChannelWindow) return;
    m_pChannelWindow->DeleteDeviceObjects();
    m_pChannelWindow.reset();
}
