#pragma once
// The bar at the top centre of the flight screen that names the locked target: a monster's name
// over its health, or another pilot's name alone. It belongs to the target HUD, which fills and draws
// it while it marks the target; it is in no drawing list of its own.

#include "ui/UIWindow.h"

class CTextureFont;
class CUIImage;

class CMonsterInfoBar : public CUIWindow
{
public:
    enum MODE
    {
        MODE_HIDDEN = 0,
        MODE_CRAFT = 1,
        MODE_MONSTER = 2,
    };
    static constexpr int BAR_WIDTH = 154;
    static constexpr int FILL_WIDTH = 125;

    CMonsterInfoBar();
    ~CMonsterInfoBar() override;

    // Makes the fonts and pictures, as children that the scene node's forwarding creates,
    // restores and invalidates.
    HRESULT InitDeviceObjects() override;
    // Restores the children once until the next invalidate, and places the bar.
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    // Releases the fonts and pictures and lets them go; the next create makes them anew.
    HRESULT DeleteDeviceObjects() override;
    void Render() override;

    void DrawText();
    void SetMode(int mode) { m_nMode = mode; }
    void SetHpRatio(float ratio) { m_fHpRatio = ratio; }
    bool IsShown() const { return m_nMode > 0; }
    // Copies the text (cut to the field); returns its length + 1.
    int SetMonsterText(const char* text);
    // The name in its display form (cut at the server suffix on the arena server).
    void SetCraftName(const char* name);

    int GetMode() const { return m_nMode; }
    float GetHpRatio() const { return m_fHpRatio; }
    const char* GetMonsterText() const { return m_szMonsterText; }
    const char* GetCraftText() const { return m_szCraftText; }
    // The width of the health fill drawn, in pixels.
    int GetFillWidth() const;

private:
    uint8_t m_bRestored = 0;
    CUIImage* m_pBackground = nullptr;
    CUIImage* m_pHealthFill = nullptr;
    CTextureFont* m_pMonsterFont = nullptr;
    CTextureFont* m_pCraftFont = nullptr;
    char m_szCraftText[64] = {};
    char m_szMonsterText[64] = {};
    float m_fHpRatio = 0.0f;
    int m_nMode = MODE_HIDDEN;
};
