/*
 * Runs the page logic of the nation building's window and, through a style record, of the outpost
 * building's. Selecting a page or war tab sends a field request; the answers come back through the
 * Set, Add, Clear and End methods, which check a record's length, copy it into members and close
 * its text fields with a zero. Lists come as a series: clear, add record by record, and for
 * candidates an end call that shows them. What the player writes goes the other way, from a
 * Begin...Edit call that empties a text box to the Send... call that reads it. The text boxes
 * exist between InitDeviceObjects and DeleteDeviceObjects, so the methods in between test them for
 * null.
 */
#include "windows/war/nation/NationWindow.h"

#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/DebugOut.h"
#include "platform/Window.h"
#include "ui/EditBox.h"
#include "ui/ImageButton.h"
#include "ui/ImageCache.h"
#include "ui/MultiLineEditBox.h"
#include "ui/ScrollBars.h"
#include "windows/war/WarDrawing.h"
#include "windows/war/WarWindowHost.h"

#include <algorithm>
#include <cstring>
#include <tuple>

// The window keeps a reference to its style, not a copy, so a style must outlive the window; these
// two have static lifetime.
const NATION_BUILDING_STYLE NATION_BUILDING = {false, "aleader", "inflnotb%d", "inflnotB", "lexpenB", 1, "编辑国家公告"};
const NATION_BUILDING_STYLE OUTPOST_BUILDING = {true, "outpost", "Onotice%d", "OnoticeB", "OexpenB", 2, "可以编辑军团公告"};

namespace
{
// Matches the size of the Pledge field in LEADER_CANDIDATE_INFO: 511 bytes of text and the closing
// zero.
constexpr size_t kNationNoticeSize = 512;
// The box numbers handed to AddMessageBox by AskPaybackAmount, ConfirmVote and ConfirmWithdraw.
constexpr int kNationPaybackBox = 108, kNationVoteBox = 110, kNationWithdrawBox = 111;
// A single bit of CHARACTER_INFO::Race, so it is tested with a mask; the other bits may be set
// beside it.
constexpr uint16_t kNationLeaderRace = 0x10;

// SetImages takes the pictures in the suffix order 3, 1, 0, 2: "Ook" gives Ook3, Ook1, Ook0, Ook2.
// The formatted names are temporaries that live until the call returns.
void SetNationImages(CUIImageButton& button, const char* prefix)
{
    button.SetImages(WarFormat("%s3", prefix).c_str(), WarFormat("%s1", prefix).c_str(),
                     WarFormat("%s0", prefix).c_str(), WarFormat("%s2", prefix).c_str());
}

// The influence is a bit mask and bit 2 is tested first: 2 and 6 give "B.C.U", 4 gives "A.N.I", 0
// and 1 give an empty text.
const char* NationInfluenceText(uint8_t influence)
{
    if (influence & 2) return "B.C.U";
    if (influence & 4) return "A.N.I";
    return "";
}

// Gives 0 while there is no own character; SelectPage then sends its requests with map 0.
uint16_t NationOwnMapNumber()
{
    const CHARACTER_INFO* own = WarHost().OwnCharacter();
    return own ? own->MapIndex : 0;
}

// The box's text as a zero-filled field: whole characters within `size` - 1 bytes.
void PutNationBoxText(char (&text)[kNationNoticeSize], const CEditBox& box)
{
    box.GetText(text, static_cast<int>(kNationNoticeSize));
}

// The buffer size equals the field that PutNationBoxText fills, so what the box holds and what is
// sent share one limit.
std::unique_ptr<CMultiLineEditBox> NationTextBox(int width, int visibleLines)
{
    auto box = std::make_unique<CMultiLineEditBox>();
    box->Create(9, 0, 0, width, 1, 15, 0, 0);
    box->SetBufferSize(static_cast<int>(kNationNoticeSize));
    box->SetVisibleLines(visibleLines);
    return box;
}
} // namespace

// The scroll bars exist from here on, so the result and candidate methods may set their ranges
// without a null test. Buttons and text boxes follow in InitDeviceObjects and have to be tested.
CNationWindow::CNationWindow(CGameData* archive, const NATION_BUILDING_STYLE& style)
    : m_Style(style), m_pImages(AddNewChild<CWarImages>()),
      m_pText(AddNewChild<CWarTextLines>(9, 0, 256, 32)),
      m_pResultText(AddNewChild<CWarTextLines>(9, 0, 256, 32)),
      m_pCandidateScroll(AddNewChild<CStepScrollBar>()), m_pPledgeScroll(AddNewChild<CStepScrollBar>()),
      m_pPledgeViewScroll(AddNewChild<CStepScrollBar>()), m_pResultScroll(AddNewChild<CStepScrollBar>()),
      m_pNoticeScroll(AddNewChild<CStepScrollBar>())
{
    SetGameData(archive);
}

