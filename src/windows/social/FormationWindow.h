#pragma once
// The formation creation window and the formation page's requests: the settings record a new
// formation is created with, the invitation, the answer, leaving, and the list of the formations
// open for joining.

#include "core/GbkText.h"
#include "faces/SocialWindows.h"
#include "net/CommunityRecords.h"
#include "windows/social/FormationSettingControls.h"
#include "windows/social/SocialImages.h"
#include "windows/social/SocialScrollThumb.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPageFonts;
class CUIWindow;
class IChatWindowHost;
struct CHAT_FORMATION_MEMBER;

// The floating window beside the community window in which a pilot sets up a new formation; its
// create button asks for confirmation, and the confirmation sends the record it built.
class CFormationCreateWindow : public IFormationCreateWindow
{
public:
    static constexpr int SHAPE_COUNT = 9;
    static constexpr int WIDTH = 290;
    static constexpr int HEIGHT = 452;
    using enum CFormationSettingControls::BOX;
    using enum CFormationSettingControls::LIST;

    // A null host is the running client's.
    explicit CFormationCreateWindow(IChatWindowHost* host = nullptr);
    ~CFormationCreateWindow() override;

    // The formation was created: it takes this window's record, and the window closes.
    void Show() override;
    void SetFormationState(int state) override { m_bMissionHelp = state; }
    bool IsMissionHelp() const override { return m_bMissionHelp != 0; }
    void SetHelpRequest(uint32_t value1, uint32_t value2) override;
    bool EndMissionHelp(uint32_t& value) override;

    // Opens beside the community window at ownerX with the defaults (level range around the own
    // level, a default title), or closes and ends the text entry.
    void Show(int show, int ownerX = 0);
    bool IsShownWindow() const { return m_bShown; }
    // Builds the record from the settings; no check of the levels' order.
    void FillPartyInfo(PARTY_INFO& out) const;
    const PARTY_INFO& GetFormationInfo() const { return m_Record; }
    // The create button's record: cleared, then filled from the controls.
    PARTY_INFO& BuildFormationInfo();
    // The mission master's help formation: its title, password mode, levels from the own level.
    void PrepareMissionFormation(const char* title) override;

    // Drawing and input (FormationCreateControls.cpp); pictures from the owner's interface archive.
    void InitDeviceObjects(const CUIWindow& archiveOwner);
    void RestoreDeviceObjects();
    void InvalidateDeviceObjects();
    void DeleteDeviceObjects();
    void Render();
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // 0 open (the password goes), 1 with a password.
    void SelectJoinMode(int mode);
    // The title box commits its text; every box gives up the keyboard.
    void EndTextEntry();
    // Runs the password box's caret.
    void Tick();
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    // The box with the keyboard, BOX_NONE when none has it.
    int GetFocusBox() const { return m_Settings.GetFocusBox(); }
    int GetKnobOffset() const { return m_nKnobOffset; }
    bool IsVoiceChecked() const { return m_bVoiceChecked; }
    std::string GetBoxText(int box) const { return m_Settings.GetBoxText(box); }
    void SetBoxText(int box, const std::string& text) { m_Settings.SetBoxText(box, text); }
    std::string GetTitleShown() const { return m_Settings.GetTitleShown(); }

    // The choices the window's radios and lists hold.
    int m_nJoinMode = 0;
    int m_nExperience = 0;
    int m_nItems = 0;
    int m_nShape = 0;

private:
    IChatWindowHost& Host() const { return *m_pHost; }
    int OwnLevel() const;
    void ResetDefaults();
    void PlaceControls();
    // The lists hold the choices; the settings follow them.
    void ReadLists();
    void WriteLists();
    int OnPress(POINT at);
    int OnRelease(POINT at);
    int OnListPress(POINT at);

    IChatWindowHost* m_pHost;
    bool m_bDragging = false;
    bool m_bShown = false;
    int m_nX = 0;
    int m_nY = 0;
    int m_nDragX = 0;
    int m_nDragY = 0;
    bool m_bVoiceChecked = false;
    int m_nKnobOffset = 0;
    CFormationSettingControls m_Settings;
    SOCIAL_BUTTON m_CloseButton{{"shnpc063", "shnpc061", "shnpc060", "shnpc062"}};
    SOCIAL_BUTTON m_CreateButton{{"createb3", "createb1", "createb0", "createb2"}};
    std::unique_ptr<CSocialImages> m_pImages;
    PARTY_INFO m_Record{};
    int m_bMissionHelp = 0;
    uint32_t m_HelpRequest[2] = {};
    bool m_bHelpRequestKept = false;
};

