/*
 * Runs the mission master window: a filtered quest list beside the chosen quest's text, rewards,
 * map and action buttons. ApplyFilter sorts the owner's candidate quests into six sections and
 * fills the list from them; a clicked row is traced back to its quest through the stored section
 * and row numbers. ShowQuest then fills the panes and sets m_nSelectedQuest, which the button
 * handlers act on. InitDeviceObjects makes the parts, and RestoreDeviceObjects must follow to
 * place them. WndProc hands mouse input to the parts in a fixed order, and the first taker usually
 * ends the search.
 */
#include "windows/missions/MissionMasterWindow.h"

#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/QuestManager.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "ui/ImageButton.h"
#include "ui/TextureFont.h"
#include "ui/ToggleButtons.h"
#include "ui/UIImage.h"
#include "ui/UiPosition.h"
#include "windows/missions/MissionMapWindow.h"
#include "windows/missions/MissionNpcAnimation.h"
#include "windows/missions/MissionScenarioList.h"
#include "windows/missions/MissionTextBox.h"
#include "windows/missions/MissionWindow.h"
#include "windows/missions/MissionWindowHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr int kMasterSlots = 15;
constexpr int kMasterTitleWidth = 700;
constexpr int kMasterTalkWidth = 460;
constexpr int kMasterLayer = 6;
constexpr uint32_t kMentorBit = 0x2000;
constexpr float kMentorHelpSeconds = 10.0f;
constexpr int kRewardSlots = 5;
constexpr int kRewardPitch = 52;
constexpr uint8_t kMasterScenarioKind = 2;
constexpr const char* kMentorTooltip = "完成编队任务后可以登记任务导师，登记后可以帮助其他玩家完成任务。";

const CQuestInfo* MasterQuest(int32_t quest)
{
    // Null both without a quest manager and for an unknown quest number.
    return g_pQuestManager ? g_pQuestManager->FindQuestInfo(quest) : nullptr;
}

// Returns 0 when no quest is running, which ShowQuest uses as its test for offering the start
// button.
int32_t MasterRunningQuest()
{
    const CQuestInfo* running = g_pQuestManager ? g_pQuestManager->GetFirstProgressQuest() : nullptr;
    return running ? running->QUEST_INDEX : 0;
}

// The number a normal quest's name starts with: the text before the first '.'.
int32_t MasterLeadingNumber(const std::string& text)
{
    // "12.Name" gives 12. Without a '.' the whole text is parsed up to the first character that is
    // no digit, and a name without a leading number gives 0.
    return static_cast<int32_t>(std::strtol(text.substr(0, text.find('.')).c_str(), nullptr, 10));
}

std::string MasterName(const CQuestInfo& quest)
{
    // The name field may be filled to its last byte, so the length is bounded by the field size.
    return std::string(quest.QUEST_NAME, strnlen(quest.QUEST_NAME, QUEST_NAME_SIZE));
}
} // namespace

CMissionMasterWindow::CMissionMasterWindow(CMissionWindow* owner) : m_pOwner(owner) {}

CMissionMasterWindow::~CMissionMasterWindow()
{
    CMissionMasterWindow::DeleteDeviceObjects();
}

CUIImageButton* CMissionMasterWindow::GetButton(int index) const
{
    // Also null for a button that hasn't been made yet.
    return index >= 0 && index < BUTTON_COUNT ? m_pButtons[index].get() : nullptr;
}

HRESULT CMissionMasterWindow::InitDeviceObjects()
{
    IMissionWindowHost& host = MissionHost();
    // Here and below, a part is made only when it is missing, so a repeated call keeps the
    // existing parts and their state.
    if (!m_pBackground)
    {
        m_pBackground = std::make_unique<CUIImage>();
        m_pBackground->SetImageData(host.FindImage("m_bak"));
    }
    for (auto& box : m_pFilterBoxes)
        if (!box)
        {
            box = std::make_unique<CCheckBox>();
            box->Create("radio_b", "radio_a");
        }
    if (!m_pScenarioList)
    {
        m_pScenarioList = std::make_unique<CMissionScenarioList>();
        m_pScenarioList->Init(18);
        m_pScenarioList->SetImages("m_plus", "m_minus", "misradn", "m_selbox");
    }
    // Runs after the filter boxes and the list are made, since it ticks the boxes and fills the
    // list, and skips whichever is missing.
    ApplyFilter(m_nFilter);
    if (!m_pMapWindow)
    {
        m_pMapWindow = std::make_unique<CMissionMapWindow>();
        m_pMapWindow->InitDeviceObjects();
    }
    if (!m_pNpcSet)
    {
        m_pNpcSet = std::make_unique<CMissionNpcAnimationSet>();
        m_pNpcSet->InitDeviceObjects();
    }
    if (!m_pTextBox)
    {
        int flags[kMasterSlots], sizes[kMasterSlots];
        std::fill(std::begin(flags), std::end(flags), 4);
        std::fill(std::begin(sizes), std::end(sizes), 9);
        // Slot 0 is the title, in a larger font than the fourteen body slots.
        flags[0] = 5;
        sizes[0] = 17;
        m_pTextBox = std::make_unique<CMissionTextBox>();
        m_pTextBox->Create(kMasterSlots, flags, sizes);
    }
    if (!m_pRewardFont)
    {
        m_pRewardFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 0, 1024, 32, 0, 0);
        m_pRewardFont->InitDeviceObjects(GetAppDevice());
    }
    static const char* const kButtonImages[][4] = {
        {"mmistarn", "mmistars", "mmistaro", "mmistanot"}, {"mmgdflt", "mmgpsh", "mmgov", "mmgdis"},
        {"mmisg_c", "mmisg_s", "mmisg_o", "mmisgnot"}};
    static const char* const kButtonSets[] = {"MMH", "MMPH", "MMregB", "MMregBU"};
    for (int i = 0; i < BUTTON_COUNT; ++i)
    {
        if (m_pButtons[i]) continue;
        m_pButtons[i] = std::make_unique<CUIImageButton>();
        // The tables are read by button number: kButtonImages by the number itself up to
        // BUTTON_GIVE_UP, kButtonSets by the distance from BUTTON_HELP. A change in the order of
        // the button numbers has to be made in both tables too.
        if (i <= BUTTON_GIVE_UP)
            m_pButtons[i]->SetImages(kButtonImages[i][0], kButtonImages[i][1], kButtonImages[i][2], kButtonImages[i][3]);
        else if (i == BUTTON_CLOSE)
            m_pButtons[i]->SetImages("xclose", "xclose", "xclose", "xclose");
        else
            m_pButtons[i]->LoadImages(kButtonSets[i - BUTTON_HELP]);
    }
    return S_OK;
}

