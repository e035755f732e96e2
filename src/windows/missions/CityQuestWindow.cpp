/*
 * Fills a list of quests, shows the details of the row picked in it and sends accept, finish and
 * abandon to the quest manager. AddQuest gives each quest the next row; WndProc takes the row
 * clicked in the list's scroll bar as the selection and has ShowQuestInfo write the detail lines,
 * which Render draws from the second bar's position on. The buttons act on the same selection
 * through OnQuestButton, which either calls the quest manager or puts up a message box through
 * MissionHost. Rows hold pointers to the caller's quests, so Reset has to run before those quests
 * go away. Pictures, fonts and bars exist between InitDeviceObjects and DeleteDeviceObjects; the
 * texts do not depend on them.
 */
#include "windows/missions/CityQuestWindow.h"

#include "core/FixedField.h"
#include "core/GbkText.h"
#include "data/InfoRecords.h"
#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "platform/DebugOut.h"
#include "platform/Messages.h"
#include "ui/ImageSources.h"
#include "ui/ScrollBars.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "ui/UiPosition.h"
#include "windows/missions/MissionTexts.h"
#include "windows/missions/MissionWindowHost.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// Eleven visible rows of 17 pixels take 187 pixels, which fits the 188 pixel high wheel area set
// in PlaceScrollBars. A change here has to keep the two together.
constexpr int kCityQuestRowHeight = 17;
constexpr int kCityQuestInfoLineHeight = 16;
// The upper level of a quest without a limit. Together with a lower level of 1 or less it makes
// ShowQuestInfo leave out the level line.
constexpr int32_t kCityQuestNoLevelLimit = 0x7FFFFFFF;
// An upper level from this value on is shown as open: 10 to 100 reads "10 ~ 100", while 10 to 101
// reads "10 ~".
constexpr int32_t kCityQuestLevelShownToMax = 101;
constexpr uint16_t kCityQuestAllCraft = 0xFFFF;
// Mixing probabilities count in hundredths of a percent, so 10000 is 100% and gets no probability
// line.
constexpr uint16_t kCityQuestMixCertain = 10000;
constexpr uint8_t kCityQuestRepeatType = 2;
constexpr uint8_t kCityQuestChainType = 1;
constexpr uint8_t kCityQuestCouponStart = 5;
constexpr int kCityQuestStartedBox = 39;
constexpr int kCityQuestAbandonBox = 50;
constexpr int kCityQuestCouponBox = 73;
constexpr uint32_t kCityQuestSelectedColour = 0x010101;
constexpr uint32_t kCityQuestProgressColour = 0x00FFFF;
constexpr uint32_t kCityQuestRowColour = 0xFF8080;
constexpr uint32_t kCityQuestInfoColour = 0xDEDEDE;
// The button strip and the two buttons, bounds exclusive, relative to X and H.
constexpr int kCityQuestStripTop = 220, kCityQuestStripBottom = 203;
constexpr int kCityQuestPrimaryLeft = 340, kCityQuestPrimaryRight = 404;
constexpr int kCityQuestAbandonLeft = 406, kCityQuestAbandonRight = 444;

// printf into a text the detail line then cuts to its room on a whole GBK character.
std::string CityQuestFormat(const char* format, ...)
{
    // vsnprintf cuts at 511 bytes and still terminates the text. A detail line holds far less, so
    // the cut that shows is the one made in SetInfoLine.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

// The name of an item with a definition; false when the static data has none.
bool CityQuestItemName(int32_t item, std::string& name)
{
    // On failure the name is left as it was, so a caller's fresh string stays empty.
    const ITEM_INFO* info = MissionHost().ItemInfo(item);
    if (!info) return false;
    name = std::string(FixedFieldText(info->ItemName, sizeof(info->ItemName)));
    return true;
}

// The craft types of a pay entry's mask, in the order B, M, A, I.
std::string CityQuestCraftList(uint16_t mask)
{
    static constexpr const char* kCraft[] = {"B型战机", "M型战机", "A型战机", "I型战机"};
    std::string list;
    // Each type owns four bits of the mask, and one set bit among them is enough to list it.
    // 0x0F01 has bits in the first and third group and gives the B and A types, joined without a
    // separator; a mask of 0 gives an empty text.
    for (int type = 0; type < 4; ++type)
        if (mask & (0xF << (4 * type))) list += kCraft[type];
    return list;
}

// The pointer carries no length, so the field passed in must really be QUEST_TEXT_SIZE bytes long.
std::string CityQuestTalk(const char* field)
{
    return std::string(FixedFieldText(field, QUEST_TEXT_SIZE));
}
} // namespace

