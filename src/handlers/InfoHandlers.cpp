// The field server's information answers: static data for the cache, the server's clock, map
// rules, event notices, the nation's notice and fund, the world rankings, letters and the
// secondary-password answers.
#include "handlers/InfoHandlers.h"

#include "core/FormatText.h"
#include "data/GameValueNames.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/ItemStore.h"
#include "data/WorldRankManager.h"
#include "engine/TerrainMap.h"
#include "handlers/HandlerWindows.h"
#include "handlers/LoginHandlers.h"
#include "handlers/Reports.h"
#include "handlers/ServerHandlers.h"
#include "handlers/WarHandlerHelpers.h"
#include "platform/ByteReader.h"
#include "platform/Clock.h"
#include "platform/DebugOut.h"
#include "world/AttackCountdown.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/Scene.h"

#include <mutex>

namespace
{
constexpr size_t kLetterTextWidth = 1000;
constexpr size_t kLetterSenderWidth = 20;
constexpr size_t kLetterTitleWidth = 40;
constexpr size_t kSenderNameWidth = 20;
constexpr size_t kNoticeWidth = 512;
constexpr size_t kBuildingButtonsOffset = 92;

IMailWindow* MailWindow()
{
    return faces::Window<&ISocialWindows::MailWindow>();
}

// Reads one letter header for both mail lists; kind 0 comes from the letter answers, kind 1 from
// the all-letter ones. After the sender's 20 bytes the date starts at 28 and the read flag at 36,
// which puts the title at 40 and the end at 80. The reads must keep this order, since each one
// moves the reader on.
void AddLetter(MessageBody body, int kind)
{
    orv::ByteReader reader(body);
    MAIL_LETTER letter{};
    letter.nKind = kind;
    letter.KeyFirst = reader.read<uint32_t>();
    letter.KeySecond = reader.read<uint32_t>();
    // The sender's 20 bytes at 8 and the title's 40 at 40, as the mail page lays the header out; the
    // handlers' list puts a 20-byte title first, which would cut every title to 20 bytes and give the
    // sender, a 20-byte pilot name in every other message, 40.
    letter.Sender = reader.readFixedString(kLetterSenderWidth);
    letter.Date = reader.read<CDateTime>();
    letter.ReadFlag = reader.read<uint32_t>();
    letter.Title = reader.readFixedString(kLetterTitleWidth);
    IMailWindow* mail = MailWindow();
    // Tested once after all reads: a header that was cut short is dropped whole, so the list gets
    // no half-filled letter.
    if (reader.ok() && mail) mail->AddLetter(std::move(letter));
}

// Reads a letter's text for either list. The two keys are the same pair AddLetter stores with the
// title, and they go to the window with the text so that it can tell which letter the text belongs
// to.
void ShowLetter(MessageBody body, int kind)
{
    orv::ByteReader reader(body);
    const auto keyFirst = reader.read<uint32_t>();
    const auto keySecond = reader.read<uint32_t>();
    const std::string text = reader.readFixedString(kLetterTextWidth);
    IMailWindow* mail = MailWindow();
    if (!reader.ok() || !mail) return;
    mail->ShowLetter(kind, keyFirst, keySecond, text);
}

// A ranker list: scope byte, count byte and that many entries of one kind's size.
template <void (CWorldRankManager::*Put)(int, const WRK_RANKER_ENTRY&)>
void PutRankers(CWorldRankManager* ranks, MessageBody body, size_t entrySize, const char* what)
{
    orv::ByteReader reader(body);
    const auto scope = reader.read<uint8_t>();
    const auto count = reader.read<uint8_t>();
    // Checks the whole list before the first entry is stored, so a cut list changes nothing. Three
    // level entries of 52 bytes need 156 bytes after the scope and count bytes, a body of 158.
    if (!reader.needRecords(count, entrySize))
    {
        DbgOut("%s of %zu bytes dropped: %u entries do not fit\n", what, body.size(), count);
        return;
    }
    // Stands after the size check, so a list that does not fit is logged even while no rank
    // manager exists.
    if (!ranks) return;
    for (uint8_t i = 0; i < count; ++i)
    {
        // Made anew for each entry, so whatever a shorter kind does not fill keeps its initial
        // value and not the last ranker's. entrySize must not exceed sizeof(WRK_RANKER_ENTRY),
        // because that many bytes are written over the entry.
        WRK_RANKER_ENTRY entry{};
        reader.readBytes(&entry, entrySize);
        (ranks->*Put)(scope, entry);
    }
}

// One event code with its chat text and its place on the HUD. The text is formatted with the
// nation's name, the start hour and the end hour, so placeholders in a new text must follow that
// order; a text may use fewer of them or none.
struct EVENT_LINE
{
    uint8_t Event;
    const char* Text;
    int Area;
    bool On;
};

// The tens of a code give the area and the units the phase: 0 switches the area off, 1 announces
// the event, 2 says it is running. Code 21 is thus area 2, announced and shown as on. Codes must
// stay unique, since the handler acts on each row that matches.
constexpr EVENT_LINE kEventLines[] = {
    {0, "%s的欢乐时光活动已结束。", 0, false},
    {1, "%s的欢乐时光活动从%d点到%d点进行。", 0, true},
    {2, "%s的欢乐时光活动从%d点到%d进行中。", 0, true},
    {10, "网吧Happy Our活动已结束", 1, false},
    {11, "网吧Happy Our活动即将进行", 1, true},
    {12, "网吧Happy Our活动正在进行", 1, true},
    {20, "胜利国家<欢乐时光>活动即将结束。", 2, false},
    {21, "即将进行胜利国家<欢乐时光>活动。", 2, true},
    {22, "正在进行胜利国家<欢乐时光>活动", 2, true},
    {30, "<成长的时间>活动即将结束。", 3, false},
    {31, "即将进行<成长的时间>活动。", 3, true},
    {32, "正在进行<成长的时间>活动。", 3, true},
};
} // namespace