HRESULT CMissionMasterWindow::RestoreDeviceObjects()
{
    if (m_pBackground) m_pBackground->RestoreDeviceObjects();
    for (auto& box : m_pFilterBoxes)
        if (box) box->RestoreDeviceObjects();
    if (m_pScenarioList) m_pScenarioList->RestoreDeviceObjects();
    if (m_pTextBox) m_pTextBox->RestoreDeviceObjects();
    if (m_pRewardFont) m_pRewardFont->RestoreDeviceObjects();
    for (auto& button : m_pButtons)
        if (button) button->RestoreDeviceObjects();
    for (auto& [name, icon] : m_RewardIcons)
        icon->RestoreDeviceObjects();
    if (m_pMapWindow) m_pMapWindow->RestoreDeviceObjects();
    if (m_pNpcSet) m_pNpcSet->RestoreDeviceObjects();
    // Layout measures the background picture, so it comes after the pictures are restored.
    Layout();
    // After a restore the start, go and give-up buttons stay hidden until ShowQuest decides on
    // them again.
    HideActionButtons();
    if (m_pNpcSet) m_pNpcSet->Reset(0);
    return S_OK;
}

HRESULT CMissionMasterWindow::InvalidateDeviceObjects()
{
    if (m_pBackground) m_pBackground->InvalidateDeviceObjects();
    for (auto& box : m_pFilterBoxes)
        if (box) box->InvalidateDeviceObjects();
    if (m_pScenarioList) m_pScenarioList->InvalidateDeviceObjects();
    if (m_pTextBox) m_pTextBox->InvalidateDeviceObjects();
    if (m_pRewardFont) m_pRewardFont->InvalidateDeviceObjects();
    for (auto& button : m_pButtons)
        if (button) button->InvalidateDeviceObjects();
    for (auto& [name, icon] : m_RewardIcons)
        icon->InvalidateDeviceObjects();
    if (m_pMapWindow) m_pMapWindow->InvalidateDeviceObjects();
    if (m_pNpcSet) m_pNpcSet->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CMissionMasterWindow::DeleteDeviceObjects()
{
    // The parts are invalidated first, while they still exist.
    InvalidateDeviceObjects();
    m_pBackground.reset();
    for (auto& box : m_pFilterBoxes)
        box.reset();
    m_pScenarioList.reset();
    m_pTextBox.reset();
    if (m_pRewardFont) m_pRewardFont->DeleteDeviceObjects();
    m_pRewardFont.reset();
    for (auto& button : m_pButtons)
        button.reset();
    m_RewardIcons.clear();
    m_pMapWindow.reset();
    m_pNpcSet.reset();
    // The sections mirror the rows of the list deleted above; the next ApplyFilter builds both
    // again.
    for (auto& section : m_Sections)
        section.clear();
    return S_OK;
}

void CMissionMasterWindow::Layout()
{
    const int screenWidth = MissionScreenWidth(), screenHeight = MissionScreenHeight();
    if (m_pBackground)
    {
        // At least 1, so a picture without a size never gives the window an empty area.
        m_fWidth = static_cast<float>(std::max(m_pBackground->GetImgWidth(), 1));
        m_fHeight = static_cast<float>(std::max(m_pBackground->GetImgHeight(), 1));
    }
    // Each axis is centred only when the window is smaller than the screen; otherwise the earlier
    // position stays. A width of 840 on a 1024 screen gives 512 - 420 = 92.
    if (m_fWidth < screenWidth) m_fLeft = static_cast<float>(screenWidth / 2 - static_cast<int>(m_fWidth) / 2);
    if (m_fHeight < screenHeight) m_fTop = static_cast<float>(screenHeight / 2 - static_cast<int>(m_fHeight) / 2);
    const float l = m_fLeft, t = m_fTop;
    if (m_pScenarioList) m_pScenarioList->SetLayout(l + 35, t + 252, 21, 5, 229, -34, 220, 360);
    const float boxX[3] = {26, 89, 177}, boxWidth[3] = {63, 88, 79};
    for (int i = 0; i < 3; ++i)
        if (m_pFilterBoxes[i]) m_pFilterBoxes[i]->SetPosition(l + boxX[i], t + 614, boxWidth[i]);
    if (m_pTextBox)
    {
        m_pTextBox->SetSlot(0, static_cast<int>(l + 300), static_cast<int>(t + 52), 0x00A8FF);
        // Body lines lie 20 pixels apart, from 110 for slot 1 to 370 for slot 14.
        for (int i = 1; i < kMasterSlots; ++i)
            m_pTextBox->SetSlot(i, static_cast<int>(l + 310), static_cast<int>(t + 110 + 20 * (i - 1)), 0xFFFFFF);
        m_pTextBox->Layout(l + 300, t + 52, 287, 492, 58, 460);
    }
    // Start and give-up share one place, as do register and unregister. ShowQuest offers start
    // only while no quest runs and give-up only for the running one, and RefreshButtons shows one
    // of the mentor pair, so the two never lie on each other.
    const std::pair<int, std::pair<float, float>> places[] = {
        {BUTTON_START, {705, 400}},   {BUTTON_GO, {580, 400}},         {BUTTON_GIVE_UP, {705, 400}},
        {BUTTON_REGISTER, {38, 630}}, {BUTTON_UNREGISTER, {38, 630}}, {BUTTON_CLOSE, {792, 10}}};
    for (const auto& [button, at] : places)
        if (m_pButtons[button]) m_pButtons[button]->SetBtnPosition(l + at.first, t + at.second);
    PlaceHelpButtons(m_pButtons[BUTTON_GO] && m_pButtons[BUTTON_GO]->IsShow());
    if (m_pMapWindow) m_pMapWindow->SetPosition(l + 296, t + 521, 505, 90);
    if (m_pNpcSet) m_pNpcSet->SetPosition(l + 44, t + 41, 1, 1);
}

// The go button sits at 580. While it is shown, the help and formation buttons move 126 pixels
// left, from 623 and 564 to 497 and 438, to leave it room.
void CMissionMasterWindow::PlaceHelpButtons(bool goShown)
{
    if (m_pButtons[BUTTON_HELP]) m_pButtons[BUTTON_HELP]->SetBtnPosition(m_fLeft + (goShown ? 497 : 623), m_fTop + 400);
    if (m_pButtons[BUTTON_FORMATION])
        m_pButtons[BUTTON_FORMATION]->SetBtnPosition(m_fLeft + (goShown ? 438 : 564), m_fTop + 400);
}

void CMissionMasterWindow::HideActionButtons()
{
    for (int button : {BUTTON_START, BUTTON_GO, BUTTON_GIVE_UP, BUTTON_HELP, BUTTON_FORMATION})
        if (m_pButtons[button]) m_pButtons[button]->ShowWindow(0);
}

void CMissionMasterWindow::Tick()
{
    if (m_pNpcSet) m_pNpcSet->Tick();
    // A negative timer means ready at once: it jumps to the limit, and the elapsed time added next
    // takes it past the limit that RequestMentorHelp tests.
    if (m_fHelpTimer < 0.0f) m_fHelpTimer = kMentorHelpSeconds;
    m_fHelpTimer += MissionHost().ElapsedTime();
}

// The reasons for a refusal are left in m_Check, which every call wipes. They have to be used
// before the next check of another quest.
int CMissionMasterWindow::CheckStart(const CQuestInfo& quest)
{
    m_Check = {};
    return CheckMissionStartConditions(quest, m_Check);
}

// Rebuilds the sections and the list from scratch. Filter 0 lists both solved and unsolved quests,
// 1 only the completed ones and 2 only those not completed. Entry pointers obtained earlier from
// FindEntry are no longer valid afterwards.
void CMissionMasterWindow::ApplyFilter(int filter)
{
    m_nFilter = filter;
    for (int i = 0; i < 3; ++i)
        if (m_pFilterBoxes[i]) m_pFilterBoxes[i]->SetChecked(i == filter);
    if (m_pScenarioList) m_pScenarioList->Clear();
    for (auto& section : m_Sections)
        section.clear();
    // Without a quest manager or an owner the list stays empty.
    if (!g_pQuestManager || !m_pOwner) return;
    const int32_t running = MasterRunningQuest();
    bool lockedScenarioListed[2] = {false, false};
    for (const int32_t index : m_pOwner->CollectMissionCandidates())
    {
        const CQuestInfo* quest = MasterQuest(index);
        if (!quest) continue;
        SCENARIO_ENTRY entry;
        entry.nCompleted = g_pQuestManager->IsQuestCompleted(index) ? 1 : 0;
        entry.nKind = quest->QUEST_KIND;
        entry.nQuest = index;
        entry.nMinLevel = quest->S_REQ_LEVEL.Min;
        entry.nMaxLevel = quest->S_REQ_LEVEL.Max;
        entry.byEpisode = quest->QUEST_EPISODE_TYPE;
        // Episode type 1 forms the second group; every other type falls into the first.
        const int group = entry.byEpisode == 1 ? 1 : 0;
        if ((m_nFilter == 1 && !entry.nCompleted) || (m_nFilter == 2 && entry.nCompleted)) continue;
        const bool inProgress = g_pQuestManager->IsQuestInProgress(index);
        const std::string name = MasterName(*quest);
        bool startable = false;
        // Progress is tested before completion, so a completed quest that is running again is
        // labelled as unsolved.
        if (inProgress)
        {
            entry.strText = name + " [未解决]";
            entry.dwColour = 0xFFB13B;
        }
        else if (entry.nCompleted)
        {
            entry.strText = name + " [解决]";
            entry.dwColour = 0x2DD7D7;
        }
        else
        {
            // Start conditions are checked only for quests that are neither running nor completed;
            // the colour tells those that can start from the locked ones.
            startable = CheckStart(*quest) != 0;
            entry.strText = name;
            entry.dwColour = startable ? 0xFFFFFF : 0x2424B8;
        }
        int section;
        switch (entry.nKind)
        {
        case kMasterScenarioKind:
            // Of the scenario quests still locked only the next one is listed.
            if (!inProgress && !entry.nCompleted && !startable)
            {
                // The first locked quest in candidate order wins, and each episode group has its
                // own flag.
                if (lockedScenarioListed[group]) continue;
                lockedScenarioListed[group] = true;
            }
            section = 0;
            break;
        case 0:
            section = 1;
            break;
        case 1:
            section = 2;
            break;
        default:
            // Quests of other kinds are not listed.
            continue;
        }
        // Sections 0 to 2 belong to the first group and 3 to 5 to the second, in the order
        // scenario, normal, out. A normal quest of episode type 1 lands in section 4.
        m_Sections[group * 3 + section].push_back(std::move(entry));
    }
    const std::vector<const CQuestInfo*> scriptOrder =
        g_pQuestManager->GetQuestListByInfluence(MissionOwnInfluence());
    const int level = MissionHost().OwnCharacter() ? MissionHost().OwnCharacter()->Level : 0;
    for (int group = 0; group < 2; ++group)
    {
        auto& normal = m_Sections[group * 3 + 1];
        // Normal quests are ordered by the number in front of their name; the labels added above
        // stand at the end and don't disturb it.
        for (SCENARIO_ENTRY& entry : normal)
            entry.nSortKey = MasterLeadingNumber(entry.strText);
        auto& out = m_Sections[group * 3 + 2];
        int position = 0;
        for (const CQuestInfo* quest : scriptOrder)
            for (SCENARIO_ENTRY& entry : out)
                if (entry.nQuest == quest->QUEST_INDEX) entry.nSortKey = ++position;
        for (auto* list : {&normal, &out})
        {
            // A stable sort keeps the candidate order among equal keys.
            std::stable_sort(list->begin(), list->end(),
                             [](const SCENARIO_ENTRY& a, const SCENARIO_ENTRY& b) { return a.nSortKey < b.nSortKey; });
            // Only the next level tier above the pilot is listed.
            auto first = std::find_if(list->begin(), list->end(),
                                      [level](const SCENARIO_ENTRY& e) { return e.nMinLevel > level; });
            if (first == list->end()) continue;
            // The first entry above the pilot's level sets the tier, and later entries above that
            // tier are removed. At level 20, minimum levels 10, 25, 25, 30 leave 10, 25, 25. The
            // running quest is kept whatever its level.
            const int tier = first->nMinLevel;
            list->erase(std::remove_if(first + 1, list->end(),
                                       [tier, running](const SCENARIO_ENTRY& e)
                                       { return e.nMinLevel > tier && e.nQuest != running; }),
                        list->end());
        }
    }
    if (!m_pScenarioList) return;
    static const char* const kSectionImages[3] = {"m_scen", "m_nomal", "m_out"};
    static const int kSectionKinds[3] = {kMasterScenarioKind, 0, 1};
    for (int group = 0; group < 2; ++group)
    {
        // The episode's own header comes first, then one header for each of its three sections,
        // even for an empty section.
        m_pScenarioList->AddHeader(group, 3 * group, group == 0 ? "m_ep2bk" : "m_ep3bk", 1);
        for (int section = 0; section < 3; ++section)
        {
            const int key = 3 * group + section;
            m_pScenarioList->AddHeader(group, key, kSectionImages[section], 0);
            int row = 0;
            for (SCENARIO_ENTRY& entry : m_Sections[key])
            {
                if (entry.nKind != kSectionKinds[section]) continue;
                entry.nSection = key;
                // Rows count from 1, because OnLButtonDown takes only an id above 0 for a quest
                // row. Section and row together lead from a click back to the quest.
                entry.nRow = ++row;
                m_pScenarioList->AddItem(group, key, entry.nRow, entry.strText.c_str(), entry.dwColour);
            }
        }
    }
    m_pScenarioList->RestoreRows();
    m_pScenarioList->Layout();
}

// Step 1 from section 0 searches all six sections; step 3 visits only 0 and 3. The result points
// into m_Sections and lasts until the next ApplyFilter.
const CMissionMasterWindow::SCENARIO_ENTRY* CMissionMasterWindow::FindEntry(int32_t quest, int firstSection,
                                                                             int step) const
{
    for (int section = firstSection; section < 6; section += step)
        for (const SCENARIO_ENTRY& entry : m_Sections[section])
            if (entry.nQuest == quest) return &entry;
    return nullptr;
}

void CMissionMasterWindow::SelectRow(const SCENARIO_ENTRY& entry)
{
    if (!m_pScenarioList) return;
    // Section 4 belongs to group 1.
    const int group = entry.nSection / 3;
    m_pScenarioList->Select(entry.nSection, entry.nRow);
    m_pScenarioList->SetExpanded(1, entry.nSection, 0, group);
    m_pScenarioList->ShowSubHeaders(1, group);
}

void CMissionMasterWindow::Open(int withSound, int32_t quest)
{
    // Hidden first, so only a quest shown below can bring the action buttons back.
    HideActionButtons();
    if (m_pNpcSet)
    {
        m_pNpcSet->Reset(0);
        m_pNpcSet->SetNation(MissionOwnInfluence());
    }
    // Quest states may have changed since the last opening. The rebuild has to come before
    // FindEntry, which looks through the new sections.
    ApplyFilter(m_nFilter);
    if (quest)
    {
        // A quest that the filter leaves out has no row to select, but ShowQuest still shows its
        // details.
        if (const SCENARIO_ENTRY* entry = FindEntry(quest, 0, 1)) SelectRow(*entry);
        ShowQuest(quest);
    }
    else if (withSound)
        ClearSelection(1);
}

void CMissionMasterWindow::SelectQuest(int32_t quest)
{
    // Only the scenario sections of the two episodes.
    const SCENARIO_ENTRY* entry = FindEntry(quest, 0, 3);
    if (!entry) return;
    // A copy, because a pointer into m_Sections would not outlive a rebuild of the sections.
    const SCENARIO_ENTRY found = *entry;
    ShowQuest(quest);
    SelectRow(found);
}

void CMissionMasterWindow::ClearSelection(int reset)
{
    // Set to 0 before RefreshButtons runs, so that it only updates the mentor buttons and does not
    // judge the old quest again.
    m_nSelectedQuest = 0;
    m_TitleLines.clear();
    m_BodyLines.clear();
    m_RewardItems.clear();
    m_RewardToolTipItems.clear();
    m_RewardValues.clear();
    if (m_pMapWindow) m_pMapWindow->SelectMap(nullptr, 0);
    if (m_pTextBox) m_pTextBox->Clear();
    for (int button : {BUTTON_START, BUTTON_GO, BUTTON_GIVE_UP})
        if (m_pButtons[button]) m_pButtons[button]->ShowWindow(0);
    RefreshButtons();
    if (m_pNpcSet) m_pNpcSet->Reset(reset);
}

// Fills every pane for one quest. A blocked quest shows its title and the reasons it can't start,
// without rewards or a map. A quest number that isn't found leaves the selection cleared.
void CMissionMasterWindow::ShowQuest(int32_t quest)
{
    // A negative number leaves the current selection alone; OnLButtonDown passes -1 when no entry
    // matches the row.
    if (quest < 0) return;
    ClearSelection(0);
    const CQuestInfo* info = MasterQuest(quest);
    if (!info || !m_pTextBox) return;
    const int32_t running = MasterRunningQuest();
    const bool isRunning = running == quest;
    // The running quest is never blocked, even if its start conditions no longer hold.
    const bool blocked = !CheckStart(*info) && !isRunning;
    // Reads m_Check as CheckStart left it just above, so no other check may come between.
    if (blocked) BuildMissionStartFailLines(*info, m_Check, m_BodyLines, *m_pTextBox);
    BuildMissionTitleLine(*info, m_TitleLines, *m_pTextBox, kMasterTitleWidth);
    if (!blocked)
    {
        m_RewardItems = info->C_PAY_ITEM;
        m_RewardValues = MissionRewardValues(*info);
        BuildMissionTalkLines(*info, m_BodyLines, *m_pTextBox, kMasterTalkWidth);
        BuildMissionGoalLines(*info, m_BodyLines);
        if (m_pMapWindow) m_pMapWindow->SelectMap(info, info->S_START_MAP_INDEX);
    }
    if (m_pNpcSet)
    {
        m_pNpcSet->Reset(0);
        m_pNpcSet->Start(blocked ? 1 : 0);
    }
    // Set only after the quest and the text box have been found, so the button handlers get a
    // number that exists.
    m_nSelectedQuest = quest;
    m_pTextBox->SetTitleLines(m_TitleLines);
    m_pTextBox->SetBodyLines(m_BodyLines);
    m_pTextBox->UpdateScroll();

    IMissionWindowHost& host = MissionHost();
    const bool completed = g_pQuestManager && g_pQuestManager->IsQuestCompleted(quest);
    // A quest with party members needs formation state 1; in any other state start, go and give-up
    // are all held back.
    const bool partyHeld = info->QUEST_PARTY_MEMBERS != 0 && host.FormationState() != 1;
    const bool allowed = !partyHeld && !blocked;
    // Going to the mission needs the running quest, city mode and a start map.
    const bool go = allowed && isRunning && host.IsCityMode() && info->S_START_MAP_INDEX != 0;
    // The buttons are used without a null test from here on, so InitDeviceObjects must have made
    // them.
    m_pButtons[BUTTON_START]->ShowWindow(allowed && running == 0 && !completed);
    m_pButtons[BUTTON_GO]->ShowWindow(go);
    m_pButtons[BUTTON_GIVE_UP]->ShowWindow(allowed && isRunning);
    // This ignores partyHeld on purpose of the buttons themselves: a party quest held back for
    // lack of a formation can still offer the one that forms it.
    const bool partyType = info->QUEST_PARTYTYPE == 1 && !blocked;
    const bool inFormation = host.FormationState() != 0;
    m_pButtons[BUTTON_HELP]->ShowWindow(partyType && inFormation);
    m_pButtons[BUTTON_FORMATION]->ShowWindow(partyType && !inFormation);
    PlaceHelpButtons(go);
}

void CMissionMasterWindow::RefreshButtons()
{
    if (!m_pButtons[BUTTON_REGISTER] || !m_pButtons[BUTTON_UNREGISTER]) return;
    // Registering as a quest mentor opens once the pilot has completed a formation quest (party
    // type 1), which is what a mentor helps others through; the quest kind is not what counts.
    const int enabled = g_pQuestManager && g_pQuestManager->CountCompletedPartyType1Quests() > 0;
    const CHARACTER_INFO* own = MissionHost().OwnCharacter();
    const bool mentor = own && (own->InfoOption & kMentorBit);
    for (int button : {BUTTON_REGISTER, BUTTON_UNREGISTER})
        m_pButtons[button]->EnableBtn(enabled);
    m_pButtons[BUTTON_REGISTER]->ShowWindow(!mentor);
    m_pButtons[BUTTON_UNREGISTER]->ShowWindow(mentor);
    // With no quest selected the help and formation buttons are left as they are.
    const CQuestInfo* info = m_nSelectedQuest ? MasterQuest(m_nSelectedQuest) : nullptr;
    if (!info || !m_pButtons[BUTTON_HELP] || !m_pButtons[BUTTON_FORMATION]) return;
    // The same condition as in ShowQuest, worked out again because the formation state and the
    // start conditions may change while the quest stays selected. The call also overwrites
    // m_Check.
    const bool available = CheckStart(*info) || MasterRunningQuest() == m_nSelectedQuest;
    const bool offered = info->QUEST_PARTYTYPE == 1 && available;
    const bool inFormation = MissionHost().FormationState() != 0;
    m_pButtons[BUTTON_HELP]->ShowWindow(offered && inFormation);
    m_pButtons[BUTTON_FORMATION]->ShowWindow(offered && !inFormation);
}

void CMissionMasterWindow::GoToMission(int32_t quest)
{
    const CQuestInfo* info = MasterQuest(quest);
    if (!info || MasterRunningQuest() != quest) return;
    IMissionWindowHost& host = MissionHost();
    // The party and city conditions are tested again at the click, since they may have changed
    // after ShowQuest offered the button.
    if ((info->QUEST_PARTY_MEMBERS != 0 && host.FormationState() != 1) || !host.IsCityMode()) return;
    host.StartSortie(quest);
    // The flight formation is suspended only in state 1 and with a shape set, after the sortie has
    // been started.
    if (host.FormationState() == 1 && host.FormationShape() != 0) host.SuspendFlightFormation();
}

void CMissionMasterWindow::Abandon(int32_t quest)
{
    IMissionWindowHost& host = MissionHost();
    const CQuestInfo* info = MasterQuest(quest);
    if (!info || MasterRunningQuest() != quest)
    {
        host.AddMessageBox("请选择任务", 39, 0, 0);
        return;
    }
    // Scenario quests can be given up only when marked as discardable; quests of other kinds
    // always can.
    if (info->QUEST_KIND != kMasterScenarioKind || info->DISCARDABLE_QUEST != 0)
    {
        host.BringToFront(kMasterLayer);
        // This only asks. The quest number travels with the box, so the answer doesn't depend on
        // what is selected by then.
        host.AddMessageBox("要放弃任务吗?", 50, quest, 0);
    }
    else
        host.AddMessageBox("无法放弃相关任务", 39, 0, 0);
}

void CMissionMasterWindow::RequestMentorHelp()
{
    // More than ten seconds must have passed since the last request; an earlier click is ignored
    // without a message.
    if (m_fHelpTimer <= kMentorHelpSeconds) return;
    IMissionWindowHost& host = MissionHost();
    host.AddMessage("\\y申请任务导师援助。\\y", MISSION_LINE_COLOUR, MISSION_LINE_KIND);
    host.SendField(FieldRequests::QuestRequestMissionMasterHelp(m_nSelectedQuest));
    host.ClearFormationCreateState();
    // Starts the next waiting time, which Tick counts up.
    m_fHelpTimer = 0;
}

void CMissionMasterWindow::OfferFormation()
{
    IMissionWindowHost& host = MissionHost();
    // A pilot in any formation state other than 0 gets no offer.
    if (host.FormationState() != 0) return;
    const CQuestInfo* info = m_nSelectedQuest ? MasterQuest(m_nSelectedQuest) : nullptr;
    if (!info) return;
    host.PrepareFormationForQuest(MasterName(*info).c_str());
    // Kept apart from m_nSelectedQuest, which can change before the question is answered.
    m_nFormationQuest = m_nSelectedQuest;
    host.AddMessageBox("准备编队飞行吗?", 0, 0, 0);
}

void CMissionMasterWindow::OnMentorButton()
{
    const CHARACTER_INFO* own = MissionHost().OwnCharacter();
    // The same test as in RefreshButtons decides the action, so one handler serves both buttons: a
    // mentor is asked to confirm leaving, another pilot gets the mentor window.
    if (own && (own->InfoOption & kMentorBit))
        MissionHost().AddMessageBox("要解除任务导师吗？ ", 129, 0, 0);
    else if (m_pOwner)
        m_pOwner->PlaceMentorWindow(1);
}

int CMissionMasterWindow::InsideWindow(int x, int y) const
{
    return x >= m_fLeft && x <= m_fLeft + m_fWidth && y >= m_fTop && y <= m_fTop + m_fHeight;
}

// Draws the item rewards and then the value rewards in one row, 52 pixels apart, with the details
// of the hovered slot. The slot counter runs on through both loops and differs from the item index
// once an item has been skipped.
void CMissionMasterWindow::RenderRewards()
{
    const CHARACTER_INFO* own = MissionHost().OwnCharacter();
    const uint16_t unitKind = own ? own->UnitKind : 0;
    auto icon = [this](int32_t number) -> CUIImage*
    {
        char name[16];
        // Image number 123 is looked up as "00000123".
        std::snprintf(name, sizeof(name), "%08d", number);
        for (auto& [key, image] : m_RewardIcons)
            if (key == name) return image.get();
        auto image = std::make_unique<CUIImage>();
        image->SetImageData(MissionHost().FindImage(name));
        // The icon is made during drawing, outside the window's restore pass, so it is restored at
        // once. Later frames find it by name.
        image->RestoreDeviceObjects();
        m_RewardIcons.emplace_back(name, std::move(image));
        return m_RewardIcons.back().second.get();
    };
    int slot = 0;
    const float y = m_fTop + 445;
    for (size_t index = 0; index < m_RewardItems.size(); ++index)
    {
        const QUEST_PAY_ITEM& item = m_RewardItems[index];
        if (slot >= kRewardSlots) break;
        const ITEM_INFO* info = MissionHost().ItemInfo(item.ItemNum);
        if (!info) break; // the rest waits for the definition
        // A reward for another craft takes no slot, so the next one closes the gap.
        if (!IsMissionRewardForCraft(item.ToValue, unitKind)) continue;
        const bool skill = info->Kind >= 50 && info->Kind <= 53;
        // For kinds 50 to 53 the last digit of the image number is dropped: 1237 uses picture
        // 1230.
        const int32_t image = skill ? static_cast<int32_t>(info->ImageNum) / 10 * 10 : static_cast<int32_t>(info->ImageNum);
        const float x = m_fLeft + 303 + kRewardPitch * slot;
        DrawImageAt(icon(image), x, y);
        if (m_RewardHover[slot] && item.ItemNum != MISSION_MONEY_ITEM)
            MissionHost().ShowItemToolTip(RewardToolTipItem(index, *info), static_cast<int>(x),
                                          static_cast<int>(m_fTop + 477));
        else if (m_RewardHover[slot])
        {
            char text[64];
            std::snprintf(text, sizeof(text), "SPI:%d", item.Count);
            // The width is estimated at 6.5 pixels a character: "SPI:500" has seven and gives 45.
            MissionHost().SetGaugePosition(static_cast<int>(x), static_cast<int>(m_fTop + 477),
                                           static_cast<int>(6.5f * static_cast<float>(strlen(text))));
            if (m_pRewardFont) m_pRewardFont->DrawText(x, m_fTop + 475, 0x00A8FF, text);
        }
        ++slot;
    }
    for (const MISSION_REWARD_VALUE& value : m_RewardValues)
    {
        const float x = m_fLeft + 303 + kRewardPitch * slot;
        DrawImageAt(icon(value.icon), x, y);
        // Values after the fifth slot still get their icon, but hover flags are read only for the
        // first five.
        if (slot < kRewardSlots && m_RewardHover[slot])
        {
            char text[64];
            std::snprintf(text, sizeof(text), "%s%d", value.label, value.value);
            MissionHost().SetGaugePosition(static_cast<int>(x), static_cast<int>(m_fTop + 477),
                                           static_cast<int>(6.5f * static_cast<float>(strlen(text))));
            if (m_pRewardFont) m_pRewardFont->DrawText(x, m_fTop + 475, 0x00A8FF, text);
        }
        ++slot;
    }
}

void CMissionMasterWindow::Render()
{
    DrawImageAt(m_pBackground.get(), m_fLeft, m_fTop);
    if (m_pScenarioList) m_pScenarioList->Render();
    if (m_pTextBox) m_pTextBox->Render();
    for (int button : {BUTTON_START, BUTTON_GO, BUTTON_GIVE_UP, BUTTON_CLOSE})
        if (m_pButtons[button]) m_pButtons[button]->Render();
    for (auto& box : m_pFilterBoxes)
        if (box) box->Render();
    // Drawn after the text box, so the icons and hover texts lie above it.
    RenderRewards();
    if (m_pMapWindow) m_pMapWindow->Render();
    if (m_pNpcSet) m_pNpcSet->Render();
    for (int button : {BUTTON_REGISTER, BUTTON_UNREGISTER, BUTTON_HELP, BUTTON_FORMATION})
        if (m_pButtons[button]) m_pButtons[button]->Render();
}

// The item windows keep the tooltip's item by address: one item per reward lives as long as the
// selection does.
CItem* CMissionMasterWindow::RewardToolTipItem(size_t index, const ITEM_INFO& info)
{
    // Keyed by the index in m_RewardItems, not by the slot, so skipped items can't mix up the
    // tooltips. ClearSelection empties the store along with the rewards.
    std::unique_ptr<CItem>& kept = m_RewardToolTipItems[index];
    if (!kept)
    {
        // The item exists only for its tooltip, so the fields other than kind, number and count
        // stay zero.
        ITEM_INSTANCE record{};
        record.Kind = info.Kind;
        record.ItemNum = info.ItemNum;
        record.CurrentCount = m_RewardItems[index].Count;
        kept = std::make_unique<CItem>(record);
    }
    return kept.get();
}

int CMissionMasterWindow::OnRewardHover(int x, int y)
{
    // The item tooltip is taken down on each move that gets here; RenderRewards shows it again
    // while its slot stays marked.
    MissionHost().ShowItemToolTip(nullptr, 0, 0);
    m_RewardHover.fill(0);
    if (y <= m_fTop + 445 || y >= m_fTop + 472) return 0;
    for (int slot = 0; slot < kRewardSlots; ++slot)
    {
        // Icons react over 27 of the 52 pixels, edges excluded: slot 2 covers 407 to 434 from the
        // window's left. An empty slot is marked as well, but nothing is drawn for it.
        const float sx = m_fLeft + 303 + kRewardPitch * slot;
        if (x > sx && x < sx + 27)
        {
            m_RewardHover[slot] = 1;
            return 1;
        }
    }
    return 0;
}

int CMissionMasterWindow::OnLButtonDown(int x, int y)
{
    for (int i = 0; i < 3; ++i)
        if (m_pFilterBoxes[i] && m_pFilterBoxes[i]->HitTest(x, y))
        {
            ApplyFilter(i);
            return UI_MESSAGE_CONSUMED;
        }
    int group = -1, id = -1;
    if (m_pScenarioList && m_pScenarioList->OnLButtonDown(x, y, group, id))
    {
        // An id of 0 or less is no quest row; the list has dealt with that click itself.
        if (id > 0)
        {
            int32_t quest = -1;
            for (const auto& section : m_Sections)
                for (const SCENARIO_ENTRY& entry : section)
                    if (entry.nSection == group && entry.nRow == id) quest = entry.nQuest;
            ShowQuest(quest);
        }
        return UI_MESSAGE_CONSUMED;
    }
    bool taken = m_pTextBox && m_pTextBox->OnLButtonDown(x, y);
    // The press goes to every visible button without stopping at the first. The visibility test
    // matters because some buttons share a place.
    for (auto& button : m_pButtons)
        if (button && button->IsShow() && button->OnLButtonDown(x, y)) taken = true;
    if (taken || (m_pMapWindow && m_pMapWindow->OnLButtonDown(x, y))) return UI_MESSAGE_CONSUMED;
    if (!InsideWindow(x, y)) return UI_MESSAGE_NOT_CONSUMED;
    // A press on a free spot inside the window brings it to the front.
    MissionHost().BringToFront(kMasterLayer);
    return UI_MESSAGE_CONSUMED;
}

int CMissionMasterWindow::OnLButtonUp(int x, int y)
{
    if ((m_pScenarioList && m_pScenarioList->OnLButtonUp(x, y)) || (m_pTextBox && m_pTextBox->OnLButtonUp(x, y)))
        return UI_MESSAGE_CONSUMED;
    // Hidden buttons never count as clicked, so the partner in the same place can't answer for the
    // visible one.
    auto clicked = [&](int button)
    { return m_pButtons[button] && m_pButtons[button]->IsShow() && m_pButtons[button]->OnLButtonUp(x, y); };
    for (int button : {BUTTON_START, BUTTON_GO, BUTTON_GIVE_UP})
        if (clicked(button))
        {
            // Copied first, since the called actions may change the selection.
            const int32_t quest = m_nSelectedQuest;
            if (button == BUTTON_START && m_pOwner)
                m_pOwner->StartMission(quest);
            else if (button == BUTTON_GO)
                GoToMission(quest);
            else if (button == BUTTON_GIVE_UP)
                Abandon(quest);
            MissionHost().PlaySound(MISSION_CLICK_SOUND);
            return UI_MESSAGE_CONSUMED;
        }
    if (clicked(BUTTON_HELP))
        RequestMentorHelp();
    else if (clicked(BUTTON_FORMATION))
        OfferFormation();
    else if (clicked(BUTTON_REGISTER) || clicked(BUTTON_UNREGISTER))
        OnMentorButton();
    else if (clicked(BUTTON_CLOSE))
    {
        if (m_pOwner) m_pOwner->ShowMissionMaster(0, 1);
    }
    else
    {
        // The map pane gets the release so that a scroll drag ends, but its answer is not used:
        // whether the message is consumed depends on the position alone.
        if (m_pMapWindow) m_pMapWindow->OnLButtonUp(x, y);
        return InsideWindow(x, y) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    return UI_MESSAGE_CONSUMED;
}

int CMissionMasterWindow::OnMouseMove(int x, int y)
{
    IMissionWindowHost& host = MissionHost();
    for (int button : {BUTTON_START, BUTTON_GO, BUTTON_GIVE_UP})
        if (m_pButtons[button]) m_pButtons[button]->OnMouseMove(x, y);
    // The place of the register button, also while a mentor sees the unregister button there.
    if (CUIImageButton* reg = m_pButtons[BUTTON_REGISTER].get())
    {
        int w = 0, h = 0;
        reg->GetImgSize(w, h);
        // Over the register button the move ends here, so the parts below, the list and the reward
        // slots among them, don't see it.
        if (x > m_fLeft + 38 && y > m_fTop + 630 && x < m_fLeft + 38 + w && y < m_fTop + 630 + h)
        {
            host.SetToolTip(x, y, kMentorTooltip);
            return UI_MESSAGE_CONSUMED;
        }
    }
    // Cleared before the other parts are asked, because the map pane may set a tip of its own.
    host.SetToolTip(x, y, nullptr);
    for (int button : {BUTTON_HELP, BUTTON_FORMATION, BUTTON_CLOSE})
        if (m_pButtons[button]) m_pButtons[button]->OnMouseMove(x, y);
    // The order matters: the first part that takes the move stops the rest, so reward hovering is
    // updated only when neither the list nor the text box took it.
    if ((m_pScenarioList && m_pScenarioList->OnMouseMove(x, y)) || (m_pTextBox && m_pTextBox->OnMouseMove(x, y)) ||
        OnRewardHover(x, y) || (m_pMapWindow && m_pMapWindow->OnMouseMove(x, y)))
        return UI_MESSAGE_CONSUMED;
    return InsideWindow(x, y) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
}

int CMissionMasterWindow::OnWheel(int x, int y, WPARAM wParam, LPARAM lParam)
{
    // One part at most scrolls per turn, the first whose area takes the cursor.
    if ((m_pScenarioList && m_pScenarioList->OnWheel(x, y, wParam, lParam)) ||
        (m_pTextBox && m_pTextBox->OnMouseWheel(x, y, wParam, lParam)) ||
        (m_pMapWindow && m_pMapWindow->OnWheel(x, y, wParam, lParam)))
        return UI_MESSAGE_CONSUMED;
    return InsideWindow(x, y) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
}

int CMissionMasterWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_LBUTTONDOWN:
    {
        const POINT pt = UiPointOf(lParam);
        return OnLButtonDown(pt.x, pt.y);
    }
    case WM_LBUTTONUP:
    {
        const POINT pt = UiPointOf(lParam);
        return OnLButtonUp(pt.x, pt.y);
    }
    case WM_MOUSEMOVE:
    {
        // Moves and wheel turns use the current cursor point instead of lParam; for the wheel,
        // lParam holds screen coordinates, unlike in the button messages.
        const POINT pt = UiCursorPoint();
        return OnMouseMove(pt.x, pt.y);
    }
    case WM_MOUSEWHEEL:
    {
        const POINT pt = UiCursorPoint();
        return OnWheel(pt.x, pt.y, wParam, lParam);
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}
