#pragma once
// The choice of a channel that the field server offers: up to five channels at a time with their
// number, war or safe zone and crowding; the OK button or a double click sends the choice, for
// the formation when the player leads one.

#include "faces/ItemWindows.h"
#include "ui/UIWindow.h"

#include <array>
#include <cstdint>
#include <vector>

class CScrollBar;
class CTextureFont;
class CUIImage;

#pragma pack(push, 1)
// One offered channel as received.
struct CHANNEL_ENTRY
{
    uint16_t ChannelNumber;
    uint8_t Unused2[2];
    int32_t Crowding;
};
// T_FC_EVENT_SELECT_CHANNEL.
struct MSG_FC_EVENT_SELECT_CHANNEL
{
    uint16_t ClientIndex;
    uint16_t Zero2;
    int32_t Value;
    uint16_t MapIndex;
    uint16_t ChannelNumber;
};
#pragma pack(pop)
static_assert(sizeof(CHANNEL_ENTRY) == 8);
static_assert(sizeof(MSG_FC_EVENT_SELECT_CHANNEL) == 12);

// "通畅" below 30, "一般" below 60, else "拥挤".
const char* ChannelCrowdingText(int32_t crowding);

class CChannelWindow;
// The channel window while it exists; null otherwise.
extern CChannelWindow* g_pChannelWindow;

class CChannelWindow : public CUIWindow, public IChannelWindow
{
public:
    CChannelWindow();
    ~CChannelWindow() override;

    // Makes the pictures, fonts and the list's scroll bar once, as children that the scene node's
    // forwarding creates, restores, invalidates and deletes; a delete keeps them for the next create.
    HRESULT InitDeviceObjects() override;
    // Restores the children once until the next invalidate.
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    void Render() override;
    void Tick() override {}
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL IsShown() const override { return TRUE; }
    void SetShown(BOOL) override {}

    void BeginChannelList(uint32_t map, uint32_t value) override;
    void AddChannel(std::span<const uint8_t> entry) override;
    void EndChannelList() override;
    void Reset();

    int GetChannelCount() const { return m_nChannelCount; }
    int GetButtonState() const { return m_nButtonState; }
    int GetFirstRow() const;
    int GetClickedRow() const;
    // The zone and number text of a list index: "%d(%s)".
    std::string RowText(int index) const;
    POINT GetCorner() const;

private:
    void Select();

    int m_bRestored = 0;
    CUIImage* m_pBackground = nullptr;
    CUIImage* m_pTitle = nullptr;
    std::array<CUIImage*, 3> m_pOkImages{};
    CUIImage* m_pHighlight = nullptr;
    // Per visible row: the number text's font, then the crowding text's.
    std::array<CTextureFont*, 10> m_pRowFonts{};
    int m_nChannelCount = 0;
    int m_nButtonState = 3;
    std::vector<CHANNEL_ENTRY> m_Channels;
    MSG_FC_EVENT_SELECT_CHANNEL m_Selection{};
    CScrollBar* m_pList = nullptr;
};
