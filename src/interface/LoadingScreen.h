#pragma once
// The full-screen picture of the loading state: a background picked at random from "load.tex", a
// few fixed pictures and a progress bar. Its tick drives the end of the game start and of each
// map load: IM login, game start, the report of the loaded map file and the entry into the field.

#include "core/SceneNode.h"

#include <cstdint>
#include <memory>
#include <string_view>

class CGameData;
class CGameDataEntry;
class CUIImage;

// The seven pictures, in their creation order.
enum LOADING_IMAGE
{
    LOADING_IMAGE_BACKGROUND,
    LOADING_IMAGE_CAPTION,   // "loading"
    LOADING_IMAGE_BAR_FRAME, // "loadbar00"
    LOADING_IMAGE_BAR_FILL,  // "loadbar01"
    LOADING_IMAGE_NOTICE,    // "copyrigh"
    LOADING_IMAGE_LOGO,      // "halvorki"
    LOADING_IMAGE_STRIP,     // "LOADingback"
    LOADING_IMAGE_COUNT
};


class CLoadingScreen : public CSceneNode
{
public:
    CLoadingScreen();
    ~CLoadingScreen() override;

    // The pictures are the screen's children, restored and invalidated through the scene node's
    // forwarding; the screen draws them itself.
    // Builds the screen for a new load: the pictures of the previous load go, the archive is
    // opened and the pictures' entries read; the textures come with RestoreDeviceObjects.
    HRESULT InitDeviceObjects() override;
    // Deletes the pictures and their entries; the archive stays.
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;

    int OpenArchive(const char* path);
    std::unique_ptr<CGameDataEntry> GetEntry(std::string_view name) const;
    // Reports the size and SHA-256 digest of the current map file to the field server; a map file
    // that cannot be read ends the client with the map-file error.
    void SendMapDigest();

    uint8_t GetProgressFlag() const { return m_byProgressFlag; }
    void SetProgressFlag(uint8_t flag) { m_byProgressFlag = flag; }
    void AdvanceBar();
    // A full bar.
    void ResetFade() { m_fProgress = 1.0f; }

    CUIImage* GetImage(LOADING_IMAGE which) const { return m_pImages[which]; }

    int32_t m_bStarted = 0; // this load's game start or map entry has run
    float m_fProgress = 0.0f;
    // 0 nothing sent, 1 IM login sent, 2 IM login answered, 3 game start sent.
    uint8_t m_byProgressFlag = 0;
    int32_t m_bMapNameBanner = 0; // read and cleared by the interface manager
    float m_fBannerTime = 0.0f;
    uint32_t m_dwBannerColor = 0;

private:
    void MakeImage(LOADING_IMAGE which, std::string_view entryName);
    void EnterMap();

    CUIImage* m_pImages[LOADING_IMAGE_COUNT] = {};
    std::unique_ptr<CGameData> m_pArchive;
    // Each picture points into its entry's data, so an entry lives as long as its picture.
    std::unique_ptr<CGameDataEntry> m_pEntries[LOADING_IMAGE_COUNT];
};

// The vertical scale of the loading pictures: width / 1024, but height / 768 for the wide screen
// sizes whose pictures would otherwise be cut.
float GetLoadingScaleY(int screenWidth, int screenHeight);
