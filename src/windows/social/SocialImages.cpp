/*
 * Loads a window's pictures by name on first use, keeps them in a map and draws them; a button
 * made of four pictures is built on the same set. Draw, Width and Height all go through Get, so
 * asking for a size can also load a picture. m_bRestored remembers whether the set is between
 * restore and invalidate, so that a picture loaded late is restored like the others. The owner
 * window must outlive the set's use.
 */
#include "windows/social/SocialImages.h"

#include "ui/ImageSources.h"
#include "ui/UIImage.h"
#include "ui/UIWindow.h"

CSocialImages::CSocialImages(const CUIWindow& owner) : m_Owner(owner) {}

CSocialImages::~CSocialImages()
{
    CSocialImages::DeleteDeviceObjects();
}

CUIImage* CSocialImages::Get(std::string_view name)
{
    auto found = m_Images.find(name);
    if (found == m_Images.end())
    {
        // A missing picture is remembered as null, so that the archive is searched once.
        std::unique_ptr<CUIImage> image = MakeImage(m_Owner.FindImage(name));
        if (image && m_bRestored) image->RestoreDeviceObjects();
        found = m_Images.emplace(std::string(name), std::move(image)).first;
    }
    return found->second.get();
}

bool CSocialImages::Draw(std::string_view name, float x, float y, float scaleX, float scaleY)
{
    CUIImage* image = Get(name);
    if (!image) return false;
    image->SetScale(scaleX, scaleY);
    image->Move(x, y);
    image->Render();
    return true;
}

int CSocialImages::Width(std::string_view name)
{
    CUIImage* image = Get(name);
    return image ? image->GetImgWidth() : 0;
}

int CSocialImages::Height(std::string_view name)
{
    CUIImage* image = Get(name);
    return image ? image->GetImgHeight() : 0;
}

HRESULT CSocialImages::RestoreDeviceObjects()
{
    m_bRestored = true;
    for (auto& [name, image] : m_Images)
        if (image) image->RestoreDeviceObjects();
    return S_OK;
}

HRESULT CSocialImages::InvalidateDeviceObjects()
{
    m_bRestored = false;
    for (auto& [name, image] : m_Images)
        if (image) image->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CSocialImages::DeleteDeviceObjects()
{
    for (auto& [name, image] : m_Images)
        if (image) image->DeleteDeviceObjects();
    m_Images.clear();
    m_bRestored = false;
    return S_OK;
}

bool SOCIAL_BUTTON::Hit(CSocialImages& pictures, int px, int py)
{
    // The normal picture sets the area for all states. The right and bottom edges lie outside, and
    // a missing picture has size 0 x 0 and is never hit.
    const int width = pictures.Width(images[0]);
    const int height = pictures.Height(images[0]);
    return shown && px >= x && px < x + width && py >= y && py < y + height;
}

void SOCIAL_BUTTON::Draw(CSocialImages& pictures) const
{
    if (!shown) return;
    // Disabled wins over pressed, and pressed over hovered.
    const char* image = !enabled ? images[3] : pressed ? images[1] : hovered ? images[2] : images[0];
    pictures.Draw(image, static_cast<float>(x), static_cast<float>(y));
}

bool SOCIAL_BUTTON::Press(CSocialImages& pictures, int px, int py)
{
    pressed = enabled && Hit(pictures, px, py);
    // A disabled button still takes the press, but pressed stays false, so Release reports no
    // click.
    return shown && Hit(pictures, px, py);
}

bool SOCIAL_BUTTON::Release(CSocialImages& pictures, int px, int py)
{
    const bool clicked = pressed && Hit(pictures, px, py);
    pressed = false;
    return clicked;
}