// Defined here, where the box and image cache classes are complete; the header only declares them
// forward, and unique_ptr needs the full type to delete its object.
CNationWindow::~CNationWindow() = default;

const std::vector<std::string>& CNationWindow::ShownTexts() const
{
    return m_pText->Shown();
}

// Centres a layout 720 pixels wide: a screen of 1024 gives (1024 - 720) / 2 = 152.
int CNationWindow::Left() const
{
    return (WarScreenWidth() - 720) / 2;
}

float CNationWindow::X(float dx) const
{
    return static_cast<float>(Left()) + dx;
}

// Page heights count up from the bottom edge: on a screen 768 high, n = 330 is y = 438.
float CNationWindow::Y(float n) const
{
    return static_cast<float>(WarScreenHeight()) - n;
}

// The comparisons are strict, so the border pixels lie outside. With a height of 768, top 346 and
// bottom 226 accept y from 423 to 541.
bool CNationWindow::InRegion(const POINT& pt, int left, int top, int right, int bottom) const
{
    // Regions are written (x, n) from the bottom: top is the larger n.
    const int x0 = Left(), h = WarScreenHeight();
    return pt.x > x0 + left && pt.x < x0 + right && pt.y > h - top && pt.y < h - bottom;
}

// The right comes from a different place per building: the outpost asks for guild command and
// ignores the race bit, the nation building tests the race bit. Without an own character the
// nation building gives 0.
int CNationWindow::HasRights() const
{
    if (m_Style.bOutpost) return WarHost().IsGuildCommander();
    const CHARACTER_INFO* own = WarHost().OwnCharacter();
    return own && (own->Race & kNationLeaderRace) ? 1 : 0;
}

// The reverse of the translation in SelectPage: an outpost caller that selects 3 gets PAGE_WAR (4)
// stored and reads 3 here again. Both mappings must change together.
int CNationWindow::GetPage() const
{
    if (!m_Style.bOutpost) return m_nPage;
    if (m_nPage == PAGE_WAR_TIME) return 2;
    return m_nPage == PAGE_WAR ? 3 : m_nPage;
}

void CNationWindow::SendField(const CRequest& request) const
{
    WarHost().SendField(request);
}

// May run again after DeleteDeviceObjects: buttons are made only where the pointer is still null,
// while the text boxes and the face cache are built anew.
HRESULT CNationWindow::InitDeviceObjects()
{
    m_pImages->LoadRange(*this, m_Style.noticeTab, 0, 3);
    if (m_Style.bOutpost)
    {
        m_pImages->LoadRange(*this, "Owartime%d", 0, 3);
        m_pImages->Load(*this, "wartimeB");
        if (!m_pOK) m_pOK = AddNewChild<CUIImageButton>();
        SetNationImages(*m_pOK, "Ook");
    }
    m_pImages->LoadRange(*this, "Oexpence%d", 0, 3);
    m_pImages->LoadRange(*this, "warfield%d", 0, 4);
    for (const char* name : {m_Style.header, m_Style.noticePage, m_Style.fundPage})
        m_pImages->Load(*this, name);
    for (const char* name : {"outpostB", "laniBG", "lvniBG", "pledgeBG", "pinfoBG",
                             "llistBG", "lselect", "pdateaBG", "pdatevBG", "inflAbg", "inflBbg", "lselectB00",
                             "lselectB01", "lselectB10", "lselectB11"})
        m_pImages->Load(*this, name);
    // The pairs hold the addresses of the member pointers, so the loop can store a new button in
    // the member itself.
    for (auto [button, prefix] : {std::pair{&m_pElectionA, "LpollaB"}, std::pair{&m_pElectionV, "LpollvB"},
                                  std::pair{&m_pPollDate, "LdateB"}, std::pair{&m_pWarField, "warfieldB"},
                                  std::pair{&m_pSubmit, "pleappB"}, std::pair{&m_pRegister, "pappB"},
                                  std::pair{&m_pWithdraw, "punappB"}, std::pair{&m_pInfo, "pinfoB"},
                                  std::pair{&m_pVote, "pollB"}, std::pair{&m_pWrite, "Owrite"},
                                  std::pair{&m_pApply, "Oapp"}, std::pair{&m_pPayback, "Oreveb"},
                                  std::pair{&m_pOption, "minfobtn"}, std::pair{&m_pDeclaration, "wdbtn"}})
    {
        if (!*button) *button = AddNewChild<CUIImageButton>();
        SetNationImages(**button, prefix);
    }
    m_pCandidateScroll->Create(kVisibleCandidates, "c_scrlb");
    m_pPledgeScroll->Create(kVisiblePledgeLines, "c_scrlb");
    m_pPledgeViewScroll->Create(kVisiblePledgeViewLines, "c_scrlb");
    m_pResultScroll->Create(kVisibleResults, "c_scrlb");
    m_pNoticeScroll->Create(kVisibleNoticeLines, "c_scrlb");
    m_pNoticeBox = NationTextBox(240, kVisibleNoticeLines);
    // The outpost has no election pages. Its pledge box, pledge view and face cache stay null,
    // which is why the shared methods test them.
    if (!m_Style.bOutpost)
    {
        m_pPledgeBox = NationTextBox(246, kVisiblePledgeLines);
        m_pPledgeView = std::make_unique<CEditBox>();
        m_pPledgeView->Create(9, 0, 0, 143, 0, 15, 0, 0);
        m_pFaceCache = std::make_unique<CUIImageCache>();
        m_pFaceCache->LoadImages("face.tex");
    }
    m_pText->InitDeviceObjects();
    m_pResultText->InitDeviceObjects();
    // Needs the notice box made above. The placeholder stands there until the answer to the
    // request sent by SelectPage replaces it.
    SetNotice(m_Style.noticeDefault);
    // Comes after the buttons are made, because selecting the notice page shows or hides write and
    // apply according to the rights.
    SelectPage(PAGE_NOTICE);
    m_nOwnInfluence = OwnInfluence();
    m_nFundTabState = HasRights() ? 3 : 2;
    return S_OK;
}