// The owner is kept as a reference and must outlive the window. Reset already works here because
// it skips the scroll bars while they do not exist.
CCityQuestWindow::CCityQuestWindow(ICityQuestOwner& owner) : m_Owner(owner)
{
    Reset();
}

// The call names its class because a destructor does not dispatch to a further derived override.
// It does no harm after an earlier DeleteDeviceObjects, which leaves only null pointers behind.
CCityQuestWindow::~CCityQuestWindow()
{
    CCityQuestWindow::DeleteDeviceObjects();
}

// The left edge of a 720 pixel wide panel centred on the screen: a width of 1024 gives 152, a
// width of 640 gives -40.
int CCityQuestWindow::ScreenX() const
{
    // Signed: a screen narrower than the panel puts it left of the edge instead of far right.
    return (MissionScreenWidth() - 720) / 2;
}

// Vertical positions are written as this height minus a distance, so the window keeps its place
// relative to the bottom edge at every resolution.
int CCityQuestWindow::ScreenHeight() const
{
    return MissionScreenHeight();
}

// Visits images and scroll bars and skips the ones that are null, so it can run before creation
// and after deletion. Fonts are not included; the callers loop over them separately. The callable
// must accept both object types, hence the generic lambdas.
template <class Each>
void CCityQuestWindow::ForEachDeviceObject(Each each)
{
    for (auto* set : {&m_pAcceptImages, &m_pFinishImages, &m_pAbandonImages})
        for (auto& image : *set)
            if (image) each(*image);
    for (auto* image : {&m_pBackground, &m_pTitle, &m_pSelectionBar})
        if (*image) each(**image);
    for (auto* bar : {&m_pListScroll, &m_pInfoScroll})
        if (*bar) each(**bar);
}

HRESULT CCityQuestWindow::InitDeviceObjects()
{
    char name[32];
    for (int i = 0; i < 4; ++i)
    {
        // The digit is the button state used as picture index: shmjoi00 is the pointed picture,
        // shmjoi01 the pressed one and shmjoi03 the idle one. The finish and abandon sets follow
        // the same numbering.
        std::snprintf(name, sizeof(name), "shmjoi0%d", i);
        m_pAcceptImages[i] = MakeImage(FindImage(name));
        std::snprintf(name, sizeof(name), "shmend0%d", i);
        m_pFinishImages[i] = MakeImage(FindImage(name));
        std::snprintf(name, sizeof(name), "shmcan0%d", i);
        m_pAbandonImages[i] = MakeImage(FindImage(name));
    }
    m_pBackground = MakeImage(FindImage("shmback"));
    m_pTitle = MakeImage(FindImage("shmtitle"));
    m_pSelectionBar = MakeImage(FindImage("shmline"));
    for (auto* fonts : {&m_pListFonts, &m_pInfoFonts})
        for (auto& font : *fonts)
        {
            // One font object per visible place, not per quest: place 0 draws whatever row the
            // list is scrolled to.
            font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 0, 256, 32, 0, 0);
            font->InitDeviceObjects(GetAppDevice());
        }
    // Takes away the marks but not the rows, so quests have to be added after this call for their
    // marks to show.
    std::fill(std::begin(m_bInProgress), std::end(m_bInProgress), 0);
    const int x = ScreenX(), h = ScreenHeight();
    m_pListScroll = std::make_unique<CScrollBar>(0, x + 210, h - 421, 188, VISIBLE_ROWS, 11, 38, nullptr, 0);
    m_pInfoScroll = std::make_unique<CScrollBar>(0, x + 430, h - 421, 188, VISIBLE_ROWS, 11, 38, nullptr, 0);
    for (CScrollBar* bar : {m_pListScroll.get(), m_pInfoScroll.get()})
    {
        bar->SetGameData(GetGameData());
        bar->InitDeviceObjects();
    }
    PlaceScrollBars();
    return S_OK;
}

// The bars follow the bottom centre of the screen, which a device reset may have resized.
void CCityQuestWindow::PlaceScrollBars()
{
    const int x = ScreenX(), h = ScreenHeight();
    if (m_pListScroll)
    {
        m_pListScroll->Move(x + 210, h - 421);
        // The 188 pixels from h - 420 to h - 232 cover the eleven rows, which Render draws from h
        // - 419 down.
        m_pListScroll->SetWheelArea(x + 32, h - 420, x + 203, h - 232);
    }
    if (m_pInfoScroll)
    {
        m_pInfoScroll->Move(x + 430, h - 421);
        // Starts at h - 412, where Render puts the first detail line; eleven lines of 16 pixels
        // end at h - 236, inside this area.
        m_pInfoScroll->SetWheelArea(x + 234, h - 412, x + 430, h - 225);
    }
}

