#pragma once
// The pictures a window loads from its archive, owned together: restored, invalidated and released
// in the order they were added. The window keeps the pointers it draws with; releasing the pictures
// sets them back to null, as a window without its device objects draws nothing.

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

    // Loads the picture of that name from the window's archive into `slot`; null when the archive
    // lacks it. The slot must live as long as the pictures.
    void Add(const CUIWindow& window, CUIImage*& slot, const char* name);
    void Restore();
    void Invalidate();
    void Clear();

private:
    struct PICTURE
    {
        std::unique_ptr<CUIImage> image;
        CUIImage** slot;
    };
    std::vector<PICTURE> m_Pictures;
};