void CInfoHandlers::FieldSocketChatLetterRequestTitleOK(MessageBody body)
{
    AddLetter(body, 0);
}

void CInfoHandlers::FieldSocketChatLetterRequestTitleOKDone()
{
    if (IMailWindow* mail = MailWindow()) mail->OnLetterTitlesDone();
}

void CInfoHandlers::FieldSocketChatLetterReadOK(MessageBody body)
{
    ShowLetter(body, 0);
}

void CInfoHandlers::FieldSocketChatLetterDeleteOK()
{
    if (IMailWindow* mail = MailWindow()) mail->ClearLetter();
}

void CInfoHandlers::FieldSocketChatLetterSendOK()
{
    AddSystemLine(*this, "\\y邮件发送成功。", war_handlers::COLOR_WAR_RESULT);
}

void CInfoHandlers::FieldSocketChatLetterReceive(MessageBody body)
{
    orv::ByteReader reader(body);
    const std::string sender = reader.readFixedString(kSenderNameWidth);
    if (reader.ok())
        AddSystemLine(*this, orv::Format("\\y收到%s发送的邮件。", sender.c_str()).c_str(),
                      war_handlers::COLOR_WAR_RESULT);
}

void CInfoHandlers::FieldSocketChatAllletterRequestTitleOK(MessageBody body)
{
    AddLetter(body, 1);
}

void CInfoHandlers::FieldSocketChatAllletterRequestTitleOKDone()
{
    if (IMailWindow* mail = MailWindow()) mail->OnAllLettersDone();
}

void CInfoHandlers::FieldSocketChatAllletterReadOK(MessageBody body)
{
    ShowLetter(body, 1);
}