// Positions depend on the screen size, so they are worked out again at each restore. The base
// class call restores the children first; the objects held by unique_ptr are not children and are
// restored by hand below.
HRESULT CNationWindow::RestoreDeviceObjects()
{
    CUIWindow::RestoreDeviceObjects();
    if (m_pOK) m_pOK->ShowWindow(0);
    // Skips a null button: m_pOK exists only in the outpost window.
    const auto place = [&](CUIImageButton* button, float dx, float n) {
        if (button) button->SetBtnPosition(X(dx), Y(n));
    };
    place(m_pElectionA, 30, 330);
    place(m_pElectionV, 30, 330);
    place(m_pPollDate, 30, 293);
    // In the outpost column the war button moves up to 293, the place the poll date button has in
    // the nation building.
    place(m_pWarField, 30, m_Style.bOutpost ? 293 : 256);
    place(m_pOK, 434, 226);
    place(m_pWrite, 207, 381);
    place(m_pApply, 434, 223);
    place(m_pPayback, 434, 226);
    // Register and withdraw share one place. SetCandidateRegistered enables one and disables the
    // other, so the two must keep the same position.
    place(m_pRegister, 308, 396);
    place(m_pWithdraw, 308, 396);
    place(m_pInfo, 210, 396);
    place(m_pSubmit, 421, 218);
    place(m_pVote, 232, 244);
    place(m_pDeclaration, 396, 216);
    place(m_pOption, 549, 216);
    const int x0 = Left(), h = WarScreenHeight();
    m_pCandidateScroll->SetTrack(X(482), Y(345), 11, 78);
    m_pCandidateScroll->SetWheelArea(x0 + 218, h - 346, x0 + 497, h - 226);
    m_pCandidateScroll->SetThumbArea(x0 + 466, h - 375, x0 + 512, h - 195);
    m_pResultScroll->SetTrack(X(672), Y(354), 11, 93);
    m_pResultScroll->SetWheelArea(x0 + 251, h - 354, x0 + 685, h - 221);
    m_pResultScroll->SetThumbArea(x0 + 661, h - 354, x0 + 693, h - 231);
    // The notice bar's grab area follows its thumb (NoticeInput).
    m_pNoticeScroll->SetTrack(X(484), Y(350), 11, 78);
    m_pNoticeScroll->SetWheelArea(x0 + 196, h - 428, x0 + 526, h - 278);
    m_pNoticeBox->RestoreDeviceObjects();
    m_pNoticeBox->SetPosition(x0 + 221, h - 342);
    // What follows uses the pledge boxes and the face cache without a null test, and the outpost
    // has none of them.
    if (m_Style.bOutpost) return S_OK;
    m_pPledgeScroll->SetTrack(X(482), Y(352), 11, 68);
    m_pPledgeScroll->SetWheelArea(x0 + 218, h - 346, x0 + 497, h - 226);
    m_pPledgeScroll->SetThumbArea(x0 + 466, h - 375, x0 + 512, h - 195);
    m_pPledgeViewScroll->SetTrack(X(476), Y(304), 11, 36);
    m_pPledgeViewScroll->SetWheelArea(x0 + 326, h - 304, x0 + 490, h - 228);
    m_pPledgeViewScroll->SetThumbArea(x0 + 466, h - 375, x0 + 512, h - 195);
    m_pPledgeBox->RestoreDeviceObjects();
    m_pPledgeBox->SetPosition(x0 + 220, h - 345);
    m_pPledgeView->RestoreDeviceObjects();
    m_pPledgeView->SetPosition(x0 + 329, h - 304);
    m_pFaceCache->RestoreDeviceObjects();
    return S_OK;
}

