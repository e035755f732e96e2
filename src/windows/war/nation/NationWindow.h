#pragma once
// The nation building's window: a left-hand column that switches five pages (the nation notice,
// the leader's expediency fund, the leader election, the election dates and the war pages with
// their five tabs), each page asking the server for its content when it is selected.

#include "core/DateTime.h"
#include "faces/WarWindows.h"
#include "windows/war/WarWindowBase.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CEditBox;
class CMultiLineEditBox;
class CStepScrollBar;
class CUIImage;
class CUIImageButton;
class CUIImageCache;
class CWarImages;
class CWarTextLines;
struct CRequest;

#pragma pack(push, 1)
struct LEADER_CANDIDATE
{
    uint32_t Number;
    uint32_t Unread[2];
    uint32_t bInactive;
    char PilotName[20];
    char GuildName[32];
};
struct LEADER_CANDIDATE_INFO
{
    uint8_t Portrait;
    uint8_t FirstNumber;
    uint8_t Reserved2[2];
    int32_t SecondNumber;
    uint32_t Unread8;
    uint32_t VoteKey;
    char PilotName[20];
    char GuildName[30];
    char Pledge[512];
    uint8_t Reserved578[2];
};
struct INFLUENCE_WARINFO
{
    int32_t NumberB;
    int32_t NumberA;
    char NamesB[3][20];
    char NamesA[3][20];
};
struct OUTPOST_WARINFO
{
    uint8_t Influence;
    uint8_t Reserved1;
    uint16_t MapNumber;
    uint32_t GuildNumber;
    char PilotName[20];
    char GuildName[30];
    CDateTime NextWar;
    uint8_t Reserved66[2];
};
#pragma pack(pop)
static_assert(sizeof(LEADER_CANDIDATE) == 68 && offsetof(LEADER_CANDIDATE, PilotName) == 16);
static_assert(sizeof(LEADER_CANDIDATE_INFO) == 580 && offsetof(LEADER_CANDIDATE_INFO, Pledge) == 66);
static_assert(sizeof(INFLUENCE_WARINFO) == 128 && offsetof(INFLUENCE_WARINFO, NamesA) == 68);
static_assert(sizeof(OUTPOST_WARINFO) == 68 && offsetof(OUTPOST_WARINFO, NextWar) == 58);

// A result row of the war pages as the window shows it.
struct WAR_RESULT_ROW
{
    CDateTime Start; // the sort key
    std::string Attacker, Winner, Name, Points, Period;
};

// What tells the outpost building's window (kind 23) from the nation building's (kind 22): the
// outpost's notice and fund belong to the guild holding it and its commander keeps them; it has a
// page for the next outpost war instead of the election pages.
struct NATION_BUILDING_STYLE
{
    bool bOutpost;
    const char* header;     // the column's header picture
    const char* noticeTab;  // the notice tab's pictures, by tab state
    const char* noticePage; // the notice and fund page backgrounds
    const char* fundPage;
    uint8_t noticeKind; // of T_FC_INFO_NOTICE_REQUEST
    const char* noticeDefault;
};
extern const NATION_BUILDING_STYLE NATION_BUILDING, OUTPOST_BUILDING;

class CNationWindow : public CWarFacedWindow<INationWindow>
{
public:
    // The pages as the window keeps them; the outpost window numbers its war time page 2 and its
    // war information page 3 towards its callers.
    enum PAGE
    {
        PAGE_NOTICE = 0,
        PAGE_FUND = 1,
        PAGE_ELECTION = 2,
        PAGE_POLL_DATES = 3,
        PAGE_WAR = 4,
        PAGE_WAR_TIME = 5,
    };
    static constexpr int kVisibleCandidates = 7;
    static constexpr int kVisibleResults = 5;
    static constexpr int kVisibleNoticeLines = 7;
    static constexpr int kVisiblePledgeLines = 6;
    static constexpr int kVisiblePledgeViewLines = 4;

