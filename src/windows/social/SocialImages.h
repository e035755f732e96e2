#pragma once
// The named pictures of a social window, loaded from its image archive on first use and kept
// until its device objects are deleted, so that a window draws a picture by the name the archive
// knows it by. A scene node, so that a window can keep the set as a child and let the node's
// forwarding carry it through the device cycle.

#include "core/SceneNode.h"
#include "platform/Types.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

class CUIImage;
class CUIWindow;

class CSocialImages : public CSceneNode
{
public:
    explicit CSocialImages(const CUIWindow& owner);
    ~CSocialImages() override;

    // The picture of that name, restored while the set is; null when the archive has none.
    CUIImage* Get(std::string_view name);
    // Draws it at (x, y), stretched by the scales; false when the archive has none.
    bool Draw(std::string_view name, float x, float y, float scaleX = 1.0f, float scaleY = 1.0f);
    // The picture's size; 0 x 0 when missing.
    int Width(std::string_view name);
    int Height(std::string_view name);

    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    // Forgets the pictures: the next Get loads them again.
    HRESULT DeleteDeviceObjects() override;

private:
    const CUIWindow& m_Owner;
    std::map<std::string, std::unique_ptr<CUIImage>, std::less<>> m_Images;
    bool m_bRestored = false;
};

// A button the page draws itself from four pictures (normal, pressed, hovered, disabled): it acts
// when the left button is released over it after a press on it.
struct SOCIAL_BUTTON
{
    const char* images[4] = {}; // normal, pressed, hovered, disabled
    int x = 0;
    int y = 0;
    bool shown = true;
    bool enabled = true;
    bool hovered = false;
    bool pressed = false;

    bool Hit(CSocialImages& pictures, int px, int py);
    void Draw(CSocialImages& pictures) const;
    // Press and release: true on a press taken, and on a release that clicks it.
    bool Press(CSocialImages& pictures, int px, int py);
    bool Release(CSocialImages& pictures, int px, int py);
    void Hover(CSocialImages& pictures, int px, int py) { hovered = shown && Hit(pictures, px, py); }
};
