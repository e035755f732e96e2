/*
 * Two clickable controls drawn from looked-up pictures: a button with one picture for each mix of
 * hovered and pushed, and a check box with one for unchecked and one for checked. Create finds the
 * pictures, SetPosition stores the rectangle, and hit tests and drawing then work from what is
 * stored. SetPosition belongs after Create, because it takes its size from a picture and the
 * button's Create zeroes the rectangle.
 */
#include "ui/ToggleButtons.h"

#include "ui/ImageSources.h"
#include "ui/UIImage.h"

#include <string>

namespace
{
// All four edges count as inside: left 10 and width 20 accept x from 10 to 30. A rectangle of zero
// size still accepts its own corner point.
int Inside(int x, int y, float left, float top, float width, float height)
{
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    return fx >= left && fx <= left + width && fy >= top && fy <= top + height ? 1 : 0;
}
} // namespace

CFourStateButton::CFourStateButton() = default;

// The pictures go with the button as its children, each invalidated on its way out.
CFourStateButton::~CFourStateButton() = default;

int CFourStateButton::Create(const char* prefix)
{
    DeleteDeviceObjects();
    const std::string base = prefix ? prefix : "";
    struct PICTURE
    {
        const char* suffix;
        int index; // hovered + 2 * pushed
    };
    // The first digit of the suffix is pushed, the second hovered, so "10" is pushed without hover
    // and lands at 0 + 2 * 1 = 2.
    constexpr PICTURE kPictures[] = {{"00", 0}, {"01", 1}, {"11", 3}, {"10", 2}};
    for (const PICTURE& picture : kPictures)
    {
        CGameDataEntry* entry = FindInterfaceImage(base + picture.suffix);
        // One missing picture fails the whole button: those already set up are dropped and 1 is
        // returned, where 0 means success.
        if (entry == nullptr)
        {
            DeleteDeviceObjects();
            return 1;
        }
        if (!m_pImages[picture.index]) m_pImages[picture.index] = AddNewChild<CUIImage>();
        m_pImages[picture.index]->SetImageData(entry);
    }
    m_bEnabled = 1;
    m_bPushed = m_bHovered = 0;
    m_fX = m_fY = m_fWidth = m_fHeight = 0.0f;
    m_nFlags = 0;
    return 0;
}

void CFourStateButton::Render()
{
    if (!m_bEnabled) return;
    if (CUIImage* image = CurrentImage())
    {
        image->Move(m_fX, m_fY);
        image->Render();
    }
}

void CFourStateButton::SetPosition(float x, float y)
{
    m_fX = x;
    m_fY = y;
    // The hit area comes from the picture of the state at this moment; a later change of state
    // does not resize it.
    int width = 0, height = 0;
    GetImgSize(width, height);
    m_fWidth = static_cast<float>(width);
    m_fHeight = static_cast<float>(height);
}

void CFourStateButton::GetImgSize(int& width, int& height) const
{
    const CUIImage* image = CurrentImage();
    width = image ? image->GetImgWidth() : 0;
    height = image ? image->GetImgHeight() : 0;
}

int CFourStateButton::IsInside(int x, int y) const
{
    return Inside(x, y, m_fX, m_fY, m_fWidth, m_fHeight);
}

int CFourStateButton::OnMouseMove(int x, int y)
{
    if (!m_bEnabled) return 0;
    m_bHovered = IsInside(x, y);
    return m_bHovered;
}

int CFourStateButton::OnMouseDown(int x, int y)
{
    if (!m_bEnabled || !IsInside(x, y)) return 0;
    m_bHovered = 1;
    return 1;
}

int CFourStateButton::OnMouseUp(int x, int y)
{
    if (!m_bEnabled || !IsInside(x, y)) return 0;
    // The flip comes on release and needs the toggle flag. Without it the release is still
    // reported as handled, but the pushed state stays.
    if (m_nFlags & FOUR_STATE_BUTTON_TOGGLE) OnClick(-1);
    return 1;
}

int CFourStateButton::OnClick(int value)
{
    // -1 asks for a flip; any other value is stored as it is.
    if (value != -1)
    {
        m_bPushed = value;
        return 1;
    }
    // Only 0 and 1 can be flipped (1 - 0 = 1, 1 - 1 = 0). After OnClick(2) a flip returns 0 and
    // changes nothing.
    if (m_bPushed != 0 && m_bPushed != 1) return 0;
    m_bPushed = 1 - m_bPushed;
    return 1;
}

CCheckBox::CCheckBox() : m_Pictures(CWindowPictures::AddTo(*this)) {}

CCheckBox::~CCheckBox() = default;

int CCheckBox::Create(const char* unchecked, const char* checked)
{
    DeleteDeviceObjects();
    // Unlike the button's Create, this returns 0 whatever the lookups find.
    m_Pictures.Add(m_pImages[0], FindInterfaceImage(unchecked ? unchecked : ""));
    m_Pictures.Add(m_pImages[1], FindInterfaceImage(checked ? checked : ""));
    return 0;
}

int CCheckBox::SetImages(const char* unchecked, const char* checked)
{
    DeleteDeviceObjects();
    m_Pictures.Add(m_pImages[0], FindSelectImage(unchecked ? unchecked : ""));
    m_Pictures.Add(m_pImages[1], FindSelectImage(checked ? checked : ""));
    return 0;
}

void CCheckBox::Render()
{
    // The checked state is the array index itself, so it must stay 0 or 1.
    if (CUIImage* image = m_pImages[m_bChecked])
    {
        image->Move(m_fX, m_fY);
        image->Render();
    }
}

void CCheckBox::SetPosition(float x, float y, float width)
{
    m_fX = x;
    m_fY = y;
    m_fWidth = width;
    // Height follows the unchecked picture and keeps its old value without one; the width is the
    // caller's, so the hit area may be wider than the picture.
    if (m_pImages[0]) m_fHeight = static_cast<float>(m_pImages[0]->GetImgHeight());
}

int CCheckBox::HitTest(int x, int y) const
{
    return Inside(x, y, m_fX, m_fY, m_fWidth, m_fHeight);
}
