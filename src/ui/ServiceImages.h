#pragma once
// The emblems of the world-ranking services as images, whose device objects go with the in-game
// window set. The rank manager keeps the pictures and the images only point at its bytes, so an
// emblem sent again over a complete one is made again from its new bytes.

#include <cstdint>
#include <map>
#include <memory>

class CUIImage;
class CWorldRankManager;

class CServiceImages
{
public:
    // Publishes itself as g_pServiceImages for its lifetime.
    explicit CServiceImages(const CWorldRankManager& ranks);
    ~CServiceImages();
    CServiceImages(const CServiceImages&) = delete;
    CServiceImages& operator=(const CServiceImages&) = delete;

    // The image of a service's complete emblem, made and restored on first use, drawing the
    // emblem's 48 x 28 corner; null before the emblem is complete.
    CUIImage* GetServiceImage(uint32_t serviceNumber);
    // Makes the images missing for the complete emblems; they are restored later.
    void CreateServiceImages();
    // Restores every image that is not ready and sets its rectangle.
    void RestoreServiceImages();
    // Releases the textures of the ready images.
    void InvalidateServiceImages();
    // Releases and frees every image.
    void DeleteServiceImages();

private:
    struct IMAGE
    {
        std::unique_ptr<CUIImage> Image;
        uint32_t Version = 0;
        bool Ready = false;
    };
    // The image of a complete emblem, made anew when none exists or its emblem was sent again;
    // null (and no image kept) without a complete emblem.
    IMAGE* Made(uint32_t serviceNumber);
    static void Restore(IMAGE& image);

    const CWorldRankManager& m_Ranks;
    std::map<uint32_t, IMAGE> m_Images;
};

extern CServiceImages* g_pServiceImages;

// The service's emblem from the in-game window set's images; null outside the game and before the
// emblem is complete.
CUIImage* GetServiceImage(uint32_t serviceNumber);