HRESULT CCityQuestWindow::RestoreDeviceObjects()
{
    // The flag pairs each restore with one invalidate, so a repeated call does not restore the
    // same objects twice.
    if (m_bRestored) return S_OK;
    ForEachDeviceObject([](auto& object) { object.RestoreDeviceObjects(); });
    for (auto* fonts : {&m_pListFonts, &m_pInfoFonts})
        for (auto& font : *fonts)
            if (font) font->RestoreDeviceObjects();
    PlaceScrollBars();
    m_bRestored = 1;
    return S_OK;
}

HRESULT CCityQuestWindow::InvalidateDeviceObjects()
{
    // Returns at once when nothing is restored, which lets DeleteDeviceObjects call it in any
    // state.
    if (!m_bRestored) return S_OK;
    ForEachDeviceObject([](auto& object) { object.InvalidateDeviceObjects(); });
    for (auto* fonts : {&m_pListFonts, &m_pInfoFonts})
        for (auto& font : *fonts)
            if (font) font->InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

// The order matters: objects are invalidated while still alive, then told to delete their device
// data, and only then released. The pointers end up null, which the other methods test before use.
HRESULT CCityQuestWindow::DeleteDeviceObjects()
{
    InvalidateDeviceObjects();
    ForEachDeviceObject([](auto& object) { object.DeleteDeviceObjects(); });
    for (auto* set : {&m_pAcceptImages, &m_pFinishImages, &m_pAbandonImages})
        for (auto& image : *set)
            image.reset();
    m_pBackground.reset();
    m_pTitle.reset();
    m_pSelectionBar.reset();
    for (auto* fonts : {&m_pListFonts, &m_pInfoFonts})
        for (auto& font : *fonts)
        {
            if (font) font->DeleteDeviceObjects();
            font.reset();
        }
    m_pListScroll.reset();
    m_pInfoScroll.reset();
    return S_OK;
}

// Drops the rows, texts, marks and selection, and with them the pointers to the caller's quests.
// The pending row keeps its value. With the selection at -1 no quest is found, so the buttons do
// nothing until a row is picked.
void CCityQuestWindow::Reset()
{
    m_nPrimaryState = m_nAbandonState = BUTTON_IDLE;
    std::memset(m_szQuestName, 0, sizeof(m_szQuestName));
    std::memset(m_szInfoLine, 0, sizeof(m_szInfoLine));
    std::fill(std::begin(m_bInProgress), std::end(m_bInProgress), 0);
    m_nInfoLineCount = 0;
    m_nSelectedRow = -1;
    m_mapQuest.clear();
    if (m_pListScroll) m_pListScroll->Reset();
    if (m_pInfoScroll) m_pInfoScroll->Reset();
}

// The new row is the current count, so rows run from 0 without gaps, and Render relies on that to
// find the end. The quest is not copied and must stay alive until Reset. Adding the same quest
// twice gives two rows.
void CCityQuestWindow::AddQuest(const CQuestInfo& quest)
{
    // Without a quest manager nothing counts as completed, so the quest is listed, though
    // unmarked.
    if (g_pQuestManager && g_pQuestManager->IsQuestCompleted(quest.QUEST_INDEX)) return;
    const int row = GetQuestCount();
    if (row >= MAX_ROWS)
    {
        DbgOut("city quest %d not listed: the list holds %d quests\n", quest.QUEST_INDEX, MAX_ROWS);
        return;
    }
    m_mapQuest[row] = &quest;
    CopyGbkText(m_szQuestName[row], TEXT_SIZE, FixedFieldText(quest.QUEST_NAME, QUEST_NAME_SIZE));
    // The mark is a copy of the state at this moment and does not follow the quest manager
    // afterwards; ClearPendingMark can take it away later.
    m_bInProgress[row] = g_pQuestManager && g_pQuestManager->IsQuestInProgress(quest.QUEST_INDEX) ? 1 : 0;
    if (m_pListScroll) m_pListScroll->SetItemCount(GetQuestCount());
}

// Takes the progress mark from the row that OnQuestButton remembered when the player asked to
// abandon or finish. It goes by row number, not by quest, so the list must not have been refilled
// with other quests in between.
void CCityQuestWindow::ClearPendingMark()
{
    if (m_nPendingRow >= 0 && m_nPendingRow < MAX_ROWS) m_bInProgress[m_nPendingRow] = 0;
}

const char* CCityQuestWindow::GetQuestName(int row) const
{
    return row >= 0 && row < MAX_ROWS ? m_szQuestName[row] : "";
}

const char* CCityQuestWindow::GetInfoLine(int line) const
{
    return line >= 0 && line < MAX_INFO_LINES ? m_szInfoLine[line] : "";
}

int CCityQuestWindow::IsMarkedInProgress(int row) const
{
    return row >= 0 && row < MAX_ROWS ? m_bInProgress[row] : 0;
}

// Uses find rather than the index operator, which would insert an empty row for an unknown number
// and so raise the count from GetQuestCount. A selection of -1 simply finds nothing.
const CQuestInfo* CCityQuestWindow::GetRowQuest(int row) const
{
    auto found = m_mapQuest.find(row);
    return found == m_mapQuest.end() ? nullptr : found->second;
}

const CQuestInfo* CCityQuestWindow::SelectedQuest() const
{
    return GetRowQuest(m_nSelectedRow);
}

bool CCityQuestWindow::FindOwnerNpc(int32_t& npc) const
{
    return m_Owner.FindCurrentNpc(npc);
}

// Worked out anew at each call, so it follows the quest's state and the current NPC. The order of
// the tests matters: FindOwnerNpc fills in the NPC number that the last test uses.
bool CCityQuestWindow::IsPrimaryFinish() const
{
    const CQuestInfo* quest = SelectedQuest();
    int32_t npc = 0;
    return quest && g_pQuestManager && FindOwnerNpc(npc) && g_pQuestManager->IsQuestCompletableAtNpc(*quest, npc);
}

// Detail lines --------------------------------------------------------------------------------

int CCityQuestWindow::SetInfoLine(int k, const char* text)
{
    if (k < 0 || k >= MAX_INFO_LINES) return 0;
    CopyGbkText(m_szInfoLine[k], TEXT_SIZE, text ? text : "");
    return 1;
}

int CCityQuestWindow::SetTitleLine(int k, const char* name)
{
    return SetInfoLine(k, CityQuestFormat("题目 : %s", name).c_str());
}

int CCityQuestWindow::SetRepeatLine(int k)
{
    return SetInfoLine(k, "特性 : 无限反复任务");
}

int CCityQuestWindow::SetLevelLine(int k, const CQuestInfo& quest)
{
    const QUEST_RANGE& level = quest.S_REQ_LEVEL;
    const std::string range = level.Max < kCityQuestLevelShownToMax ? CityQuestFormat("%d ~ %d ", level.Min, level.Max)
                                                                     : CityQuestFormat("%d ~", level.Min);
    return SetInfoLine(k, ("等级限制 : " + range).c_str());
}

// Returns 0 when the quest is unknown or there is no manager, so the following text moves up and
// no gap is left.
int CCityQuestWindow::SetNextQuestLine(int k, int32_t questIndex)
{
    const CQuestInfo* next = g_pQuestManager ? g_pQuestManager->FindQuestInfo(questIndex) : nullptr;
    if (!next) return 0;
    const std::string name(FixedFieldText(next->QUEST_NAME, QUEST_NAME_SIZE));
    return SetInfoLine(k, CityQuestFormat("下一个任务 : %s", name.c_str()).c_str());
}

// Money is an amount of SPI and needs no name; any other item is named from its definition.
int CCityQuestWindow::SetItemLine(int k, int32_t item, int32_t count)
{
    // Money is tested before the lookup, so it is shown even if the static data has no item under
    // that number.
    if (item == MISSION_MONEY_ITEM) return SetInfoLine(k, CityQuestFormat("   %d(SPI)", count).c_str());
    std::string name;
    if (!CityQuestItemName(item, name)) return 0;
    return SetInfoLine(k, CityQuestFormat("   %s : %d个", name.c_str(), count).c_str());
}

// Writes through AppendLine, which advances the running count itself. The result of 0, 1 or 2
// lines is information only: adding it to the count, as is done with the Set...Line methods that
// take a line number, would count the lines twice.
int CCityQuestWindow::SetPayItemLine(const QUEST_PAY_ITEM& pay)
{
    std::string name, perName;
    const bool money = pay.ItemNum == MISSION_MONEY_ITEM;
    // Leaves before anything is written, so an item without a definition does not leave a craft
    // line standing alone.
    if (!money && !CityQuestItemName(pay.ItemNum, name)) return 0;
    // The "each" suffix needs a PerValue with a known name; otherwise the line is written without
    // it.
    const bool per = pay.PerValue != 0 && CityQuestItemName(pay.PerValue, perName);
    if (pay.ToValue == kCityQuestAllCraft)
    {
        if (money)
            return AppendLine((per ? CityQuestFormat("   %d(SPI)(%s 每个)", pay.Count, perName.c_str())
                                   : CityQuestFormat("   %d(SPI)", pay.Count)).c_str());
        return AppendLine((per ? CityQuestFormat("   %s : %d个(%s 每个)", name.c_str(), pay.Count, perName.c_str())
                               : CityQuestFormat("   %s : %d个", name.c_str(), pay.Count)).c_str());
    }
    const std::string craft = CityQuestCraftList(pay.ToValue);
    if (money)
        return AppendLine((per ? CityQuestFormat("   [%s] %d(SPI)(%s 每个)", craft.c_str(), pay.Count, perName.c_str())
                               : CityQuestFormat("   [%s] : %d(SPI)", craft.c_str(), pay.Count)).c_str());
    const int written = AppendLine(CityQuestFormat("   [%s]", craft.c_str()).c_str());
    return written + AppendLine((per ? CityQuestFormat("    %s: %d个(%s 每个)", name.c_str(), pay.Count, perName.c_str())
                                     : CityQuestFormat("    %s: %d个", name.c_str(), pay.Count)).c_str());
}

// The percentage is shown as it comes, without the division by 100 that mixing probabilities get:
// 30 reads 30%.
int CCityQuestWindow::SetChanceItemLine(int k, int32_t item, int32_t count, uint16_t percent)
{
    const int shown = static_cast<int16_t>(percent);
    if (item == MISSION_MONEY_ITEM)
        return SetInfoLine(k, CityQuestFormat("   %d(SPI)(概率:%d%%)", count, shown).c_str());
    std::string name;
    if (!CityQuestItemName(item, name)) return 0;
    return SetInfoLine(k, CityQuestFormat("   %s:%d个(概率:%d%%)", name.c_str(), count, shown).c_str());
}

int CCityQuestWindow::SetBonusStatLine(int k, uint8_t value)
{
    // The byte is promoted to int on its way through the variable arguments, which is what %d
    // expects.
    return SetInfoLine(k, CityQuestFormat("补偿奖励属性点 : %d", value).c_str());
}

int CCityQuestWindow::SetFameLine(int k, int32_t value)
{
    return SetInfoLine(k, CityQuestFormat("补偿声望上升 : %d", value).c_str());
}

int CCityQuestWindow::SetStatusLine(int k, int32_t value)
{
    return SetInfoLine(k, CityQuestFormat("补偿身份上升 : %d", value).c_str());
}

int CCityQuestWindow::SetLevelRewardLine(int k, uint8_t value)
{
    return SetInfoLine(k, CityQuestFormat("补偿等级 : %d", value).c_str());
}

int CCityQuestWindow::SetExperienceLine(int k, int32_t value)
{
    return SetInfoLine(k, CityQuestFormat("补偿经验值上升 : %d", value).c_str());
}

int CCityQuestWindow::SetPropensityLine(int k, int32_t value)
{
    return SetInfoLine(k, CityQuestFormat("补偿身份数值上升 : %d", value).c_str());
}

// Writes at the running count and advances it only if the line had room, so callers need no check
// when the window is full.
int CCityQuestWindow::AppendLine(const char* text)
{
    const int written = SetInfoLine(m_nInfoLineCount, text);
    m_nInfoLineCount += written;
    return written;
}

void CCityQuestWindow::ShowQuestInfo(const CQuestInfo& quest)
{
    std::memset(m_szInfoLine, 0, sizeof(m_szInfoLine));
    m_nInfoLineCount = 1;
    const std::string name(FixedFieldText(quest.QUEST_NAME, QUEST_NAME_SIZE));
    SetTitleLine(0, name.c_str());
    // An alias of the running count, so both ways of adding lines share one position: methods
    // given k return what has to be added to it, while AppendLine and SetPayItemLine move it
    // themselves.
    int& k = m_nInfoLineCount;
    if (quest.QUEST_TYPE == kCityQuestRepeatType) k += SetRepeatLine(k);
    // One bound is enough for the line to appear: levels 1 to 50 read "1 ~ 50", while 1 without an
    // upper limit gives no line.
    if (quest.S_REQ_LEVEL.Min > 1 || quest.S_REQ_LEVEL.Max != kCityQuestNoLevelLimit) k += SetLevelLine(k, quest);
    if (quest.QUEST_TYPE == kCityQuestChainType && quest.NEXT_QUEST_INDEX != 0)
        k += SetNextQuestLine(k, quest.NEXT_QUEST_INDEX);
    if (!quest.S_REQ_ITEM.empty())
    {
        AppendLine("准备事项");
        for (const QUEST_ITEM_COUNT& item : quest.S_REQ_ITEM) k += SetItemLine(k, item.ItemNum, item.Count);
    }
    if (!quest.S_PAY_ITEM.empty())
    {
        AppendLine("开始时提供");
        for (const QUEST_PAY_ITEM& pay : quest.S_PAY_ITEM) SetPayItemLine(pay);
    }
    if (!quest.C_REQ_ITEM.empty())
    {
        AppendLine("完成时需要的道具 :");
        for (const QUEST_ITEM_COUNT& item : quest.C_REQ_ITEM) k += SetItemLine(k, item.ItemNum, item.Count);
    }
    if (!quest.C_PAY_ITEM.empty())
    {
        AppendLine("补偿道具");
        for (const QUEST_PAY_ITEM& pay : quest.C_PAY_ITEM) SetPayItemLine(pay);
    }
    if (!quest.C_RANDOM_PAY_ITEM.empty())
    {
        AppendLine("概率补偿道具");
        for (const QUEST_RANDOM_PAY& group : quest.C_RANDOM_PAY_ITEM)
        {
            std::string perName;
            // Without a name for the item the group is counted by, the whole group is left out,
            // its entries included.
            if (!CityQuestItemName(group.PerValue, perName)) continue;
            AppendLine(CityQuestFormat(" * %s 每个", perName.c_str()).c_str());
            // The count comes from the quest file: no more than the group's slots.
            const int entries = std::clamp(group.Count, 0, QUEST_RANDOM_PAY_SLOTS);
            for (int i = 0; i < entries; ++i)
                k += SetChanceItemLine(k, group.Items[i].ItemNum, group.Items[i].Count, group.Items[i].Probability);
        }
    }
    if (!quest.C_MIX_ITEM.empty())
    {
        AppendLine("补偿道具 (组合)");
        for (const MIXING_INFO& mix : quest.C_MIX_ITEM)
        {
            std::string result;
            if (!CityQuestItemName(mix.TargetItemNum, result)) continue;
            AppendLine(CityQuestFormat(" * 最终道具 : %s", result.c_str()).c_str());
            // Whole percents, cut and not rounded: 7550 shows 75%, and 50 shows 0%.
            if (mix.Probability != kCityQuestMixCertain)
                AppendLine(CityQuestFormat("   [制作命中率: %d%%]", mix.Probability / 100).c_str());
            AppendLine("   [材料道具]");
            // Keeps the loop inside the Source array whatever the record's count says; a negative
            // count gives no materials.
            const int materials = std::clamp(mix.SourceCount, 0, static_cast<int>(std::size(mix.Source)));
            for (int i = 0; i < materials; ++i) k += SetItemLine(k, mix.Source[i].ItemNum, mix.Source[i].Count);
        }
    }
    // From here on a reward of zero gets no line.
    if (quest.C_PAY_BONUS_STAT) k += SetBonusStatLine(k, quest.C_PAY_BONUS_STAT);
    if (quest.C_PAY_FAME) k += SetFameLine(k, quest.C_PAY_FAME);
    if (quest.C_PAY_STATUS) k += SetStatusLine(k, quest.C_PAY_STATUS);
    if (quest.C_PAY_LEVEL) k += SetLevelRewardLine(k, quest.C_PAY_LEVEL);
    if (quest.C_PAY_EXPERIENCE) k += SetExperienceLine(k, quest.C_PAY_EXPERIENCE);
    if (quest.C_PAY_PROPENSITY) k += SetPropensityLine(k, quest.C_PAY_PROPENSITY);
    // Done last, when the count is final, so the bar scrolls over exactly the lines written.
    if (m_pInfoScroll) m_pInfoScroll->SetItemCount(m_nInfoLineCount);
    ShowQuestTalk(quest);
}

// The NPC's talk for the player's state of the quest, in the city screen's text pane.
void CCityQuestWindow::ShowQuestTalk(const CQuestInfo& quest)
{
    // Three cases: the player does not have the quest, has it in progress, or has completed it. A
    // quest in none of these states leaves the text pane alone.
    if (!g_pQuestManager) return;
    const QUEST_NPC_BLOCK& start = quest.QUEST_NPC_INFO;
    const QUEST_NPC_BLOCK& finish = quest.C_REQ_MEET_NPC_INFO;
    int32_t npc = 0;
    const bool inBuilding = FindOwnerNpc(npc);
    if (!g_pQuestManager->FindCharacterQuest(quest.QUEST_INDEX))
    {
        m_Owner.ShowMissionGoal(CityQuestTalk(start.PRE_TALK).c_str(), 0);
        m_Owner.ShowMissionGoal(CityQuestTalk(quest.DESCRIPTION).c_str(), 1);
    }
    else if (g_pQuestManager->IsQuestInProgress(quest.QUEST_INDEX))
    {
        if (!inBuilding) return;
        // The start NPC is tested first, so an NPC who both hands out and takes back the quest
        // speaks the start block's text. At any other NPC nothing is sent to the pane.
        if (npc == start.NPC_INDEX)
            m_Owner.ShowMissionGoal(CityQuestTalk(start.MID_TALK).c_str(), 0);
        else if (npc == finish.NPC_INDEX)
            m_Owner.ShowMissionGoal(CityQuestTalk(finish.MID_TALK).c_str(), 0);
    }
    else if (g_pQuestManager->IsQuestCompleted(quest.QUEST_INDEX))
    {
        // With one NPC for both roles the success text comes from the start block, otherwise from
        // the finishing NPC's block.
        const QUEST_NPC_BLOCK& speaker = start.NPC_INDEX == finish.NPC_INDEX ? start : finish;
        m_Owner.ShowMissionGoal(CityQuestTalk(speaker.SUCCESS_TALK).c_str(), 0);
    }
}

// Drawing and input -----------------------------------------------------------------------------

void CCityQuestWindow::Render()
{
    const int x = ScreenX(), h = ScreenHeight();
    DrawImageAt(m_pTitle.get(), static_cast<float>(x + 10), static_cast<float>(h - 482));
    DrawImageAt(m_pBackground.get(), static_cast<float>(x + 12), static_cast<float>(h - 459));
    DrawImageAt(m_pAbandonImages[m_nAbandonState].get(), static_cast<float>(x + 406), static_cast<float>(h - 220));
    const int first = m_pListScroll ? m_pListScroll->GetPosition() : 0;
    // The clicked row counts from the top of the whole list; minus the first visible row it
    // becomes a place on the screen. Row 14 with the list scrolled to 10 is place 4, and its bar
    // is drawn at h - 419 + 68.
    const int pointed = (m_pListScroll ? m_pListScroll->GetClickedRow() : -1) - first;
    // Drawn before the names so that the text lies on top of the bar. A selected row scrolled out
    // of view gets no bar.
    if (m_pListScroll && m_pListScroll->GetClickedRow() >= 0 && pointed >= 0 && pointed < VISIBLE_ROWS)
        DrawImageAt(m_pSelectionBar.get(), static_cast<float>(x + 33),
                    static_cast<float>(h - 419 + kCityQuestRowHeight * pointed));
    for (int i = 0; i < VISIBLE_ROWS; ++i)
    {
        const int row = first + i;
        // Rows fill without gaps, so the first empty name ends the list. The bound comes first, as
        // it keeps the index inside the name array.
        if (row >= MAX_ROWS || !m_szQuestName[row][0]) break;
        const uint32_t colour = row == m_nSelectedRow ? kCityQuestSelectedColour
                                : m_bInProgress[row] ? kCityQuestProgressColour
                                                     : kCityQuestRowColour;
        if (m_pListFonts[i])
            m_pListFonts[i]->DrawText(static_cast<float>(x + 32), static_cast<float>(h - 419 + kCityQuestRowHeight * i),
                                      colour, m_szQuestName[row]);
    }
    // Accept and finish share one place and one button state; only the picture set changes with
    // the selected quest.
    auto& primary = IsPrimaryFinish() ? m_pFinishImages : m_pAcceptImages;
    DrawImageAt(primary[m_nPrimaryState].get(), static_cast<float>(x + 340), static_cast<float>(h - 220));
    if (m_pListScroll) m_pListScroll->Render();
    const int firstLine = m_pInfoScroll ? m_pInfoScroll->GetPosition() : 0;
    for (int j = 0; j < VISIBLE_ROWS; ++j)
    {
        const int line = firstLine + j;
        if (line >= m_nInfoLineCount || line >= MAX_INFO_LINES) break;
        if (m_pInfoFonts[j])
            m_pInfoFonts[j]->DrawText(static_cast<float>(x + 234),
                                      static_cast<float>(h - 412 + kCityQuestInfoLineHeight * j), kCityQuestInfoColour,
                                      m_szInfoLine[line]);
    }
    if (m_pInfoScroll) m_pInfoScroll->Render();
}

// The list bar sees the message first, then the selection is brought up to date, then the detail
// bar and the buttons get their turn. A message consumed by a bar goes no further.
int CCityQuestWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_pListScroll && m_pListScroll->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    // Compared on every message the list bar leaves unconsumed, not just on clicks, so a row
    // change made during a consumed message is picked up with the next one.
    if (m_pListScroll && m_pListScroll->GetClickedRow() != m_nSelectedRow)
    {
        m_nSelectedRow = m_pListScroll->GetClickedRow();
        if (const CQuestInfo* quest = SelectedQuest()) ShowQuestInfo(*quest);
    }
    if (m_pInfoScroll && m_pInfoScroll->WndProc(msg, wParam, lParam) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP)
    {
        const POINT point = UiPointOf(lParam);
        ButtonInput(msg, point.x, point.y);
    }
    // A click on a button is reported as not consumed too, so the caller must not take this result
    // to mean that nothing happened.
    return UI_MESSAGE_NOT_CONSUMED;
}

