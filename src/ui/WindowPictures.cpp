/*
 * Loads pictures as children of one node and remembers the address of each pointer it filled, so
 * that DeleteDeviceObjects can remove the pictures and null the window's pointers together.
 * Loading by name or by number ends in the entry overload of Add.
 */
#include "ui/WindowPictures.h"

#include "ui/ImageSources.h"
#include "ui/UIImage.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <cstdio>

CWindowPictures::CWindowPictures(const CUIWindow& window) : m_Window(window) {}

// The pictures go with the node as its children; their slots may already be gone with the window.
CWindowPictures::~CWindowPictures() = default;

CWindowPictures& CWindowPictures::AddTo(CUIWindow& window)
{
    return *static_cast<CWindowPictures*>(window.AddChild(new CWindowPictures(window)));
}

void CWindowPictures::Add(CUIImage*& slot, const char* name)
{
    Add(slot, m_Window.FindImage(name));
}

void CWindowPictures::Add(CUIImage*& slot, const CGameDataEntry* entry)
{
    // A picture already in the slot must be a child of this node.
    if (slot) RemoveChild(slot);
    slot = nullptr;
    if (std::unique_ptr<CUIImage> image = MakeImage(entry))
        slot = static_cast<CUIImage*>(AddChild(image.release()));
    // The slot is registered even when no picture was made, and only once, since it can be filled
    // again.
    if (std::find(m_Slots.begin(), m_Slots.end(), &slot) == m_Slots.end()) m_Slots.push_back(&slot);
}

void CWindowPictures::AddNumbered(CUIImage** slots, int count, const char* pattern)
{
    char name[32];
    for (int number = 0; number < count; ++number)
    {
        std::snprintf(name, sizeof(name), pattern, number);
        Add(slots[number], name);
    }
}

HRESULT CWindowPictures::DeleteDeviceObjects()
{
    while (m_pChild) RemoveChild(m_pChild);
    for (CUIImage** slot : m_Slots) *slot = nullptr;
    m_Slots.clear();
    return S_OK;
}