    explicit CNationWindow(CGameData* archive, const NATION_BUILDING_STYLE& style = NATION_BUILDING);
    ~CNationWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override {}
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void SelectPage(int page) override;
    void Reopen() override;
    void OnLeaveBuilding() override;
    void SetNotice(const char* text) override;
    void SetExpediencyFund(float rate, int32_t first, int32_t second) override;
    void ClearCandidateList() override;
    void SetCandidateRegistered(uint32_t registered) override;
    void AddCandidate(std::span<const uint8_t> record) override;
    void EndCandidateList() override;
    void SetCandidateInfo(std::span<const uint8_t> record) override;
    void SetCandidateGuildMark(uint32_t guildNumber) override { m_nCandidateGuild = guildNumber; }
    void OnCandidateRegistered(uint32_t candidate) override;
    void OnCandidateDeleted() override;
    void SetPollDates(std::span<const uint8_t> body) override;
    uint32_t GetInfoCandidate() const override { return m_nInfoCandidate; }
    uint32_t GetVoteKey() const override { return m_CandidateInfo.VoteKey; }
    void SetInfluenceWarInfo(std::span<const uint8_t> record) override;
    void ClearOutpostWarInfo() override;
    void AddOutpostWarInfo(std::span<const uint8_t> record) override;
    void ClearMSWarResults() override;
    void AddMSWarResult(uint8_t attacker, uint8_t winner, const char* name, int32_t points, const CDateTime& start,
                        const CDateTime& end) override;
    void ClearSPWarResults() override;
    void SetSortieTime(int index, const CDateTime& time) override;
    void SetSortieText(int index, const char* text) override;
    // Taken and not shown: the war time page keeps its next war unset, as nothing says which of
    // the proposed times the war is set for.
    void SetOutpostNextWarInfo(uint32_t, uint32_t, uint32_t, const std::vector<CDateTime>&) override {}
    void AddSPWarResult(uint8_t attacker, uint8_t winner, const char* name, const CDateTime& start,
                        const CDateTime& end) override;

    void ShowElection(int view);
    void OpenCandidateList();
    void RequestSelectedCandidateInfo();
    void SelectWarInfoTab(int tab);
    void BeginNoticeEdit();
    // Sends what the leader wrote since the write button; nothing when nothing was written.
    void SendNotice();
    void AskPaybackAmount();
    void BeginPledgeEdit();
    void SendCandidateRegistration();
    void ConfirmVote();
    void ConfirmWithdraw();
    // "%s %02d:%02d" of a date, or "放弃国战" for none.
    static std::string FormatWarTime(const CDateTime& date);

    int GetPage() const override;
    int GetElectionView() const { return m_nElectionView; }
    int GetWarTab() const { return m_nWarTab; }
    int GetSelectedRow() const { return m_nSelectedRow; }
    // The nation's leader, or the outpost guild's commander: the notice, fund and payback rights.
    int HasRights() const;
    const CDateTime& GetNextWar() const { return m_NextWar; }
    std::string GetNotice() const;
    CMultiLineEditBox* NoticeBox() const { return m_pNoticeBox.get(); }
    CMultiLineEditBox* PledgeBox() const { return m_pPledgeBox.get(); }
    CEditBox* PledgeView() const { return m_pPledgeView.get(); }
    // The first line or row shown by each scroll bar.
    int GetNoticeScroll() const;
    int GetCandidateScroll() const;
    int GetPledgeScroll() const;
    int GetPledgeViewScroll() const;
    int GetResultScroll() const;
    CUIImage* GetPortrait() const { return m_pPortrait; }
    float GetFundRate() const { return m_fFundRate; }
    const std::vector<LEADER_CANDIDATE>& GetCandidates() const { return m_Candidates; }
    const std::vector<WAR_RESULT_ROW>& GetMSResults() const { return m_MSResults; }
    const std::vector<WAR_RESULT_ROW>& GetSPResults() const { return m_SPResults; }
    const std::array<std::string, 4>& GetSortieCaptions() const { return m_SortieCaptions; }
    const std::array<std::string, 4>& GetSortieTimes() const { return m_SortieTimes; }
    int GetFundTabState() const { return m_nFundTabState; }
    const std::vector<std::string>& ShownTexts() const;

private:
    int Left() const;
    // (dx, n) of the page coordinates: x0 + dx, H - n.
    float X(float dx) const;
    float Y(float n) const;
    bool InRegion(const POINT& pt, int left, int top, int right, int bottom) const;
    WAR_RESULT_ROW MakeResultRow(uint8_t attacker, uint8_t winner, const char* name, const CDateTime& start,
                                 const CDateTime& end) const;
    void RenderColumn();
    void RenderNotice();
    void RenderFund();
    void RenderElection();
    void RenderPollDates();
    void RenderWar();
    void RenderWarTime();
    int NoticeInput(UINT msg, WPARAM wParam, LPARAM lParam, const POINT& pt);
    int ElectionInput(UINT msg, WPARAM wParam, LPARAM lParam, const POINT& pt);
    int WarInput(UINT msg, WPARAM wParam, const POINT& pt);
    void SendField(const CRequest& request) const;

