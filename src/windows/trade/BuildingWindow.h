#pragma once
// What the consignment shop and the laboratories share as building windows: pictures restored and
// released together, the pointer's move, press and release in the interface's coordinates, and the
// buttons of the bottom row, each 35 pixels wide and drawn by its state (0 under the pointer,
// 1 pressed, 3 at rest).

#include "ui/UIWindow.h"
#include "ui/WindowPictures.h"

class CUIImage;

class CBuildingWindow : public CUIWindow
{
protected:
    static constexpr int BUTTON_PRESSED = 1;
    static constexpr int BUTTON_AT_REST = 3;

    CBuildingWindow();
    ~CBuildingWindow() override;

    // The picture of that name in the window's archive, owned here; null when the archive lacks it.
    void AddImage(CUIImage*& slot, const char* name) { m_Pictures.Add(slot, name); }
    void RestoreImages() { m_Pictures.RestoreDeviceObjects(); }
    void InvalidateImages() { m_Pictures.InvalidateDeviceObjects(); }
    void DeleteImages() { m_Pictures.DeleteDeviceObjects(); }

    // Moves, presses and releases of the left button go to the handlers below; nothing else is taken.
    int DispatchPointer(UINT msg, LPARAM lParam);
    virtual void OnMouseMove(POINT point) = 0;
    virtual int OnLButtonDown(POINT point) = 0;
    virtual int OnLButtonUp(POINT point) = 0;

    // The point lies on the bottom row's button whose left edge is `left`.
    static bool IsOnButton(POINT point, int left);
    // A pressed button stays pressed under the pointer; otherwise it lights under it and rests away.
    static void HoverButton(int& state, POINT point, int left);

    int m_bRestored = 0;

private:
    CWindowPictures& m_Pictures;
};
