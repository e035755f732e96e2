#pragma once
// The guild page of the community window: the own guild's record, its members in arrival order
// until sorted, the own rank and the guild call flag; the page draws the guild and its members and
// asks the guild's questions.

#include "faces/SocialWindows.h"
#include "net/CommunityRecords.h"
#include "windows/social/SocialImages.h"
#include "windows/social/SocialScrollThumb.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CButtonMenu;
class CComboBox;
class CMultiLineEditBox;
class CTextureFont;
class CUIImage;
class CUIWindow;
class IChatWindowHost;

class CGuildWindow : public IGuildWindow
{
public:
    static constexpr int ROWS = 13;
    static constexpr int MAX_RANK = 12;
    static constexpr int COLUMN_COUNT = 6;
    static constexpr int MAX_CAPACITY = 300;

    // A null host is the running client's.
    explicit CGuildWindow(IChatWindowHost* host = nullptr);
    ~CGuildWindow() override;

    // Takes the record (or drops it with none); clearMembers empties the member list first.
    void SetGuildInfo(const GUILD_INFO_RECORD* info, int clearMembers) override;
    GUILD_INFO_RECORD* GetGuildInfo() override { return m_pGuildInfo.get(); }
    // The founder's page asks for the new guild's record, unless it holds one.
    void OnGuildCreated(uint32_t guildNumber) override;
    void AddMember(const GUILD_MEMBER_RECORD& member, uint32_t ownNumber) override;
    GUILD_MEMBER_RECORD* FindMember(uint32_t characterNumber) override;
    void RemoveMember(uint32_t characterNumber) override;
    std::span<GUILD_MEMBER_RECORD> Members() override { return m_Members; }
    int GetOwnRank() const override { return m_nOwnRank; }
    void SetOwnRank(int rank) override { m_nOwnRank = rank; }
    void SetMemberRank(uint32_t characterNumber, uint8_t rank, uint32_t ownNumber) override;
    void SetMemberState(uint32_t characterNumber, uint8_t online) override;
    // Frees the members: none selected, the list back at its top.
    void ClearMembers();
    void SendVoiceMemberState(uint32_t characterNumber) override;
    void SetNotice(const std::string& notice) override;
    void SetMemberCapacity(uint32_t capacity) override;
    void SetMembership(const uint32_t (&values)[3]) override;
    void SetMemberVoiceByName(const char* name, int talkRight) override;
    void ClearMemberVoiceByName(const char* name) override;
    void ClearVoiceProgramFlags() override;
    void SetMemberVoice(uint32_t characterNumber, uint32_t code) override;
    // Whether the voice program reported the member in the guild call (the brighter call icon).
    bool IsVoiceProgramFlagged(uint32_t characterNumber) const { return m_VoiceProgramFlagged.count(characterNumber) != 0; }
    void SetVoiceCall(int on) override { m_bVoiceCall = on; }
    int IsVoiceCall() const override { return m_bVoiceCall; }
    uint32_t GetLeaderNumber() const override;
    // No step of the guild page grants draws from the guild warehouse's pages, so a selection there
    // is refused with the warehouse's line.
    bool IsWarehouseDrawAllowed() const override { return false; }
    // Sends the mark file when it is a 24 x 12 picture the image reader takes, of at most 1,488
    // bytes; else a line says why not.
    void LoadGuildMark(const std::string& fileName) override;
    void DrawGuildBadge(int x, int y, uint32_t guildNumber, uint32_t characterNumber) override;
    bool PickPilotNameAt(int x, int y, std::string& input) override;
    // The rank's picture ("gr00" .. "gr12" by the rank table) at (x, y); nothing for a rank outside 0..12.
    void DrawRankIcon(int rank, int x, int y);

