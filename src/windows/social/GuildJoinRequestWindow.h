#pragma once
// The application form of the guild search page: a self-introduction of up to 511 bytes sent with
// the selected guild's number once the player confirms the question.

#include "platform/Types.h"
#include "windows/social/SocialImages.h"
#include "windows/social/SocialScrollThumb.h"

#include <memory>

class CGuildSearchWindow;
class CMultiLineEditBox;
class CUIWindow;
class IChatWindowHost;

class CGuildJoinRequestWindow
{
public:
    static constexpr int TEXT_LINES = 12;
    static constexpr int TEXT_SIZE = 512;

    CGuildJoinRequestWindow(CGuildSearchWindow& search, IChatWindowHost* host = nullptr);
    ~CGuildJoinRequestWindow();

    void InitDeviceObjects(const CUIWindow& archiveOwner);
    void RestoreDeviceObjects();
    void InvalidateDeviceObjects();
    void DeleteDeviceObjects();
    void Render();
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Showing places it beside the community window at ownerX.
    void Show(int on, int ownerX = 0);
    bool IsShown() const { return m_bShown; }
    // The apply button: the question naming the selected guild.
    void AskJoin();
    // The question's confirmation.
    void SendRequest();
    CMultiLineEditBox* TextBox() const { return m_pTextBox.get(); }
    int GetScroll() const { return m_nScroll; }

private:
    IChatWindowHost& Host() const { return *m_pHost; }
    void PlaceControls();
    // The last scroll position of the text.
    int Steps() const { return m_nLines - TEXT_LINES; }
    void FocusText(bool on);

    CGuildSearchWindow& m_Search;
    IChatWindowHost* m_pHost;
    bool m_bDragging = false;
    bool m_bShown = false;
    int m_nX = 0;
    int m_nY = 0;
    int m_nDragX = 0;
    int m_nDragY = 0;
    int m_nScroll = 0;
    int m_nLines = TEXT_LINES;
    SOCIAL_BUTTON m_ApplyButton{{"c_jrq3", "c_jrq1", "c_jrq0", "c_jrq2"}};
    SOCIAL_BUTTON m_CancelButton{{"c_jrqc3", "c_jrqc1", "c_jrqc0", "c_jrqc2"}};
    SOCIAL_BUTTON m_CloseButton{{"xclose3", "xclose1", "xclose0", "xclose2"}};
    SOCIAL_SCROLL_THUMB m_Thumb;
    std::unique_ptr<CMultiLineEditBox> m_pTextBox;
    std::unique_ptr<CSocialImages> m_pImages;
};
