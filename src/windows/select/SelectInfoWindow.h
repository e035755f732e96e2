#pragma once
// The panel at the bottom of the select screen: the selected pilot's face, level, name, guild,
// stats and gauges, and the buttons new pilot, quit, start, options and delete.

#include "ui/UIWindow.h"

class CCharacterSelectWindow;
class CTextureFont;
class CUIImage;
struct CHARACTER_INFO;

class CSelectInfoWindow : public CUIWindow
{
public:
    enum BUTTON
    {
        BUTTON_NEW,
        BUTTON_QUIT,
        BUTTON_START,
        BUTTON_OPTIONS,
        BUTTON_DELETE,
        BUTTON_COUNT,
    };
    enum BUTTON_STATE
    {
        STATE_OVER = 0,
        STATE_PRESSED = 1,
        STATE_NORMAL = 2,
    };

    explicit CSelectInfoWindow(CCharacterSelectWindow* owner);
    ~CSelectInfoWindow() override;

    // Makes the fonts and pictures once, as children that the scene node's forwarding creates,
    // restores, invalidates and deletes; a delete keeps them for the next create.
    HRESULT InitDeviceObjects() override;
    // Restores the children once until the next invalidate, and lays the window out.
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    void Render() override;
    void Tick() override {}
    // 2 when a button was released on, else 1.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int OnButton(int button);

    int GetButtonState(int button) const { return m_nButtonStates[button]; }
    // The last text drawn with a font (for tests): level, name, stat fonts 0..7, gauge texts.
    const char* GetFontText(int font) const;
    const CTextureFont* GetFont(int font) const
    {
        return font >= 0 && font < FONT_COUNT ? m_pFonts[font] : nullptr;
    }
    // The HP, SP and DP gauge pictures (0..2), cut to their fill when drawn.
    const CUIImage* GetGauge(int gauge) const { return gauge >= 0 && gauge < 3 ? m_pGauges[gauge] : nullptr; }
    static constexpr int FONT_LEVEL = 0, FONT_NAME = 1, FONT_STAT0 = 2, FONT_GAUGE0 = 10, FONT_BONUS = 13,
                         FONT_COUNT = 14;

private:
    void Layout();
    void RenderRecord(const CHARACTER_INFO& record);
    void RenderStat(int font, int value);
    void RenderGauge(int gauge, float current, int maximum, const char* text);
    bool InButton(int button, int x, int y) const;

    CCharacterSelectWindow* m_pOwner;
    int m_bRestored = 0;
    CUIImage* m_pBackground = nullptr;
    CUIImage* m_pTitle = nullptr;
    CUIImage* m_pButtonImages[BUTTON_COUNT][2] = {}; // mouse over, pressed
    CUIImage* m_pGauges[3] = {};                     // HP, SP, DP
    CTextureFont* m_pFonts[FONT_COUNT] = {};
    int m_nFontX[FONT_COUNT] = {}, m_nFontY[FONT_COUNT] = {};
    float m_fButtonX[BUTTON_COUNT] = {}, m_fButtonY[BUTTON_COUNT] = {};
    int m_nButtonStates[BUTTON_COUNT] = {STATE_NORMAL, STATE_NORMAL, STATE_NORMAL, STATE_NORMAL, STATE_NORMAL};
};