    // Ranks 2, 3, 5, 7, 9 and 11 are held by one member at a time.
    bool IsRankFree(int rank) const;
    // Rank 1 is never given: a notice box instead, and false.
    bool SendSetRank(int rank, uint32_t characterNumber);
    // The capacity with a running membership's 30 places, at most 300.
    int GetMemberCapacity() const;
    // Column 0 name, 1 gear, 2 level, 3 rank, 5 online; each click turns the order.
    void SortMembers(int column);
    void SelectMember(int index);
    int GetSelectedMember() const { return m_nSelected; }
    bool IsDismemberPending() const { return m_pGuildInfo && m_pGuildInfo->GuildState == 1; }
    bool IsLeading() const { return m_pGuildInfo && !IsDismemberPending() && (m_nOwnRank == 1 || m_nOwnRank == 2); }
    const std::string& GetNotice() const { return m_strNotice; }
    // The first member row and the first notice line shown.
    int GetMemberScroll() const { return m_nScroll; }
    int GetNoticeScroll() const { return m_nNoticeScroll; }
    // Lines of the wrapped notice past the eight the editor shows.
    int NoticeSteps() const;
    // The rank's picture name by the rank table ("gr00" .. "gr12").
    static std::string RankImageName(int rank);

    // Page operations of the community window.
    void InitPage(const CUIWindow& archiveOwner);
    void RestorePage();
    void InvalidatePage();
    void DeletePage();
    void UpdateLayout(int x, int y);
    void OnPageSelected();
    void EndTextEntry();
    void TickPage();
    void RenderPage(int x, int y);
    int PageProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The buttons' questions (0 create, 1 leave, 2 invite, 3 mark, 4 ban, 5 disband, 6 cancel disband).
    void OnGuildButton(int action);

    // What the page asks of the community window around it.
    struct PAGE_ACTIONS
    {
        std::function<void()> toggleApplicants;
        std::function<void()> toggleSearch;
        std::function<void(const char*)> openMailTo;
        std::function<void(uint32_t)> showUserInfo;
        std::function<void()> showVoicePanel;
        std::function<void()> toggleInfoOpen;
    };
    void SetPageActions(PAGE_ACTIONS actions) { m_Actions = std::move(actions); }

    // The page's controls (GuildPageControls.cpp): the notice editor, the member menu, the rank boxes.
    static constexpr int MENU_ITEMS = 5;
    static constexpr int NOTICE_SIZE = 512;
    void SaveNotice();
    bool IsEditingNotice() const;
    // The notice as the editor holds it, unsaved edits included.
    std::string GetNoticeEdit() const;
    // Right button: the member under the point selected and the menu shown at it while one is.
    void OnMemberClick(int px, int py, bool rightButton);
    bool IsMenuShown() const;
    bool IsMenuItemEnabled(int item) const { return m_bMenuEnabled[item]; }
    void OnMenuCommand(int item);
    // The rank box of the selected member's row; -1 while none is open.
    void OpenRankBox();
    int GetOpenRankRow() const;
    bool IsRankChoiceEnabled(int rank) const;
    void CloseRankBoxes();
    // The boxes of the visible rows show their members' ranks; the others hide.
    void RefreshRankBoxes();
    // Every box offers the ranks the own rank may give.
    void SetRankChoices();
    CComboBox* GetRankBox(int row) const { return m_RankBoxes[row].get(); }

private:
    void EnableMenuItems();
    void InitControls(const CUIWindow& archiveOwner);
    void RestoreControls();
    void InvalidateControls();
    void DeleteControls();
    void PlaceControls(int x, int y);
    // The editor takes a press on it (a leading member only); a press elsewhere ends the editing.
    bool OnNoticePress(int px, int py);
    int OnNoticeMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void ShowNoticeInEditor();
    // 1 when an open box took the press, 0 when none did or the chosen rank was refused.
    int OnRankBoxClick(int px, int py);
    bool OnRankBoxMove(int px, int py);
    CUIImage* RankImage(int rank) const;
    void RenderNotice();
    // The rank boxes, then the member menu over them.
    void RenderChoices();
    int MemberSteps() const { return std::max(0, static_cast<int>(m_Members.size()) - ROWS); }
    // The two thumbs take a held drag or a press first; true when they did.
    bool OnThumbMove(int px, int py);
    bool OnThumbPress(int px, int py);
    // The info panel: the commanders, the guild's map and the fame lines.
    void RenderGuildInfo(int x, int y, DWORD colour);
    GUILD_MEMBER_RECORD* FindMemberByName(const char* name);
    IChatWindowHost& Host() const { return *m_pHost; }
    void UpdateButtons();
    int RowAt(int px, int py) const;

