#pragma once
// The aiming layer of the flight screen: the mouse cursor in its twelve modes, the centre
// reticle, the closing brackets of the secondary weapon's locks, the markers, names and health of
// the units in view, the arrows at the screen edge toward units out of view, and the monster
// information bar at the top of the screen.

#include "faces/HudWindows.h"
#include "platform/D3DXMath.h"
#include "ui/UIWindow.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMonsterInfoBar;
class CMonsterUnit;
class COtherGear;
class CTextureFont;
class CUIImage;
class CUnit;

// One lock of the secondary weapon: its brackets close from 40 pixels out to 0.
struct LOCK_MARK
{
    int32_t nKey = 0; // the weapon's lock key; its low 16 bits are the unit's client index
    int nSpacing = 40;
    int bSeen = 0;
};

enum TARGET_CURSOR_MODE
{
    CURSOR_PLAIN = 0,
    CURSOR_POINTER = 1,
    CURSOR_RED = 2,
    CURSOR_BLUE = 3,
    CURSOR_RED_FAST = 4,
    CURSOR_BLUE_FAST = 5,
    CURSOR_ITEM_FIRST = 6,
    CURSOR_ITEM_LAST = 10,
    CURSOR_SKILL = 11,
};

class CTargetHud : public CUIWindow, public ITargetHud
{
public:
    CTargetHud();
    ~CTargetHud() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override { return CUIWindow::WndProc(msg, wParam, lParam); }
    BOOL IsShown() const override { return TRUE; }
    void SetShown(BOOL) override {}

    // The own craft's lock-on logic hands the cursor mode; 0 lets the pointer steer freely. While a
    // window drives the cursor its modes wait: they come every frame and would replace the window's.
    void SetSuppressed(int mode) override
    {
        if (!m_bCursorOverride) SetCursorMode(mode);
    }
    void SetCursorOverride(int on, int shape) override
    {
        m_bCursorOverride = on ? 1 : 0;
        if (shape >= 0) SetCursorMode(shape);
    }
    bool IsCursorOverride() const override { return m_bCursorOverride != 0; }
    bool IsSuppressed() const override { return m_nCursorMode != CURSOR_PLAIN; }
    int GetCursorMode() const override { return m_nCursorMode; }
    void RenderMarkers() override;
    void RenderTargets() override;
    // The cursor of the current game state at a point of the client area.
    void RenderAimCursor(int x, int y) override;
    void DrawNameGauge(int x, int y, float ratio) override { DrawHpBar(x, y, ratio); }

    void SetCursorMode(int mode) { m_nCursorMode = mode; }
    void RenderAimCursor(int x, int y, int mode);
    void DrawLockBrackets(int x, int y, int spacing);
    static bool IsFormationMember(uint16_t clientIndex);

    // The marker passes, in the interface's order.
    void RenderGateArrow();
    void RenderMonsterAggro();
    void RenderCraftAggro();
    void RenderNearbyMonsters();
    void DrawUnitMarker(int isTarget, int showHealth, CUnit& unit);
    // The screen point after the arrow's label, or (0, 0) when nothing was drawn.
    POINT DrawTargetEdgeArrow();
    void DrawDistance(const CUnit& unit, int x, int y);
    void DrawHpBar(int x, int y, float ratio);
    void DrawMonsterHpAndName(CMonsterUnit& monster);
    void DrawGateArrow(const D3DXVECTOR3& point);
    void DrawMonsterEdgeArrow(const CMonsterUnit& monster);
    void DrawCraftEdgeArrow(const COtherGear& craft);
    void ShowMonsterBar(const CMonsterUnit& monster, float ratio);
    void ShowCraftBar(const COtherGear& craft);

    int GetReticleState() const { return m_nReticleState; }
    int GetStep() const { return m_nStep; }
    int IsInRange() const { return m_bInRange; }
    float GetSpinAngle() const { return m_fSpinAngle; }
    const std::vector<LOCK_MARK>& GetLockMarks() const { return m_LockMarks; }
    CMonsterInfoBar* GetMonsterInfoBar() const { return m_pMonsterInfoBar.get(); }
    const D3DXVECTOR3& GetMarkedPosition() const { return m_vMarkedPosition; }
    const CTextureFont* GetDistanceFont() const { return m_pDistanceFont.get(); }

private:
    // Where an arrow toward a world point sits on screen and how it is turned; false when its
    // anchor lies behind the camera.
    struct EDGE_ARROW
    {
        int x = 0, y = 0;
        float angle = 0.0f;
        D3DXVECTOR3 eye, forward, along;
    };
    bool ProjectEdgeArrow(const D3DXVECTOR3& point, EDGE_ARROW& out) const;
    void DrawArrowImage(CUIImage* image, const EDGE_ARROW& arrow, float offsetX, float offsetY, float centreX,
                        float centreY, float scale);
    void DrawReticle(CUIImage* image, int x, int y, float spinRate, bool hint);
    void DrawAttackerMarks(bool party, int nx, int w, int y);
    template <typename Step>
    void ForEachImage(Step step);

    std::unique_ptr<CUIImage> m_pRedReticle, m_pPointer, m_pBlueReticle, m_pSkillCursor;
    std::unique_ptr<CUIImage> m_pHpFrame, m_pHpFill;
    std::unique_ptr<CUIImage> m_pPlainCursor;
    std::unique_ptr<CUIImage> m_pCentreReticles[2];
    std::unique_ptr<CUIImage> m_pItemCursors[5];
    std::unique_ptr<CUIImage> m_pOutsiderMark;
    std::unique_ptr<CUIImage> m_pAttackBrackets[2]; // "attmonr", "attmonl"
    std::unique_ptr<CUIImage> m_pEdgeArrows[3];
    std::unique_ptr<CUIImage> m_pNeutralArrowHint;
    float m_fSpinAngle = 0.0f;
    int m_nCursorMode = CURSOR_PLAIN;
    int m_bCursorOverride = 0;
    std::unique_ptr<CTextureFont> m_pDistanceFont, m_pNameFont;
    int m_bRestored = 0;
    // The item cursor's flag; no item window sets it.
    int m_bItemCursor = 0;
    std::unique_ptr<CMonsterInfoBar> m_pMonsterInfoBar;
    float m_fStepClock = 0.03f;
    int m_nStep = -10;
    int m_nReticleState = 3;
    std::unique_ptr<CUIImage> m_pLockBrackets[4];
    std::unique_ptr<CUIImage> m_pNeutralReticleHint, m_pNeutralLockHint; // "mest", "mesp"
    std::unique_ptr<CUIImage> m_pAttackerMarks[4];                      // "1st_R", "1st_L", "p1st_R", "p1st_L"
    std::vector<LOCK_MARK> m_LockMarks;
    D3DXVECTOR3 m_vMarkedPosition{0.0f, 0.0f, 0.0f};
    int m_bInRange = 0;
    POINT m_ptTarget{};
    float m_fHoldClock = 0.05f;
};