class CFormationWindow : public IFormationWindow
{
public:
    static constexpr int LIST_ROWS = 12;
    static constexpr int MEMBER_LIMIT = 6;
    static constexpr size_t LIST_RECORD_SIZE = 96;

    struct LIST_ENTRY
    {
        uint64_t Number = 0;
        int Row = 0;
        uint32_t PasswordFlag = 0;
        std::string Title;
        std::string Master;
        int32_t MinLevel = 0;
        int32_t MaxLevel = 0;
        uint32_t Voice = 0;
        int Members = 0;
        uint8_t SettingA = 0;
        uint8_t SettingB = 0;
    };

    // A null host is the running client's; the create window is the one whose record is sent.
    explicit CFormationWindow(IChatWindowHost* host = nullptr, CFormationCreateWindow* create = nullptr);

    void AddPartyInfo(std::span<const uint8_t> list) override;
    std::span<const uint8_t> GetPartyInfo() const override
    {
        return {reinterpret_cast<const uint8_t*>(&m_PageRecord), sizeof(m_PageRecord)};
    }
    void SetPartyInfo(std::span<const uint8_t> record) override;
    bool IsWaitingAnswer() const override { return m_bListRefresh; }
    void SetWaitingAnswer() override { m_bListRefresh = false; }
    void ResetRequest() override { SetRequestState(1); }
    // 0 closes the questions a formation battle makes moot: invite name, transfer, ban, leave.
    void SetRequestState(int state) override;
    void SetFormationFlight(int flag) override { m_nSubPage = flag; }
    void CreateFormation() override;
    void LeaveFormation() override;
    void SendLeaveFromArena() override;
    void JoinFormation(int mode, uint32_t numberLow, uint32_t numberHigh) override;
    void SendInvite(const std::string& name) override;
    void JoinSelectedFree(const char* password) override;
    // While the invite-name box is open, a click in the world names the nearest pilot on screen,
    // closer than 50 pixels; the name followed by the caret goes into `input`.
    bool PickNearestPilotName(int px, int py, std::string& input) override;

    void SetCreateWindow(CFormationCreateWindow* create) { m_pCreate = create; }
    // What the list page's create button opens (the community window's creation window).
    void SetCreateAction(std::function<void()> action) { m_OnCreate = std::move(action); }
    // Asks for the next part of the list, after the last formation held.
    void RequestPartyList();
    void RefreshPartyList();
    void SelectEntry(int index) { m_nSelected = index < static_cast<int>(m_Entries.size()) ? index : -1; }
    size_t GetEntryCount() const { return m_Entries.size(); }
    const LIST_ENTRY& GetEntry(size_t index) const { return m_Entries[index]; }
    uint32_t GetListTotal() const { return m_nListTotal; }
    int GetScrollRange() const { return m_nScrollRange; }
    int GetRequestState() const { return m_nRequestState; }
    const PARTY_INFO& GetPageRecord() const { return m_PageRecord; }

    // The page in the community window (FormationPage.cpp): sub-page 0 the own formation, 1 the
    // list of open formations.
    static constexpr int SUB_PAGE_OWN = 0;
    static constexpr int SUB_PAGE_LIST = 1;
    static constexpr int64_t LIST_REQUEST_SECONDS = 900;
    ~CFormationWindow() override;
    void InitPage(const CUIWindow& archiveOwner);
    void RestorePage();
    void InvalidatePage();
    void DeletePage();
    void UpdateLayout(int x, int y);
    // The own formation for a pilot in one, else the list.
    void OnPageSelected();
    void SelectPage(int page);
    // Follows joining and leaving while the page shows; the member frames' voice marks blink.
    void TickPage();
    void TickFrames();
    void RenderPage(int x, int y);
    int PageProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The members' frames at the left edge of the field, while in a formation.
    void RenderMemberFrames();
    // The list and the colours the page and the frames give a member of that state.
    static DWORD GetMemberColour(int state, bool selected);
    static DWORD GetFrameColour(int state, bool online);
    void AskBanMember();
    void AskTransferMaster();
    // The confirmations of the two questions: the pending member is sent and forgotten.
    void BanPendingMember();
    void TransferPendingMaster();
    void JoinSelected();
    void OnListScrolled();
    // The battle button: the question for the other master's name; false when refused.
    bool AskFormationBattle();
    int GetSubPage() const { return m_nSubPage; }
    int GetSelectedMember() const { return m_nSelectedMember; }
    int GetSelectedEntry() const { return m_nSelected; }
    int GetScroll() const { return m_nScroll; }
    uint32_t GetBanTarget() const { return m_nBanTarget; }
    uint32_t GetNewMaster() const { return m_nNewMaster; }
    // What the recommend button opens (the community window's recommendation window).
    void SetRecommendAction(std::function<void()> action) { m_OnRecommend = std::move(action); }

