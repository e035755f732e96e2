#pragma once
// The small icon of every item, from the icon archive "item.tex", drawn one at a time for the
// windows that list items. Icons are named by the eight-digit image number of a definition; a
// name without an entry shows the fallback icon.

#include "core/SceneNode.h"

#include <map>
#include <memory>
#include <string>

class CGameData;
class CUIImage;

class CItemIconCache : public CSceneNode
{
public:
    CItemIconCache();
    ~CItemIconCache() override;

    // Opens the archive and makes an image of every entry, as children that the scene node's
    // forwarding restores and invalidates; E_FAIL when it has none.
    HRESULT InitDeviceObjects() override;
    // Frees the icons.
    HRESULT DeleteDeviceObjects() override;
    // Draws the icon of the last SetIcon.
    void Render() override;

    void SetIcon(const char* name, int x, int y, float scale);
    // The icon's image, else the fallback's, else null.
    CUIImage* GetImage(const std::string& name) const;
    size_t GetIconCount() const { return m_Icons.size(); }

private:
    void DropIcons();

    std::map<std::string, CUIImage*> m_Icons;
    char m_szName[20] = {};
    int m_nX = 0;
    int m_nY = 0;
    float m_fScale = 1.0f;
    std::unique_ptr<CGameData> m_pArchive;
};

// The fallback icon's entry.
constexpr const char* ITEM_ICON_FALLBACK = "07900270";

// The icon cache of the in-game interface while it exists; null otherwise.
extern CItemIconCache* g_pItemIconCache;
