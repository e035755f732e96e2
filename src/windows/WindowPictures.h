#pragma once
// The pictures a window loads from its archive, owned together: restored, invalidated and released
// in the order they were added, so a window keeps only the pointers it draws with.

#include <memory>
#include <vector>

class CUIImage;
class CUIWindow;

class CWindowPictures
{
public:
    CWindowPictures();
    ~CWindowPictures();
    CWindowPictures(const CWindowPictures&) = delete;
    CWindowPictures& operator=(const CWindowPictures&) = delete;

    // The picture of that name in the window's archive; null when the archive lacks it.
    CUIImage* Add(const CUIWindow& window, const char* name);
    void Restore();
    void Invalidate();
    void Clear();

private:
    std::vector<std::unique_ptr<CUIImage>> m_Images;
};
