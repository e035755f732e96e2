#pragma once
// The guild marks of the static-data cache as images, drawn at 24 x 12 pixels. The cache keeps the
// picture bytes; an image only points at them, so a mark stored again is made again from its new
// bytes before it is drawn. Device objects follow the application's restore and invalidate steps.

#include <cstdint>
#include <map>
#include <memory>

class CInfoCache;
class CUIImage;

class CGuildMarkImages
{
public:
    // Publishes itself as g_pGuildMarkImages for its lifetime.
    explicit CGuildMarkImages(CInfoCache& cache);
    ~CGuildMarkImages();
    CGuildMarkImages(const CGuildMarkImages&) = delete;
    CGuildMarkImages& operator=(const CGuildMarkImages&) = delete;

    // The guild's mark, restored on first use; null while the cache has none (the cache asks the
    // server for an unknown guild once). A mark stored without bytes gives an image that draws
    // nothing.
    CUIImage* GetGuildMark(uint32_t guildNumber);
    // Restores every image (made again where its mark was stored anew) and its 24 x 12 rectangle.
    void RestoreGuildMarks();
    // Releases the textures; the images come back with the next restore or use.
    void InvalidateGuildMarks();

private:
    struct MARK_IMAGE
    {
        std::unique_ptr<CUIImage> Image;
        uint32_t Stamp = 0;
        bool Ready = false;
    };
    // The image of a stored mark, made anew when the cache stored the mark again; null (and no
    // image kept) without a stored mark.
    MARK_IMAGE* Made(uint32_t guildNumber, bool ask);
    static void Restore(MARK_IMAGE& image);

    CInfoCache& m_Cache;
    std::map<uint32_t, MARK_IMAGE> m_Images;
};

extern CGuildMarkImages* g_pGuildMarkImages;

// The guild's mark from the running client's images; null without them, for guild 0 and while
// the mark is unknown.
CUIImage* GetGuildMarkImage(uint32_t guildNumber);