    IChatWindowHost* m_pHost;
    int m_nSelected = -1;
    int m_nScroll = 0;
    bool m_bSortDescending[COLUMN_COUNT] = {};
    std::string m_strNotice;
    int m_nLastHasGuild = 0;
    int m_nLastOwnRank = 0;
    int m_nX = 0;
    int m_nY = 0;
    std::unique_ptr<CSocialImages> m_pImages;
    std::vector<std::unique_ptr<CTextureFont>> m_Fonts;
    enum GUILD_BUTTON
    {
        BUTTON_INVITE,
        BUTTON_MARK,
        BUTTON_LEAVE,
        BUTTON_DISBAND,
        BUTTON_CANCEL_DISBAND,
        BUTTON_CREATE,
        BUTTON_COUNT,
    };
    SOCIAL_BUTTON m_Buttons[BUTTON_COUNT] = {
        {{"c_ssbt03", "c_ssbt01", "c_ssbt00", "c_ssbt02"}}, {{"p_bt13", "p_bt11", "p_bt10", "p_bt12"}},
        {{"c_bt13", "c_bt11", "c_bt10", "c_bt12"}},         {{"p_bt33", "p_bt31", "p_bt30", "p_bt32"}},
        {{"p_bt53", "p_bt51", "p_bt50", "p_bt52"}},         {{"createb3", "createb1", "createb0", "createb2"}},
    };

    PAGE_ACTIONS m_Actions;
    bool m_bMenuEnabled[MENU_ITEMS] = {};
    int m_nNoticeScroll = 0;
    int m_nNoticeLines = 8; // the wrapped notice's lines, at least the eight shown
    SOCIAL_SCROLL_THUMB m_MemberThumb;
    SOCIAL_SCROLL_THUMB m_NoticeThumb;
    std::unique_ptr<CMultiLineEditBox> m_pNoticeEditor;
    std::unique_ptr<CComboBox> m_RankBoxes[ROWS];
    std::unique_ptr<CButtonMenu> m_pMenu;
    enum GUILD_EXTRA_BUTTON
    {
        EXTRA_APPLICANTS,
        EXTRA_SAVE_NOTICE,
        EXTRA_VOICE,
        EXTRA_SEARCH,
        EXTRA_WAR,
        EXTRA_INFO_OPEN,
        EXTRA_COUNT,
    };
    SOCIAL_BUTTON m_Extra[EXTRA_COUNT] = {
        {{"p_sup3", "p_sup1", "p_sup0", "p_sup2"}},     {{"Oapp3", "Oapp1", "Oapp0", "Oapp2"}},
        {{"p_bt43", "p_bt41", "p_bt40", "p_bt42"}},     {{"p_tbt03", "p_tbt01", "p_tbt00", "p_tbt02"}},
        {{"p_gwar3", "p_gwar1", "p_gwar0", "p_gwar2"}}, {{"p_tbt13", "p_tbt11", "p_tbt10", "p_tbt12"}},
    };
    SOCIAL_BUTTON m_Headers[COLUMN_COUNT] = {
        {{"p_li03", "p_li01", "p_li03", "p_li03"}}, {{"p_li13", "p_li11", "p_li13", "p_li13"}},
        {{"p_li23", "p_li21", "p_li23", "p_li23"}}, {{"p_li33", "p_li31", "p_li33", "p_li33"}},
        {{"p_li43", "p_li41", "p_li43", "p_li43"}}, {{"p_li53", "p_li51", "p_li53", "p_li53"}},
    };
    // Every button in the order it is drawn, which is the order presses and releases are offered
    // in: applicants, save notice, invite, mark, leave, disband, cancel disband, voice panel,
    // search, war, info open, the six column headers, create.
    static constexpr int PAGE_BUTTON_COUNT = int{EXTRA_COUNT} + int{BUTTON_COUNT} + COLUMN_COUNT;
    std::array<SOCIAL_BUTTON*, PAGE_BUTTON_COUNT> ButtonsInDrawingOrder();
    // A released button's action.
    void RunButton(const SOCIAL_BUTTON& button);

    std::unique_ptr<GUILD_INFO_RECORD> m_pGuildInfo;
    std::vector<GUILD_MEMBER_RECORD> m_Members;
    int m_nOwnRank = 0;
    int m_bVoiceCall = 0;
    // Members the voice program reported in the guild call, by character number, so a sort keeps them.
    std::set<uint32_t> m_VoiceProgramFlagged;
};