// Runs under the application lock because the frame render draws the scene under it, and Init
// changes monsters that may be on screen. Without a cache or an accepted record no monster is
// touched.
void CInfoHandlers::FieldSocketInfoGetMonsterInfoOK(MessageBody body)
{
    std::lock_guard lock(m_App.GetLock());
    const MONSTER_INFO* info = g_pInfoCache ? g_pInfoCache->PutMonsterInfo(body) : nullptr;
    if (!info || !g_pScene) return;
    // Monsters of that number still point at the record they were made with: they take the new one.
    for (const auto& [index, monster] : g_pScene->m_Monsters)
        if (monster && monster->m_Record.MonsterNum == static_cast<int32_t>(info->MonsterNum)) monster->Init();
}

void CInfoHandlers::FieldSocketInfoGetMapobjectInfoOK(MessageBody body)
{
    std::lock_guard lock(m_App.GetLock());
    // Objects built before their record came wait for it: they take it now.
    const MAPOBJECT_INFO* info = g_pInfoCache ? g_pInfoCache->PutMapObjectInfo(body) : nullptr;
    // info is null when there is no cache or the record was not taken; the map then keeps what it
    // has.
    if (info && g_pTerrainMap) g_pTerrainMap->SetMapObjectInfo(static_cast<int32_t>(info->ObjectNum), info);
}

// Puts the record into the cache first and refreshes the owned items after it, so that they find
// the new data. The number is read separately because the refresh goes by item number, and a
// refused record leaves the items as they are.
void CInfoHandlers::FieldSocketInfoGetItemInfoOK(MessageBody body)
{
    std::lock_guard lock(m_App.GetLock());
    orv::ByteReader reader(body);
    const auto number = reader.read<uint32_t>();
    if (!g_pInfoCache || !reader.ok() || !g_pInfoCache->PutItemInfo(body)) return;
    if (CItemStore* store = m_App.GetItemStore()) store->RefreshItemsOfInfo(number);
}

void CInfoHandlers::FieldSocketInfoGetRareItemInfoOK(MessageBody body)
{
    std::lock_guard lock(m_App.GetLock());
    if (g_pInfoCache) g_pInfoCache->PutRareItemInfo(body);
}

void CInfoHandlers::FieldSocketInfoGetBuildingnpcInfoOK(MessageBody body)
{
    std::lock_guard lock(m_App.GetLock());
    // The put stands first in the condition, so a short record is still cached; only the city
    // window is spared a body that ends at or before byte 92, where the buttons' part begins.
    if (g_pInfoCache && g_pInfoCache->PutBuildingNpcInfo(body) && body.size() > kBuildingButtonsOffset)
        if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>()) city->SetBuildingInfo(body);
}

void CInfoHandlers::FieldSocketInfoGetSimpleItemInfoOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto number = reader.read<uint32_t>();
    if (!g_pInfoCache || !reader.ok()) return;
    // The put answers 0 whatever it stored; the owned items of that number take the record anyway.
    g_pInfoCache->PutSimpleItemInfo(body);
    if (CItemStore* store = m_App.GetItemStore()) store->RefreshItemsOfInfo(number);
}

void CInfoHandlers::FieldSocketInfoGetEnchantCostOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto cost = reader.read<uint32_t>();
    if (ILabWindow* lab = faces::Shops() ? faces::Shops()->LabWindow(CITY_BUILDING_LABORATORY) : nullptr;
        reader.ok() && lab)
        lab->SetEnchantCost(cost);
}

void CInfoHandlers::FieldSocketInfoGetCurrentMapInfoOK(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(1);
    const auto freeAttack = reader.read<uint8_t>();
    const auto cityWar = reader.read<uint8_t>();
    // Both flags must have arrived before either is applied, so a cut message cannot change the
    // free attack and leave the city war state old.
    if (!reader.ok() || !g_pMyGear || !g_pMyGear->GetAttackCountdown()) return;
    if (freeAttack)
        g_pMyGear->GetAttackCountdown()->SetFreeAttack();
    else
        g_pMyGear->GetAttackCountdown()->ClearFreeAttack();
    g_pMyGear->SetCityWarState(cityWar);
}