    // The own formation's settings (FormationSettings.cpp), the master's to change.
    using enum CFormationSettingControls::BOX;
    using enum CFormationSettingControls::LIST;
    static constexpr int KNOB_TRAVEL = 65;
    // Where the page puts the settings' boxes and lists.
    static const CFormationSettingControls::LAYOUT SETTING_LAYOUT;
    // The page record into the controls, and the controls back into the record.
    void ShowPartyInfo();
    void ReadPartyInfo();
    // The master's apply: the record to the IM server, the shape to the formation flight.
    void ApplySettings();
    // 0 open (the password goes), 1 with a password.
    void SelectJoinMode(int mode);
    void EndTextEntry() { m_Settings.EndTextEntry(); }
    int GetFocusBox() const { return m_Settings.GetFocusBox(); }
    int GetOpenList() const { return m_Settings.GetOpenList(); }
    int GetChoice(int list) const { return m_Settings.GetChoice(list); }
    int GetKnobOffset() const { return m_nKnobOffset; }
    std::string GetTitleText() const { return m_Settings.GetBoxText(BOX_TITLE); }
    std::string GetTitleShown() const { return m_Settings.GetTitleShown(); }
    std::string GetPasswordText() const { return m_Settings.GetBoxText(BOX_PASSWORD); }

private:
    IChatWindowHost& Host() const { return *m_pHost; }
    void UpdateRoleButtons();
    void UpdateListButtons();
    void RenderOwnPage(int x, int y);
    void RenderListPage(int x, int y);
    int OnOwnPageMessage(UINT msg, WPARAM wParam, LPARAM lParam, POINT at);
    int OnListPageMessage(UINT msg, WPARAM wParam, POINT at);
    void SetScroll(int position);
    int ListSteps() const { return m_nScrollRange > LIST_ROWS ? m_nScrollRange - LIST_ROWS : 0; }
    // The n-th member of the formation (1 the first after the own pilot); false past the last.
    bool MemberAt(int row, CHAT_FORMATION_MEMBER& out) const;
    // A master's press on the settings (FormationSettings.cpp): the boxes, the radios and the
    // shape list's choice; 2 when taken.
    int OnSettingsPress(POINT at);
    void RenderSettings(int x, int y);

    IChatWindowHost* m_pHost;
    CFormationCreateWindow* m_pCreate;
    std::vector<LIST_ENTRY> m_Entries;
    uint32_t m_nListTotal = 0;
    int m_nScrollRange = LIST_ROWS;
    int m_nScroll = 0;
    int m_nSelected = -1;
    bool m_bListRefresh = false;
    int m_nRequestState = 1;
    int m_nSubPage = 0;
    PARTY_INFO m_PageRecord{};

    int m_nX = 0;
    int m_nY = 0;
    int m_nShownRole = -1;
    int m_nSelectedMember = -1;
    uint32_t m_nBanTarget = 0;
    uint32_t m_nNewMaster = 0;
    float m_fBlinkSeconds = 0.5f;
    bool m_bBlinkOn = true;
    bool m_bListRequested = false;
    int64_t m_nListRequestSeconds = 0;
    SOCIAL_SCROLL_THUMB m_ListThumb;
    SOCIAL_BUTTON m_RecommendButton{{"p_bt03", "p_bt01", "p_bt00", "p_bt02"}};
    SOCIAL_BUTTON m_LeaveButton{{"c_sbt13", "c_sbt11", "c_sbt10", "c_sbt12"}};
    SOCIAL_BUTTON m_BanButton{{"p_bt23", "p_bt21", "p_bt20", "p_bt22"}};
    SOCIAL_BUTTON m_AppointButton{{"c_sbt33", "c_sbt31", "c_sbt30", "c_sbt32"}};
    SOCIAL_BUTTON m_BattleButton{{"p_pwar3", "p_pwar1", "p_pwar0", "p_pwar2"}};
    SOCIAL_BUTTON m_ApplyButton{{"Ook3", "Ook1", "Ook0", "Ook2"}};
    CFormationSettingControls m_Settings;
    int m_nKnobOffset = 0;
    SOCIAL_BUTTON m_CreateButton{{"createb3", "createb1", "createb0", "createb2"}};
    SOCIAL_BUTTON m_JoinButton{{"c_pj3", "c_pj1", "c_pj0", "c_pj2"}};
    SOCIAL_BUTTON m_RefreshButton{{"c_pr3", "c_pr1", "c_pr0", "c_pr2"}};
    std::unique_ptr<CSocialImages> m_pImages;
    std::unique_ptr<CPageFonts> m_pFonts;
    std::function<void()> m_OnRecommend;
    std::function<void()> m_OnCreate;
};
