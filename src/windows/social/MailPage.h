#pragma once
// The mail page of the community window: the field server's private and broadcast letters in one
// list, newest first; a letter opened to read, deleted or replied to; new letters written to one
// receiver or, for privileged accounts, broadcast.

#include "core/DateTime.h"
#include "faces/SocialWindows.h"
#include "windows/social/PageFonts.h"
#include "windows/social/SocialImages.h"
#include "windows/social/SocialScrollThumb.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEditBox;
class CMultiLineEditBox;
class CUIWindow;
class IChatWindowHost;

// The page's record of one listed letter.
struct LETTER_HEADER
{
    uint32_t KeyFirst = 0;
    uint32_t KeySecond = 0;
    char Sender[41] = {};
    char Title[41] = {};
    CDateTime Date;
    int32_t ReadFlag = 0;
    int32_t Broadcast = 0; // 0 private, 1 broadcast
};

class CMailWindow : public IMailWindow
{
public:
    static constexpr int LIST_ROWS = 8;
    static constexpr int TEXT_LINES = 11;
    static constexpr uint32_t BROADCAST_ACCOUNT_BITS = 0x10 | 0x20 | 0x40 | 0x80 | 0x100;
    enum TAB
    {
        TAB_LETTERS,
        TAB_WRITING,
    };
    enum VIEW
    {
        VIEW_LIST,
        VIEW_READING,
    };

    // A null host is the running client's.
    explicit CMailWindow(IChatWindowHost* host = nullptr);
    ~CMailWindow() override;

    void SendLetterRequestTitle(int noticeFlag) override;
    void AddLetter(MAIL_LETTER letter) override;
    void OnLetterTitlesDone() override { SendAllLetterRequestTitle(); }
    void OnAllLettersDone() override;
    void ShowLetter(int kind, uint32_t keyFirst, uint32_t keySecond, std::string text) override;
    // A delete confirmation: back to the list, asked for again.
    void ClearLetter() override { SetTab(TAB_LETTERS, VIEW_LIST); }

    // Page operations of the community window.
    void InitDeviceObjects(const CUIWindow& archiveOwner, int x, int y);
    void RestoreDeviceObjects();
    void InvalidateDeviceObjects();
    void DeleteDeviceObjects();
    void UpdatePosition(int x, int y);
    void OnTabSelected();
    void RenderPage(int x, int y);
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    void SendAllLetterRequestTitle();
    // The page's navigation, and the community window's way to the writing tab with a receiver.
    void SetTab(int tab, int view, const char* receiver = nullptr, int broadcast = 0, uint32_t keyFirst = 0,
                uint32_t keySecond = 0);
    void SendLetter(int broadcast);
    // Leaving the page or closing the window: no writing box keeps the keyboard.
    void EndTextEntry() { FocusWritingBox(-1); }
    void SendDeleteLetter(const LETTER_HEADER& letter);
    // The first listed letter of that kind and key; null when none.
    const LETTER_HEADER* FindLetter(int broadcast, uint32_t keyFirst, uint32_t keySecond) const;
    // The letter index under the point, -1 for none.
    int HitLetterRow(int px, int py) const;

    int GetTab() const { return m_nTab; }
    int GetView() const { return m_nView; }
    int GetSelected() const { return m_nSelected; }
    int GetListScroll() const { return m_nListScroll; }
    int GetFocusedBox() const { return m_nFocusedBox; }
    const std::vector<LETTER_HEADER>& GetLetters() const { return m_Letters; }
    bool IsBroadcastSendShown() const { return m_Buttons[BUTTON_BROADCAST].shown; }
    CEditBox* ReceiverBox() const { return m_pReceiverBox.get(); }
    CEditBox* TitleBox() const { return m_pTitleBox.get(); }
    CMultiLineEditBox* TextBox() const { return m_pTextBox.get(); }
    CEditBox* ReadingSenderBox() const { return m_pReadSenderBox.get(); }
    CEditBox* ReadingTitleBox() const { return m_pReadTitleBox.get(); }
    CEditBox* ReadingTextBox() const { return m_pReadTextBox.get(); }

private:
    enum BUTTON
    {
        BUTTON_READ,
        BUTTON_DELETE,
        BUTTON_REPLY,
        BUTTON_READ_DELETE,
        BUTTON_BACK,
        BUTTON_SEND,
        BUTTON_BROADCAST,
        BUTTON_COUNT,
    };
    IChatWindowHost& Host() const { return *m_pHost; }
    void PlaceControls();
    // The list's last scroll position.
    int ListSteps() const { return static_cast<int>(m_Letters.size()) - LIST_ROWS; }
    void FocusWritingBox(int box);
    bool FocusedBoxActive() const;
    bool WritingKey(UINT msg, WPARAM wParam, LPARAM lParam);
    void SendReadLetter();
    int ListProc(UINT msg, WPARAM wParam, int px, int py);
    int ReadingProc(UINT msg, WPARAM wParam, int px, int py);
    int WritingProc(UINT msg, WPARAM wParam, LPARAM lParam, int px, int py);
    void RenderList();
    void RenderReading();
    void RenderWriting();
    void Click(int sound = 55);

    IChatWindowHost* m_pHost;
    int m_nX = 0;
    int m_nY = 0;
    int m_nTab = TAB_LETTERS;
    int m_nView = VIEW_LIST;
    int m_nSelected = -1;
    int m_nListScroll = 0;
    int m_nReadScroll = 0;
    int m_nReadLines = TEXT_LINES;
    int m_nWriteScroll = 0;
    int m_nWriteLines = TEXT_LINES;
    int m_nFocusedBox = -1;
    int m_bNoticeFlag = 0;
    uint32_t m_dwShownKeyFirst = 0;
    uint32_t m_dwShownKeySecond = 0;
    int m_nShownBroadcast = 0;
    std::vector<LETTER_HEADER> m_Letters;
    SOCIAL_BUTTON m_Buttons[BUTTON_COUNT];
    SOCIAL_SCROLL_THUMB m_ListThumb;
    SOCIAL_SCROLL_THUMB m_ReadThumb;
    SOCIAL_SCROLL_THUMB m_WriteThumb;
    std::unique_ptr<CEditBox> m_pReadSenderBox;
    std::unique_ptr<CEditBox> m_pReadTitleBox;
    std::unique_ptr<CEditBox> m_pReadTextBox;
    std::unique_ptr<CEditBox> m_pSenderBox;
    std::unique_ptr<CEditBox> m_pReceiverBox;
    std::unique_ptr<CEditBox> m_pTitleBox;
    std::unique_ptr<CMultiLineEditBox> m_pTextBox;
    std::unique_ptr<CSocialImages> m_pImages;
    CPageFonts m_Fonts{9, 1024, 32};
};