// Shows an event's state on the HUD and, when byLevel is 0, in the chat as well. Event 22 clears
// the old lines, lays out the gauges, finds its row and switches area 2 on; event 20 skips the
// gauges and switches that area off.
void CInfoHandlers::FieldSocketInfoGetHappyHourEventInfoOK(int byLevel, MessageBody body)
{
    orv::ByteReader reader(body);
    const auto event = reader.read<uint8_t>();
    const auto mask = reader.read<uint8_t>();
    const auto start = reader.read<CDateTime>();
    const auto end = reader.read<CDateTime>();
    IMainHud* main = faces::Window<&IHudWindows::MainHud>();
    if (!reader.ok() || !main) return;
    IMainHud& hud = *main;
    // Done before the table is searched, so a code without a row, such as 13, still removes the
    // lines of the event before it.
    hud.ClearEventLines();
    if (event % 10 != 0) hud.LayoutGauges();
    for (const EVENT_LINE& line : kEventLines)
    {
        if (line.Event != event) continue;
        if (!byLevel)
            AddSystemLine(*this, orv::Format(line.Text, GetInfluenceName(mask), start.Hour, end.Hour).c_str(),
                          war_handlers::COLOR_WAR_RESULT);
        hud.SetEventArea(line.Area, line.On ? 1 : 0, byLevel, body);
    }
}

void CInfoHandlers::FieldSocketInfoGetGameEventInfoOK(MessageBody)
{
    AddSystemLine(*this, "活动中的测试代码", war_handlers::COLOR_WAR_RESULT);
}

void CInfoHandlers::FieldSocketInfoGetServerDateTimeOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto time = reader.read<CDateTime>();
    if (!reader.ok()) return;
    // The server's time and the local tick at its arrival belong together: the ticks passed since
    // then tell how far the server's clock has moved on. Setting one without the other would shift
    // every time worked out from the pair.
    g_ServerDateTime = time;
    g_dwServerTimeTick = GetTickCount();
}

void CInfoHandlers::FieldSocketInfoNoticeRequestOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const std::string notice = reader.readFixedString(kNoticeWidth);
    if (INationWindow* window = handler_windows::NationWindow(war_handlers::NationOrOutpostKind()); reader.ok() && window)
        window->SetNotice(notice.c_str());
}

void CInfoHandlers::FieldSocketInfoExpediencyfundRequestOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto first = reader.read<int32_t>();
    const auto second = reader.read<int32_t>();
    const auto rate = reader.read<int32_t>();
    INationWindow* window = handler_windows::NationWindow(war_handlers::NationOrOutpostKind());
    if (!reader.ok() || !window) return;
    // The rate comes last in the message but is the window's first argument, and is turned into a
    // float on the way.
    window->SetExpediencyFund(static_cast<float>(rate), first, second);
}

// Like the request's answer, but with the amount received between the second value and the rate,
// so the rate sits at byte 12 instead of 8. The chat line also depends on the window: with no
// nation or outpost window nothing is shown.
void CInfoHandlers::FieldSocketInfoExpediencyfundPaybackOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto first = reader.read<int32_t>();
    const auto second = reader.read<int32_t>();
    const auto received = reader.read<uint32_t>();
    const auto rate = reader.read<int32_t>();
    INationWindow* window = handler_windows::NationWindow(war_handlers::NationOrOutpostKind());
    if (!reader.ok() || !window) return;
    AddSystemLine(*this, orv::Format("\\y获得军资%dSPI。\\y", received).c_str(), war_handlers::COLOR_WAR_YELLOW);
    window->SetExpediencyFund(static_cast<float>(rate), first, second);
}

void CInfoHandlers::FieldSocketInfoSecondarypasswordUpdatePasswordOK(MessageBody)
{
    ApplySecondaryPasswordUpdate(1);
}

