#pragma once
// Push buttons drawn from four pictures by state. They take no window messages: the owner decodes
// the mouse and calls OnMouseMove, OnLButtonDown and OnLButtonUp; OnLButtonUp returning 1 is the
// click (press and release inside the same button).

#include "ui/ImageSources.h"
#include "ui/UIWindow.h"
#include "ui/WindowPictures.h"

class CUIImage;

enum UI_BUTTON_STATE
{
    UI_BUTTON_NORMAL = 0,
    UI_BUTTON_DOWN = 1,
    UI_BUTTON_OVER = 2,
    UI_BUTTON_DISABLED = 3,
};

class CUIImageButton : public CUIWindow
{
public:
    CUIImageButton();
    ~CUIImageButton() override;

    // The pictures "<prefix>3", "<prefix>1", "<prefix>0" and "<prefix>2" of the interface archive for
    // normal, down, over and disabled: 0, or 1 (and no pictures) when one is missing.
    int LoadImages(const char* prefix);
    // The four pictures by full name from the interface, announcer or select archive; a missing
    // name leaves that state without a picture. Return 0.
    int SetImages(const char* normal, const char* down, const char* over, const char* disabled);
    int SetOperatorImages(const char* normal, const char* down, const char* over, const char* disabled);
    int SetSelectImages(const char* normal, const char* down, const char* over, const char* disabled);

    // The pictures are restored, invalidated and deleted as the button's child.
    // Draws the picture of the state while shown, stepping the blinking.
    void Render() override;

    // Also takes the size of the current state's picture for the hit test.
    void SetBtnPosition(float x, float y);
    void GetImgSize(int& width, int& height) const;
    void ShowWindow(int visible) { m_bShow = visible; }
    int IsShow() const { return m_bShow; }
    void EnableBtn(int enable) { m_nState = enable ? UI_BUTTON_NORMAL : UI_BUTTON_DISABLED; }
    // Keeps the down picture (tabs, radio use); ignored while disabled.
    void SetPushed(int pushed);
    // Only to a state that has a picture.
    void SetState(int state);
    int GetState() const { return m_nState; }
    // Alternates the normal and down pictures every interval seconds.
    void SetBlink(int on, float interval);

    // Borders included.
    virtual int IsInside(int x, int y);
    int OnMouseMove(int x, int y);
    int OnLButtonDown(int x, int y);
    int OnLButtonUp(int x, int y);

    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fWidth = 1.0f;
    float m_fHeight = 1.0f;

protected:
    int SetImagesFrom(ImageSource source, const char* const (&names)[4]);
    void DeleteImages();
    CUIImage* CurrentImage() const { return m_pImages[m_nState]; }

    CUIImage* m_pImages[4] = {};
    CWindowPictures& m_Pictures;
    int m_nState = UI_BUTTON_NORMAL;
    int m_bShow = 1;
    int m_bBlink = 0;
    float m_fBlinkCountdown = 0.0f;
    float m_fBlinkInterval = 0.0f;
    int m_bPressed = 0;
    int m_bPushed = 0;
};

// A button whose pictures are horizontal strips of animation frames.
class CUISmallButton : public CUIImageButton
{
public:
    CUISmallButton(int frameCount, DWORD frameIntervalMs);

    void Render() override;
    // One frame wide.
    int IsInside(int x, int y) override;

private:
    int m_nFrameCount;
    DWORD m_dwFrameInterval;
    int m_nFrame = 0;
    DWORD m_dwLastFrameChange = 0;
};
