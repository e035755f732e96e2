#pragma once
// Buttons that show a pushed state: the four-state button (pushed and hovered pick one of four
// pictures; as a toggle each click flips pushed) and the check box (unchecked and checked). The
// owner decodes the mouse and calls their operations.

#include "ui/UIWindow.h"
#include "ui/WindowPictures.h"

class CUIImage;

constexpr int FOUR_STATE_BUTTON_TOGGLE = 0x1;

class CFourStateButton : public CUIWindow
{
public:
    CFourStateButton();
    ~CFourStateButton() override;

    // "<prefix>00", "<prefix>01", "<prefix>11" and "<prefix>10" of the interface archive: 0 and the
    // button enabled at (0, 0), or 1 when one is missing. Pictures made earlier are reused.
    int Create(const char* prefix);
    // The pictures are the button's children, restored and invalidated through the scene node's
    // forwarding and kept by a delete for a later Create; the button draws them itself.
    void Render() override;

    void SetPosition(float x, float y);
    void GetImgSize(int& width, int& height) const;
    int IsInside(int x, int y) const;
    int OnMouseMove(int x, int y);
    int OnMouseDown(int x, int y);
    // 1 for the click; a toggle flips pushed first.
    int OnMouseUp(int x, int y);
    // -1 flips pushed (1 returned; 0 when pushed held another value); any other value is stored.
    int OnClick(int value);
    int IsEnabled() const { return m_bEnabled; }
    void SetEnabled(int enabled) { m_bEnabled = enabled; }
    int IsPushed() const { return m_bPushed; }
    int IsHovered() const { return m_bHovered; }

    int m_nFlags = 0; // FOUR_STATE_BUTTON_TOGGLE

private:
    CUIImage* CurrentImage() const { return m_pImages[m_bHovered + 2 * m_bPushed]; }

    CUIImage* m_pImages[4] = {};
    int m_bPushed = 0;
    int m_bHovered = 0;
    float m_fX = 0.0f, m_fY = 0.0f, m_fWidth = 0.0f, m_fHeight = 0.0f;
    int m_bEnabled = 0;
};

class CCheckBox : public CUIWindow
{
public:
    CCheckBox();
    ~CCheckBox() override;

    // The two pictures from the interface archive, or (SetImages) the select archive. Return 0.
    int Create(const char* unchecked, const char* checked);
    int SetImages(const char* unchecked, const char* checked);
    // The pictures are restored, invalidated and deleted as the box's child.
    void Render() override;

    // The height comes from the unchecked picture, so call it once the pictures have textures.
    void SetPosition(float x, float y, float width);
    void SetChecked(int value) { m_bChecked = value ? 1 : 0; }
    int IsChecked() const { return m_bChecked; }
    // Borders included.
    int HitTest(int x, int y) const;

private:
    CUIImage* m_pImages[2] = {};
    CWindowPictures& m_Pictures;
    int m_bChecked = 0;
    float m_fX = 0.0f, m_fY = 0.0f, m_fWidth = 1.0f, m_fHeight = 1.0f;
};
