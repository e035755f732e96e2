#pragma once
// The map pane of the mission master window: a small picture of the selected quest's map with
// target marks where its completion requirements point, the map's name, and the monsters that live
// there with their levels, two per row and four rows at a time.

#include "data/InfoRecords.h"
#include "ui/UIWindow.h"

#include <memory>
#include <string>
#include <vector>

class CGameDataEntry;
class CQuestInfo;
class CStepScrollBar;
class CTextureFont;
class CUIImage;

class CMissionMapWindow : public CUIWindow
{
public:
    struct TARGET_MARK
    {
        int32_t nQuest;
        int32_t nX, nY; // map-picture pixels
    };

    CMissionMapWindow();
    ~CMissionMapWindow() override;

    void SetPosition(float x, float y, float width, float height);
    // A quest and its start map; none or map 0 shows no map.
    void SelectMap(const CQuestInfo* quest, uint16_t map);
    int OnLButtonDown(int x, int y);
    int OnLButtonUp(int x, int y);
    int OnMouseMove(int x, int y);
    int OnWheel(int x, int y, WPARAM wParam, LPARAM lParam);

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override {}

    uint16_t GetCurrentMap() const { return m_nCurrentMap; }
    size_t GetRecordCount() const { return m_Records.size(); }
    const std::vector<TARGET_MARK>& GetTargets() const { return m_Targets; }
    // The monsters listed for the current map; empty without one.
    std::vector<std::string> GetMonsterNames() const;
    int GetScrollRange() const { return m_nRange; }

private:
    struct MAP_RECORD
    {
        std::unique_ptr<CUIImage> pPicture;
        std::unique_ptr<CGameDataEntry> pEntry; // the picture's bytes
        uint16_t nMap = 0;
        std::string strName;
        std::vector<MONSTER_INFO> Monsters;
    };
    int LoadMap(uint16_t map);
    void BuildTargets(const CQuestInfo& quest, uint16_t map);
    MAP_RECORD* FindRecord(uint16_t map) const;
    // The first monster shown, past the rows scrolled away.
    size_t FirstShown() const;

    std::vector<std::unique_ptr<MAP_RECORD>> m_Records;
    uint16_t m_nCurrentMap = 0;
    std::unique_ptr<CTextureFont> m_pNameFont, m_pHeadingFont;
    // One monster font per slot: a texture font redraws its texture whenever its text changes.
    std::unique_ptr<CTextureFont> m_pMonsterFonts[8];
    float m_fX = 0, m_fY = 0, m_fWidth = 1, m_fHeight = 1;
    std::unique_ptr<CUIImage> m_pBullet, m_pTarget;
    int m_nSlotX[8] = {}, m_nSlotY[8] = {};
    int m_nHeadingX = 0, m_nHeadingY = 0;
    std::unique_ptr<CStepScrollBar> m_pScrollBar;
    int m_nRange = 0;
    std::vector<TARGET_MARK> m_Targets;
};
