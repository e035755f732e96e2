#pragma once
// The named pictures of a social window, loaded from its image archive on first use and kept
// until its device objects are deleted, so that a window draws a picture by the name the archive
// knows it by.

#include <map>
#include <memory>
#include <string>
#include <string_view>

class CUIImage;
class CUIWindow;

class CSocialImages
{
public:
    explicit CSocialImages(const CUIWindow& owner);
    ~CSocialImages();

    // The picture of that name, restored while the set is; null when the archive has none.
    CUIImage* Get(std::string_view name);
    // Draws it at (x, y), stretched by the scales; false when the archive has none.
    bool Draw(std::string_view name, float x, float y, float scaleX = 1.0f, float scaleY = 1.0f);
    // The picture's size; 0 x 0 when missing.
    int Width(std::string_view name);
    int Height(std::string_view name);

    void Restore();
    void Invalidate();
    void Delete();

private:
    const CUIWindow& m_Owner;
    std::map<std::string, std::unique_ptr<CUIImage>, std::less<>> m_Images;
    bool m_bRestored = false;
};