void CCityQuestWindow::ButtonInput(UINT msg, int px, int py)
{
    const int x = ScreenX(), h = ScreenHeight();
    // For a screen 768 high the strip is 549 to 564, as both bounds are exclusive.
    const bool inStrip = h - kCityQuestStripTop < py && py < h - kCityQuestStripBottom;
    if (!inStrip)
    {
        // Outside the strip only a move changes the buttons.
        if (msg == WM_MOUSEMOVE) m_nPrimaryState = m_nAbandonState = BUTTON_IDLE;
        return;
    }
    struct BUTTON_HIT
    {
        // A reference, so the loop below writes straight into the window's two state members.
        int& state;
        bool hit;
        int button;
    };
    BUTTON_HIT buttons[] = {
        {m_nPrimaryState, x + kCityQuestPrimaryLeft < px && px < x + kCityQuestPrimaryRight, 0},
        {m_nAbandonState, x + kCityQuestAbandonLeft < px && px < x + kCityQuestAbandonRight, 1},
    };
    // Both buttons go through every message, so the one not hit falls back to idle while the other
    // reacts. Their ranges do not overlap, so one press cannot hold both.
    for (BUTTON_HIT& entry : buttons)
    {
        switch (msg)
        {
        case WM_MOUSEMOVE:
            // A pressed button stays pressed while the pointer moves over it. Leaving it drops the
            // press, so coming back and releasing there is no click.
            if (!entry.hit)
                entry.state = BUTTON_IDLE;
            else if (entry.state != BUTTON_PRESSED)
                entry.state = BUTTON_POINTED;
            break;
        case WM_LBUTTONDOWN:
            entry.state = entry.hit ? BUTTON_PRESSED : BUTTON_IDLE;
            break;
        default:
        {
            if (!entry.hit)
            {
                entry.state = BUTTON_IDLE;
                break;
            }
            // Only a press on this button makes a release here a click; any other state stays.
            if (entry.state != BUTTON_PRESSED) break;
            // Set before the call, so nothing is written to the state after the quest action has
            // run.
            entry.state = BUTTON_POINTED;
            OnQuestButton(entry.button);
            break;
        }
        }
    }
}

