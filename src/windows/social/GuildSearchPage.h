#pragma once
// The guild search page of the community window: the guilds that recruit, with their mark, name,
// second name and date, the selected guild's introduction, the guild the pilot applied to, and
// the buttons that apply (through the join-request window) and withdraw the application.

#include "core/DateTime.h"
#include "faces/SocialWindows.h"
#include "windows/social/SocialPage.h"
#include "windows/social/SocialScrollThumb.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEditBox;
class CUIWindow;
class IChatWindowHost;

struct GUILD_INTRODUCTION_RECORD
{
    uint32_t GuildNumber = 0;
    char GuildName[30] = {};
    char SecondName[41] = {};
    CDateTime Date;
    char Text[512 + 1] = {}; // the introduction, at most 512 bytes, and a terminator
};

// What the search page needs of the community window around it.
class IGuildSearchOwner
{
public:
    virtual ~IGuildSearchOwner() = default;
    virtual POINT GetPosition() const = 0;
    // The apply button shows or hides the join-request window.
    virtual void ToggleJoinRequest() = 0;
    // The withdraw question, naming the guild applied to.
    virtual void AskWithdrawApplication(const char* guildName) = 0;
    // Asks for the pilot's own application (page 1).
    virtual void RequestSelfIntroduction(int page, uint32_t characterNumber) = 0;
};

class CGuildSearchWindow : public CSocialPage
{
public:
    static constexpr int ROWS = 10;
    static constexpr int TEXT_LINES = 5;
    static constexpr int SELF_INTRODUCTION_SIZE = 542;

    CGuildSearchWindow(IGuildSearchOwner& owner, IChatWindowHost* host = nullptr);
    ~CGuildSearchWindow() override;

    void InitDeviceObjects(const CUIWindow& archiveOwner);
    void Render();
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    void ShowWindow(int show);
    void AddIntroduction(const GUILD_INTRODUCTION& introduction);
    void OnSearchDone();
    void SetSelfIntroduction(std::span<const uint8_t> body);
    // 1 and the selected guild's number or name; 0 with the output untouched without a selection.
    int GetSelectedGuildNumber(uint32_t& number) const;
    int GetSelectedGuildName(char (&name)[30]) const;
    std::string GetAppliedGuildName() const;
    void Select(int index);

    int GetSelected() const { return m_nSelected; }
    int GetListScroll() const { return m_nListScroll; }
    int GetTextScroll() const { return m_nTextScroll; }
    int GetTextLines() const { return m_nTextLines; }
    const CEditBox* TextBox() const { return m_pEditBox.get(); }
    const std::vector<GUILD_INTRODUCTION_RECORD>& GetRecords() const { return m_Records; }
    bool IsApplyEnabled() const { return m_ApplyButton.enabled; }
    bool IsWithdrawEnabled() const { return m_WithdrawButton.enabled; }

private:
    IChatWindowHost& Host() const { return *m_pHost; }
    void PlaceControls() override;
    void RequestList();
    // The last scroll positions of the text and of the list.
    int TextSteps() const;
    int ListSteps() const;

    IGuildSearchOwner& m_Owner;
    IChatWindowHost* m_pHost;
    int m_nSelected = -1;
    int m_nListScroll = 0;
    int m_nTextScroll = 0;
    int m_nTextLines = 0;
    SOCIAL_BUTTON m_ApplyButton{{"c_jrq3", "c_jrq1", "c_jrq0", "c_jrq2"}};
    SOCIAL_BUTTON m_WithdrawButton{{"c_jrqc3", "c_jrqc1", "c_jrqc0", "c_jrqc2"}};
    SOCIAL_BUTTON m_CloseButton{{"xclose3", "xclose1", "xclose0", "xclose2"}};
    SOCIAL_SCROLL_THUMB m_TextThumb;
    SOCIAL_SCROLL_THUMB m_ListThumb;
    std::vector<GUILD_INTRODUCTION_RECORD> m_Records;
    uint8_t m_SelfIntroduction[SELF_INTRODUCTION_SIZE] = {};
};
