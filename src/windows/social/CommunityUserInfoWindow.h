#pragma once
// The movable card of another pilot's public information: portrait, name, craft type, guild,
// military rank, map, a number, a date and, while world ranking is available, one more line.

#include "windows/social/PageFonts.h"
#include "windows/social/SocialImages.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

class CUIImageCache;
class CUIWindow;
class IChatWindowHost;

class CCommunityUserInfoWindow
{
public:
    static constexpr size_t BODY_SIZE = 96;
    static constexpr int WIDTH = 274;
    static constexpr int HEIGHT = 179;

    explicit CCommunityUserInfoWindow(IChatWindowHost* host = nullptr);
    ~CCommunityUserInfoWindow();

    void InitDeviceObjects(const CUIWindow& archiveOwner);
    void RestoreDeviceObjects();
    void InvalidateDeviceObjects();
    void DeleteDeviceObjects();
    void Render();
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Fills the card from the answer's body and shows it; a body cut short is dropped.
    void SetUserInfo(std::span<const uint8_t> body);
    void Show(int flag);
    bool IsShown() const { return m_bShown; }

    const std::string& GetName() const { return m_strName; }
    const std::string& GetGearName() const { return m_strGearName; }
    const std::string& GetGuildName() const { return m_strGuildName; }
    const std::string& GetRankName() const { return m_strRankName; }
    const std::string& GetNumberText() const { return m_strNumber; }
    const std::string& GetMapName() const { return m_strMapName; }
    const std::string& GetDateText() const { return m_strDate; }
    const std::string& GetRankingText() const { return m_strRanking; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    // Where a line is drawn, by the table of the card with and without world ranking.
    struct PLACES
    {
        POINT mark, guildName, rank, number, map, date;
    };
    PLACES Places(bool ranking, bool mark) const;

private:
    IChatWindowHost& Host() const { return *m_pHost; }
    void PlaceAtHome();

    IChatWindowHost* m_pHost;
    bool m_bDragging = false;
    bool m_bShown = false;
    int m_nX = 0;
    int m_nY = 0;
    int m_nDragX = 0;
    int m_nDragY = 0;
    uint8_t m_Body[BODY_SIZE] = {};
    uint32_t m_dwGuildNumber = 0;
    uint8_t m_byPortrait = 0;
    std::string m_strName, m_strGearName, m_strGuildName, m_strRankName, m_strNumber, m_strMapName, m_strDate,
        m_strRanking;
    SOCIAL_BUTTON m_CloseButton{{"xclose3", "xclose1", "xclose0", "xclose2"}};
    std::unique_ptr<CUIImageCache> m_pPortraits;
    std::unique_ptr<CSocialImages> m_pImages;
    CPageFonts m_Fonts{9, 256, 32};
};