// The forwarding to children does not reach the boxes and the cache, so they are invalidated here;
// in the outpost window the pledge entries are null and skipped.
HRESULT CNationWindow::InvalidateDeviceObjects()
{
    CUIWindow::InvalidateDeviceObjects();
    for (CEditBox* box : {static_cast<CEditBox*>(m_pNoticeBox.get()), static_cast<CEditBox*>(m_pPledgeBox.get()),
                          m_pPledgeView.get()})
        if (box) box->InvalidateDeviceObjects();
    if (m_pFaceCache) m_pFaceCache->InvalidateDeviceObjects();
    return S_OK;
}

// Resetting the pointers after the delete lets the null tests in the other methods hold until the
// next InitDeviceObjects.
HRESULT CNationWindow::DeleteDeviceObjects()
{
    CUIWindow::DeleteDeviceObjects();
    // A box that goes with the text input takes it along.
    for (auto* box : {&m_pNoticeBox, &m_pPledgeBox})
        if (*box)
        {
            if ((*box)->IsActive()) (*box)->SetFocus(0, 0);
            (*box)->DeleteDeviceObjects();
            box->reset();
        }
    if (m_pPledgeView) m_pPledgeView->DeleteDeviceObjects();
    m_pPledgeView.reset();
    // The portrait belongs to the face cache, so the pointer is dropped before the cache goes;
    // otherwise it would dangle.
    m_pPortrait = nullptr;
    if (m_pFaceCache) m_pFaceCache->DeleteDeviceObjects();
    m_pFaceCache.reset();
    return S_OK;
}

// Stores the page at once and asks the server for its content; until the answer arrives the page
// shows what the members still hold.
void CNationWindow::SelectPage(int page)
{
    // Outpost callers number the war time page 2 and the war page 3. These become 5 and 4 here;
    // other numbers pass unchanged.
    if (m_Style.bOutpost && page == 2) page = PAGE_WAR_TIME;
    else if (m_Style.bOutpost && page == 3) page = PAGE_WAR;
    m_nPage = page;
    const uint32_t map = NationOwnMapNumber();
    const bool leader = HasRights() != 0;
    switch (page)
    {
    case PAGE_NOTICE:
    {
        if (m_pWrite) m_pWrite->ShowWindow(leader);
        if (m_pApply) m_pApply->ShowWindow(leader);
        SendField(FieldRequests::InfoNoticeRequest(m_Style.noticeKind, map));
        break;
    }
    case PAGE_FUND:
        if (m_pPayback) m_pPayback->ShowWindow(leader);
        SendField(FieldRequests::InfoExpediencyFundRequest(map));
        break;
    case PAGE_POLL_DATES:
        SendField(FieldRequests::CityPollRequestPollDate());
        break;
    case PAGE_WAR:
        // The war page sends no request of its own: tab 0 does. Selecting the page therefore
        // leaves whichever war tab was open before.
        SelectWarInfoTab(0);
        break;
    case PAGE_WAR_TIME:
        SendField(FieldRequests::OutpostNextWarInfoRequest());
        if (m_pOK) m_pOK->ShowWindow(0);
        break;
    // The election page ends up here without a request. EndCandidateList and SetCandidateInfo
    // reach this method through ShowElection, so asking for the list here would send a new request
    // on its own answer.
    default:
        break;
    }
}

// Emptying the candidates makes the next OpenCandidateList ask the server again instead of showing
// the list of the last visit.
void CNationWindow::Reopen()
{
    SelectPage(PAGE_NOTICE);
    if (m_Style.bOutpost) return;
    m_Candidates.clear();
    m_CandidateInfo = {};
    m_pPortrait = nullptr;
}

int CNationWindow::GetNoticeScroll() const
{
    return m_pNoticeScroll->GetPosition();
}

int CNationWindow::GetCandidateScroll() const
{
    return m_pCandidateScroll->GetPosition();
}

int CNationWindow::GetPledgeScroll() const
{
    return m_pPledgeScroll->GetPosition();
}

int CNationWindow::GetPledgeViewScroll() const
{
    return m_pPledgeViewScroll->GetPosition();
}

int CNationWindow::GetResultScroll() const
{
    return m_pResultScroll->GetPosition();
}

// Drops the draft together with its flag, so a later apply cannot send it, and takes the text
// input away from both boxes.
void CNationWindow::OnLeaveBuilding()
{
    m_bNoticeWritten = false;
    if (m_pNoticeBox)
    {
        m_pNoticeBox->Clear();
        if (m_pNoticeBox->IsActive()) m_pNoticeBox->SetFocus(0, 0);
    }
    if (m_pPledgeBox && m_pPledgeBox->IsActive()) m_pPledgeBox->SetFocus(0, 0);
    m_pNoticeScroll->SetRange(0);
}

