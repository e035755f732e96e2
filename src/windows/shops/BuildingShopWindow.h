#pragma once
// What the item, skill, warp and resupply shops share as building windows: the building's tax,
// which the city screen writes on every entry, their pictures and fonts owned as children, restored
// once until the next invalidate, one dispatch of the window messages to their handlers, and the
// buy and cancel buttons of the item and skill shops, which act when released where they were
// pressed.

#include "ui/UIWindow.h"
#include "ui/WindowPictures.h"

class CTextureFont;
class CUIImage;

class CBuildingShopWindow : public CUIWindow
{
public:
    // The building's tax in percent.
    float GetTaxRate() const;

    // Pointer messages go to their handlers with the pointer's position; a shop whose question box
    // is open takes nothing.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The children (pictures, fonts) are restored once until the next invalidate: the city
    // restores a building's window at every entry.
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;

protected:
    // A button's picture by its state.
    static constexpr int BUTTON_HOVER = 0, BUTTON_PRESSED = 1, BUTTON_NORMAL = 3;

    CBuildingShopWindow();
    ~CBuildingShopWindow() override;

    // The picture of that name in the window's archive, owned here; null when the archive lacks it.
    void AddImage(CUIImage*& slot, const char* name) { m_Pictures.Add(slot, name); }
    // Pictures named by a pattern and their number from 0: a button's states, a strip's tabs.
    template <int N>
    void AddNumberedImages(CUIImage* (&images)[N], const char* pattern)
    {
        m_Pictures.AddNumbered(images, pattern);
    }
    void RestoreImages() { m_Pictures.RestoreDeviceObjects(); }
    void InvalidateImages() { m_Pictures.InvalidateDeviceObjects(); }
    void DeleteImages() { m_Pictures.DeleteDeviceObjects(); }
    // A font of the shop's texts, made once as the window's child; each create gives it the
    // device again.
    CTextureFont* ShopFont(CTextureFont* font, UINT textureWidth, DWORD fontFlags = 0);

    // Strictly inside the rectangle.
    static bool Inside(int x, int y, int left, int top, int right, int bottom)
    {
        return left < x && x < right && top < y && y < bottom;
    }
    // A pressed button shows pressed under the pointer, else it lights under it and rests away.
    static void HoverButton(int& state, int pressed, bool over)
    {
        state = over ? (pressed ? BUTTON_PRESSED : BUTTON_HOVER) : BUTTON_NORMAL;
    }
    static void PressButton(int& state, int& pressed, bool over)
    {
        if (!over) return;
        pressed = 1;
        state = BUTTON_PRESSED;
    }

    // The buy and cancel buttons of the item and skill shops, each drawn in its state.
    struct BUY_CANCEL_BUTTONS
    {
        int buyState = BUTTON_NORMAL, cancelState = BUTTON_NORMAL;
        int buyPressed = 0, cancelPressed = 0;

        void Hover(bool overBuy, bool overCancel)
        {
            HoverButton(buyState, buyPressed, overBuy);
            HoverButton(cancelState, cancelPressed, overCancel);
        }
        void Press(bool overBuy, bool overCancel)
        {
            PressButton(buyState, buyPressed, overBuy);
            PressButton(cancelState, cancelPressed, overCancel);
        }
        // The button released over the one it was pressed on clicks, with its sound; both rest
        // afterwards, lit under the pointer.
        struct CLICKS
        {
            bool buy = false, cancel = false;
        };
        CLICKS Release(bool overBuy, bool overCancel);
    };

    // The shop's handlers; what a shop leaves alone it does not consume.
    virtual bool IsBlockedByBox() const { return false; }
    virtual int OnMouseMove(int x, int y) = 0;
    virtual int OnLButtonDown(int x, int y) = 0;
    virtual int OnLButtonUp(int x, int y) = 0;
    virtual int OnRButtonDown() { return UI_MESSAGE_NOT_CONSUMED; }
    virtual int OnWheel(WPARAM) { return UI_MESSAGE_NOT_CONSUMED; }
    virtual int OnKeyDown(WPARAM, LPARAM) { return UI_MESSAGE_NOT_CONSUMED; }
    // Escape typed while the shop is open.
    virtual void OnEscape() {}

    int m_bRestored = 0;

private:
    CWindowPictures& m_Pictures;
};
