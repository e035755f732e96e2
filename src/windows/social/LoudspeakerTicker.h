#pragma once
// The loudspeaker banner at the top centre of the screen: one message at a time fades in, scrolls
// in from the right, stops (a player's message for 3 s), scrolls out to the left, and the next
// follows or the banner fades out. System messages have their own queue and always go first.

#include "ui/UIWindow.h"
#include "faces/Window.h"

#include <deque>
#include <functional>
#include <string>

class CSocialImages;
class CTextureFont;

// One queued loudspeaker message.
struct SPEAKER_RECORD
{
    char szText[300];
    int32_t nSystem;
    int32_t nColour;
};
static_assert(sizeof(SPEAKER_RECORD) == 308);

class CSpeakerTickerWindow : public CUIWindow, public IWindow
{
public:
    static constexpr int LANE_WIDTH = 455;
    static constexpr int TEXT_SIZE = 300;

    // Without a speaker option the interface manager's is read.
    explicit CSpeakerTickerWindow(std::function<int()> speakerOption = {});
    ~CSpeakerTickerWindow() override;

    // Makes the pictures' set and the font as children, which the scene node's forwarding
    // restores and invalidates.
    HRESULT InitDeviceObjects() override;
    // Centres the ticker on its restored background.
    HRESULT RestoreDeviceObjects() override;
    // Frees the pictures and the font: without them the ticker neither draws nor moves on to the
    // next message.
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    // One tick of `seconds`.
    void Advance(float seconds);
    int WndProc(UINT, WPARAM, LPARAM) override { return UI_MESSAGE_NOT_CONSUMED; }
    BOOL IsShown() const override { return TRUE; }
    void SetShown(BOOL) override {}

    // A player message (system 0) is dropped while the "speaker" option is off.
    void AddMessage(const char* text, int system, int colour);
    void ClearPlayerQueue();
    // Returns the new state - 1.
    int SetState(int state);
    void ResetScroll();
    void NextMessage();

    int GetState() const { return m_nState; }
    int IsActive() const { return m_bActive; }
    const char* GetText() const { return m_szText; }
    int GetScrollOffset() const { return m_nScrollOffset; }
    float GetHoldTimer() const { return m_fHoldTimer; }
    DWORD GetBannerColour() const { return m_dwBannerColour; }
    int GetIconFrame() const { return m_nIconFrame; }
    int IsSystemMessage() const { return m_bSystem; }
    size_t GetPlayerQueueSize() const { return m_PlayerQueue.size(); }
    size_t GetSystemQueueSize() const { return m_SystemQueue.size(); }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }

private:
    void PutOnBanner(const char* text, int system, int colour);
    int MeasureText(std::string_view text);

    std::function<int()> m_SpeakerOption;
    int m_nX = 0;
    int m_nY = 81;
    int m_nIconFrame = 0;
    char m_szText[TEXT_SIZE] = {};
    CTextureFont* m_pFont = nullptr;
    int m_nScrollOffset = LANE_WIDTH;
    float m_fStepTimer = 0.05f;
    float m_fHoldTimer = -1.0f;
    int m_bActive = 0;
    std::deque<SPEAKER_RECORD> m_PlayerQueue;
    std::deque<SPEAKER_RECORD> m_SystemQueue;
    int m_bColour = 0;
    int m_bSystem = 0;
    float m_fIconTimer = 0.5f;
    int m_nState = -1;
    float m_fFadeProgress = 0.0f;
    DWORD m_dwBannerColour = 0;
    CSocialImages* m_pImages = nullptr;
};
