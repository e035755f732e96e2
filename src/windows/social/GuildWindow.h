#pragma once
// The guild page of the community window: the own guild's record, its members in arrival order
// until sorted, the own rank and the guild call flag; the page draws the guild and its members and
// asks the guild's questions.

#include "faces/SocialWindows.h"
#include "net/CommunityRecords.h"
#include "windows/social/SocialImages.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTextureFont;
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

    void SetGuildInfo(const GUILD_INFO_RECORD* info, int isNew) override;
    GUILD_INFO_RECORD* GetGuildInfo() override { return m_pGuildInfo.get(); }
    void OnGuildCreated(uint32_t) override {}
    void AddMember(const GUILD_MEMBER_RECORD& member, uint32_t ownNumber) override;
    GUILD_MEMBER_RECORD* FindMember(uint32_t characterNumber) override;
    void RemoveMember(uint32_t characterNumber) override;
    std::span<GUILD_MEMBER_RECORD> Members() override { return m_Members; }
    int GetOwnRank() const override { return m_nOwnRank; }
    void SetOwnRank(int rank) override { m_nOwnRank = rank; }
    void SetNotice(const std::string& notice) override;
    void SetMemberCapacity(uint32_t capacity) override;
    void SetMembership(const uint32_t (&values)[3]) override;
    void SetMemberVoiceByName(const char* name, int talkRight) override;
    void ClearMemberVoiceByName(const char* name) override;
    void SetMemberVoice(uint32_t characterNumber, uint32_t code) override;
    void SetVoiceCall(int on) override { m_bVoiceCall = on; }
    int IsVoiceCall() const override { return m_bVoiceCall; }
    uint32_t GetLeaderNumber() const override;
    bool IsWarehouseDrawAllowed() const override { return false; }
    // Sends the mark file when it is a 24 x 12 picture the image reader takes, of at most 1,488
    // bytes; else a line says why not.
    void LoadGuildMark(const std::string& fileName) override;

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

    // Page operations of the community window.
    void InitPage(const CUIWindow& archiveOwner);
    void RestorePage();
    void InvalidatePage();
    void DeletePage();
    void UpdateLayout(int x, int y);
    void OnPageSelected();
    void EndTextEntry() {}
    void TickPage();
    void RenderPage(int x, int y);
    int PageProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The buttons' questions (0 create, 1 leave, 2 invite, 3 mark, 4 ban, 5 disband, 6 cancel disband).
    void OnGuildButton(int action);

private:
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

    std::unique_ptr<GUILD_INFO_RECORD> m_pGuildInfo;
    std::vector<GUILD_MEMBER_RECORD> m_Members;
    int m_nOwnRank = 0;
    int m_bVoiceCall = 0;
};

