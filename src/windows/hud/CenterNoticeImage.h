#pragma once
// One of four prepared notice pictures in the middle of the screen: it fades in, holds and fades
// out, and when asked gives up the quest in progress once it has run its course.

#include "platform/D3DTypes.h"
#include "faces/HudWindows.h"
#include "platform/D3DTypes.h"
#include "ui/UIWindow.h"
#include "ui/WindowPictures.h"

class CQuestInfo;
class CUIImage;

class CCenterNoticeImage : public CUIWindow, public ICenterNoticeImage
{
public:
    static constexpr int NOTICE_COUNT = 4;

    CCenterNoticeImage();
    ~CCenterNoticeImage() override;

    // The pictures are restored, invalidated and released as the window's child.
    HRESULT InitDeviceObjects() override;
    void Render() override;
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override { return CUIWindow::WndProc(msg, wParam, lParam); }
    BOOL IsShown() const override { return m_bShow; }
    void SetShown(BOOL shown) override { m_bShow = shown; }

    // (0, 0) places the picture at the centre of the upper third of the screen.
    void Show(int index, int actionOnEnd, const CQuestInfo* quest, int x, int y, int fadeMode, float period,
              float hold);
    // The notice on screen; -1 while none is.
    int GetShownIndex() const { return m_bShow ? m_nIndex : -1; }
    float GetElapsed() const { return m_fElapsed; }
    D3DCOLOR GetColor() const { return m_dwColor; }
    POINT GetPosition() const { return {m_nX, m_nY}; }

private:
    void RunEndAction();

    CUIImage* m_pNoticeImages[NOTICE_COUNT] = {};
    CWindowPictures& m_Pictures;
    int m_bShow = 0;
    float m_fElapsed = 0.0f;
    D3DCOLOR m_dwColor = 0;
    int m_nIndex = -1;
    int m_nFadeMode = 0;
    float m_fPeriod = 0.0f;
    float m_fHold = 0.0f;
    int m_nX = 0, m_nY = 0;
    int m_bActionOnEnd = 0;
    const CQuestInfo* m_pQuest = nullptr;
};