void CNationWindow::SetNotice(const char* text)
{
    // The box shows the server's notice (or the placeholder) again, not what the leader wrote:
    // apply must not send it back as a new notice.
    m_bNoticeWritten = false;
    if (!m_pNoticeBox) return;
    // A null text and an empty one are treated alike: both lead to the style's placeholder.
    const std::string notice = text ? FieldText(text, kNationNoticeSize - 1) : std::string();
    const std::string shown = notice.empty() ? m_Style.noticeDefault : notice;
    m_pNoticeBox->Clear();
    // The length passed counts the closing zero. What SetText returns becomes the range of the
    // scroll bar, so text and bar change together.
    m_pNoticeScroll->SetRange(m_pNoticeBox->SetText(shown.c_str(), static_cast<int>(shown.size()) + 1, 0, 0));
}

// Returns what the box holds, which may be the placeholder or an unsent draft as well as the
// server's notice.
std::string CNationWindow::GetNotice() const
{
    return m_pNoticeBox ? std::string(m_pNoticeBox->GetTextBuffer()) : std::string();
}

void CNationWindow::BeginNoticeEdit()
{
    if (!m_pNoticeBox) return;
    // The application's text input serves one box at a time.
    if (m_pPledgeBox && m_pPledgeBox->IsActive()) m_pPledgeBox->SetFocus(0, 0);
    m_pNoticeBox->SetText("", 1, 0, 1);
    m_pNoticeBox->SetFocus(1, 0);
    m_pNoticeBox->CommitText();
    m_pNoticeScroll->SetRange(0);
    if (m_Style.bOutpost) m_pNoticeBox->ResetCursor();
    // From here SendNotice may send. A server notice that arrives during the edit goes through
    // SetNotice, which replaces the draft and clears this flag.
    m_bNoticeWritten = true;
}

// Releases the text input before reading the box, even when the test below then stops the sending.
void CNationWindow::SendNotice()
{
    if (!m_pNoticeBox) return;
    if (m_pNoticeBox->IsActive()) m_pNoticeBox->SetFocus(0, 0);
    char notice[kNationNoticeSize];
    PutNationBoxText(notice, *m_pNoticeBox);
    // The server stores what comes as the nation's notice: apply without a written text (before
    // the write button, or with the emptied box) would wipe the notice everyone reads.
    if (!m_bNoticeWritten || notice[0] == 0) return;
    // Cleared before sending, so a second apply without a new edit sends nothing.
    m_bNoticeWritten = false;
    const CHARACTER_INFO* own = WarHost().OwnCharacter();
    const uint32_t guild = own ? own->GuildUniqueNumber : 0;
    SendField(FieldRequests::InfoNoticeReg(guild, notice));
}

// The rate arrives in tenths: 25 is kept as 2.5. The second amount is the one AskPaybackAmount
// hands to its box.
void CNationWindow::SetExpediencyFund(float rate, int32_t first, int32_t second)
{
    m_fFundRate = rate * 0.1f;
    m_nFundFirst = first;
    m_nFundSecond = second;
}

void CNationWindow::AskPaybackAmount()
{
    WarHost().AddMessageBox("请输入要兑换的金额", kNationPaybackBox, 0, m_nFundSecond);
}

void CNationWindow::ClearCandidateList()
{
    m_Candidates.clear();
}

// Keeps exactly one of the two buttons enabled: 0 leaves register usable, another value leaves
// withdraw usable.
void CNationWindow::SetCandidateRegistered(uint32_t registered)
{
    m_bRegistered = registered;
    if (m_pRegister) m_pRegister->EnableBtn(registered == 0);
    if (m_pWithdraw) m_pWithdraw->EnableBtn(registered != 0);
}

// A longer record is accepted and its surplus ignored; a shorter one is dropped whole. The last
// byte of both names is overwritten with zero, so a 20-byte name keeps at most 19 bytes.
void CNationWindow::AddCandidate(std::span<const uint8_t> record)
{
    LEADER_CANDIDATE candidate{};
    if (record.size() < sizeof(candidate))
    {
        DbgOut("leader candidate of %zu bytes dropped: too short\n", record.size());
        return;
    }
    std::memcpy(&candidate, record.data(), sizeof(candidate));
    candidate.PilotName[sizeof(candidate.PilotName) - 1] = 0;
    candidate.GuildName[sizeof(candidate.GuildName) - 1] = 0;
    m_Candidates.push_back(candidate);
}

// Closes the series of AddCandidate calls: the scroll range is set once from the final count, and
// the list view comes up.
void CNationWindow::EndCandidateList()
{
    ShowElection(2);
    m_pCandidateScroll->SetRange(static_cast<int>(m_Candidates.size()));
}

