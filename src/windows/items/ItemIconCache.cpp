#include "windows/items/ItemIconCache.h"

#include "core/GlobalClaim.h"
#include "data/GameData.h"
#include "data/ResourcePaths.h"
#include "data/ResourceStrings.h"
#include "ui/UIImage.h"

#include <cstring>
#include <string>

CItemIconCache* g_pItemIconCache = nullptr;

// The windows that list items find the in-game interface's one cache through the global.
CItemIconCache::CItemIconCache()
{
    ClaimGlobal(g_pItemIconCache, this, "g_pItemIconCache");
}

// The icons go with the cache as its children, each invalidated on its way out.
CItemIconCache::~CItemIconCache()
{
    ReleaseGlobal(g_pItemIconCache, this);
}

HRESULT CItemIconCache::InitDeviceObjects()
{
    std::string path;
    GetResourcePath(path, IDS_FOLDER_TEX, "item.tex");
    DropIcons();
    m_pArchive = std::make_unique<CGameData>();
    m_pArchive->SetFile(path.c_str(), 0, nullptr, 0, 1);
    for (CGameDataEntry* entry = m_pArchive->GetFirst(); entry; entry = m_pArchive->GetNext())
    {
        // A later entry of the same name takes the earlier one's place.
        CUIImage*& icon = m_Icons[std::string(entry->GetName())];
        if (icon) RemoveChild(icon);
        icon = AddNewChild<CUIImage>();
        icon->SetImageData(entry);
    }
    return m_Icons.empty() ? E_FAIL : S_OK;
}

HRESULT CItemIconCache::DeleteDeviceObjects()
{
    DropIcons();
    return S_OK;
}

void CItemIconCache::DropIcons()
{
    for (auto& [name, icon] : m_Icons) RemoveChild(icon);
    m_Icons.clear();
}

void CItemIconCache::SetIcon(const char* name, int x, int y, float scale)
{
    std::strncpy(m_szName, name ? name : "", sizeof(m_szName) - 1);
    m_szName[sizeof(m_szName) - 1] = '\0';
    m_nX = x;
    m_nY = y;
    m_fScale = scale;
}

CUIImage* CItemIconCache::GetImage(const std::string& name) const
{
    auto found = m_Icons.find(name);
    if (found == m_Icons.end()) found = m_Icons.find(ITEM_ICON_FALLBACK);
    return found == m_Icons.end() ? nullptr : found->second;
}

void CItemIconCache::Render()
{
    CUIImage* image = GetImage(m_szName);
    if (!image) return;
    image->Move(static_cast<float>(m_nX), static_cast<float>(m_nY));
    image->SetScale(m_fScale, m_fScale);
    image->Render();
}
