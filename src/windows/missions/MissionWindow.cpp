/*
 * Runs the mission part of the game screen: the master, popup, nation choice and mentor windows,
 * the two sortie buttons and the goal text over the game view. A mask of shown children decides
 * which of the first three windows get ticks, drawing and messages; the mentor window gets them
 * whenever it exists. Each tick polls the flags for the start prompt and the completion check,
 * runs the countdown and then refreshes the buttons. Starting a sortie or mission passes common
 * craft checks before the host or the quest manager is asked. Children are made by
 * InitDeviceObjects and dropped by DeleteDeviceObjects, so calls test for them first.
 */
#include "windows/missions/MissionWindow.h"

#include "data/InfoRecords.h"
#include "data/ItemStore.h"
#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "net/CharacterInfo.h"
#include "platform/Messages.h"
#include "ui/ImageButton.h"
#include "ui/TextureFont.h"
#include "ui/UiPosition.h"
#include "windows/missions/MissionMasterWindow.h"
#include "windows/missions/MissionMentorWindow.h"
#include "windows/missions/MissionPopupWindow.h"
#include "windows/missions/MissionTexts.h"
#include "windows/missions/MissionWindowHost.h"

#include <cstring>
#include <algorithm>
#include <cstdio>

namespace
{
constexpr int kMissionPromptBox = 85;
constexpr int kMissionNoticeBox = 39;
constexpr int kMissionWindowLayer = 6;
constexpr int kMissionOpenSound = 80;
constexpr int kMissionCloseSound = 88;
constexpr int32_t kMissionNationQuest = 112;
// The map whose record names the quest a plain sortie waits for.
constexpr uint16_t kMissionSortieGateMap = 3002;
constexpr uint8_t kNationChoiceEnd = 4;
constexpr uint8_t kJudgedAtTimeOut = 3;
constexpr uint8_t kScenarioKind = 2;
constexpr float kMissionTimeOverGrace = -5.0f;
constexpr int kGoalLineHeight = 17;
constexpr size_t kGoalLineLimit = 32; // far more than a quest's goals; keeps a broken quest bounded

std::string MissionQuestName(const CQuestInfo& quest)
{
    // strnlen bounds the read, because a name that fills the whole field has no terminator.
    return std::string(quest.QUEST_NAME, strnlen(quest.QUEST_NAME, QUEST_NAME_SIZE));
}

void MissionRefusal(const char* text)
{
    MissionHost().AddMessage(text, MISSION_LINE_COLOUR, MISSION_LINE_KIND);
}
} // namespace

CMissionWindow::CMissionWindow() = default;

CMissionWindow::~CMissionWindow()
{
    CMissionWindow::DeleteDeviceObjects();
}

HRESULT CMissionWindow::InitDeviceObjects()
{
    // Each part is made only when absent, so a second call adds nothing. Three children get a
    // pointer to this window and must not outlive it. The goal fonts are made on demand in
    // RenderGoalProgress instead.
    if (!m_pMaster)
    {
        m_pMaster = std::make_unique<CMissionMasterWindow>(this);
        m_pMaster->InitDeviceObjects();
    }
    if (!m_pPopup)
    {
        m_pPopup = std::make_unique<CMissionPopupWindow>(this);
        m_pPopup->InitDeviceObjects();
    }
    if (!m_pNationChoice)
    {
        m_pNationChoice = std::make_unique<CInfluenceSelectWindow>(this);
        m_pNationChoice->InitDeviceObjects();
    }
    if (!m_pMentor)
    {
        m_pMentor = std::make_unique<CMissionMentorWindow>();
        m_pMentor->InitDeviceObjects();
    }
    if (!m_pSortieButton)
    {
        m_pSortieButton = std::make_unique<CUIImageButton>();
        m_pSortieButton->SetImages("goshn", "goshs", "gosho", "goshnot");
    }
    if (!m_pMissionButton)
    {
        m_pMissionButton = std::make_unique<CUIImageButton>();
        m_pMissionButton->SetImages("migon", "migos", "migoo", "migonot");
    }
    return S_OK;
}

