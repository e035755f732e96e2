#pragma once
// Numbered pictures of one archive ("charicon.tex", "mapname.tex"), loaded on first use.
// Least form until the image caches are built: it opens nothing and has no picture; it keeps the
// archive name it was given and the numbers asked for.

#include "ui/UIWindow.h"

#include <string>
#include <vector>

class CUIImage;

class CUIImageCache : public CUIWindow
{
public:
    virtual int LoadImages(const char* archiveName)
    {
        m_strArchive = archiveName ? archiveName : "";
        return 0;
    }
    // The picture of that number; null when the archive has none.
    CUIImage* GetImage(int number)
    {
        m_Asked.push_back(number);
        return nullptr;
    }
    std::string m_strArchive;
    std::vector<int> m_Asked;
};

// The map names' cache draws its pictures itself, tinted.
class CUIMapNameCache : public CUIImageCache
{
public:
    // Draws the picture of that number at (x, y) in the colour; nothing when it is missing.
    void DrawImage(int number, float x, float y, DWORD colour)
    {
        GetImage(number);
        m_Drawn.push_back({number, x, y, colour});
    }
    struct DRAWN
    {
        int number;
        float x, y;
        DWORD colour;
    };
    std::vector<DRAWN> m_Drawn;
};
