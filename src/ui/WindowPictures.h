#pragma once
// The pictures a window loads from its archive, owned together by a child node of the window: the
// window's device calls reach them through the scene node's forwarding, so a window whose only
// device objects are its pictures writes no restore, invalidate or delete of its own. The pictures
// are independent of one another, so the node's newest-first order restores them as well as any.
// The window keeps the pointers it draws with; deleting the device objects releases the pictures
// and sets those pointers back to null, as a window without its device objects draws nothing.

#include "core/SceneNode.h"

#include <vector>

class CGameDataEntry;
class CUIImage;
class CUIWindow;

class CWindowPictures : public CSceneNode
{
public:
    // A new set as the window's child, deleted with the window.
    static CWindowPictures& AddTo(CUIWindow& window);
    ~CWindowPictures() override;

    // Loads the picture of that name from the window's archive into `slot`, in place of a picture of
    // the set the slot held; null when the archive lacks it. The slot must live as long as the set's
    // device objects.
    void Add(CUIImage*& slot, const char* name);
    // The same with a picture of another archive; null for no entry.
    void Add(CUIImage*& slot, const CGameDataEntry* entry);
    // Pictures named by a printf pattern and their number from 0: a button's states, a strip's tabs.
    template <int N>
    void AddNumbered(CUIImage* (&slots)[N], const char* pattern)
    {
        AddNumbered(slots, N, pattern);
    }

    // Releases the pictures (each invalidated on its way out) and nulls their slots.
    HRESULT DeleteDeviceObjects() override;
    // The window draws its pictures where it places them.
    void Render() override {}

private:
    explicit CWindowPictures(const CUIWindow& window);
    void AddNumbered(CUIImage** slots, int count, const char* pattern);

    const CUIWindow& m_Window;
    std::vector<CUIImage**> m_Slots;
};