// The length is checked before anything changes, so a short record leaves the shown candidate as
// it was.
void CNationWindow::SetCandidateInfo(std::span<const uint8_t> record)
{
    if (record.size() < sizeof(m_CandidateInfo))
    {
        DbgOut("leader candidate information of %zu bytes dropped: too short\n", record.size());
        return;
    }
    // Forgets the previous candidate's guild mark and portrait. SetCandidateGuildMark must
    // therefore come after this call, or its number is lost.
    m_nCandidateGuild = 0;
    m_pPortrait = nullptr;
    ShowElection(3);
    std::memcpy(&m_CandidateInfo, record.data(), sizeof(m_CandidateInfo));
    m_CandidateInfo.PilotName[sizeof(m_CandidateInfo.PilotName) - 1] = 0;
    m_CandidateInfo.GuildName[sizeof(m_CandidateInfo.GuildName) - 1] = 0;
    m_CandidateInfo.Pledge[sizeof(m_CandidateInfo.Pledge) - 1] = 0;
    if (m_pFaceCache) m_pPortrait = m_pFaceCache->GetImage(m_CandidateInfo.Portrait);
    if (!m_pPledgeView) return;
    const std::string pledge = FieldText(m_CandidateInfo.Pledge, sizeof(m_CandidateInfo.Pledge));
    m_pPledgeViewScroll->SetRange(m_pPledgeView->SetText(pledge.c_str(), static_cast<int>(pledge.size()) + 1));
}

// The list is emptied because it lacks the new entry; OpenCandidateList will then fetch it afresh.
// Meanwhile the information of the new candidate is requested, and its answer opens view 3.
void CNationWindow::OnCandidateRegistered(uint32_t candidate)
{
    m_Candidates.clear();
    m_nSelectedRow = -1;
    m_pCandidateScroll->SetRange(0);
    SetCandidateRegistered(1);
    m_nInfoCandidate = candidate;
    SendField(FieldRequests::CityPollRequestLeaderCandidateInfo(candidate));
}

void CNationWindow::OnCandidateDeleted()
{
    m_Candidates.clear();
}

void CNationWindow::SetPollDates(std::span<const uint8_t> body)
{
    if (body.size() < sizeof(m_PollDates))
    {
        DbgOut("election dates of %zu bytes dropped: too short\n", body.size());
        return;
    }
    // The five dates are copied as one block, so the body has to carry them in the layout and
    // order of the array.
    std::memcpy(static_cast<void*>(m_PollDates.data()), body.data(), sizeof(m_PollDates));
}

// View 2 is the candidate list and view 3 one candidate's information. The information button
// works in the list only, where a row can be chosen.
void CNationWindow::ShowElection(int view)
{
    SelectPage(PAGE_ELECTION);
    if (m_pInfo) m_pInfo->EnableBtn(view == 2);
    m_nElectionView = view;
}

// A list already held is shown at once. With an empty one the view does not change here;
// EndCandidateList switches to it when the answer is complete.
void CNationWindow::OpenCandidateList()
{
    if (!m_Candidates.empty()) ShowElection(2);
    else
        SendField(FieldRequests::CityPollRequestLeaderCandidateList());
}

// The negative row is refused before the cast to size_t, which would turn it into a huge index.
void CNationWindow::RequestSelectedCandidateInfo()
{
    if (m_nSelectedRow < 0) return;
    // The selected row counts from the top of the visible part: scroll position 3 and row 2 mean
    // candidate 5. The bound test below also covers a list that has shrunk since the selection.
    const size_t index = static_cast<size_t>(m_pCandidateScroll->GetPosition() + m_nSelectedRow);
    if (index >= m_Candidates.size() || m_Candidates[index].bInactive) return;
    m_nInfoCandidate = m_Candidates[index].Number;
    SendField(FieldRequests::CityPollRequestLeaderCandidateInfo(m_nInfoCandidate));
}

// Unlike the notice there is no flag for a written text: SendCandidateRegistration takes the box
// as it stands.
void CNationWindow::BeginPledgeEdit()
{
    if (!m_pPledgeBox) return;
    if (m_pNoticeBox && m_pNoticeBox->IsActive()) m_pNoticeBox->SetFocus(0, 0);
    m_pPledgeBox->SetText("", 1, 0, 1);
    m_pPledgeBox->SetFocus(1, 0);
    m_pPledgeBox->CommitText();
    m_pPledgeScroll->SetRange(0);
}