// Brings the login handlers' password flags in line with an update, then tells the city windows. A
// success with no password so far means one was just made; a success while the manager is in state
// 2 means it was removed. In other cases, such as a changed password or a failure, the flags stay
// and only the windows hear the result.
void CInfoHandlers::ApplySecondaryPasswordUpdate(int success)
{
    ICityWindows* city = faces::City();
    if (!m_Handlers.Login().IsSecondaryPasswordEnabled() || !city)
    {
        // This return never reaches the city windows, so the permission to send requests is given
        // back here; otherwise the pilot could stay blocked.
        SetRequestEnable(TRUE);
        return;
    }
    int newPassword = 0;
    if (success && !m_Handlers.Login().HasSecondaryPassword())
    {
        // The flag changes only after the test above has read it. newPassword lets the windows
        // tell a first password from a changed one, which is also a success.
        m_Handlers.Login().SetHasSecondaryPassword(1);
        m_Handlers.Login().SetSecondaryPasswordLocked(1);
        newPassword = 1;
    }
    else if (const ISecondaryPasswordManager* manager =
                 faces::Window<&ICityWindows::SecondaryPasswordManager>();
             success && manager && manager->GetState() == 2)
    {
        m_Handlers.Login().SetHasSecondaryPassword(0);
        m_Handlers.Login().SetSecondaryPasswordLocked(0);
    }
    city->ApplySecondaryPasswordUpdate(success, newPassword);
}

void CInfoHandlers::FieldSocketInfoSecondarypasswordLockOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto locked = reader.read<uint8_t>();
    ICityWindows* city = faces::City();
    if (!reader.ok() || !city) return;
    city->ApplySecondaryPasswordResult(locked, 1);
}

void CInfoHandlers::FieldSocketInfoWrkGetServiceInfoOK(MessageBody body)
{
    if (m_pWorldRankManager) m_pWorldRankManager->AddServiceInfo(body);
}

void CInfoHandlers::FieldSocketInfoWrkGetServiceInfoOKImage(MessageBody body)
{
    if (m_pWorldRankManager) m_pWorldRankManager->PutServiceImage(body);
}

void CInfoHandlers::FieldSocketInfoWrkGetServiceInfoOKDone()
{
    if (!m_pWorldRankManager) return;
    // Waits for the end of the service list, then asks for the level, fame and PvP rankings in one
    // go; their answers are stored through PutRankers.
    for (int kind : {WRK_KIND_LEVEL, WRK_KIND_FAME, WRK_KIND_PVP}) m_pWorldRankManager->RequestRankerList(1, kind, 0, 1, 10);
}

void CInfoHandlers::FieldSocketInfoWrkGetLevelRankerListOK(MessageBody body)
{
    // Entry sizes differ by kind: 52 bytes here, 56 for fame, the full record for PvP. Ten level
    // entries make a body of 522 bytes, ten fame entries one of 562. A wrong size would shift each
    // entry after the first.
    PutRankers<&CWorldRankManager::PutLevelRankerList>(m_pWorldRankManager, body, 52,
                                                       "T_FC_INFO_WRK_GET_LEVEL_RANKER_LIST_OK");
}

void CInfoHandlers::FieldSocketInfoWrkGetFameRankerListOK(MessageBody body)
{
    PutRankers<&CWorldRankManager::PutFameRankerList>(m_pWorldRankManager, body, 56,
                                                      "T_FC_INFO_WRK_GET_FAME_RANKER_LIST_OK");
}

void CInfoHandlers::FieldSocketInfoWrkGetPvpRankerListOK(MessageBody body)
{
    PutRankers<&CWorldRankManager::PutPvpRankerList>(m_pWorldRankManager, body, sizeof(WRK_RANKER_ENTRY),
                                                     "T_FC_INFO_WRK_GET_PVP_RANKER_LIST_OK");
}

void CInfoHandlers::FieldSocketInfoWrkGetSelfRankingOK(MessageBody body)
{
    if (m_pWorldRankManager) m_pWorldRankManager->SetSelfRanking(body);
}
