#pragma once
// The pilot's status window of the in-game screen: identity, the six stats with their bonus
// buttons, combat values, load and arena record on the status page, and the pilot's skills in a
// grid of four categories on the skill page. It is also the one entry for using a skill.

#include "faces/CharacterWindows.h"
#include "ui/UIWindow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IGameMainFace;
class CItem;
class CScrollBar;
class CSkill;
class CTextureFont;
class CUIImage;
class CUIImageButton;
struct CHARACTER_INFO;
struct ITEM_INFO;

// One drawn cell of a skill grid; an empty cell has no skill.
struct SKILL_SLOT
{
    char szIconName[20] = {};
    char szName[52] = {};
    CSkill* pSkill = nullptr; // the own skill manager's; not owned
};

constexpr int STAT_POINT_CAP = 300;
constexpr int SKILL_CATEGORIES = 4;
constexpr int SKILL_GRID_CELLS = 40;

// Cell of a skill number: category (grid column) and row; false for a category above 3.
bool SkillCell(int32_t skillNumber, int& category, int& row);

class CCharacterInfoWindow : public CUIWindow, public ICharacterInfoWindow
{
public:
    enum PAGE
    {
        PAGE_STATUS = 0,
        PAGE_SKILL = 2,
    };

    explicit CCharacterInfoWindow(IGameMainFace* owner = nullptr);
    ~CCharacterInfoWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL IsShown() const override { return m_bShow; }
    // The game main's toggle: shown centred.
    void SetShown(BOOL shown) override { ShowWindow(shown, nullptr); }

    // ICharacterInfoWindow
    void EndShopSkill() override;
    void ShowServerInfo(int32_t index) override;
    void ShowSkillIcons() override;
    uint64_t GetSelectedItem() const override;
    void ClearSelectedItem() override { m_pSkillToThrowAway = nullptr; }

    void ShowWindow(int show, const POINT* pos);
    int IsShow() const { return m_bShow; }
    void SetPage(int page) { m_nPage = page; }
    int GetPage() const { return m_nPage; }
    POINT GetOrigin() const { return {m_nX, m_nY}; }
    int GetFrameWidth() const;
    int GetFrameHeight() const;

    void UpdateStatButtons();
    void UseBonusStat(int index);
    void AskNickName();
    int IsStatEnabled(int index) const { return m_bStatEnabled[index]; }
    int GetStatOverCap(int index) const { return m_nStatOverCap[index]; }
    const std::vector<std::string>& GetServerInfoLines() const { return m_ServerInfoLines; }
    CScrollBar* GetServerInfoScrollBar(int which) { return m_pServerInfoScrollBars[which].get(); }

    // Skills.
    int GetMaxSkillRow() const;
    int GetSkillScroll() const { return m_nSkillScroll; }
    // The scroll clamped to 0 .. the largest row; the lists are rebuilt when it changed.
    void SetSkillScroll(int scroll);
    const SKILL_SLOT& GetSkillPageSlot(int cell) const { return m_SkillPageSlots[cell]; }
    const SKILL_SLOT& GetSkillShopSlot(int cell) const { return m_SkillShopSlots[cell]; }
    // 0 when nothing was done.
    int UseSkill(CSkill* skill);
    void UseSkill(int32_t skillNumber) override;
    void CancelExclusiveSkill(int32_t skillNumber);
    // Ends an active skill: state 5, out of the timed-item window and the using list.
    void EndToggleSkill(CSkill* skill);
    int CheckPersonalShopSkill(CSkill* skill);
    void SetSkillToThrowAway(CSkill* skill) { m_pSkillToThrowAway = skill; }
    // Hands the slot's skill to the pointer for a drop on the quick-slot bar; null lets go of what
    // the pointer holds.
    void PickSkill(const SKILL_SLOT* slot);
    void SendThrowAwaySkill();
    void RenderSkillShopGrid() override;
    int SkillShopGridWndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Base pierce with the enchant and rare parts of side 0 (primary) or 1; defence or evasion of
    // light (or heavy) weapons with the armour's parts.
    std::string BuildPierceTooltip(int side) const;
    std::string BuildArmourTooltip(bool evasion, bool light) const;
    // The pierce the pilot's attack stat gives without a weapon, in percent.
    double GetBasePierce() const;
    // A weapon's attack as "(min ~ max) X (shots X multi)" with its enchant and rare bonuses.
    static std::string BuildAttackTooltip(CItem& item);

