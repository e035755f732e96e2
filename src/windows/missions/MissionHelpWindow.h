#pragma once
// The quest help panel of the game main: a 587 x 294 frame centred on the screen with its
// pictures, eleven text lines and OK, previous and next buttons. Nothing in the game opens it, so
// it stays hidden; it keeps its device objects and the shown flag that the game main, its hot keys
// and the own craft consult.

#include "ui/UIWindow.h"

#include <array>

class CTextureFont;
class CUIImage;
class CUIImageCache;

class CMissionHelpWindow : public CUIWindow
{
public:
    explicit CMissionHelpWindow(CSceneNode* owner);
    ~CMissionHelpWindow() override;

    int IsShown() const { return m_bShown; }

    // Makes the pictures, fonts and picture caches once, as children that the scene node's forwarding
    // creates, restores, invalidates and deletes; a delete keeps them for the next create.
    HRESULT InitDeviceObjects() override;
    void Render() override;
    void Tick() override {}
    int WndProc(UINT, WPARAM, LPARAM) override { return UI_MESSAGE_NOT_CONSUMED; }

    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    // The state each button starts in: OK 3, next and previous 2.
    int GetOkState() const { return m_nOkState; }
    int GetNextState() const { return m_nNextState; }
    int GetPreviousState() const { return m_nPreviousState; }

private:
    void Centre();

    std::array<CUIImageCache*, 3> m_pCaches{}; // NPC, help and title pictures
    CUIImage* m_pTitle = nullptr;
    CUIImage* m_pBackground = nullptr;
    std::array<CUIImage*, 4> m_pOk{}, m_pPrevious{}, m_pNext{};
    int m_nX = 0, m_nY = 0;
    int m_nOkState = 3, m_nNextState = 2, m_nPreviousState = 2;
    std::array<CTextureFont*, 11> m_pFonts{};
    int m_bShown = 0;
};
