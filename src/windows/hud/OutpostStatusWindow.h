#pragma once
// The outposts the field server reports: for the outpost of the pilot's map a centred banner at
// each turn of its war and, while its reset runs, a progress bar between the two nations' marks;
// and a system line five minutes before an outpost's portal closes.

#include "core/DateTime.h"
#include "faces/HudWindows.h"
#include "ui/UIWindow.h"
#include "ui/WindowPictures.h"

#include <array>
#include <vector>

class CUIImage;

struct OUTPOST_STATE
{
    float fBannerTimer = 0.0f;
    uint8_t byState = 0;
    CDateTime StartTime;
    CDateTime CloseTime;
    int bResetRunning = 0;
    float fResetElapsed = 0.0f;
    float fResetLength = 0.0f;
    uint8_t byInfluence = 0;
    uint16_t nMapNumber = 0;
    int bPortalWarningPending = 1;
    int nBannerImage = -1; // one of the window's images
};

class COutpostStatusWindow : public CUIWindow, public IOutpostStatusWindow
{
public:
    COutpostStatusWindow();
    ~COutpostStatusWindow() override;

    // The pictures are restored, invalidated and released as the window's child.
    HRESULT InitDeviceObjects() override;
    void Render() override;
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override { return CUIWindow::WndProc(msg, wParam, lParam); }
    BOOL IsShown() const override { return TRUE; }
    void SetShown(BOOL) override {}

    // IOutpostStatusWindow
    BOOL Reset() override;
    void OnOutpostWarInfo(uint16_t map, int state, uint8_t influence, const CDateTime& start, const CDateTime& close,
                          int32_t resetRemaining) override;
    void SetOutpostState(int state, uint16_t map) override;
    void SetResetPeriod(uint16_t map, const CDateTime& start, const CDateTime& end) override;
    void SetInfluence(uint16_t map, uint8_t influence) override;
    void RemoveOutpost(uint16_t map) override;
    BOOL HasOutposts() const override { return !m_Outposts.empty(); }

    void SetResetRemaining(uint16_t map, int32_t remaining);
    const std::vector<OUTPOST_STATE>& GetOutposts() const { return m_Outposts; }
    // The outpost of the pilot's map; null when the pilot is on none.
    const OUTPOST_STATE* GetCurrentOutpost() const;

private:
    OUTPOST_STATE* FindOutpost(uint16_t map);

    // usshield, usconre, usoutPre, usconruin, outpback, outpbar1, outpbar2, outpinf1, outpinf2
    std::array<CUIImage*, 9> m_pImages{};
    CWindowPictures& m_Pictures;
    std::vector<OUTPOST_STATE> m_Outposts;
    int m_bOnOutpostMap = 0;
    // An index, not a pointer: the server's messages may grow and shrink the list.
    int m_nCurrentOutpost = -1;
};