    // The last text drawn with each stat font (for tests): six values and the bonus points.
    const char* GetStatFontText(int font) const;
    // The last text drawn with each weapon font (for tests): the primary attack, its damage per
    // second, the secondary attack, its damage per second.
    const char* GetWeaponFontText(int font) const;
    // The last inventory count drawn on the status page, "items/slots" (for tests).
    const char* GetInventoryText() const;

private:
    void RenderHeader(const CHARACTER_INFO& own);
    void RenderStats(const CHARACTER_INFO& own);
    void RenderStatusPage(const CHARACTER_INFO& own);
    void RenderWeapons(const CHARACTER_INFO& own);
    void RenderWeightStatus(int percent);
    void RenderSkillPage();
    int StatusPageWndProc(UINT msg, int x, int y);
    int SkillPageWndProc(UINT msg, WPARAM wParam, int x, int y);
    // The status page's tooltip at a point relative to the origin; empty where none answers.
    std::string StatusTooltipAt(const CHARACTER_INFO& own, int x, int y) const;

    // The skill page's cell under a point relative to the origin, within the given bounds; -1 for none.
    int SkillCellAt(int x, int y, int left, int right, int bottom) const;
    // The skill-shop grid's cell under a screen point; -1 for none.
    int SkillShopCellAt(int x, int y) const;
    void RenderSkillCell(const SKILL_SLOT& slot, CTextureFont* font, int iconX, int iconY, int textX, int levelY,
                         int nameY);
    void ShowSkillToolTip(const SKILL_SLOT* slot, int x, int y);
    int SkillThumbStep() const;
    bool InsideFrame(int x, int y) const;
    void ShowToolTip(int x, int y, const char* text);
    void DrawRight(CTextureFont* font, int right, int y, const char* text, DWORD colour = 0xDEDEDE);
    template <typename Step>
    void ForEachControl(Step step);

    IGameMainFace* m_pGameMain;
    int m_bRestored = 0;
    std::unique_ptr<CUIImage> m_pStatusPageImage, m_pFrameImage, m_pSkillPageImage, m_pScrollThumbImage;
    std::array<std::unique_ptr<CTextureFont>, 2> m_pDefenseFonts, m_pEvasionFonts;
    std::array<std::unique_ptr<CTextureFont>, 7> m_pStatFonts;
    std::unique_ptr<CTextureFont> m_pNameFont, m_pLevelFont, m_pGuildFont, m_pRankFont, m_pPropensityFont;
    std::array<std::unique_ptr<CTextureFont>, 10> m_pSkillFonts;
    std::array<std::unique_ptr<CTextureFont>, 4> m_pWeaponFonts;
    std::unique_ptr<CTextureFont> m_pInventoryFont, m_pWeightFont, m_pStatValueFont, m_pOverCapFont, m_pNickNameFont;
    int m_nPage = PAGE_STATUS;

    int m_nSkillScroll = 0;
    SKILL_SLOT m_SkillShopSlots[SKILL_GRID_CELLS];
    SKILL_SLOT m_SkillPageSlots[SKILL_GRID_CELLS];
    std::unique_ptr<CScrollBar> m_pSkillShopScrollBar;
    int m_bThumbDragging = 0;
    int m_nThumbLastX = 0, m_nThumbLastY = 0;
    int m_nPickOffsetX = 0, m_nPickOffsetY = 0;
    int m_bPickedThisClick = 0;
    // The skill whose item tooltip this window shows. A move off the cells hides only that one:
    // the pointer crosses this window on its way to others, and hiding the item tooltip outright
    // would take away the one another window just showed on every such move.
    const CSkill* m_pToolTipSkill = nullptr;
    CSkill* m_pSkillToThrowAway = nullptr;

    std::vector<std::string> m_ServerInfoLines;
    // The quest text's two scroll bars; kept in step with the lines, drawn by no one.
    std::array<std::unique_ptr<CScrollBar>, 2> m_pServerInfoScrollBars;
    int m_bStatEnabled[6] = {1, 1, 1, 1, 1, 1};
    int m_nStatOverCap[6] = {};
    std::unique_ptr<CUIImageButton> m_pInfoOpenButton, m_pCloseButton, m_pNickNameButton;
    std::array<std::unique_ptr<CUIImageButton>, 6> m_pStatButtons;
    int m_nX = 0, m_nY = 0;
    int m_bShow = 0;
    int m_bDragging = 0;
    int m_nDragOffsetX = 0, m_nDragOffsetY = 0;
};