    const NATION_BUILDING_STYLE& m_Style;
    CWarImages* m_pImages;
    CWarTextLines* m_pText;
    CWarTextLines* m_pResultText;
    // The buttons, made by the first create, and the scroll bars are children that the scene
    // node's forwarding restores, invalidates and deletes; a delete keeps them for the next create.
    CUIImageButton *m_pElectionA = nullptr, *m_pElectionV = nullptr, *m_pPollDate = nullptr,
                   *m_pWarField = nullptr;
    CUIImageButton *m_pSubmit = nullptr, *m_pRegister = nullptr, *m_pWithdraw = nullptr, *m_pInfo = nullptr,
                   *m_pVote = nullptr;
    CUIImageButton *m_pWrite = nullptr, *m_pApply = nullptr, *m_pPayback = nullptr, *m_pOption = nullptr,
                   *m_pDeclaration = nullptr;
    CStepScrollBar *m_pCandidateScroll, *m_pPledgeScroll, *m_pPledgeViewScroll, *m_pResultScroll;
    std::unique_ptr<CUIImageCache> m_pFaceCache; // the candidates' portraits of "face.tex"
    CUIImage* m_pPortrait = nullptr;             // the shown candidate's, owned by the cache
    int m_nInfoHover = 0;
    uint8_t m_nOwnInfluence = 0;
    int m_nElectionView = 2;
    uint32_t m_bRegistered = 0;
    std::vector<LEADER_CANDIDATE> m_Candidates;
    LEADER_CANDIDATE_INFO m_CandidateInfo{};
    uint32_t m_nCandidateGuild = 0; // whose mark the candidate view shows; 0 none
    uint32_t m_nInfoCandidate = 0;
    int m_nSelectedRow = -1;
    std::array<CDateTime, 5> m_PollDates{};
    int m_nPage = 0;
    int m_nNoticeTabState = 3, m_nFundTabState = 3;
    float m_fFundRate = 0.0f;
    int32_t m_nFundFirst = 0, m_nFundSecond = 0;
    std::unique_ptr<CMultiLineEditBox> m_pNoticeBox, m_pPledgeBox;
    std::unique_ptr<CEditBox> m_pPledgeView; // the shown candidate's pledge, wrapped
    CStepScrollBar* m_pNoticeScroll;
    // Set by the write button: only a notice written since then is sent by the apply button.
    bool m_bNoticeWritten = false;
    int m_nWarTab = 0;
    INFLUENCE_WARINFO m_InfluenceWar{};
    std::vector<OUTPOST_WARINFO> m_Outposts;
    std::vector<WAR_RESULT_ROW> m_MSResults, m_SPResults;
    std::array<std::string, 4> m_SortieCaptions, m_SortieTimes;
    // The outpost's war time page: its tab, its OK button (a click only sounds) and the next war,
    // which nothing fills (year 0: none).
    int m_nWarTimeTabState = 3;
    CUIImageButton* m_pOK = nullptr;
    CDateTime m_NextWar{};
};

// The outpost building's window.
class COutpostWindow : public CNationWindow
{
public:
    explicit COutpostWindow(CGameData* archive) : CNationWindow(archive, OUTPOST_BUILDING) {}
};
