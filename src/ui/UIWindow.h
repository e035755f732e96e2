#pragma once
// Base of every window and control: a scene node that knows the image archive its pictures come
// from and takes window messages through WndProc.

#include "core/SceneNode.h"
#include "platform/Types.h"

#include <cstdint>
#include <string_view>

class CGameData;
class CGameDataEntry;

// Window-procedure results of windows and controls: an owner offers a message to its windows one
// by one and stops at the first that consumed it.
constexpr int UI_MESSAGE_CONSUMED = 2;
constexpr int UI_MESSAGE_NOT_CONSUMED = 1;

class CUIWindow : public CSceneNode
{
public:
    CUIWindow() = default;

    // The window's image archive; the window never opens or frees it. Returns the archive.
    CGameData* SetGameData(CGameData* archive);
    CGameData* GetGameData() const { return m_pGameData; }
    // The entry of that name in the window's own archive; null without an archive or entry.
    CGameDataEntry* FindImage(std::string_view name) const;

    // UI_MESSAGE_CONSUMED or UI_MESSAGE_NOT_CONSUMED; the base consumes nothing.
    virtual int WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // 1 when the point lies strictly inside the rectangle (borders excluded), else 0.
    static int PointInRect(int x, int y, int left, int top, int width, int height);

    int32_t m_nWindowSpare = 0; // never read by the base; some windows keep data of their own in it

protected:
    CGameData* m_pGameData = nullptr;
};