// Character and guild are sent as 0 when there is no own character.
void CNationWindow::SendCandidateRegistration()
{
    if (!m_pPledgeBox) return;
    if (m_pPledgeBox->IsActive()) m_pPledgeBox->SetFocus(0, 0);
    const CHARACTER_INFO* own = WarHost().OwnCharacter();
    const uint32_t character = own ? own->CharacterUniqueNumber : 0, guild = own ? own->GuildUniqueNumber : 0;
    char pledge[kNationNoticeSize];
    PutNationBoxText(pledge, *m_pPledgeBox);
    SendField(FieldRequests::CityPollRegLeaderCandidate(character, guild, pledge));
}

// The name comes from the last record SetCandidateInfo took, the same one GetVoteKey reads, so
// question and key concern the same candidate.
void CNationWindow::ConfirmVote()
{
    WarHost().AddMessageBox(
        WarFormat("要给%s投票吗?", FieldText(m_CandidateInfo.PilotName, sizeof(m_CandidateInfo.PilotName)).c_str())
            .c_str(),
        kNationVoteBox, 0, 0);
}

void CNationWindow::ConfirmWithdraw()
{
    WarHost().AddMessageBox("从候补退出，可以参加下一次竞选。真的要退出吗？", kNationWithdrawBox, 0, 0);
}

// Year 0 marks a date that is not set and gives the fixed text; hour and minute are padded, so
// 9:05 reads 09:05.
std::string CNationWindow::FormatWarTime(const CDateTime& date)
{
    if (date.Year == 0) return "放弃国战";
    std::string day;
    FormatDate(date.Year, date.Month, date.Day, day, FALSE);
    return WarFormat("%s %02d:%02d", day.c_str(), date.Hour, date.Minute);
}

// Cases that end with break make the tab current even if no request went out; an unknown number
// returns and leaves the tab alone.
void CNationWindow::SelectWarInfoTab(int tab)
{
    switch (tab)
    {
    case 0:
        SendField(FieldRequests::CityWarInfoInfluence());
        break;
    case 1:
    {
        const uint8_t influence = OwnInfluence();
        // With bit 1 set the tab is still selected, but nothing is requested and the captions stay
        // as they are.
        if (influence & 1) break;
        // The lock comes first: while another request holds it the schedule keeps what it shows.
        const CRequest request = FieldRequests::InfoDeclarationMsWarInfo();
        if (!LockFieldRequest(request, T_FC_INFO_DECLARATION_MSWAR_INFO_OK)) break;
        if (influence & (2 | 4))
        {
            // Bit 4 decides which monster comes first: with it b is 2027300 and c is 2027200,
            // otherwise the reverse. Captions 0 and 1 belong to b, 2 and 3 to c, and the indexes
            // of SetSortieTime follow the same order.
            const int32_t b = (influence & 4) ? 2027300 : 2027200, c = (influence & 4) ? 2027200 : 2027300;
            const auto name = [](int32_t monster) {
                const MONSTER_INFO* info = g_pInfoCache ? g_pInfoCache->GetMonsterInfo(monster) : nullptr;
                return info ? FieldText(info->Name, sizeof(info->Name)) : std::string();
            };
            m_SortieCaptions = {WarFormat("本次 %s 出航时间", name(b).c_str()),
                                WarFormat("下次 %s 出航时间", name(b).c_str()),
                                WarFormat("本次 %s 出航时间", name(c).c_str()),
                                WarFormat("下次 %s 出航时间", name(c).c_str())};
            // Overwrites the old times so they do not stand under the new captions while the
            // answer is on its way.
            m_SortieTimes.fill(FormatWarTime(CDateTime()));
        }
        SendField(request);
        break;
    }
    case 2:
        // Clicking the open tab again keeps its rows and scroll position. Coming from another tab
        // clears first, since tabs 2 and 4 share one scroll bar and the answer adds rows to the
        // list.
        if (m_nWarTab != 2)
        {
            ClearMSWarResults();
            SendField(FieldRequests::InfoMsWarInfoResult());
        }
        break;
    case 3:
        SendField(FieldRequests::CityWarInfoOutpost());
        break;
    case 4:
        if (m_nWarTab != 4)
        {
            ClearSPWarResults();
            SendField(FieldRequests::InfoSpWarInfoResult());
        }
        break;
    default:
        return;
    }
    // Set after the switch, because cases 2 and 4 compare with the tab that was open before.
    m_nWarTab = tab;
}

void CNationWindow::SetInfluenceWarInfo(std::span<const uint8_t> record)
{
    if (record.size() < sizeof(m_InfluenceWar)) return;
    std::memcpy(&m_InfluenceWar, record.data(), sizeof(m_InfluenceWar));
    // Closes the three 20-byte names of both sides with a zero, so a full field cannot run into
    // the next one.
    for (auto* names : {&m_InfluenceWar.NamesB, &m_InfluenceWar.NamesA})
        for (auto& name : *names) name[sizeof(name) - 1] = 0;
}

void CNationWindow::ClearOutpostWarInfo()
{
    m_Outposts.clear();
}

