#pragma once
// A small movable panel of the game main: one pilot's face, five lines of text and the guild mark.
// Nothing in the game fills it yet; the game main hides it on Escape, on a duel answer and when
// an invitation box opens.

#include "faces/SocialWindows.h"
#include "ui/UIWindow.h"

class CSocialImages;
class CTextureFont;
class CUIImageCache;

class CUserInfoWindow : public CUIWindow, public IWindow, public IUserInfoWindow
{
public:
    static constexpr int FONT_COUNT = 6;

    CUserInfoWindow();
    ~CUserInfoWindow() override;

    // Makes the fonts, the pictures' set and the faces once, as children that the scene node's
    // forwarding restores, invalidates and deletes; a delete keeps them for the next create.
    HRESULT InitDeviceObjects() override;
    void Render() override;
    void Tick() override {}
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL IsShown() const override { return m_bShown; }
    void SetShown(BOOL shown) override { m_bShown = shown; }
    void ClearPendingDuel() override { m_bShown = 0; }

    char m_szLine1[128] = {};
    char m_szLine2[64] = {};
    char m_szLine3[256] = {};
    char m_szLine4[128] = {};
    char m_szLine5[16] = {};
    char m_szSuffix[16] = {};
    int m_nGuildNumber = 0;
    uint8_t m_byFaceNumber = 0;
    int m_bSuffix = 0;
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }

private:
    CTextureFont* m_pFonts[FONT_COUNT] = {};
    CSocialImages* m_pImages = nullptr;
    CUIImageCache* m_pFaces = nullptr;
    int m_nX;
    int m_nY = 200;
    int m_nDragStartX = 0;
    int m_nDragStartY = 0;
    int m_bDragging = 0;
    int m_nDragPointX = 0;
    int m_nDragPointY = 0;
    int m_bShown = 0;
};