void CCityQuestWindow::OnQuestButton(int button)
{
    // Without a selected quest or a quest manager both buttons do nothing.
    const CQuestInfo* quest = SelectedQuest();
    if (!quest || !g_pQuestManager) return;
    IMissionWindowHost& host = MissionHost();
    const int selectedLine = m_pListScroll ? m_pListScroll->GetClickedRow() : m_nSelectedRow;
    if (button == 1)
    {
        if (!g_pQuestManager->IsQuestInProgress(quest->QUEST_INDEX)) return;
        // Remembers the row for ClearPendingMark. The mark itself stays for now, because the
        // player has yet to answer the box.
        m_nPendingRow = selectedLine;
        host.AddMessageBox("要放弃任务吗?", kCityQuestAbandonBox, quest->QUEST_INDEX, 0);
        return;
    }
    // Tested before the in-progress case, so a quest that can be finished here is finished and not
    // answered with the box for a quest already started. Of the rest, a coupon quest first asks
    // for its number, and any other start request goes out at once.
    if (IsPrimaryFinish())
    {
        g_pQuestManager->RequestQuestSuccess(quest->QUEST_INDEX, 0);
        m_nPendingRow = selectedLine;
    }
    else if (g_pQuestManager->IsQuestInProgress(quest->QUEST_INDEX))
        host.AddMessageBox("已开始的任务", kCityQuestStartedBox, 0, 0);
    else if (quest->QUEST_START_TYPE == kCityQuestCouponStart)
        host.AddMessageBox("请输入礼券的编号", kCityQuestCouponBox, quest->QUEST_INDEX, 0);
    else
        g_pQuestManager->RequestQuestStart(quest->QUEST_INDEX, 0, 0, nullptr);
}
