#pragma once
// The radar in the top right corner of the flight screen: the disc turned with the heading, the
// contacts within the equipped radar's reach, the missile warning, the minimap cut from the
// terrain's map image, and the world map in its three states (closed, large, small).

#include "faces/HudWindows.h"
#include "platform/D3DXMath.h"
#include "ui/UIWindow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CGameDataEntry;
class CTextureFont;
class CUIImage;
class CUIImageButton;
class CUnit;

// One quest target on the 512-pixel world map.
struct QUEST_MAP_MARKER
{
    int32_t QuestIndex = 0;
    int32_t X = 0;
    int32_t Y = 0;
    char Label[64] = {};
};

constexpr int RADAR_MINIMAP_SIZE = 118;

class CRadarWindow : public CUIWindow, public IRadarWindow
{
public:
    enum MAP_STATE : uint8_t
    {
        MAP_CLOSED = 0,
        MAP_LARGE = 1,
        MAP_SMALL = 2,
    };

    CRadarWindow();
    ~CRadarWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL IsShown() const override { return TRUE; }
    void SetShown(BOOL) override {}
    void RefreshRange() override { UpdateRadarRange(); }
    int GetMapState() const { return m_byMapState; }

    void UpdateRadarRange();
    void RenderRadarMonsters();
    void RenderRadarCraft();
    void CycleMapState();
    void ApplyMapScale();
    void OnClockButton();

    // World position to the 512-pixel map image, by the field rule and the city rule; the city
    // rule leaves the out values alone on maps it does not know.
    static void WorldToMapPixel(int map, float x, float z, float& outX, float& outY);
    static void WorldToMapPixelQuarter(int map, float x, float z, float& outX, float& outY);
    static void CityMapToPixel(int map, float x, float z, float& outX, float& outY);
    static void CityMapToPixelQuarter(int map, float x, float z, float& outX, float& outY);

    void LoadAlphaMask();
    void UpdateMinimapTexture();
    void RenderMinimap();
    void RenderMapOverlay();
    void RenderWatchedMatch();
    void BuildQuestMarkers();

    // Where a contact's icon goes on the disc: its top-left corner, and its height class (1 level,
    // 2 above, 3 below); false when the unit lies outside the shown range.
    struct CONTACT
    {
        int x = 0;
        int y = 0;
        int heightClass = 1;
    };
    bool PlaceContact(const D3DXVECTOR3& own, const D3DXVECTOR3& unit, float shownRange, CONTACT& out) const;
    float ShownRange() const;
    // Heading of a forward vector about the vertical axis, 0 along +z; reversed for the map's turn.
    static float HeadingOf(const D3DXVECTOR3& forward, bool reversed);

    float GetRadarRange() const { return m_fRadarRange; }
    float GetHeadingAngle() const { return m_fHeadingAngle; }
    float GetMapAngle() const { return m_fMapAngle; }
    int GetButtonLook() const { return m_nButtonLook; }
    int IsWarningShown() const { return m_bWarningShown; }
    const std::vector<std::unique_ptr<QUEST_MAP_MARKER>>& GetQuestMarkers() const { return m_QuestMarkers; }
    uint8_t GetMaskByte(int row, int column) const { return m_AlphaMask[row * RADAR_MINIMAP_SIZE + column]; }
    CUIImage* GetMinimapImage() const { return m_pMinimapImage.get(); }

private:
    struct IMAGE_NAME;
    template <typename Step>
    void ForEachImage(Step step);
    // The terrain's map image that the radar shows: the city one in city mode when there is one.
    CUIImage* CurrentMapImage(bool& cityRule) const;
    void OwnMapPoint(bool cityRule, bool quarter, float& x, float& y) const;
    void UnitMapPoint(const CUnit& unit, bool cityRule, bool quarter, float& x, float& y) const;
    void DrawMapIcon(CUIImage* icon, float x, float y, float angle, bool large);
    void RenderMissileWarning();
    void FillPlainMinimap();

    int m_bRestored = 0;
    std::unique_ptr<CUIImage> m_pDisc, m_pDiscSight, m_pDiscAxis;
    std::unique_ptr<CUIImage> m_pContactIcons[4][3]; // friendly craft, formation, monster, other craft
    std::unique_ptr<CUIImage> m_pMapButtonLooks[3][4];
    std::unique_ptr<CUIImageButton> m_pClockButton;
    std::unique_ptr<CUIImage> m_pLockMark, m_pWarning;
    std::unique_ptr<CUIImage> m_pMapFrame;
    std::unique_ptr<CUIImage> m_pGearIcons[3]; // own, party, team
    std::unique_ptr<CUIImage> m_pQuestMarkerImage;
    std::unique_ptr<CTextureFont> m_pNameFont, m_pLabelFont;
    int m_nButtonLook = 3;
    uint8_t m_byMapState = MAP_CLOSED;
    D3DXMATRIX m_matHeading{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float m_fHeadingAngle = 0.0f;
    float m_fMapAngle = 0.0f;
    int m_bWarningShown = 0;
    float m_fWarningClock = 0.0f;
    float m_fRadarRange = 0.0f;
    std::vector<std::unique_ptr<QUEST_MAP_MARKER>> m_QuestMarkers;
    std::unique_ptr<CUIImage> m_pMinimapImage;
    std::array<uint8_t, RADAR_MINIMAP_SIZE * RADAR_MINIMAP_SIZE> m_AlphaMask{};
    std::unique_ptr<CGameDataEntry> m_pMiniEntries[4]; // "minmap", "gear1", "gear2", "gear3"
    int m_bMinimapSourceValid = 0;
};