void CNationWindow::AddOutpostWarInfo(std::span<const uint8_t> record)
{
    OUTPOST_WARINFO outpost{};
    if (record.size() < sizeof(outpost)) return;
    std::memcpy(static_cast<void*>(&outpost), record.data(), sizeof(outpost));
    outpost.PilotName[sizeof(outpost.PilotName) - 1] = 0;
    outpost.GuildName[sizeof(outpost.GuildName) - 1] = 0;
    // Guild 0 means no mark is asked for. Otherwise a mark is requested unless the cache already
    // has it; without a cache the request goes out too.
    if (outpost.GuildNumber != 0 && (!g_pInfoCache || !g_pInfoCache->GetGuildMark(outpost.GuildNumber)))
        SendField(FieldRequests::InfoGetGuildMark(outpost.GuildNumber));
    m_Outposts.push_back(outpost);
}

// Builds the part both kinds of war result share. Points stays empty here and is filled by
// AddMSWarResult alone.
WAR_RESULT_ROW CNationWindow::MakeResultRow(uint8_t attacker, uint8_t winner, const char* name,
                                            const CDateTime& start, const CDateTime& end) const
{
    WAR_RESULT_ROW row;
    row.Start = start;
    row.Attacker = NationInfluenceText(attacker);
    // A winner of 0 reads as still in progress; a value with neither bit 2 nor bit 4, such as 1,
    // gives an empty text.
    row.Winner = (winner & 2) ? "B.C.U" : (winner & 4) ? "A.N.I" : winner == 0 ? "正在进行" : "";
    row.Name = name ? FieldText(name, 40) : std::string();
    std::string startDay, endDay;
    FormatMonthDay(start.Month, start.Day, startDay, FALSE);
    // An end with year 0 leaves the period open: a war begun at 20:00 shows its day and "20:00 ~ "
    // with nothing after it.
    if (end.Year != 0)
    {
        FormatMonthDay(end.Month, end.Day, endDay, FALSE);
        row.Period = WarFormat("%s %02d:%02d ~ %s %02d:%02d ", startDay.c_str(), start.Hour, start.Minute,
                               endDay.c_str(), end.Hour, end.Minute);
    }
    else
        row.Period = WarFormat("%s %02d:%02d ~ ", startDay.c_str(), start.Hour, start.Minute);
    return row;
}

namespace
{
// Oldest start first, compared from year down to second. std::sort is not stable, so rows with the
// same start may change places.
void SortNationResultRows(std::vector<WAR_RESULT_ROW>& rows)
{
    std::sort(rows.begin(), rows.end(), [](const WAR_RESULT_ROW& a, const WAR_RESULT_ROW& b) {
        return std::tuple(a.Start.Year, a.Start.Month, a.Start.Day, a.Start.Hour, a.Start.Minute, a.Start.Second) <
               std::tuple(b.Start.Year, b.Start.Month, b.Start.Day, b.Start.Hour, b.Start.Minute, b.Start.Second);
    });
}
} // namespace

void CNationWindow::ClearMSWarResults()
{
    m_MSResults.clear();
    m_pResultScroll->SetRange(0);
}

// Sorts after each insertion, so the rows stand in order whatever order they arrive in, and then
// matches the scroll range to the new count.
void CNationWindow::AddMSWarResult(uint8_t attacker, uint8_t winner, const char* name, int32_t points,
                                   const CDateTime& start, const CDateTime& end)
{
    WAR_RESULT_ROW row = MakeResultRow(attacker, winner, name, start, end);
    row.Points = GroupedNumber(points);
    m_MSResults.push_back(std::move(row));
    SortNationResultRows(m_MSResults);
    m_pResultScroll->SetRange(static_cast<int>(m_MSResults.size()));
}

void CNationWindow::SetSortieTime(int index, const CDateTime& time)
{
    SetSortieText(index, FormatWarTime(time).c_str());
}

// Accepts index 0 to 3, the slots of the four captions set by SelectWarInfoTab; another index or a
// null text changes nothing.
void CNationWindow::SetSortieText(int index, const char* text)
{
    if (index < 0 || index >= static_cast<int>(m_SortieTimes.size()) || !text) return;
    m_SortieTimes[static_cast<size_t>(index)] = text;
}

void CNationWindow::ClearSPWarResults()
{
    m_SPResults.clear();
    m_pResultScroll->SetRange(0);
}

void CNationWindow::AddSPWarResult(uint8_t attacker, uint8_t winner, const char* name, const CDateTime& start,
                                   const CDateTime& end)
{
    m_SPResults.push_back(MakeResultRow(attacker, winner, name, start, end));
    SortNationResultRows(m_SPResults);
    m_pResultScroll->SetRange(static_cast<int>(m_SPResults.size()));
}