HRESULT CMissionWindow::RestoreDeviceObjects()
{
    if (m_pMaster) m_pMaster->RestoreDeviceObjects();
    if (m_pPopup) m_pPopup->RestoreDeviceObjects();
    if (m_pNationChoice) m_pNationChoice->RestoreDeviceObjects();
    if (m_pMentor) m_pMentor->RestoreDeviceObjects();
    for (auto& font : m_GoalLineFonts)
        font->RestoreDeviceObjects();
    if (m_pSortieButton) m_pSortieButton->RestoreDeviceObjects();
    if (m_pMissionButton) m_pMissionButton->RestoreDeviceObjects();
    // A restore may follow a new screen size: the sortie and mission buttons are placed from it
    // again on the next tick, not only when the city mode changes.
    m_nCityModeCache = -1;
    return S_OK;
}

HRESULT CMissionWindow::InvalidateDeviceObjects()
{
    if (m_pMaster) m_pMaster->InvalidateDeviceObjects();
    if (m_pPopup) m_pPopup->InvalidateDeviceObjects();
    if (m_pNationChoice) m_pNationChoice->InvalidateDeviceObjects();
    if (m_pMentor) m_pMentor->InvalidateDeviceObjects();
    for (auto& font : m_GoalLineFonts)
        font->InvalidateDeviceObjects();
    if (m_pSortieButton) m_pSortieButton->InvalidateDeviceObjects();
    if (m_pMissionButton) m_pMissionButton->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CMissionWindow::DeleteDeviceObjects()
{
    // Everything is invalidated while it still exists and then destroyed. The shown bits are left
    // as they are, which is why Tick, Render and WndProc test the pointers as well as the bits.
    InvalidateDeviceObjects();
    m_pMaster.reset();
    m_pPopup.reset();
    if (m_pNationChoice) m_pNationChoice->DeleteDeviceObjects();
    m_pNationChoice.reset();
    m_pMentor.reset();
    for (auto& font : m_GoalLineFonts)
        font->DeleteDeviceObjects();
    m_GoalLineFonts.clear();
    m_pSortieButton.reset();
    m_pMissionButton.reset();
    return S_OK;
}

void CMissionWindow::Tick()
{
    // State comes first and the buttons last, so a cache reset during a child's tick is picked up
    // in the same pass.
    UpdateMissionState();
    if ((m_nShownChildren & kMasterShown) && m_pMaster) m_pMaster->Tick();
    if ((m_nShownChildren & kPopupShown) && m_pPopup) m_pPopup->Tick();
    if ((m_nShownChildren & kNationShown) && m_pNationChoice) m_pNationChoice->Tick();
    if (m_pMentor) m_pMentor->Tick();
    UpdateSortieButtons();
}

void CMissionWindow::Render()
{
    // Drawing order is stacking order: the buttons lie below the child windows and the mentor
    // window comes on top. WndProc offers messages to the mentor window first to match.
    if (m_pSortieButton) m_pSortieButton->Render();
    if (m_pMissionButton) m_pMissionButton->Render();
    if ((m_nShownChildren & kMasterShown) && m_pMaster) m_pMaster->Render();
    if ((m_nShownChildren & kPopupShown) && m_pPopup) m_pPopup->Render();
    if ((m_nShownChildren & kNationShown) && m_pNationChoice) m_pNationChoice->Render();
    if (m_pMentor) m_pMentor->Render();
}

int CMissionWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_pMentor && m_pMentor->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    if ((m_nShownChildren & kMasterShown) && m_pMaster &&
        m_pMaster->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
        return UI_MESSAGE_CONSUMED;
    if ((m_nShownChildren & kPopupShown) && m_pPopup &&
        m_pPopup->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
        return UI_MESSAGE_CONSUMED;
    if ((m_nShownChildren & kNationShown) && m_pNationChoice &&
        m_pNationChoice->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
        return UI_MESSAGE_CONSUMED;
    if (!m_pSortieButton || !m_pMissionButton) return UI_MESSAGE_NOT_CONSUMED;
    switch (msg)
    {
    case WM_MOUSEMOVE:
    {
        const POINT pt = UiCursorPoint();
        m_pSortieButton->OnMouseMove(pt.x, pt.y);
        m_pMissionButton->OnMouseMove(pt.x, pt.y);
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONDOWN:
    {
        const POINT pt = UiPointOf(lParam);
        const bool sortie = m_pSortieButton->IsShow() && m_pSortieButton->OnLButtonDown(pt.x, pt.y);
        const bool mission = m_pMissionButton->IsShow() && m_pMissionButton->OnLButtonDown(pt.x, pt.y);
        return sortie || mission ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONUP:
    {
        const POINT pt = UiPointOf(lParam);
        if (m_pSortieButton->IsShow() && m_pSortieButton->OnLButtonUp(pt.x, pt.y))
        {
            OnSortie();
            MissionHost().PlaySound(MISSION_CLICK_SOUND);
            return UI_MESSAGE_CONSUMED;
        }
        if (m_pMissionButton->IsShow() && m_pMissionButton->OnLButtonUp(pt.x, pt.y))
        {
            OnMissionSortie();
            MissionHost().PlaySound(MISSION_CLICK_SOUND);
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

void CMissionWindow::ShowMissionMaster(int show, int withSound)
{
    if (show)
    {
        // Master and popup exclude each other: showing either clears the other's bit, while the
        // nation choice bit is left alone.
        m_nShownChildren = (m_nShownChildren | kMasterShown) & ~kPopupShown;
        const CQuestInfo* running = g_pQuestManager ? g_pQuestManager->GetFirstProgressQuest() : nullptr;
        OpenMissionMaster(withSound, running ? running->QUEST_INDEX : 0);
        if (withSound) MissionHost().PlaySoundAtCraft(kMissionOpenSound);
        return;
    }
    m_nShownChildren &= ~kMasterShown;
    if (withSound) MissionHost().PlaySoundAtCraft(kMissionCloseSound);
}

void CMissionWindow::OpenMissionMaster(int withSound, int32_t quest)
{
    // UpdateSortieButtons reacts only to a changed city mode, so -1 forces it to look at the
    // running quest again.
    m_nCityModeCache = -1;
    if (m_pMaster) m_pMaster->Open(withSound, quest);
}

void CMissionWindow::SelectMissionOnMap(int32_t quest)
{
    if (m_pMaster) m_pMaster->SelectQuest(quest);
}

void CMissionWindow::RefreshMissionMaster()
{
    if (m_pMaster) m_pMaster->RefreshButtons();
}

int32_t CMissionWindow::GetMasterSelection() const
{
    return m_pMaster ? m_pMaster->GetFormationQuest() : 0;
}

void CMissionWindow::ShowMissionPopup(int show, int32_t quest)
{
    if (!show)
    {
        m_nShownChildren &= ~kPopupShown;
        return;
    }
    m_nShownChildren = (m_nShownChildren | kPopupShown) & ~kMasterShown;
    if (m_pPopup) m_pPopup->SetQuest(quest);
}

void CMissionWindow::ShowNationChoice(int show, float secondShare, float firstShare)
{
    if (show)
        m_nShownChildren |= kNationShown;
    else
        m_nShownChildren &= ~kNationShown;
    // The flag and the shares are set even when the child has not been made; only the text and
    // confirm steps need it. Hiding overwrites the shares as well.
    m_bNationChoiceShown = show;
    m_fSecondShare = secondShare;
    m_fFirstShare = firstShare;
    if (!m_pNationChoice) return;
    if (show)
        m_pNationChoice->BuildTexts();
    else
        m_pNationChoice->CloseConfirm();
}

void CMissionWindow::PlaceMentorWindow(int32_t open)
{
    if (m_pMentor) m_pMentor->Place(open);
}

void CMissionWindow::SendQuestSuccess(int32_t quest)
{
    if (quest != 0 && g_pQuestManager) g_pQuestManager->RequestQuestSuccess(quest, 0);
}

void CMissionWindow::UpdateSortieButtons()
{
    if (!m_pSortieButton || !m_pMissionButton) return;
    IMissionWindowHost& host = MissionHost();
    const int cityMode = host.IsCityMode();
    // A cache of -1 means stale. The running quest and the map also decide what is shown but are
    // not compared here, so code that changes them must reset the cache to have the buttons
    // rebuilt.
    if (cityMode == m_nCityModeCache && m_nCityModeCache != -1) return;
    m_nCityModeCache = cityMode;
    const bool sortie = !host.IsNoSortieMap() && cityMode;
    const CQuestInfo* running = g_pQuestManager ? g_pQuestManager->GetFirstProgressQuest() : nullptr;
    const bool mission = sortie && running && running->S_START_MAP_INDEX != 0;
    m_pSortieButton->ShowWindow(sortie);
    m_pMissionButton->ShowWindow(mission);
    const auto width = static_cast<unsigned>(MissionScreenWidth());
    const auto y = static_cast<float>(static_cast<unsigned>(MissionScreenHeight()) - 75);
    m_pMissionButton->SetBtnPosition(static_cast<float>(width / 2 - 105), y);
    int imageWidth = 0, imageHeight = 0;
    m_pSortieButton->GetImgSize(imageWidth, imageHeight);
    // At width 1024 the mission button stands at 407. The sortie button alone stands at 459, and
    // with the mission button shown it moves right by half its own image width, to 509 for an
    // image 100 wide.
    const unsigned x = (width - 105) / 2 + (mission ? static_cast<unsigned>(imageWidth) / 2 : 0);
    m_pSortieButton->SetBtnPosition(static_cast<float>(x), y);
}

void CMissionWindow::UpdateMissionState()
{
    IMissionWindowHost& host = MissionHost();
    // The prompt waits: while another quest runs or CheckStart fails, the flag stays set and the
    // test repeats on the next tick. It is cleared once the box is shown, which keeps further
    // ticks from opening more boxes.
    if (m_bStartPrompt == 1 && m_pPendingQuest && g_pQuestManager && !g_pQuestManager->GetFirstProgressQuest())
    {
        if (m_pMaster && m_pMaster->CheckStart(*m_pPendingQuest))
        {
            char text[512];
            std::snprintf(text, sizeof(text), "开始%s任务吗?", MissionQuestName(*m_pPendingQuest).c_str());
            host.AddMessageBox(text, kMissionPromptBox, m_pPendingQuest->QUEST_INDEX, 0);
            m_bStartPrompt = 0;
        }
    }
    // StartMission can set this flag. It stays set until the host finds a quest to complete and
    // the request goes out, so one setting sends one request.
    if (m_bCompletionCheck == 1)
        if (const int32_t quest = host.FindCompletableQuest(); quest != 0 && g_pQuestManager)
        {
            g_pQuestManager->RequestQuestSuccess(quest, 0);
            m_bCompletionCheck = 0;
        }
    // Without a running countdown the function ends here, so new work for each tick belongs above
    // this line.
    if (!host.IsCountdownRunning()) return;
    // The remainder is written back each tick, so ElapsedTime has to be the time since the last
    // tick, not since the start.
    const float remaining = host.CountdownSeconds() - host.ElapsedTime();
    host.SetCountdownSeconds(remaining);
    // The countdown runs on below zero: at -4.9 it continues and at -5.1 it ends.
    // BuildMissionGoalProgress hides its line as soon as the value is negative.
    if (remaining >= kMissionTimeOverGrace) return;
    host.StopCountdown();
    const CQuestInfo* running = g_pQuestManager ? g_pQuestManager->GetFirstProgressQuest() : nullptr;
    if (!running) return;
    // There are three outcomes: a quest not judged at time-out gets notice 1, a judged one with
    // party members goes to the quest manager for a success check, and a judged one without them
    // gets notice 0.
    if (running->QUEST_END_TYPE != kJudgedAtTimeOut)
        host.ShowCenterNotice(1);
    else if (running->QUEST_PARTY_MEMBERS != 0)
        g_pQuestManager->RequestQuestSuccessCheck(running->QUEST_INDEX, 0);
    else
        host.ShowCenterNotice(0);
}

// The first blocking fault returns, so only one refusal is told at a time, though the radar remark
// may come before it. An open nation choice blocks without a message.
int CMissionWindow::CheckSortieReady()
{
    IMissionWindowHost& host = MissionHost();
    // A missing radar is only told: the craft may fly without one.
    if (!host.IsEquipped(POS_RADAR)) MissionRefusal("没有安装雷达");
    if (!host.IsEquipped(POS_SUPPORT))
    {
        MissionRefusal("引擎未安装,无法执行");
        return 0;
    }
    if (!host.IsEquipped(POS_DEFENSE))
    {
        MissionRefusal("装甲未安装,无法执行");
        return 0;
    }
    if (host.IsCraftDead() || host.IsTakeoffBlocked())
    {
        MissionRefusal("无法出击");
        return 0;
    }
    return IsNationChoiceShown() ? 0 : 1;
}

// Only the nation quest is tested: it is refused while the formation state is anything but 0, and
// other quests pass.
int CMissionWindow::CheckNationChoiceAllowed(int32_t quest)
{
    if (quest == kMissionNationQuest && MissionHost().FormationState() != 0)
    {
        MissionRefusal("编队状态无法选择势力");
        return 0;
    }
    return 1;
}

void CMissionWindow::OnSortie()
{
    if (!CheckSortieReady()) return;
    IMissionWindowHost& host = MissionHost();
    const MAP_INFO* gate = host.MapInfo(kMissionSortieGateMap);
    // The gate map's WarpValue is the number of the quest to finish first. When no quest is found
    // for it, nothing here holds the sortie back.
    const int32_t required = gate ? gate->WarpValue : 0;
    const CQuestInfo* quest = g_pQuestManager ? g_pQuestManager->FindQuestInfo(required) : nullptr;
    if (quest && !g_pQuestManager->IsQuestCompleted(required))
    {
        char text[512];
        std::snprintf(text, sizeof(text), "'%s'任务完成后可以出击!", MissionQuestName(*quest).c_str());
        host.AddMessageBox(text, kMissionNoticeBox, 0, 0);
        return;
    }
    host.StartSortie(0);
}

void CMissionWindow::OnMissionSortie()
{
    if (!CheckSortieReady()) return;
    if (const CQuestInfo* running = g_pQuestManager ? g_pQuestManager->GetFirstProgressQuest() : nullptr)
        MissionHost().StartSortie(running->QUEST_INDEX);
}

int CMissionWindow::StartMission(int32_t quest)
{
    if (quest == 0) return 0;
    // The craft and nation checks come before any window or flag is touched, so a start they
    // refuse changes neither.
    if (!CheckSortieReady() || !CheckNationChoiceAllowed(quest)) return 0;
    IMissionWindowHost& host = MissionHost();
    host.BringToFront(kMissionWindowLayer);
    const CQuestInfo* info = g_pQuestManager ? g_pQuestManager->FindQuestInfo(quest) : nullptr;
    if (info && info->QUEST_END_TYPE != 0) ShowMissionMaster(0, 0);
    const CHARACTER_INFO* own = host.OwnCharacter();
    // The completion check is set only when the present map is tied to a quest; UpdateMissionState
    // then looks for a completable one.
    if (own && g_pQuestManager && g_pQuestManager->FindQuestByMapKey(own->MapIndex)) m_bCompletionCheck = 1;
    // A quest that ends in the nation choice starts an image sequence carrying the quest number,
    // and no start request is sent from here.
    if (info && info->QUEST_END_TYPE == kNationChoiceEnd)
        return host.StartImageSequence("Influence.tex", 3, 0, quest);
    if (!g_pQuestManager) return 0;
    g_pQuestManager->RequestQuestStart(quest, 0, 0, nullptr);
    if (host.FormationState() == 1 && host.FormationShape() != 0) host.SuspendFlightFormation();
    return 1;
}

std::vector<int32_t> CMissionWindow::CollectMissionCandidates() const
{
    std::vector<int32_t> others, own;
    if (!g_pQuestManager) return own;
    const uint8_t influence = MissionOwnInfluence();
    // 255 has all eight influence bits set, and the split by the player's own influence is made in
    // the loop. With influence 1, quests 30 and 10 open to it, and completed quest 20 and
    // unfinished quest 5 for others only, the result is 20, 10, 30.
    for (const CQuestInfo* quest : g_pQuestManager->GetQuestsByInfluence(255))
    {
        if (quest->S_REQ_INFLUENCE_TYPE & influence)
            own.push_back(quest->QUEST_INDEX);
        else if (g_pQuestManager->IsQuestCompleted(quest->QUEST_INDEX))
            others.push_back(quest->QUEST_INDEX);
    }
    std::sort(own.begin(), own.end());
    std::sort(others.begin(), others.end());
    others.insert(others.end(), own.begin(), own.end());
    return others;
}

int CMissionWindow::FindNextMission(int level, int32_t keyQuest, int32_t& quest)
{
    if (!g_pQuestManager) return 0;
    // -1 searches every episode; another number limits the search to that quest's episode, and an
    // unknown number finds nothing.
    const CQuestInfo* key = keyQuest != -1 ? g_pQuestManager->FindQuestInfo(keyQuest) : nullptr;
    if (keyQuest != -1 && !key) return 0;
    for (const int32_t index : CollectMissionCandidates())
    {
        const CQuestInfo* info = g_pQuestManager->FindQuestInfo(index);
        if (!info || info->QUEST_KIND != kScenarioKind || g_pQuestManager->IsQuestCompleted(index)) continue;
        if (key && info->QUEST_EPISODE_TYPE != key->QUEST_EPISODE_TYPE) continue;
        // A quest above the level ends the search rather than being passed over: at level 10,
        // quest 10 with minimum 12 hides quest 30 with minimum 5. The output number is written
        // only on success.
        if (static_cast<uint8_t>(level) < info->S_REQ_LEVEL.Min) return 0;
        quest = index;
        return 1;
    }
    return 0;
}

void CMissionWindow::RenderGoalProgress()
{
    if (IsNationChoiceShown() || !g_pQuestManager) return;
    const CQuestInfo* running = g_pQuestManager->GetFirstProgressQuest();
    if (!running) return;
    IMissionWindowHost& host = MissionHost();
    MissionLines lines = BuildMissionGoalProgress(*running, host.IsCountdownRunning(), host.CountdownSeconds());
    lines.resize(std::min(lines.size(), kGoalLineLimit));
    // The pool grows to one font for each line and does not shrink until DeleteDeviceObjects. New
    // fonts are restored at once, because the window's own RestoreDeviceObjects reaches only fonts
    // already in the list.
    while (m_GoalLineFonts.size() < lines.size())
    {
        auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 0, 1024, 32, 0, 0);
        font->InitDeviceObjects(GetAppDevice());
        font->RestoreDeviceObjects();
        m_GoalLineFonts.push_back(std::move(font));
    }
    const auto x = static_cast<float>(MissionScreenWidth() - 390);
    for (size_t i = 0; i < lines.size(); ++i)
        m_GoalLineFonts[i]->DrawText(x, static_cast<float>(20 + kGoalLineHeight * static_cast<int>(i)), 0xFFFFFF,
                                     lines[i].c_str());
}

// This and the two builders below use no window state; they forward to the shared text functions,
// where wording and order are decided.
void CMissionWindow::BuildTitleLine(const CQuestInfo& quest, std::vector<std::string>& lines,
                                    const CMissionTextBox& box, int width) const
{
    BuildMissionTitleLine(quest, lines, box, width);
}

void CMissionWindow::BuildTalkLines(const CQuestInfo& quest, std::vector<std::string>& lines,
                                    const CMissionTextBox& box, int width) const
{
    BuildMissionTalkLines(quest, lines, box, width);
}

void CMissionWindow::BuildGoalLines(const CQuestInfo& quest, std::vector<std::string>& lines) const
{
    BuildMissionGoalLines(quest, lines);
}
