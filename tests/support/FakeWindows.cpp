#include "FakeWindows.h"

#include "core/DateTime.h"
#include "data/GameData.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "platform/D3D9.h"
#include "ui/UIWindow.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

namespace
{
std::mutex g_FaceRecordMutex;
std::vector<FACE_CALL> g_FaceCalls;
std::map<std::string, std::any> g_FaceAnswers;

template <class T>
void AppendRaw(FACE_CALL& call, const T& value)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    call.body.insert(call.body.end(), bytes, bytes + sizeof(T));
}

void AppendText(FACE_CALL& call, std::string_view text)
{
    call.args.emplace_back(text);
    call.body.insert(call.body.end(), text.begin(), text.end());
}

template <class T>
void AppendArg(FACE_CALL& call, const T& value)
{
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, bool>)
    {
        call.args.push_back(value ? "1" : "0");
        AppendRaw(call, value);
    }
    else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
    {
        call.args.push_back(std::to_string(static_cast<long long>(value)));
        AppendRaw(call, value);
    }
    else if constexpr (std::is_floating_point_v<V>)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
        call.args.push_back(text);
        AppendRaw(call, value);
    }
    else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>)
    {
        AppendText(call, value ? std::string_view(value) : std::string_view());
    }
    else if constexpr (std::is_array_v<V> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<V>>, char>)
    {
        AppendText(call, std::string_view(value, strnlen(value, std::extent_v<V>)));
    }
    else if constexpr (std::is_array_v<V>)
    {
        std::string text;
        for (const auto& element : value) text += (text.empty() ? "" : ",") + std::to_string(element);
        call.args.push_back(text);
        AppendRaw(call, value);
    }
    else if constexpr (std::is_convertible_v<const V&, std::string_view>)
    {
        AppendText(call, std::string_view(value));
    }
    else if constexpr (std::is_same_v<V, std::span<const uint8_t>>)
    {
        std::string text;
        char hex[4];
        for (uint8_t byte : value)
        {
            std::snprintf(hex, sizeof(hex), "%02X", byte);
            text += hex;
        }
        call.args.push_back(text);
        call.body.insert(call.body.end(), value.begin(), value.end());
    }
    else if constexpr (std::is_same_v<V, std::vector<uint16_t>>)
    {
        std::string text;
        for (uint16_t element : value) text += (text.empty() ? "" : ",") + std::to_string(element);
        call.args.push_back(text);
        for (uint16_t element : value) AppendRaw(call, element);
    }
    else if constexpr (std::is_same_v<V, D3DVECTOR>)
    {
        char text[96];
        std::snprintf(text, sizeof(text), "%g,%g,%g", value.x, value.y, value.z);
        call.args.push_back(text);
        AppendRaw(call, value);
    }
    else
    {
        // Records, pointers and callbacks: only that one was given.
        call.args.push_back("{}");
    }
}

template <class... Args>
void NoteFaceCall(const char* name, const Args&... args)
{
    FACE_CALL call{name, {}, {}};
    (AppendArg(call, args), ...);
    std::lock_guard lock(g_FaceRecordMutex);
    g_FaceCalls.push_back(std::move(call));
}

// The answer set for the query with these arguments ("IFace::Method(a, b)"), else the one set for
// the query ("IFace::Method"), else the fallback.
template <class T, class... Args>
T FaceAnswer(const char* name, T fallback, const Args&... args)
{
    FACE_CALL call{name, {}, {}};
    (AppendArg(call, args), ...);
    std::string key = call.name;
    for (size_t i = 0; i < call.args.size(); ++i) key += (i == 0 ? "(" : ", ") + call.args[i];
    if (!call.args.empty()) key += ")";
    std::lock_guard lock(g_FaceRecordMutex);
    auto found = g_FaceAnswers.find(key);
    if (found == g_FaceAnswers.end()) found = g_FaceAnswers.find(name);
    if (found == g_FaceAnswers.end()) return fallback;
    return std::any_cast<T>(found->second);
}
} // namespace

std::vector<FACE_CALL> TakeFaceCalls()
{
    std::lock_guard lock(g_FaceRecordMutex);
    return std::exchange(g_FaceCalls, {});
}

std::vector<std::string> TakeFaceCallNames()
{
    std::vector<std::string> names;
    for (FACE_CALL& call : TakeFaceCalls()) names.push_back(std::move(call.name));
    return names;
}

std::vector<std::string> TakeFaceCallTexts()
{
    std::vector<std::string> texts;
    for (const FACE_CALL& call : TakeFaceCalls())
    {
        std::string text = call.name;
        for (size_t i = 0; i < call.args.size(); ++i) text += (i == 0 ? "(" : ", ") + call.args[i];
        if (!call.args.empty()) text += ")";
        texts.push_back(std::move(text));
    }
    return texts;
}

void SetFaceAnswer(const std::string& name, std::any value)
{
    std::lock_guard lock(g_FaceRecordMutex);
    g_FaceAnswers[name] = std::move(value);
}

void ResetFaceRecord()
{
    std::lock_guard lock(g_FaceRecordMutex);
    g_FaceCalls.clear();
    g_FaceAnswers.clear();
}

namespace
{
// Binds the fake in place of the family bound now, which it returns.
template <class Family>
Family* BindInstead(Family& fake)
{
    Family* before = faces::Bound(static_cast<const Family*>(nullptr));
    if (before) faces::Unbind(*before);
    faces::Bind(fake);
    return before;
}

template <class Family>
void BindAgain(Family& fake, Family* before)
{
    faces::Unbind(fake);
    if (before) faces::Bind(*before);
}
} // namespace

CFakeWindows::CFakeWindows()
    : m_pHudBefore(BindInstead<IHudWindows>(hud)), m_pCityBefore(BindInstead<ICityWindows>(city)),
      m_pItemsBefore(BindInstead<IItemWindows>(items)), m_pShopsBefore(BindInstead<IShopWindows>(shops)),
      m_pSocialBefore(BindInstead<ISocialWindows>(social)),
      m_pMissionsBefore(BindInstead<IMissionWindows>(missions)), m_pWarBefore(BindInstead<IWarWindows>(war))
{
    ResetFaceRecord();
}

CFakeWindows::~CFakeWindows()
{
    BindAgain<IWarWindows>(war, m_pWarBefore);
    BindAgain<IMissionWindows>(missions, m_pMissionsBefore);
    BindAgain<ISocialWindows>(social, m_pSocialBefore);
    BindAgain<IShopWindows>(shops, m_pShopsBefore);
    BindAgain<IItemWindows>(items, m_pItemsBefore);
    BindAgain<ICityWindows>(city, m_pCityBefore);
    BindAgain<IHudWindows>(hud, m_pHudBefore);
    ResetFaceRecord();
}

int CFakeWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeWindow::Render()
{
    NoteFaceCall("IWindow::Render");
}

void CFakeWindow::Tick()
{
    NoteFaceCall("IWindow::Tick");
}

BOOL CFakeWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IWindow::IsShown", {});
}

void CFakeWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IWindow::SetShown", shown);
}

int CFakeMessageBoxes::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IMessageBoxes::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IMessageBoxes::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeMessageBoxes::Render()
{
    NoteFaceCall("IMessageBoxes::Render");
}

void CFakeMessageBoxes::Tick()
{
    NoteFaceCall("IMessageBoxes::Tick");
}

BOOL CFakeMessageBoxes::IsShown() const
{
    return FaceAnswer<BOOL>("IMessageBoxes::IsShown", {});
}

void CFakeMessageBoxes::SetShown(BOOL shown)
{
    NoteFaceCall("IMessageBoxes::SetShown", shown);
}

void CFakeMessageBoxes::AddMessageBox(const char* text, int type, int32_t param1, int32_t param2, int seconds,
                                      uint32_t extra1, uint32_t extra2, const char* input)
{
    NoteFaceCall("IMessageBoxes::AddMessageBox", text, type, param1, param2, seconds, extra1, extra2, input);
}

void CFakeMessageBoxes::AddTimedMessageBox(const char* text, int type, int seconds, const char* format,
                                           int32_t param1, int32_t param2, uint32_t extra1, uint32_t extra2)
{
    NoteFaceCall("IMessageBoxes::AddTimedMessageBox", text, type, seconds, format, param1, param2, extra1,
                 extra2);
}

void CFakeMessageBoxes::ClearChoices()
{
    NoteFaceCall("IMessageBoxes::ClearChoices");
}

void CFakeMessageBoxes::AddChoice(const char* label, int columns)
{
    NoteFaceCall("IMessageBoxes::AddChoice", label ? label : "", columns);
}

int CFakeMessageBoxes::HasBox(int type) const
{
    return FaceAnswer<int>("IMessageBoxes::HasBox", {}, type);
}

int CFakeMessageBoxes::HasBoxWithText(int type, const char* input) const
{
    return FaceAnswer<int>("IMessageBoxes::HasBoxWithText", {}, type, input);
}

bool CFakeMessageBoxes::HasBoxes() const
{
    return FaceAnswer<bool>("IMessageBoxes::HasBoxes", {});
}

size_t CFakeMessageBoxes::CountBoxes() const
{
    return FaceAnswer<size_t>("IMessageBoxes::CountBoxes", {});
}

void CFakeMessageBoxes::ForEachBox(int type, const std::function<void(CMessageBox&)>& visit)
{
    NoteFaceCall("IMessageBoxes::ForEachBox", type, visit);
}

void CFakeMessageBoxes::CloseBox(int type)
{
    NoteFaceCall("IMessageBoxes::CloseBox", type);
}

void CFakeMessageBoxes::ConfirmTopBox(int cancel)
{
    NoteFaceCall("IMessageBoxes::ConfirmTopBox", cancel);
}

void CFakeMessageBoxes::ClearTypingBoxes()
{
    NoteFaceCall("IMessageBoxes::ClearTypingBoxes");
}

void CFakeMessageBoxes::RenderBoxes()
{
    NoteFaceCall("IMessageBoxes::RenderBoxes");
}

int CFakeMessageBoxes::IsRefusingInvitations() const
{
    return FaceAnswer<int>("IMessageBoxes::IsRefusingInvitations", {});
}

int CFakeMainHud::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IMainHud::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IMainHud::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeMainHud::Render()
{
    NoteFaceCall("IMainHud::Render");
}

void CFakeMainHud::Tick()
{
    NoteFaceCall("IMainHud::Tick");
}

BOOL CFakeMainHud::IsShown() const
{
    return FaceAnswer<BOOL>("IMainHud::IsShown", {});
}

void CFakeMainHud::SetShown(BOOL shown)
{
    NoteFaceCall("IMainHud::SetShown", shown);
}

void CFakeMainHud::LayoutGauges()
{
    NoteFaceCall("IMainHud::LayoutGauges");
}

void CFakeMainHud::UpdateGauges()
{
    NoteFaceCall("IMainHud::UpdateGauges");
}

void CFakeMainHud::SetExp(float percent)
{
    NoteFaceCall("IMainHud::SetExp", percent);
}

void CFakeMainHud::ClearEventLines()
{
    NoteFaceCall("IMainHud::ClearEventLines");
}

void CFakeMainHud::ClearEventBonuses()
{
    NoteFaceCall("IMainHud::ClearEventBonuses");
}

void CFakeMainHud::SetEventArea(int area, int on, int silent, std::span<const uint8_t> notice)
{
    NoteFaceCall("IMainHud::SetEventArea", area, on, silent, notice);
}

void CFakeMainHud::SetInternetCafeBonus(int on)
{
    NoteFaceCall("IMainHud::SetInternetCafeBonus", on);
}

void CFakeMainHud::SetEnergy(float value, float maximum)
{
    NoteFaceCall("IMainHud::SetEnergy", value, maximum);
}

void CFakeMainHud::SetShield(float value, float maximum)
{
    NoteFaceCall("IMainHud::SetShield", value, maximum);
}

void CFakeMainHud::SetSp(float value, float maximum)
{
    NoteFaceCall("IMainHud::SetSp", value, maximum);
}

void CFakeMainHud::SetFuel(float value, float maximum)
{
    NoteFaceCall("IMainHud::SetFuel", value, maximum);
}

void CFakeMainHud::SetBoosterRatio(float charge, float maximum)
{
    NoteFaceCall("IMainHud::SetBoosterRatio", charge, maximum);
}

void CFakeMainHud::SetSpeedRatio(float speed, float minimum, float maximum)
{
    NoteFaceCall("IMainHud::SetSpeedRatio", speed, minimum, maximum);
}

void CFakeMainHud::AddGiftNotice(std::span<const uint8_t> notice)
{
    NoteFaceCall("IMainHud::AddGiftNotice", notice);
}

void CFakeMainHud::RenderReduced()
{
    NoteFaceCall("IMainHud::RenderReduced");
}

void CFakeMainHud::RenderCity()
{
    NoteFaceCall("IMainHud::RenderCity");
}

void CFakeMainHud::RemoveFirstNotice()
{
    NoteFaceCall("IMainHud::RemoveFirstNotice");
}

int CFakeQuickSlotBar::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IQuickSlotBar::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IQuickSlotBar::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeQuickSlotBar::Render()
{
    NoteFaceCall("IQuickSlotBar::Render");
}

void CFakeQuickSlotBar::Tick()
{
    NoteFaceCall("IQuickSlotBar::Tick");
}

BOOL CFakeQuickSlotBar::IsShown() const
{
    return FaceAnswer<BOOL>("IQuickSlotBar::IsShown", {});
}

void CFakeQuickSlotBar::SetShown(BOOL shown)
{
    NoteFaceCall("IQuickSlotBar::SetShown", shown);
}

void CFakeQuickSlotBar::RebindSlots()
{
    NoteFaceCall("IQuickSlotBar::RebindSlots");
}

void CFakeQuickSlotBar::Refresh()
{
    NoteFaceCall("IQuickSlotBar::Refresh");
}

int CFakeStatusIconBar::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IStatusIconBar::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IStatusIconBar::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeStatusIconBar::Render()
{
    NoteFaceCall("IStatusIconBar::Render");
}

void CFakeStatusIconBar::Tick()
{
    NoteFaceCall("IStatusIconBar::Tick");
}

BOOL CFakeStatusIconBar::IsShown() const
{
    return FaceAnswer<BOOL>("IStatusIconBar::IsShown", {});
}

void CFakeStatusIconBar::SetShown(BOOL shown)
{
    NoteFaceCall("IStatusIconBar::SetShown", shown);
}

void CFakeStatusIconBar::SetBlink(uint32_t bits)
{
    NoteFaceCall("IStatusIconBar::SetBlink", bits);
}

void CFakeStatusIconBar::SetState(uint32_t bits)
{
    NoteFaceCall("IStatusIconBar::SetState", bits);
}

void CFakeStatusIconBar::ClearStates(uint32_t bits)
{
    NoteFaceCall("IStatusIconBar::ClearStates", bits);
}

void CFakeWeaponHud::Refresh(int weapon)
{
    NoteFaceCall("IWeaponHud::Refresh", weapon);
}

int CFakeHitDirectionHud::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IHitDirectionHud::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IHitDirectionHud::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeHitDirectionHud::Render()
{
    NoteFaceCall("IHitDirectionHud::Render");
}

void CFakeHitDirectionHud::Tick()
{
    NoteFaceCall("IHitDirectionHud::Tick");
}

BOOL CFakeHitDirectionHud::IsShown() const
{
    return FaceAnswer<BOOL>("IHitDirectionHud::IsShown", {});
}

void CFakeHitDirectionHud::SetShown(BOOL shown)
{
    NoteFaceCall("IHitDirectionHud::SetShown", shown);
}

void CFakeHitDirectionHud::SetHit(int arc)
{
    NoteFaceCall("IHitDirectionHud::SetHit", arc);
}

void CFakeHitDirectionHud::ClearArcs()
{
    NoteFaceCall("IHitDirectionHud::ClearArcs");
}

int CFakeRadarWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IRadarWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IRadarWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeRadarWindow::Render()
{
    NoteFaceCall("IRadarWindow::Render");
}

void CFakeRadarWindow::Tick()
{
    NoteFaceCall("IRadarWindow::Tick");
}

BOOL CFakeRadarWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IRadarWindow::IsShown", {});
}

void CFakeRadarWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IRadarWindow::SetShown", shown);
}

void CFakeRadarWindow::RefreshRange()
{
    NoteFaceCall("IRadarWindow::RefreshRange");
}

int CFakeOutpostStatusWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IOutpostStatusWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IOutpostStatusWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeOutpostStatusWindow::Render()
{
    NoteFaceCall("IOutpostStatusWindow::Render");
}

void CFakeOutpostStatusWindow::Tick()
{
    NoteFaceCall("IOutpostStatusWindow::Tick");
}

BOOL CFakeOutpostStatusWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IOutpostStatusWindow::IsShown", {});
}

void CFakeOutpostStatusWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IOutpostStatusWindow::SetShown", shown);
}

BOOL CFakeOutpostStatusWindow::Reset()
{
    NoteFaceCall("IOutpostStatusWindow::Reset");
    return FaceAnswer<BOOL>("IOutpostStatusWindow::Reset", {});
}

static std::string FakeDateText(const CDateTime& date)
{
    std::string text;
    date.Format(text, FALSE, FALSE);
    return text;
}

void CFakeOutpostStatusWindow::OnOutpostWarInfo(uint16_t map, int state, uint8_t influence, const CDateTime& start,
                                                const CDateTime& close, int32_t resetRemaining)
{
    NoteFaceCall("IOutpostStatusWindow::OnOutpostWarInfo", map, state, int{influence}, FakeDateText(start),
                 FakeDateText(close), resetRemaining);
}

void CFakeOutpostStatusWindow::SetOutpostState(int state, uint16_t map)
{
    NoteFaceCall("IOutpostStatusWindow::SetOutpostState", state, map);
}

void CFakeOutpostStatusWindow::SetResetPeriod(uint16_t map, const CDateTime& start, const CDateTime& end)
{
    NoteFaceCall("IOutpostStatusWindow::SetResetPeriod", map, FakeDateText(start), FakeDateText(end));
}

void CFakeOutpostStatusWindow::SetInfluence(uint16_t map, uint8_t influence)
{
    NoteFaceCall("IOutpostStatusWindow::SetInfluence", map, int{influence});
}

void CFakeOutpostStatusWindow::RemoveOutpost(uint16_t map)
{
    NoteFaceCall("IOutpostStatusWindow::RemoveOutpost", map);
}

BOOL CFakeOutpostStatusWindow::HasOutposts() const
{
    return FaceAnswer<BOOL>("IOutpostStatusWindow::HasOutposts", {});
}

int CFakeTargetHud::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("ITargetHud::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("ITargetHud::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeTargetHud::Render()
{
    NoteFaceCall("ITargetHud::Render");
}

void CFakeTargetHud::Tick()
{
    NoteFaceCall("ITargetHud::Tick");
}

BOOL CFakeTargetHud::IsShown() const
{
    return FaceAnswer<BOOL>("ITargetHud::IsShown", {});
}

void CFakeTargetHud::SetShown(BOOL shown)
{
    NoteFaceCall("ITargetHud::SetShown", shown);
}

void CFakeTargetHud::SetSuppressed(int state)
{
    NoteFaceCall("ITargetHud::SetSuppressed", state);
}

bool CFakeTargetHud::IsSuppressed() const
{
    return FaceAnswer<bool>("ITargetHud::IsSuppressed", {});
}

int CFakeTargetHud::GetCursorMode() const
{
    return FaceAnswer<int>("ITargetHud::GetCursorMode", {});
}

void CFakeTargetHud::SetCursorOverride(int on, int shape)
{
    NoteFaceCall("ITargetHud::SetCursorOverride", on, shape);
}

bool CFakeTargetHud::IsCursorOverride() const
{
    return FaceAnswer<bool>("ITargetHud::IsCursorOverride", {});
}

void CFakeTargetHud::RenderMarkers()
{
    NoteFaceCall("ITargetHud::RenderMarkers");
}

void CFakeTargetHud::RenderTargets()
{
    NoteFaceCall("ITargetHud::RenderTargets");
}

void CFakeTargetHud::RenderAimCursor(int x, int y)
{
    NoteFaceCall("ITargetHud::RenderAimCursor", x, y);
}

void CFakeTargetHud::DrawNameGauge(int x, int y, float ratio)
{
    NoteFaceCall("ITargetHud::DrawNameGauge", x, y, ratio);
}

int CFakeOperatorWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IOperatorWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IOperatorWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeOperatorWindow::Render()
{
    NoteFaceCall("IOperatorWindow::Render");
}

void CFakeOperatorWindow::Tick()
{
    NoteFaceCall("IOperatorWindow::Tick");
}

BOOL CFakeOperatorWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IOperatorWindow::IsShown", {});
}

void CFakeOperatorWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IOperatorWindow::SetShown", shown);
}

void CFakeOperatorWindow::ShowOperator(int on, int kind, int data)
{
    NoteFaceCall("IOperatorWindow::ShowOperator", on, kind, data);
}

void CFakeOperatorWindow::ShowOperatorText(int on, int kind, const char* text)
{
    NoteFaceCall("IOperatorWindow::ShowOperatorText", on, kind, std::string(text ? text : ""));
}

void CFakeOperatorWindow::TickState(int state)
{
    NoteFaceCall("IOperatorWindow::TickState", state);
}

void CFakeOperatorWindow::RenderGuide()
{
    NoteFaceCall("IOperatorWindow::RenderGuide");
}

void CFakeOperatorWindow::RenderTalk()
{
    NoteFaceCall("IOperatorWindow::RenderTalk");
}

void CFakeOperatorWindow::SetEnabled(int on)
{
    NoteFaceCall("IOperatorWindow::SetEnabled", on);
}

void CFakeOperatorWindow::EndVoice()
{
    NoteFaceCall("IOperatorWindow::EndVoice");
}

int CFakeOperatorWindow::HasWarRecords() const
{
    return FaceAnswer<int>("IOperatorWindow::HasWarRecords", {});
}

bool CFakeOperatorWindow::HasQueuedMessages() const
{
    return FaceAnswer<bool>("IOperatorWindow::HasQueuedMessages", {});
}

void CFakeOperatorWindow::ShowMothershipNotice(uint8_t side, int hours, int minutes)
{
    NoteFaceCall("IOperatorWindow::ShowMothershipNotice", int{side}, hours, minutes);
}

int CFakeOperatorWindow::GetStrategicPointCount() const
{
    return static_cast<int>(points.size());
}

void CFakeOperatorWindow::GetStrategicPoint(int index, uint16_t& map, CDateTime& time, uint16_t& territory) const
{
    if (index < 0 || static_cast<size_t>(index) >= points.size()) return;
    map = points[static_cast<size_t>(index)].map;
    time = points[static_cast<size_t>(index)].end;
    territory = static_cast<uint16_t>(points[static_cast<size_t>(index)].territory);
}

void CFakeOperatorWindow::ShowStrategicPointNotice(int32_t map, int32_t territory, const char* text, const CDateTime& end)
{
    points.push_back({static_cast<uint16_t>(map), territory, text ? text : "", end});
    talk = {text ? text : ""};
}

void CFakeOperatorWindow::RemoveStrategicPoint(uint16_t map)
{
    std::erase_if(points, [map](const STRATEGIC_POINT_ENTRY& point) { return point.map == map; });
}

void CFakeOperatorWindow::ShowText(const char* text)
{
    talk = {text ? text : ""};
}

void CFakeOperatorWindow::ShowTextList(std::span<const std::string> texts)
{
    talk.assign(texts.begin(), texts.end());
}

void CFakeOperatorWindow::ShowMissionComplete(int32_t experience, int32_t bonusPoints,
                                              std::span<const std::pair<int32_t, int32_t>> items)
{
    talk = {"experience " + std::to_string(experience), "points " + std::to_string(bonusPoints)};
    for (const auto& [item, count] : items) talk.push_back(std::to_string(item) + " x " + std::to_string(count));
}

void CFakeOperatorWindow::ShowWarDeclaration(uint32_t packedDate, uint32_t packedTime, int giveUp, int remainingChanges)
{
    // Unpacked as the announcer reads the words: year, month, day; hour, minute.
    talk = {std::to_string(packedDate & 0xFFFF) + "-" + std::to_string((packedDate >> 16) & 0xFF) + "-" +
            std::to_string(packedDate >> 24) + " " + std::to_string(packedTime & 0xFF) + ":" +
            std::to_string((packedTime >> 8) & 0xFF) + (giveUp ? " given up" : "") + ", " +
            std::to_string(remainingChanges) + " left"};
}

int CFakeCenterNoticeImage::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("ICenterNoticeImage::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("ICenterNoticeImage::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeCenterNoticeImage::Render()
{
    NoteFaceCall("ICenterNoticeImage::Render");
}

void CFakeCenterNoticeImage::Tick()
{
    NoteFaceCall("ICenterNoticeImage::Tick");
}

BOOL CFakeCenterNoticeImage::IsShown() const
{
    return FaceAnswer<BOOL>("ICenterNoticeImage::IsShown", {});
}

void CFakeCenterNoticeImage::SetShown(BOOL shown)
{
    NoteFaceCall("ICenterNoticeImage::SetShown", shown);
}

int CFakeRespawnNotice::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IRespawnNotice::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IRespawnNotice::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeRespawnNotice::Render()
{
    NoteFaceCall("IRespawnNotice::Render");
}

void CFakeRespawnNotice::Tick()
{
    NoteFaceCall("IRespawnNotice::Tick");
}

BOOL CFakeRespawnNotice::IsShown() const
{
    return FaceAnswer<BOOL>("IRespawnNotice::IsShown", {});
}

void CFakeRespawnNotice::SetShown(BOOL shown)
{
    NoteFaceCall("IRespawnNotice::SetShown", shown);
}

void CFakeRespawnNotice::Show(int image)
{
    NoteFaceCall("IRespawnNotice::Show", image);
}

int CFakeCharacterInfoWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("ICharacterInfoWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("ICharacterInfoWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeCharacterInfoWindow::Render()
{
    NoteFaceCall("ICharacterInfoWindow::Render");
}

void CFakeCharacterInfoWindow::Tick()
{
    NoteFaceCall("ICharacterInfoWindow::Tick");
}

BOOL CFakeCharacterInfoWindow::IsShown() const
{
    return FaceAnswer<BOOL>("ICharacterInfoWindow::IsShown", {});
}

void CFakeCharacterInfoWindow::SetShown(BOOL shown)
{
    NoteFaceCall("ICharacterInfoWindow::SetShown", shown);
}

void CFakeCharacterInfoWindow::EndShopSkill()
{
    NoteFaceCall("ICharacterInfoWindow::EndShopSkill");
}

void CFakeCharacterInfoWindow::ShowServerInfo(int32_t page)
{
    NoteFaceCall("ICharacterInfoWindow::ShowServerInfo", page);
}

void CFakeCharacterInfoWindow::ShowSkillIcons()
{
    NoteFaceCall("ICharacterInfoWindow::ShowSkillIcons");
}

uint64_t CFakeCharacterInfoWindow::GetSelectedItem() const
{
    return FaceAnswer<uint64_t>("ICharacterInfoWindow::GetSelectedItem", {});
}

void CFakeCharacterInfoWindow::ClearSelectedItem()
{
    NoteFaceCall("ICharacterInfoWindow::ClearSelectedItem");
}

void CFakeCharacterInfoWindow::UseSkill(int32_t skillNumber)
{
    NoteFaceCall("ICharacterInfoWindow::UseSkill", skillNumber);
}

void CFakeCharacterWindow::RebuildSkillIcons()
{
    NoteFaceCall("ICharacterWindow::RebuildSkillIcons");
}

HRESULT CFakeFadingOverlay::InitDeviceObjects()
{
    NoteFaceCall("IFadingOverlay::InitDeviceObjects");
    return FaceAnswer<HRESULT>("IFadingOverlay::InitDeviceObjects", {});
}

HRESULT CFakeFadingOverlay::RestoreDeviceObjects()
{
    NoteFaceCall("IFadingOverlay::RestoreDeviceObjects");
    return FaceAnswer<HRESULT>("IFadingOverlay::RestoreDeviceObjects", {});
}

HRESULT CFakeFadingOverlay::InvalidateDeviceObjects()
{
    NoteFaceCall("IFadingOverlay::InvalidateDeviceObjects");
    return FaceAnswer<HRESULT>("IFadingOverlay::InvalidateDeviceObjects", {});
}

HRESULT CFakeFadingOverlay::DeleteDeviceObjects()
{
    NoteFaceCall("IFadingOverlay::DeleteDeviceObjects");
    return FaceAnswer<HRESULT>("IFadingOverlay::DeleteDeviceObjects", {});
}

void CFakeFadingOverlay::TickElapsed(float elapsed)
{
    NoteFaceCall("IFadingOverlay::TickElapsed", elapsed);
}

void CFakeFadingOverlay::Render()
{
    NoteFaceCall("IFadingOverlay::Render");
}

int CFakeFadingOverlay::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IFadingOverlay::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IFadingOverlay::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

bool CFakeFadingOverlay::IsFinished() const
{
    return FaceAnswer<bool>("IFadingOverlay::IsFinished", {});
}

void CFakeFadingOverlay::Finish()
{
    NoteFaceCall("IFadingOverlay::Finish");
}

int CFakeFadingOverlay::GetKind() const
{
    return FaceAnswer<int>("IFadingOverlay::GetKind", {});
}

int CFakeCityWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("ICityWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("ICityWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeCityWindow::Render()
{
    NoteFaceCall("ICityWindow::Render");
}

void CFakeCityWindow::Tick()
{
    NoteFaceCall("ICityWindow::Tick");
}

BOOL CFakeCityWindow::IsShown() const
{
    return FaceAnswer<BOOL>("ICityWindow::IsShown", {});
}

void CFakeCityWindow::SetShown(BOOL shown)
{
    NoteFaceCall("ICityWindow::SetShown", shown);
}

int CFakeCityWindow::GetCurrentBuildingKind() const
{
    return FaceAnswer<int>("ICityWindow::GetCurrentBuildingKind", {});
}

int32_t CFakeCityWindow::GetCurrentBuildingNumber() const
{
    return FaceAnswer<int32_t>("ICityWindow::GetCurrentBuildingNumber", -1);
}

void CFakeCityWindow::CancelMessageBoxes()
{
    NoteFaceCall("ICityWindow::CancelMessageBoxes");
}

int32_t CFakeCityWindow::GetBuildingNpc() const
{
    return FaceAnswer<int32_t>("ICityWindow::GetBuildingNpc", {});
}

void CFakeCityWindow::RefreshBuildingButtons()
{
    NoteFaceCall("ICityWindow::RefreshBuildingButtons");
}

void CFakeCityWindow::RenderBuildingButtons()
{
    NoteFaceCall("ICityWindow::RenderBuildingButtons");
}

void CFakeCityWindow::CloseBuilding(int how)
{
    NoteFaceCall("ICityWindow::CloseBuilding", how);
}

void CFakeCityWindow::SetLeaveWhenBlocked(int flag)
{
    NoteFaceCall("ICityWindow::SetLeaveWhenBlocked", flag);
}

IArenaTeamListWindow* CFakeCityWindow::GetArenaTeamListWindow()
{
    return FaceAnswer<IArenaTeamListWindow*>("ICityWindow::GetArenaTeamListWindow", nullptr);
}

INationWindow* CFakeCityWindow::GetNationWindow(int kind)
{
    return FaceAnswer<INationWindow*>("ICityWindow::GetNationWindow", nullptr, kind);
}

ICityWarManageWindow* CFakeCityWindow::GetCityWarWindow()
{
    return FaceAnswer<ICityWarManageWindow*>("ICityWindow::GetCityWarWindow", nullptr);
}

void CFakeCityWindow::SetCityWarText(const char* text)
{
    NoteFaceCall("ICityWindow::SetCityWarText", std::string(text ? text : ""));
}

void CFakeCityWindow::ResetCityQuestList()
{
    NoteFaceCall("ICityWindow::ResetCityQuestList");
}

void CFakeCityWindow::AddCityQuest(int32_t questNumber)
{
    NoteFaceCall("ICityWindow::AddCityQuest", questNumber);
}

void CFakeCityWindow::ShowMissionGoal(const char* text)
{
    NoteFaceCall("ICityWindow::ShowMissionGoal", text);
}

void CFakeCityWindow::ClearTalkSlot()
{
    NoteFaceCall("ICityWindow::ClearTalkSlot");
}

void CFakeCityWindow::AddBuilding(uint32_t number, uint8_t kind)
{
    NoteFaceCall("ICityWindow::AddBuilding", number, kind);
}

void CFakeCityWindow::ClearCurrentQuestEntry()
{
    NoteFaceCall("ICityWindow::ClearCurrentQuestEntry");
}

void CFakeCityWindow::EnterBuilding(std::span<const uint8_t> building)
{
    NoteFaceCall("ICityWindow::EnterBuilding", building);
}

void CFakeCityWindow::LeaveBuilding()
{
    NoteFaceCall("ICityWindow::LeaveBuilding");
}

void CFakeCityWindow::SendBuildingRequest(int32_t index)
{
    NoteFaceCall("ICityWindow::SendBuildingRequest", index);
}

void CFakeCityWindow::RefreshBuildingWindows()
{
    NoteFaceCall("ICityWindow::RefreshBuildingWindows");
}

void CFakeCityWindow::SetBuildingInfo(std::span<const uint8_t> body)
{
    NoteFaceCall("ICityWindow::SetBuildingInfo", body);
}

void CFakeCityWindow::UpdateNpcList()
{
    NoteFaceCall("ICityWindow::UpdateNpcList");
}

void CFakeCityWindow::UpdateResupplyShop(uint8_t flag)
{
    NoteFaceCall("ICityWindow::UpdateResupplyShop", flag);
}

void CFakeCityWindow::RequestShopItems(std::span<const uint8_t> request)
{
    NoteFaceCall("ICityWindow::RequestShopItems", request);
}

void CFakeCityWindow::RefreshGuildMarks(std::span<const uint8_t> guild)
{
    NoteFaceCall("ICityWindow::RefreshGuildMarks", guild);
}

bool CFakeCityWindow::MakeBuildingCurrent(int32_t number, std::span<const uint8_t> record)
{
    return FaceAnswer<bool>("ICityWindow::MakeBuildingCurrent", false, number, record);
}

void CFakeWarehouseWindow::Open()
{
    NoteFaceCall("IWarehouseWindow::Open");
}

void CFakeWarehouseWindow::BuildItemList(const ITEM_INSTANCE& record)
{
    NoteFaceCall("IWarehouseWindow::BuildItemList", record);
}

void CFakeWarehouseWindow::SetItemList()
{
    NoteFaceCall("IWarehouseWindow::SetItemList");
}

void CFakeWarehouseWindow::InsertItem(std::unique_ptr<CItem> item)
{
    NoteFaceCall("IWarehouseWindow::InsertItem", item);
}

std::unique_ptr<CItem> CFakeWarehouseWindow::RemoveItem(uint64_t uniqueNumber)
{
    NoteFaceCall("IWarehouseWindow::RemoveItem", uniqueNumber);
    return {};
}

CItem* CFakeWarehouseWindow::FindItem(uint64_t uniqueNumber)
{
    NoteFaceCall("IWarehouseWindow::FindItem", uniqueNumber);
    return FaceAnswer<CItem*>("IWarehouseWindow::FindItem", {}, uniqueNumber);
}

bool CFakeWarehouseWindow::HasItemNumber(uint32_t itemNumber) const
{
    return FaceAnswer<bool>("IWarehouseWindow::HasItemNumber", {}, itemNumber);
}

uint64_t CFakeWarehouseWindow::GetMoneyUniqueNumber() const
{
    return FaceAnswer<uint64_t>("IWarehouseWindow::GetMoneyUniqueNumber", {});
}

void CFakeWarehouseWindow::SetMoney(int64_t amount)
{
    NoteFaceCall("IWarehouseWindow::SetMoney", amount);
}

int CFakeWarehouseWindow::GetPage() const
{
    return FaceAnswer<int>("IWarehouseWindow::GetPage", {});
}

void CFakeWarehouseWindow::AddLogLine(std::span<const uint8_t> record)
{
    NoteFaceCall("IWarehouseWindow::AddLogLine", record);
}

void CFakeWarehouseWindow::ClearLog()
{
    NoteFaceCall("IWarehouseWindow::ClearLog");
}

void CFakeWarehouseWindow::ShowLog()
{
    NoteFaceCall("IWarehouseWindow::ShowLog");
}

void CFakeWarehouseWindow::SendPutItem(uint64_t uniqueNumber, int count)
{
    NoteFaceCall("IWarehouseWindow::SendPutItem", uniqueNumber, count);
}

void CFakeWarehouseWindow::SendStoreRequest(uint64_t uniqueNumber, int count)
{
    NoteFaceCall("IWarehouseWindow::SendStoreRequest", uniqueNumber, count);
}

int CFakeMusicPlayerWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IMusicPlayerWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IMusicPlayerWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeMusicPlayerWindow::Render()
{
    NoteFaceCall("IMusicPlayerWindow::Render");
}

void CFakeMusicPlayerWindow::Tick()
{
    NoteFaceCall("IMusicPlayerWindow::Tick");
}

BOOL CFakeMusicPlayerWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IMusicPlayerWindow::IsShown", {});
}

void CFakeMusicPlayerWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IMusicPlayerWindow::SetShown", shown);
}

BOOL CFakeMusicPlayerWindow::IsPlaying() const
{
    return FaceAnswer<BOOL>("IMusicPlayerWindow::IsPlaying", {});
}

BOOL CFakeMusicPlayerWindow::IsCapturingKeys() const
{
    return FaceAnswer<BOOL>("IMusicPlayerWindow::IsCapturingKeys", {});
}

void CFakeMusicPlayerWindow::SearchPlayList(const std::string& pattern)
{
    NoteFaceCall("IMusicPlayerWindow::SearchPlayList", pattern);
}

void CFakeMusicPlayerWindow::RemoveSelected()
{
    NoteFaceCall("IMusicPlayerWindow::RemoveSelected");
}

int CFakeOptionWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IOptionWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IOptionWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeOptionWindow::Render()
{
    NoteFaceCall("IOptionWindow::Render");
}

void CFakeOptionWindow::Tick()
{
    NoteFaceCall("IOptionWindow::Tick");
}

BOOL CFakeOptionWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IOptionWindow::IsShown", {});
}

void CFakeOptionWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IOptionWindow::SetShown", shown);
}

void CFakeOptionWindow::StartLogoutCountdown()
{
    NoteFaceCall("IOptionWindow::StartLogoutCountdown");
}

void CFakeOptionWindow::StopQuitCountdown()
{
    NoteFaceCall("IOptionWindow::StopQuitCountdown");
}

void CFakeOptionWindow::SendGameEnd()
{
    NoteFaceCall("IOptionWindow::SendGameEnd");
}

int CFakeFaqWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IFaqWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IFaqWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeFaqWindow::Render()
{
    NoteFaceCall("IFaqWindow::Render");
}

void CFakeFaqWindow::Tick()
{
    NoteFaceCall("IFaqWindow::Tick");
}

BOOL CFakeFaqWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IFaqWindow::IsShown", {});
}

void CFakeFaqWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IFaqWindow::SetShown", shown);
}

void CFakeFaqWindow::RefreshPrivilege()
{
    NoteFaceCall("IFaqWindow::RefreshPrivilege");
}

void CFakeCouponWindow::SetEventInfo(std::span<const uint8_t> event)
{
    NoteFaceCall("ICouponWindow::SetEventInfo", event);
}

void CFakeCouponWindow::HideAt(int32_t x, int32_t y)
{
    NoteFaceCall("ICouponWindow::HideAt", x, y);
}

int CFakeSecondaryPasswordManager::GetState() const
{
    return FaceAnswer<int>("ISecondaryPasswordManager::GetState", {});
}

int CFakeItemWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IItemWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IItemWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeItemWindow::Render()
{
    NoteFaceCall("IItemWindow::Render");
}

void CFakeItemWindow::Tick()
{
    NoteFaceCall("IItemWindow::Tick");
}

BOOL CFakeItemWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IItemWindow::IsShown", {});
}

void CFakeItemWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IItemWindow::SetShown", shown);
}

void CFakeItemWindow::RebuildInventory()
{
    NoteFaceCall("IItemWindow::RebuildInventory");
}

void CFakeItemWindow::ShowItemWindows()
{
    NoteFaceCall("IItemWindow::ShowItemWindows");
}

void CFakeItemWindow::ClearPendingEnchant(std::span<const uint8_t> body)
{
    NoteFaceCall("IItemWindow::ClearPendingEnchant", body);
}

void CFakeItemWindow::ClearPopupState()
{
    NoteFaceCall("IItemWindow::ClearPopupState");
}

void CFakeItemWindow::ThrowAwayItem(int count)
{
    NoteFaceCall("IItemWindow::ThrowAwayItem", count);
}

void CFakeItemWindow::ClearPendingValues()
{
    NoteFaceCall("IItemWindow::ClearPendingValues");
}

int CFakeItemWindow::UseItem(uint64_t uniqueNumber)
{
    NoteFaceCall("IItemWindow::UseItem", uniqueNumber);
    return 1;
}

CItem* CFakeItemWindow::GetPickedInventoryItem() const
{
    return FaceAnswer<CItem*>("IItemWindow::GetPickedInventoryItem", {});
}

void CFakeItemWindow::EndItemDrag()
{
    NoteFaceCall("IItemWindow::EndItemDrag");
}

void CFakeItemWindow::DrawItemIcon(CItem&, int x, int y)
{
    NoteFaceCall("IItemWindow::DrawItemIcon", x, y);
}

void CFakeItemWindow::ShowItemToolTip(CItem* item, int x, int y)
{
    NoteFaceCall("IItemWindow::ShowItemToolTip", item != nullptr, x, y);
}

void CFakeItemWindow::ShowBothAtCurrentPosition(int show)
{
    NoteFaceCall("IItemWindow::ShowBothAtCurrentPosition", show);
}

CItem* CFakeItemWindow::GetPickedStoreItem(int& source) const
{
    source = FaceAnswer<int>("IItemWindow::PickedSource", {});
    return FaceAnswer<CItem*>("IItemWindow::GetPickedStoreItem", {});
}

void CFakeItemWindow::PickUpForeignItem(CItem* item, int grabX, int grabY, int source)
{
    NoteFaceCall("IItemWindow::PickUpForeignItem", item != nullptr, grabX, grabY, source);
}

int CFakeItemWindow::GetEquipWindowPosition(POINT& out) const
{
    if (equipPosition.x < 0) return 0;
    out = equipPosition;
    return 1;
}

int CFakeTimedItemWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("ITimedItemWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("ITimedItemWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeTimedItemWindow::Render()
{
    NoteFaceCall("ITimedItemWindow::Render");
}

void CFakeTimedItemWindow::Tick()
{
    NoteFaceCall("ITimedItemWindow::Tick");
}

BOOL CFakeTimedItemWindow::IsShown() const
{
    return FaceAnswer<BOOL>("ITimedItemWindow::IsShown", {});
}

void CFakeTimedItemWindow::SetShown(BOOL shown)
{
    NoteFaceCall("ITimedItemWindow::SetShown", shown);
}

void CFakeTimedItemWindow::AddEntry(int32_t number, int32_t ownerKey)
{
    NoteFaceCall("ITimedItemWindow::AddEntry", number, ownerKey);
}

void CFakeTimedItemWindow::RemoveEntry(int32_t number, int32_t key)
{
    NoteFaceCall("ITimedItemWindow::RemoveEntry", number, key);
}

void CFakeTimedItemWindow::AddUsingItem(std::span<const uint8_t> record)
{
    NoteFaceCall("ITimedItemWindow::AddUsingItem", record);
}

void CFakeTimedItemWindow::RemoveUsingItem(std::span<const uint8_t> record)
{
    NoteFaceCall("ITimedItemWindow::RemoveUsingItem", record);
}

void CFakeTimedItemWindow::RenderMarker()
{
    NoteFaceCall("ITimedItemWindow::RenderMarker");
}

int CFakeDamageNumberWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IDamageNumberWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IDamageNumberWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeDamageNumberWindow::Render()
{
    NoteFaceCall("IDamageNumberWindow::Render");
}

void CFakeDamageNumberWindow::Tick()
{
    NoteFaceCall("IDamageNumberWindow::Tick");
}

BOOL CFakeDamageNumberWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IDamageNumberWindow::IsShown", {});
}

void CFakeDamageNumberWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IDamageNumberWindow::SetShown", shown);
}

void CFakeDamageNumberWindow::AddDamage(std::span<const uint8_t> shown)
{
    NoteFaceCall("IDamageNumberWindow::AddDamage", shown);
}

int CFakeChannelWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IChannelWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IChannelWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeChannelWindow::Render()
{
    NoteFaceCall("IChannelWindow::Render");
}

void CFakeChannelWindow::Tick()
{
    NoteFaceCall("IChannelWindow::Tick");
}

BOOL CFakeChannelWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IChannelWindow::IsShown", {});
}

void CFakeChannelWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IChannelWindow::SetShown", shown);
}

void CFakeChannelWindow::BeginChannelList(uint32_t map, uint32_t value)
{
    NoteFaceCall("IChannelWindow::BeginChannelList", map, value);
}

void CFakeChannelWindow::AddChannel(std::span<const uint8_t> entry)
{
    NoteFaceCall("IChannelWindow::AddChannel", entry);
}

void CFakeChannelWindow::EndChannelList()
{
    NoteFaceCall("IChannelWindow::EndChannelList");
}

void CFakeFaceChangeWindow::Open(int open, uint64_t cardUniqueNumber)
{
    NoteFaceCall("IFaceChangeWindow::Open", open, cardUniqueNumber);
}

int CFakeFaceChangeWindow::IsOpen() const
{
    return FaceAnswer<int>("IFaceChangeWindow::IsOpen", {});
}

void CFakeShopWindow::AddShopItem(std::span<const uint8_t> record)
{
    NoteFaceCall("IShopWindow::AddShopItem", record);
}

void CFakeShopWindow::FinishShopItems()
{
    NoteFaceCall("IShopWindow::FinishShopItems");
}

void CFakeShopWindow::SellItem(uint64_t uniqueNumber, int count, int32_t itemNumber)
{
    NoteFaceCall("IShopWindow::SellItem", uniqueNumber, count, itemNumber);
}

void CFakeSkillShopWindow::AddShopItem(std::span<const uint8_t> record)
{
    NoteFaceCall("ISkillShopWindow::AddShopItem", record);
}

void CFakeSkillShopWindow::FinishShopItems()
{
    NoteFaceCall("ISkillShopWindow::FinishShopItems");
}

void CFakeSkillShopWindow::SellItem(uint64_t uniqueNumber, int count, int32_t itemNumber)
{
    NoteFaceCall("ISkillShopWindow::SellItem", uniqueNumber, count, itemNumber);
}

void CFakeSkillShopWindow::BuildSkillList()
{
    NoteFaceCall("ISkillShopWindow::BuildSkillList");
}

void CFakeCashShopWindow::AddShopItem(std::span<const uint8_t> record)
{
    NoteFaceCall("ICashShopWindow::AddShopItem", record);
}

void CFakeCashShopWindow::FinishShopItems()
{
    NoteFaceCall("ICashShopWindow::FinishShopItems");
}

void CFakeCashShopWindow::SellItem(uint64_t uniqueNumber, int count, int32_t itemNumber)
{
    NoteFaceCall("ICashShopWindow::SellItem", uniqueNumber, count, itemNumber);
}

void CFakeCashShopWindow::SetShopOpenFlag()
{
    NoteFaceCall("ICashShopWindow::SetShopOpenFlag");
}

void CFakeCashShopWindow::SetRemainCount(std::span<const uint8_t> body)
{
    NoteFaceCall("ICashShopWindow::SetRemainCount", body);
}

void CFakeCashShopWindow::SetMoney(std::span<const uint8_t> body)
{
    NoteFaceCall("ICashShopWindow::SetMoney", body);
}

void CFakeCashShopWindow::OnGiftTargetChecked(std::span<const uint8_t> body)
{
    NoteFaceCall("ICashShopWindow::OnGiftTargetChecked", body);
}

void CFakeLabWindow::AddItem(const ITEM_INSTANCE& record)
{
    NoteFaceCall("ILabWindow::AddItem", record);
}

void CFakeLabWindow::RemoveItem(uint64_t uniqueNumber)
{
    NoteFaceCall("ILabWindow::RemoveItem", uniqueNumber);
}

void CFakeLabWindow::UpdateRareFix(std::span<const uint8_t> body)
{
    NoteFaceCall("ILabWindow::UpdateRareFix", body);
}

void CFakeLabWindow::UpdateItem(std::span<const uint8_t> body)
{
    NoteFaceCall("ILabWindow::UpdateItem", body);
}

void CFakeLabWindow::SetItemNum(std::span<const uint8_t> body)
{
    NoteFaceCall("ILabWindow::SetItemNum", body);
}

void CFakeLabWindow::SetShape(std::span<const uint8_t> body)
{
    NoteFaceCall("ILabWindow::SetShape", body);
}

void CFakeLabWindow::SetEffect(std::span<const uint8_t> body)
{
    NoteFaceCall("ILabWindow::SetEffect", body);
}

void CFakeLabWindow::ClearTargetEnchant(std::span<const uint8_t> body)
{
    NoteFaceCall("ILabWindow::ClearTargetEnchant", body);
}

void CFakeLabWindow::ReturnItems()
{
    NoteFaceCall("ILabWindow::ReturnItems");
}

void CFakeLabWindow::ResetQuantity()
{
    NoteFaceCall("ILabWindow::ResetQuantity");
}

void CFakeLabWindow::DeactivateQuantityBox()
{
    NoteFaceCall("ILabWindow::DeactivateQuantityBox");
}

void CFakeLabWindow::ClearHeldItem()
{
    NoteFaceCall("ILabWindow::ClearHeldItem");
}

void CFakeLabWindow::PutItem(int count)
{
    NoteFaceCall("ILabWindow::PutItem", count);
}

void CFakeLabWindow::SetEnchantCost(uint32_t cost)
{
    NoteFaceCall("ILabWindow::SetEnchantCost", cost);
}

void CFakeLuckyMachineWindow::AddResultItem(const ITEM_INSTANCE& record)
{
    NoteFaceCall("ILuckyMachineWindow::AddResultItem", record);
}

void CFakeLuckyMachineWindow::OnItemCountChanged(std::span<const uint8_t> body)
{
    NoteFaceCall("ILuckyMachineWindow::OnItemCountChanged", body);
}

void CFakeLuckyMachineWindow::ClearReels()
{
    NoteFaceCall("ILuckyMachineWindow::ClearReels");
}

void CFakeLuckyMachineWindow::AddReelResult(std::span<const uint8_t> record)
{
    NoteFaceCall("ILuckyMachineWindow::AddReelResult", record);
}

void CFakeLuckyMachineWindow::SetState(int state)
{
    NoteFaceCall("ILuckyMachineWindow::SetState", state);
}

void CFakeLuckyMachineWindow::ResetMachine()
{
    NoteFaceCall("ILuckyMachineWindow::ResetMachine");
}

void CFakeLuckyMachineWindow::OpenForBuilding(int32_t buildingNumber)
{
    NoteFaceCall("ILuckyMachineWindow::OpenForBuilding", buildingNumber);
}

bool CFakeLuckyMachineWindow::IsIdle() const
{
    return FaceAnswer<bool>("ILuckyMachineWindow::IsIdle", {});
}

bool CFakeLuckyMachineWindow::IsSingleMachine() const
{
    return FaceAnswer<bool>("ILuckyMachineWindow::IsSingleMachine", {});
}

void CFakeLuckyMachineWindow::ReturnCoinAndPrizes()
{
    NoteFaceCall("ILuckyMachineWindow::ReturnCoinAndPrizes");
}

bool CFakeLuckyMachineWindow::CanInsertCoin(const ITEM_INFO& definition)
{
    NoteFaceCall("ILuckyMachineWindow::CanInsertCoin", definition.ItemNum);
    return FaceAnswer<bool>("ILuckyMachineWindow::CanInsertCoin", {});
}

void CFakeLuckyMachineWindow::InsertCoin(const ITEM_INSTANCE& record)
{
    NoteFaceCall("ILuckyMachineWindow::InsertCoin", record);
}

void CFakeLuckyMachineWindow::DropCoin()
{
    NoteFaceCall("ILuckyMachineWindow::DropCoin");
}

void CFakeLuckyMachineWindow::RenderJackpotNotice()
{
    NoteFaceCall("ILuckyMachineWindow::RenderJackpotNotice");
}

void CFakeLuckyMachineWindow::ReturnItem()
{
    NoteFaceCall("ILuckyMachineWindow::ReturnItem");
}

void CFakeLuckyMachineWindow::Reset()
{
    NoteFaceCall("ILuckyMachineWindow::Reset");
}

void CFakeResupplyShopWindow::ComputeRefill(int useTargets)
{
    NoteFaceCall("IResupplyShopWindow::ComputeRefill", useTargets);
}

void CFakeWarpShopWindow::ClearTargets()
{
    NoteFaceCall("IWarpShopWindow::ClearTargets");
}

void CFakeWarpShopWindow::AddTarget(std::span<const uint8_t> entry)
{
    NoteFaceCall("IWarpShopWindow::AddTarget", entry);
}

void CFakeWarpShopWindow::EndTargets()
{
    NoteFaceCall("IWarpShopWindow::EndTargets");
}

void CFakeWarpShopWindow::SendShopWarp()
{
    NoteFaceCall("IWarpShopWindow::SendShopWarp");
}

void CFakeConsignmentShopWindow::SendGetItemList()
{
    NoteFaceCall("IConsignmentShopWindow::SendGetItemList");
}

void CFakeConsignmentShopWindow::AddItem(std::span<const uint8_t> entry)
{
    NoteFaceCall("IConsignmentShopWindow::AddItem", entry);
}

void CFakeConsignmentShopWindow::PutEnchant(std::span<const uint8_t> body)
{
    NoteFaceCall("IConsignmentShopWindow::PutEnchant", body);
}

void CFakeConsignmentShopWindow::OpenOwnList()
{
    NoteFaceCall("IConsignmentShopWindow::OpenOwnList");
}

void CFakeTradeWindow::OnTradeConfirmed(uint32_t characterNumber)
{
    NoteFaceCall("ITradeWindow::OnTradeConfirmed", characterNumber);
}

void CFakeTradeWindow::OnRequestTrade(std::span<const uint8_t> body)
{
    NoteFaceCall("ITradeWindow::OnRequestTrade", body);
}

void CFakeTradeWindow::OnAcceptTrade(std::span<const uint8_t> body)
{
    NoteFaceCall("ITradeWindow::OnAcceptTrade", body);
}

void CFakeTradeWindow::OnTradeOk()
{
    NoteFaceCall("ITradeWindow::OnTradeOk");
}

void CFakeTradeWindow::AddTradeItem(const ITEM_INSTANCE& record, int side)
{
    NoteFaceCall("ITradeWindow::AddTradeItem", record, side);
}

void CFakeTradeWindow::AddItemEnchant(std::span<const uint8_t> enchant)
{
    NoteFaceCall("ITradeWindow::AddItemEnchant", enchant);
}

void CFakeTradeWindow::ClearTradeItems()
{
    NoteFaceCall("ITradeWindow::ClearTradeItems");
}

const ITEM_INSTANCE* CFakeTradeWindow::FindOwnOffer(uint64_t uniqueNumber) const
{
    return FaceAnswer<const ITEM_INSTANCE*>("ITradeWindow::FindOwnOffer", {}, uniqueNumber);
}

void CFakeTradeWindow::ReturnItems()
{
    NoteFaceCall("ITradeWindow::ReturnItems");
}

void CFakeTradeWindow::SendCancelTrade()
{
    NoteFaceCall("ITradeWindow::SendCancelTrade");
}

void CFakeTradeWindow::SendRejectTrade()
{
    NoteFaceCall("ITradeWindow::SendRejectTrade");
}

void CFakeTradeWindow::SendRequestTrade(const std::string& name)
{
    NoteFaceCall("ITradeWindow::SendRequestTrade", name);
}

void CFakeTradeWindow::AcceptTrade()
{
    NoteFaceCall("ITradeWindow::AcceptTrade");
}

void CFakeTradeWindow::ConfirmTrade()
{
    NoteFaceCall("ITradeWindow::ConfirmTrade");
}

void CFakeTradeWindow::PutItem(int count)
{
    NoteFaceCall("ITradeWindow::PutItem", count);
}

void CFakeTradeWindow::SetPeerNumber(uint32_t characterNumber)
{
    NoteFaceCall("ITradeWindow::SetPeerNumber", characterNumber);
}

int CFakeTradeWindow::IsTrading() const
{
    return FaceAnswer<int>("ITradeWindow::IsTrading", 0);
}

bool CFakeTradeWindow::IsTradingWith(uint32_t characterNumber) const
{
    return FaceAnswer<bool>("ITradeWindow::IsTradingWith", true, characterNumber);
}

void CFakeTradeWindow::SetShown(int shown)
{
    NoteFaceCall("ITradeWindow::SetShown", shown);
}

int CFakeTradeWindow::IsShown() const
{
    return FaceAnswer<int>("ITradeWindow::IsShown", 0);
}

int CFakeBazaarWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IBazaarWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IBazaarWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeBazaarWindow::Render()
{
    NoteFaceCall("IBazaarWindow::Render");
}

void CFakeBazaarWindow::Tick()
{
    NoteFaceCall("IBazaarWindow::Tick");
}

BOOL CFakeBazaarWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IBazaarWindow::IsShown", {});
}

void CFakeBazaarWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IBazaarWindow::SetShown", shown);
}

bool CFakeBazaarWindow::IsOwnerWindow() const
{
    return FaceAnswer<bool>("IBazaarWindow::IsOwnerWindow", {});
}

uint16_t CFakeBazaarWindow::GetVisitedClientIndex() const
{
    return FaceAnswer<uint16_t>("IBazaarWindow::GetVisitedClientIndex", {});
}

void CFakeBazaarWindow::Leave()
{
    NoteFaceCall("IBazaarWindow::Leave");
}

BOOL CFakeBazaarWindow::IsCloseRequested() const
{
    return FaceAnswer<BOOL>("IBazaarWindow::IsCloseRequested", {});
}

void CFakeBazaarWindow::SetCloseRequested(BOOL close)
{
    NoteFaceCall("IBazaarWindow::SetCloseRequested", close);
}

BOOL CFakeBazaarWindow::PassesToItemWindows() const
{
    return FaceAnswer<BOOL>("IBazaarWindow::PassesToItemWindows", {});
}

void CFakeBazaarWindow::RefreshItemList()
{
    NoteFaceCall("IBazaarWindow::RefreshItemList");
}

void CFakeBazaarWindow::RefreshItems()
{
    NoteFaceCall("IBazaarWindow::RefreshItems");
}

void CFakeBazaarWindow::RequestItemList()
{
    NoteFaceCall("IBazaarWindow::RequestItemList");
}

void CFakeBazaarWindow::AddSellListItem(std::span<const uint8_t> record)
{
    NoteFaceCall("IBazaarWindow::AddSellListItem", record);
}

void CFakeBazaarWindow::AddBuyListItem(std::span<const uint8_t> record)
{
    NoteFaceCall("IBazaarWindow::AddBuyListItem", record);
}

void CFakeBazaarWindow::AddSellListEnchant(uint64_t uniqueNumber, int32_t enchantItemNumber)
{
    NoteFaceCall("IBazaarWindow::AddSellListEnchant", uniqueNumber, enchantItemNumber);
}

void CFakeBazaarWindow::OnSellBuyItemOK(std::span<const uint8_t> body)
{
    NoteFaceCall("IBazaarWindow::OnSellBuyItemOK", body);
}

void CFakeBazaarWindow::OnBuySellItemOK(std::span<const uint8_t> body)
{
    NoteFaceCall("IBazaarWindow::OnBuySellItemOK", body);
}

void CFakeBazaarWindow::OnCustomerInfo(std::span<const uint8_t> body)
{
    NoteFaceCall("IBazaarWindow::OnCustomerInfo", body);
}

void CFakeBazaarWindow::OnStartOK()
{
    NoteFaceCall("IBazaarWindow::OnStartOK");
}

void CFakeBazaarWindow::OnSellPutItemOK(std::span<const uint8_t> body)
{
    NoteFaceCall("IBazaarWindow::OnSellPutItemOK", body);
}

void CFakeBazaarWindow::OnSellCancelItemOK(std::span<const uint8_t> body)
{
    NoteFaceCall("IBazaarWindow::OnSellCancelItemOK", body);
}

void CFakeBazaarWindow::OnBuyPutItemOK(std::span<const uint8_t> body)
{
    NoteFaceCall("IBazaarWindow::OnBuyPutItemOK", body);
}

void CFakeBazaarWindow::OnBuyCancelItemOK(std::span<const uint8_t> body)
{
    NoteFaceCall("IBazaarWindow::OnBuyCancelItemOK", body);
}

void CFakeBazaarWindow::ConfirmDeal(int accept)
{
    NoteFaceCall("IBazaarWindow::ConfirmDeal", accept);
}

int CFakeBazaarWindow::GetKind() const
{
    return FaceAnswer<int>("IBazaarWindow::GetKind", {});
}

int32_t CFakeBazaarWindow::GetShopItemCount(uint64_t uniqueNumber) const
{
    return FaceAnswer<int32_t>("IBazaarWindow::GetShopItemCount", {}, uniqueNumber);
}

CItem* CFakeBazaarWindow::FindShopItem(uint64_t uniqueNumber) const
{
    return FaceAnswer<CItem*>("IBazaarWindow::FindShopItem", {}, uniqueNumber);
}

void CFakeHelpWindow::OnLevelChanged()
{
    NoteFaceCall("IHelpWindow::OnLevelChanged");
}

int CFakeHelpWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IHelpWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IHelpWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeHelpWindow::Render()
{
    NoteFaceCall("IHelpWindow::Render");
}

void CFakeHelpWindow::Tick()
{
    NoteFaceCall("IHelpWindow::Tick");
}

BOOL CFakeHelpWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IHelpWindow::IsShown", {});
}

void CFakeHelpWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IHelpWindow::SetShown", shown);
}

void CFakeHelpWindow::ShowTip(int x, int y, int width, int index)
{
    NoteFaceCall("IHelpWindow::ShowTip", x, y, width, index);
}

int CFakeHelpWindow::GetCurrentTip() const
{
    return FaceAnswer<int>("IHelpWindow::GetCurrentTip", {});
}

void CFakeHelpWindow::SetTipTimer(float seconds)
{
    NoteFaceCall("IHelpWindow::SetTipTimer", seconds);
}

void CFakeHelpWindow::SetPointing(int on, float seconds)
{
    NoteFaceCall("IHelpWindow::SetPointing", on, seconds);
}

int CFakeHelpWindow::IsPointing() const
{
    return FaceAnswer<int>("IHelpWindow::IsPointing", {});
}

float CFakeHelpWindow::GetPointingSeconds() const
{
    return FaceAnswer<float>("IHelpWindow::GetPointingSeconds", {});
}

const std::string& CFakeHelpWindow::GetPointerText() const
{
    return m_strPointerText;
}

void CFakeHelpWindow::DrawPointerText(int x, int y)
{
    NoteFaceCall("IHelpWindow::DrawPointerText", x, y);
}

int CFakeChatWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IChatWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IChatWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeChatWindow::Render()
{
    NoteFaceCall("IChatWindow::Render");
}

void CFakeChatWindow::Tick()
{
    NoteFaceCall("IChatWindow::Tick");
}

BOOL CFakeChatWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IChatWindow::IsShown", {});
}

void CFakeChatWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IChatWindow::SetShown", shown);
}

BOOL CFakeChatWindow::IsInputOpen() const
{
    return FaceAnswer<BOOL>("IChatWindow::IsInputOpen", {});
}

void CFakeChatWindow::LeaveInputLine()
{
    NoteFaceCall("IChatWindow::LeaveInputLine");
}

void CFakeChatWindow::AddLine(int type, const char* text, DWORD colour, void*, void*)
{
    NoteFaceCall("IChatWindow::AddLine", type, text, colour); // the linked names are opaque
}

size_t CFakeChatWindow::GetLineCount() const
{
    return FaceAnswer<size_t>("IChatWindow::GetLineCount", {});
}

const CHAT_LINE& CFakeChatWindow::GetLine([[maybe_unused]] size_t index) const
{
    return m_GetLineValue;
}

int CFakeChatWindow::SystemMessageProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IChatWindow::SystemMessageProc", msg, wParam, lParam);
    return FaceAnswer<int>("IChatWindow::SystemMessageProc", {}, msg, wParam, lParam);
}

int CFakeChatWindow::VoiceOptionsProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IChatWindow::VoiceOptionsProc", msg, wParam, lParam);
    return FaceAnswer<int>("IChatWindow::VoiceOptionsProc", {}, msg, wParam, lParam);
}

int CFakeChatWindow::MacroPanelProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IChatWindow::MacroPanelProc", msg, wParam, lParam);
    return FaceAnswer<int>("IChatWindow::MacroPanelProc", {}, msg, wParam, lParam);
}

void CFakeChatWindow::RenderSystemMessageWindow()
{
    NoteFaceCall("IChatWindow::RenderSystemMessageWindow");
}

void CFakeChatWindow::RenderWhisperBars()
{
    NoteFaceCall("IChatWindow::RenderWhisperBars");
}

void CFakeChatWindow::RenderMenuList()
{
    NoteFaceCall("IChatWindow::RenderMenuList");
}

void CFakeChatWindow::RenderVoiceOptions()
{
    NoteFaceCall("IChatWindow::RenderVoiceOptions");
}

void CFakeChatWindow::RenderMacroPanel()
{
    NoteFaceCall("IChatWindow::RenderMacroPanel");
}

BOOL CFakeChatWindow::IsMenuListOpen() const
{
    return FaceAnswer<BOOL>("IChatWindow::IsMenuListOpen", {});
}

void CFakeChatWindow::SetFullInterface(int on)
{
    NoteFaceCall("IChatWindow::SetFullInterface", on);
}

void CFakeChatWindow::EnableArenaTab(int on)
{
    NoteFaceCall("IChatWindow::EnableArenaTab", on);
}

void CFakeChatWindow::EnableChatRoomTab(int on)
{
    NoteFaceCall("IChatWindow::EnableChatRoomTab", on);
}

void CFakeChatWindow::SetVoiceMode(int mode)
{
    NoteFaceCall("IChatWindow::SetVoiceMode", mode);
}

int CFakeChatWindow::GetVoiceMode() const
{
    return FaceAnswer<int>("IChatWindow::GetVoiceMode", {});
}

void CFakeChatWindow::ShowVoiceOptions(int open)
{
    NoteFaceCall("IChatWindow::ShowVoiceOptions", open);
}

void CFakeChatWindow::UpdateVolumeThumb()
{
    NoteFaceCall("IChatWindow::UpdateVolumeThumb");
}

BOOL CFakeChatWindow::IsDuelAccepted() const
{
    return FaceAnswer<BOOL>("IChatWindow::IsDuelAccepted", {});
}

int CFakeChatWindow::GetTradeAcceptance() const
{
    return FaceAnswer<int>("IChatWindow::GetTradeAcceptance", {});
}

void CFakeChatWindow::SetOwnComment(std::span<const uint8_t> comment)
{
    NoteFaceCall("IChatWindow::SetOwnComment", comment);
}

void CFakeChatWindow::OpenShopBuilding()
{
    NoteFaceCall("IChatWindow::OpenShopBuilding");
}

void CFakeChatBalloonWindow::Render()
{
    NoteFaceCall("IChatBalloonWindow::Render");
}

void CFakeChatBalloonWindow::DrawFrame(int x, int y, int width, int height)
{
    NoteFaceCall("IChatBalloonWindow::DrawFrame", x, y, width, height);
}

void CFakeChatBalloonWindow::AddBalloon(const char* name, const char* text, int length)
{
    NoteFaceCall("IChatBalloonWindow::AddBalloon", name, text, length);
}

int CFakeCommunityWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("ICommunityWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("ICommunityWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeCommunityWindow::Render()
{
    NoteFaceCall("ICommunityWindow::Render");
}

void CFakeCommunityWindow::Tick()
{
    NoteFaceCall("ICommunityWindow::Tick");
}

BOOL CFakeCommunityWindow::IsShown() const
{
    return FaceAnswer<BOOL>("ICommunityWindow::IsShown", {});
}

void CFakeCommunityWindow::SetShown(BOOL shown)
{
    NoteFaceCall("ICommunityWindow::SetShown", shown);
}

int CFakeCommunityWindow::IsVoiceCall() const
{
    return FaceAnswer<int>("ICommunityWindow::IsVoiceCall", {});
}

int CFakeCommunityWindow::GetSubPage13Mode() const
{
    return FaceAnswer<int>("ICommunityWindow::GetSubPage13Mode", {});
}

void CFakeCommunityWindow::SendGetUserInfo(uint32_t characterNumber)
{
    NoteFaceCall("ICommunityWindow::SendGetUserInfo", characterNumber);
}

void CFakeCommunityWindow::OnUserInfo(std::span<const uint8_t> body)
{
    NoteFaceCall("ICommunityWindow::OnUserInfo", body);
}

void CFakeCommunityWindow::ApplyPendingInfoOption()
{
    NoteFaceCall("ICommunityWindow::ApplyPendingInfoOption");
}

void CFakeCommunityWindow::KickSelectedMember()
{
    NoteFaceCall("ICommunityWindow::KickSelectedMember");
}

void CFakeCommunityWindow::TransferLeaderToSelected()
{
    NoteFaceCall("ICommunityWindow::TransferLeaderToSelected");
}

void CFakeCommunityWindow::CancelGuildApplication()
{
    NoteFaceCall("ICommunityWindow::CancelGuildApplication");
}

void CFakeCommunityWindow::SetInfoSecret(int secret)
{
    NoteFaceCall("ICommunityWindow::SetInfoSecret", secret);
}

void CFakeCommunityWindow::ToggleInfoOpenWindow(int placement)
{
    NoteFaceCall("ICommunityWindow::ToggleInfoOpenWindow", placement);
}

void CFakeGuildWindow::SetGuildInfo(const GUILD_INFO_RECORD* info, int isNew)
{
    NoteFaceCall("IGuildWindow::SetGuildInfo", info, isNew);
}

GUILD_INFO_RECORD* CFakeGuildWindow::GetGuildInfo()
{
    NoteFaceCall("IGuildWindow::GetGuildInfo");
    return FaceAnswer<GUILD_INFO_RECORD*>("IGuildWindow::GetGuildInfo", {});
}

void CFakeGuildWindow::OnGuildCreated(uint32_t guildNumber)
{
    NoteFaceCall("IGuildWindow::OnGuildCreated", guildNumber);
}

void CFakeGuildWindow::AddMember(const GUILD_MEMBER_RECORD& member, uint32_t ownNumber)
{
    NoteFaceCall("IGuildWindow::AddMember", member, ownNumber);
}

GUILD_MEMBER_RECORD* CFakeGuildWindow::FindMember(uint32_t characterNumber)
{
    NoteFaceCall("IGuildWindow::FindMember", characterNumber);
    return FaceAnswer<GUILD_MEMBER_RECORD*>("IGuildWindow::FindMember", {}, characterNumber);
}

void CFakeGuildWindow::RemoveMember(uint32_t characterNumber)
{
    NoteFaceCall("IGuildWindow::RemoveMember", characterNumber);
}

std::span<GUILD_MEMBER_RECORD> CFakeGuildWindow::Members()
{
    NoteFaceCall("IGuildWindow::Members");
    return FaceAnswer<std::span<GUILD_MEMBER_RECORD>>("IGuildWindow::Members", {});
}

int CFakeGuildWindow::GetOwnRank() const
{
    return FaceAnswer<int>("IGuildWindow::GetOwnRank", {});
}

void CFakeGuildWindow::SetOwnRank(int rank)
{
    NoteFaceCall("IGuildWindow::SetOwnRank", rank);
}

void CFakeGuildWindow::SetNotice(const std::string& notice)
{
    NoteFaceCall("IGuildWindow::SetNotice", notice);
}

void CFakeGuildWindow::SetMemberCapacity(uint32_t capacity)
{
    NoteFaceCall("IGuildWindow::SetMemberCapacity", capacity);
}

void CFakeGuildWindow::SetMembership(const uint32_t (&values)[3])
{
    NoteFaceCall("IGuildWindow::SetMembership", values);
}

void CFakeGuildWindow::SetMemberVoiceByName(const char* name, int talkRight)
{
    NoteFaceCall("IGuildWindow::SetMemberVoiceByName", name, talkRight);
}

void CFakeGuildWindow::ClearVoiceProgramFlags()
{
    NoteFaceCall("IGuildWindow::ClearVoiceProgramFlags");
}

void CFakeGuildWindow::ClearMemberVoiceByName(const char* name)
{
    NoteFaceCall("IGuildWindow::ClearMemberVoiceByName", name);
}

void CFakeGuildWindow::SetMemberVoice(uint32_t characterNumber, uint32_t code)
{
    NoteFaceCall("IGuildWindow::SetMemberVoice", characterNumber, code);
}

void CFakeGuildWindow::SetVoiceCall(int on)
{
    NoteFaceCall("IGuildWindow::SetVoiceCall", on);
}

int CFakeGuildWindow::IsVoiceCall() const
{
    return FaceAnswer<int>("IGuildWindow::IsVoiceCall", {});
}

uint32_t CFakeGuildWindow::GetLeaderNumber() const
{
    return FaceAnswer<uint32_t>("IGuildWindow::GetLeaderNumber", {});
}

bool CFakeGuildWindow::IsWarehouseDrawAllowed() const
{
    return FaceAnswer<bool>("IGuildWindow::IsWarehouseDrawAllowed", {});
}

void CFakeGuildWindow::LoadGuildMark(const std::string& guildName)
{
    NoteFaceCall("IGuildWindow::LoadGuildMark", guildName);
}

void CFakeGuildWindow::DrawGuildBadge(int x, int y, uint32_t guildNumber, uint32_t characterNumber)
{
    NoteFaceCall("IGuildWindow::DrawGuildBadge", x, y, guildNumber, characterNumber);
}

bool CFakeGuildWindow::PickPilotNameAt(int x, int y, std::string& input)
{
    NoteFaceCall("IGuildWindow::PickPilotNameAt", x, y);
    const bool picked = FaceAnswer<bool>("IGuildWindow::PickPilotNameAt", false, x, y);
    if (picked) input = "Picked_";
    return picked;
}

void CFakeGuildRecruitPages::AddApplicant(GUILD_APPLICANT applicant)
{
    NoteFaceCall("IGuildRecruitPages::AddApplicant", applicant);
}

void CFakeGuildRecruitPages::SendGetIntroduction()
{
    NoteFaceCall("IGuildRecruitPages::SendGetIntroduction");
}

void CFakeGuildRecruitPages::SetIntroduction(std::string text)
{
    NoteFaceCall("IGuildRecruitPages::SetIntroduction", text);
}

void CFakeGuildRecruitPages::SetSelfIntroduction(std::span<const uint8_t> record)
{
    NoteFaceCall("IGuildRecruitPages::SetSelfIntroduction", record);
}

void CFakeGuildRecruitPages::AddIntroduction(GUILD_INTRODUCTION introduction)
{
    NoteFaceCall("IGuildRecruitPages::AddIntroduction", introduction);
}

void CFakeGuildRecruitPages::OnSearchDone()
{
    NoteFaceCall("IGuildRecruitPages::OnSearchDone");
}

void CFakeGuildRecruitPages::SendApplication()
{
    NoteFaceCall("IGuildRecruitPages::SendApplication");
}

void CFakeFriendListWindow::AddFriend(const char (&name)[20], uint8_t state)
{
    NoteFaceCall("IFriendListWindow::AddFriend", name, state);
}

void CFakeFriendListWindow::ClearFriends()
{
    NoteFaceCall("IFriendListWindow::ClearFriends");
}

void CFakeFriendListWindow::RemoveFriend(const char (&name)[20])
{
    NoteFaceCall("IFriendListWindow::RemoveFriend", name);
}

void CFakeFriendListWindow::SetFriendState(const char (&name)[20], uint8_t state)
{
    NoteFaceCall("IFriendListWindow::SetFriendState", name, state);
}

bool CFakeFriendListWindow::IsFriend(const char (&name)[20]) const
{
    return FaceAnswer<bool>("IFriendListWindow::IsFriend", {}, name);
}

void CFakeFriendListWindow::SetInserterName(const char* name)
{
    NoteFaceCall("IFriendListWindow::SetInserterName", name);
}

std::string CFakeFriendListWindow::GetInserterName() const
{
    return FaceAnswer<std::string>("IFriendListWindow::GetInserterName", {});
}

void CFakeFriendListWindow::ClearInserterName()
{
    NoteFaceCall("IFriendListWindow::ClearInserterName");
}

void CFakeFriendListWindow::DeleteSelected()
{
    NoteFaceCall("IFriendListWindow::DeleteSelected");
}

void CFakeRejectListWindow::AddEntry(std::string name, const CDateTime& date)
{
    NoteFaceCall("IRejectListWindow::AddEntry", name, date);
}

void CFakeRejectListWindow::RemoveEntry(const std::string& name)
{
    NoteFaceCall("IRejectListWindow::RemoveEntry", name);
}

bool CFakeRejectListWindow::Contains(const char* name) const
{
    return FaceAnswer<bool>("IRejectListWindow::Contains", {}, name);
}

void CFakeRejectListWindow::DeleteSelected()
{
    NoteFaceCall("IRejectListWindow::DeleteSelected");
}

void CFakeMailWindow::SendLetterRequestTitle(int page)
{
    NoteFaceCall("IMailWindow::SendLetterRequestTitle", page);
}

void CFakeMailWindow::AddLetter(MAIL_LETTER letter)
{
    NoteFaceCall("IMailWindow::AddLetter", letter);
}

void CFakeMailWindow::OnLetterTitlesDone()
{
    NoteFaceCall("IMailWindow::OnLetterTitlesDone");
}

void CFakeMailWindow::OnAllLettersDone()
{
    NoteFaceCall("IMailWindow::OnAllLettersDone");
}

void CFakeMailWindow::ShowLetter(int kind, uint32_t keyFirst, uint32_t keySecond, std::string text)
{
    NoteFaceCall("IMailWindow::ShowLetter", kind, keyFirst, keySecond, text);
}

void CFakeMailWindow::ClearLetter()
{
    NoteFaceCall("IMailWindow::ClearLetter");
}

void CFakeChatRoomWindow::OnRoomCreated(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::OnRoomCreated", body);
}

void CFakeChatRoomWindow::SetRoomList(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::SetRoomList", body);
}

void CFakeChatRoomWindow::OnJoined(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::OnJoined", body);
}

void CFakeChatRoomWindow::OnMemberLeft(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::OnMemberLeft", body);
}

void CFakeChatRoomWindow::OnMemberBanned(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::OnMemberBanned", body);
}

void CFakeChatRoomWindow::SetRoomName(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::SetRoomName", body);
}

void CFakeChatRoomWindow::UpdateControls(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::UpdateControls", body);
}

void CFakeChatRoomWindow::OnPasswordChanged(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::OnPasswordChanged", body);
}

void CFakeChatRoomWindow::SetMaxMember(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::SetMaxMember", body);
}

void CFakeChatRoomWindow::SetMemberInfo(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::SetMemberInfo", body);
}

void CFakeChatRoomWindow::SetOtherMemberInfo(std::span<const uint8_t> body)
{
    NoteFaceCall("IChatRoomWindow::SetOtherMemberInfo", body);
}

void CFakeChatRoomWindow::LeaveForArena()
{
    NoteFaceCall("IChatRoomWindow::LeaveForArena");
}

void CFakeFormationWindow::AddPartyInfo(std::span<const uint8_t> list)
{
    NoteFaceCall("IFormationWindow::AddPartyInfo", list);
}

std::span<const uint8_t> CFakeFormationWindow::GetPartyInfo() const
{
    NoteFaceCall("IFormationWindow::GetPartyInfo");
    return pageRecord;
}

void CFakeFormationWindow::SetPartyInfo(std::span<const uint8_t> record)
{
    NoteFaceCall("IFormationWindow::SetPartyInfo", record);
}

void CFakeFormationWindow::SetWaitingAnswer()
{
    NoteFaceCall("IFormationWindow::SetWaitingAnswer");
}

void CFakeFormationWindow::ResetRequest()
{
    NoteFaceCall("IFormationWindow::ResetRequest");
}

void CFakeFormationWindow::SetRequestState(int state)
{
    NoteFaceCall("IFormationWindow::SetRequestState", state);
}

void CFakeFormationWindow::SetFormationFlight(int flag)
{
    NoteFaceCall("IFormationWindow::SetFormationFlight", flag);
}

void CFakeFormationWindow::CreateFormation()
{
    NoteFaceCall("IFormationWindow::CreateFormation");
}

void CFakeFormationWindow::LeaveFormation()
{
    NoteFaceCall("IFormationWindow::LeaveFormation");
}

void CFakeFormationWindow::SendLeaveFromArena()
{
    NoteFaceCall("IFormationWindow::SendLeaveFromArena");
}

void CFakeFormationWindow::JoinFormation(int mode, uint32_t numberLow, uint32_t numberHigh)
{
    NoteFaceCall("IFormationWindow::JoinFormation", mode, numberLow, numberHigh);
}

void CFakeFormationWindow::SendInvite(const std::string& name)
{
    NoteFaceCall("IFormationWindow::SendInvite", name);
}

void CFakeFormationWindow::JoinSelectedFree(const char* password)
{
    // A password is a secret: the record tells only whether one came.
    NoteFaceCall("IFormationWindow::JoinSelectedFree", password && *password ? "password" : "");
}

bool CFakeFormationWindow::PickNearestPilotName(int px, int py, std::string& input)
{
    NoteFaceCall("IFormationWindow::PickNearestPilotName", px, py);
    const bool picked = FaceAnswer<bool>("IFormationWindow::PickNearestPilotName", false, px, py);
    if (picked) input = "Picked_";
    return picked;
}

void CFakeFormationCreateWindow::Show()
{
    NoteFaceCall("IFormationCreateWindow::Show");
}

void CFakeFormationCreateWindow::SetFormationState(int state)
{
    NoteFaceCall("IFormationCreateWindow::SetFormationState", state);
}

bool CFakeFormationCreateWindow::IsMissionHelp() const
{
    return FaceAnswer<bool>("IFormationCreateWindow::IsMissionHelp", false);
}

void CFakeFormationCreateWindow::SetHelpRequest(uint32_t value1, uint32_t value2)
{
    NoteFaceCall("IFormationCreateWindow::SetHelpRequest", value1, value2);
}

bool CFakeFormationCreateWindow::TakeHelpRequest(uint32_t& value)
{
    NoteFaceCall("IFormationCreateWindow::TakeHelpRequest", value);
    return FaceAnswer<bool>("IFormationCreateWindow::TakeHelpRequest", {}, value);
}

void CFakeFormationCreateWindow::PrepareMissionFormation(const char* title)
{
    NoteFaceCall("IFormationCreateWindow::PrepareMissionFormation", title);
}

void CFakePartyRecommendWindow::AddMember(std::span<const uint8_t> record)
{
    NoteFaceCall("IPartyRecommendWindow::AddMember", record);
}

int CFakeVoiceChatMenuWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IVoiceChatMenuWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IVoiceChatMenuWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeVoiceChatMenuWindow::Render()
{
    NoteFaceCall("IVoiceChatMenuWindow::Render");
}

void CFakeVoiceChatMenuWindow::Tick()
{
    NoteFaceCall("IVoiceChatMenuWindow::Tick");
}

BOOL CFakeVoiceChatMenuWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IVoiceChatMenuWindow::IsShown", {});
}

void CFakeVoiceChatMenuWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IVoiceChatMenuWindow::SetShown", shown);
}

void CFakeVoiceChatMenuWindow::ClearSelection()
{
    NoteFaceCall("IVoiceChatMenuWindow::ClearSelection");
}

void CFakeUserInfoWindow::ClearPendingDuel()
{
    NoteFaceCall("IUserInfoWindow::ClearPendingDuel");
}

HRESULT CFakeTutorial::InitDeviceObjects()
{
    NoteFaceCall("ITutorial::InitDeviceObjects");
    return FaceAnswer<HRESULT>("ITutorial::InitDeviceObjects", {});
}

HRESULT CFakeTutorial::RestoreDeviceObjects()
{
    NoteFaceCall("ITutorial::RestoreDeviceObjects");
    return FaceAnswer<HRESULT>("ITutorial::RestoreDeviceObjects", {});
}

HRESULT CFakeTutorial::InvalidateDeviceObjects()
{
    NoteFaceCall("ITutorial::InvalidateDeviceObjects");
    return FaceAnswer<HRESULT>("ITutorial::InvalidateDeviceObjects", {});
}

HRESULT CFakeTutorial::DeleteDeviceObjects()
{
    NoteFaceCall("ITutorial::DeleteDeviceObjects");
    return FaceAnswer<HRESULT>("ITutorial::DeleteDeviceObjects", {});
}

int CFakeTutorial::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("ITutorial::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("ITutorial::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeTutorial::Tick(float elapsed)
{
    NoteFaceCall("ITutorial::Tick", elapsed);
}

void CFakeTutorial::Render()
{
    NoteFaceCall("ITutorial::Render");
}

bool CFakeTutorial::IsRunning() const
{
    return FaceAnswer<bool>("ITutorial::IsRunning", {});
}

bool CFakeTutorial::IsLessonRunning() const
{
    return FaceAnswer<bool>("ITutorial::IsLessonRunning", {});
}

void CFakeTutorial::Begin()
{
    NoteFaceCall("ITutorial::Begin");
}

void CFakeTutorial::End()
{
    NoteFaceCall("ITutorial::End");
}

bool CFakeTutorial::IsInterfaceShown() const
{
    return FaceAnswer<bool>("ITutorial::IsInterfaceShown", {});
}

int CFakeTutorial::GetPhase() const
{
    return FaceAnswer<int>("ITutorial::GetPhase", {});
}

bool CFakeTutorial::IsWorldReleased() const
{
    return FaceAnswer<bool>("ITutorial::IsWorldReleased", {});
}

int CFakeTutorial::GetPlayPrologue() const
{
    return FaceAnswer<int>("ITutorial::GetPlayPrologue", {});
}

void CFakeTutorial::SetPlayPrologue(int play)
{
    NoteFaceCall("ITutorial::SetPlayPrologue", play);
}

int CFakeTutorial::GetJustEnded() const
{
    return FaceAnswer<int>("ITutorial::GetJustEnded", {});
}

void CFakeTutorial::ClearJustEnded()
{
    NoteFaceCall("ITutorial::ClearJustEnded");
}

int CFakeTutorial::GetLesson() const
{
    return FaceAnswer<int>("ITutorial::GetLesson", {});
}

int CFakeTutorial::GetStepWord(int index) const
{
    return FaceAnswer<int>("ITutorial::GetStepWord", {}, index);
}

int CFakeTutorial::GetLessonStepState() const
{
    return FaceAnswer<int>("ITutorial::GetLessonStepState", {});
}

bool CFakeTutorial::IsTaxiLocked() const
{
    return FaceAnswer<bool>("ITutorial::IsTaxiLocked", {});
}

int CFakeTutorial::GetHold() const
{
    return FaceAnswer<int>("ITutorial::GetHold", {});
}

bool CFakeTutorial::IsProtecting() const
{
    return FaceAnswer<bool>("ITutorial::IsProtecting", {});
}

void CFakeTutorial::MarkSideKeyUsed(bool left)
{
    NoteFaceCall("ITutorial::MarkSideKeyUsed", left);
}

void CFakeTutorial::MarkResumed()
{
    NoteFaceCall("ITutorial::MarkResumed");
}

void CFakeTutorial::MarkRollDone(bool left)
{
    NoteFaceCall("ITutorial::MarkRollDone", left);
}

void CFakeTutorial::MarkGatePassed()
{
    NoteFaceCall("ITutorial::MarkGatePassed");
}

void CFakeTutorial::MarkPrimaryUsed()
{
    NoteFaceCall("ITutorial::MarkPrimaryUsed");
}

void CFakeTutorial::CountSecondaryShot()
{
    NoteFaceCall("ITutorial::CountSecondaryShot");
}

void CFakeTutorial::PassGate(const D3DVECTOR& position)
{
    NoteFaceCall("ITutorial::PassGate", position);
}

void CFakeTutorial::AddGate(const D3DVECTOR& position, CMapObject* object)
{
    NoteFaceCall("ITutorial::AddGate", position, object != nullptr ? 1 : 0);
}

int CFakeTutorial::IsGateActive(float x, float y, float z) const
{
    return FaceAnswer<int>("ITutorial::IsGateActive", {}, x, y, z);
}

int CFakeTutorial::HasActiveGate() const
{
    return FaceAnswer<int>("ITutorial::HasActiveGate", {});
}

D3DVECTOR CFakeTutorial::GetActiveGatePosition() const
{
    NoteFaceCall("ITutorial::GetActiveGatePosition");
    return {0.0f, 0.0f, 0.0f};
}

int CFakeTutorial::IsAimingEnabled() const
{
    return FaceAnswer<int>("ITutorial::IsAimingEnabled", {});
}

void CFakeTutorial::SetTargetArrowPoint(int x, int y)
{
    NoteFaceCall("ITutorial::SetTargetArrowPoint", x, y);
}

int CFakeTutorial::GetGateDrawing() const
{
    return FaceAnswer<int>("ITutorial::GetGateDrawing", {});
}

int CFakeTutorial::GetGateCollision() const
{
    return FaceAnswer<int>("ITutorial::GetGateCollision", {});
}

void CFakeTutorial::OnTutorialMonsterDead(uint16_t clientIndex)
{
    NoteFaceCall("ITutorial::OnTutorialMonsterDead", clientIndex);
}

void CFakeTutorial::NextPhase()
{
    NoteFaceCall("ITutorial::NextPhase");
}

void CFakeTutorial::RestartPhase()
{
    NoteFaceCall("ITutorial::RestartPhase");
}

int CFakeTutorial::StartLesson(int lesson, int phase)
{
    NoteFaceCall("ITutorial::StartLesson", lesson, phase);
    return FaceAnswer<int>("ITutorial::StartLesson", 0, lesson, phase);
}

bool CFakeTutorial::SetLessonResult(int32_t lesson, uint8_t result)
{
    NoteFaceCall("ITutorial::SetLessonResult", lesson, result);
    return FaceAnswer<bool>("ITutorial::SetLessonResult", {}, lesson, result);
}

int CFakeMissionWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IMissionWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IMissionWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeMissionWindow::Render()
{
    NoteFaceCall("IMissionWindow::Render");
}

void CFakeMissionWindow::Tick()
{
    NoteFaceCall("IMissionWindow::Tick");
}

BOOL CFakeMissionWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IMissionWindow::IsShown", {});
}

void CFakeMissionWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IMissionWindow::SetShown", shown);
}

void CFakeMissionWindow::RefreshMissionMaster()
{
    NoteFaceCall("IMissionWindow::RefreshMissionMaster");
}

void CFakeMissionWindow::PlaceMentorWindow(int32_t id)
{
    NoteFaceCall("IMissionWindow::PlaceMentorWindow", id);
}

int CFakeMissionWindow::StartMission(int32_t quest)
{
    NoteFaceCall("IMissionWindow::StartMission", quest);
    return FaceAnswer<int>("IMissionWindow::StartMission", 1, quest);
}

void CFakeMissionWindow::ShowMissionMaster(int show, int withSound)
{
    NoteFaceCall("IMissionWindow::ShowMissionMaster", show, withSound);
}

int CFakeMissionWindow::IsMasterShown() const
{
    return FaceAnswer<int>("IMissionWindow::IsMasterShown", 0);
}

void CFakeMissionWindow::OpenMissionMaster(int withSound, int32_t quest)
{
    NoteFaceCall("IMissionWindow::OpenMissionMaster", withSound, quest);
}

void CFakeMissionWindow::SelectMissionOnMap(int32_t quest)
{
    NoteFaceCall("IMissionWindow::SelectMissionOnMap", quest);
}

int32_t CFakeMissionWindow::GetMasterSelection() const
{
    return FaceAnswer<int32_t>("IMissionWindow::GetMasterSelection", 0);
}

void CFakeMissionWindow::ShowMissionPopup(int show, int32_t quest)
{
    NoteFaceCall("IMissionWindow::ShowMissionPopup", show, quest);
}

void CFakeMissionWindow::ShowNationChoice(int show, float secondShare, float firstShare)
{
    NoteFaceCall("IMissionWindow::ShowNationChoice", show, secondShare, firstShare);
}

void CFakeMissionWindow::SetStartPrompt(int on)
{
    NoteFaceCall("IMissionWindow::SetStartPrompt", on);
}

void CFakeMissionWindow::SetPendingQuest(const CQuestInfo* quest)
{
    NoteFaceCall("IMissionWindow::SetPendingQuest", quest);
}

void CFakeMissionWindow::SetCompletionCheck(int on)
{
    NoteFaceCall("IMissionWindow::SetCompletionCheck", on);
}

void CFakeMissionWindow::SendQuestSuccess(int32_t quest)
{
    NoteFaceCall("IMissionWindow::SendQuestSuccess", quest);
}

int CFakeMissionWindow::FindNextMission(int level, int32_t keyQuest, int32_t& quest)
{
    NoteFaceCall("IMissionWindow::FindNextMission", level, keyQuest);
    quest = FaceAnswer<int32_t>("IMissionWindow::FindNextMission.quest", 0);
    return FaceAnswer<int>("IMissionWindow::FindNextMission", 0, level, keyQuest);
}

void CFakeMissionWindow::SetPendingPopupQuest(int32_t quest)
{
    NoteFaceCall("IMissionWindow::SetPendingPopupQuest", quest);
}

int32_t CFakeMissionWindow::GetPendingPopupQuest() const
{
    return FaceAnswer<int32_t>("IMissionWindow::GetPendingPopupQuest", 0);
}

void CFakeMissionWindow::SetMissionQuest(int32_t quest)
{
    NoteFaceCall("IMissionWindow::SetMissionQuest", quest);
}

int32_t CFakeMissionWindow::GetMissionQuest() const
{
    return FaceAnswer<int32_t>("IMissionWindow::GetMissionQuest", 0);
}

void CFakeMissionWindow::ResetButtonCache()
{
    NoteFaceCall("IMissionWindow::ResetButtonCache");
}

void CFakeMissionWindow::RenderGoalProgress()
{
    NoteFaceCall("IMissionWindow::RenderGoalProgress");
}

int CFakeArenaScoreBoard::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IArenaScoreBoard::WndProc", msg, wParam, lParam);
    return UI_MESSAGE_NOT_CONSUMED;
}

void CFakeArenaScoreBoard::Render()
{
    NoteFaceCall("IArenaScoreBoard::Render");
}

void CFakeArenaScoreBoard::Tick()
{
    NoteFaceCall("IArenaScoreBoard::Tick");
}

BOOL CFakeArenaScoreBoard::IsShown() const
{
    return FaceAnswer<BOOL>("IArenaScoreBoard::IsShown", {});
}

void CFakeArenaScoreBoard::SetShown(BOOL shown)
{
    NoteFaceCall("IArenaScoreBoard::SetShown", shown);
}

HRESULT CFakeArenaScoreBoard::InitDeviceObjects()
{
    return S_OK;
}

HRESULT CFakeArenaScoreBoard::RestoreDeviceObjects()
{
    return S_OK;
}

HRESULT CFakeArenaScoreBoard::InvalidateDeviceObjects()
{
    return S_OK;
}

HRESULT CFakeArenaScoreBoard::DeleteDeviceObjects()
{
    return S_OK;
}

void CFakeArenaScoreBoard::SetArchive(CGameData*) {}

void CFakeArenaScoreBoard::SetScores(int scoreB, int scoreA)
{
    NoteFaceCall("IArenaScoreBoard::SetScores", scoreB, scoreA);
}

void CFakeArenaScoreBoard::SetTime(float seconds)
{
    NoteFaceCall("IArenaScoreBoard::SetTime", seconds);
}

int CFakeArenaOverlay::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IArenaOverlay::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IArenaOverlay::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeArenaOverlay::Render()
{
    NoteFaceCall("IArenaOverlay::Render");
}

void CFakeArenaOverlay::Tick()
{
    NoteFaceCall("IArenaOverlay::Tick");
}

BOOL CFakeArenaOverlay::IsShown() const
{
    return FaceAnswer<BOOL>("IArenaOverlay::IsShown", {});
}

void CFakeArenaOverlay::SetShown(BOOL shown)
{
    NoteFaceCall("IArenaOverlay::SetShown", shown);
}

void CFakeArenaOverlay::ShowReadyTime(std::span<const uint8_t> body)
{
    NoteFaceCall("IArenaOverlay::ShowReadyTime", body);
}

void CFakeArenaOverlay::SetTeamMembers(std::span<const uint8_t> body)
{
    NoteFaceCall("IArenaOverlay::SetTeamMembers", body);
}

int CFakeArenaOverlay::IsTeamReady() const
{
    return FaceAnswer<int>("IArenaOverlay::IsTeamReady", {});
}

void CFakeArenaOverlay::SetTeamState(int searchState)
{
    NoteFaceCall("IArenaOverlay::SetTeamState", searchState);
}

void CFakeArenaOverlay::Reset()
{
    NoteFaceCall("IArenaOverlay::Reset");
}

void CFakeArenaOverlay::OnTeamReady()
{
    NoteFaceCall("IArenaOverlay::OnTeamReady");
}

void CFakeArenaOverlay::OnTeamMatching()
{
    NoteFaceCall("IArenaOverlay::OnTeamMatching");
}

void CFakeArenaOverlay::OnEnterRoom(const CDateTime& gate, uint8_t minutes)
{
    NoteFaceCall("IArenaOverlay::OnEnterRoom", gate.Year, gate.Month, gate.Day, gate.Hour, gate.Minute, gate.Second,
                 minutes);
}

void CFakeArenaOverlay::SetWarStarted(int started)
{
    NoteFaceCall("IArenaOverlay::SetWarStarted", started);
}

void CFakeArenaOverlay::OnWarStart()
{
    NoteFaceCall("IArenaOverlay::OnWarStart");
}

int CFakeArenaOverlay::IsWarStarted() const
{
    return FaceAnswer<int>("IArenaOverlay::IsWarStarted", {});
}

void CFakeArenaOverlay::RecomputeRemainingTime()
{
    NoteFaceCall("IArenaOverlay::RecomputeRemainingTime");
}

void CFakeArenaOverlay::ShowTeamCountdown(uint8_t influence)
{
    NoteFaceCall("IArenaOverlay::ShowTeamCountdown", influence);
}

void CFakeArenaOverlay::OnWarInfo(std::span<const uint8_t> body)
{
    NoteFaceCall("IArenaOverlay::OnWarInfo", body);
}

IArenaScoreBoard* CFakeArenaOverlay::GetScoreBoard()
{
    return &scoreBoard;
}

void CFakeArenaOverlay::OnWarFinishHeader()
{
    NoteFaceCall("IArenaOverlay::OnWarFinishHeader");
}

void CFakeArenaOverlay::AddResultRow(std::span<const uint8_t> body)
{
    NoteFaceCall("IArenaOverlay::AddResultRow", body);
}

void CFakeArenaOverlay::OnWarFinishDone(std::span<const uint8_t> body)
{
    NoteFaceCall("IArenaOverlay::OnWarFinishDone", body);
}

void CFakeArenaOverlay::OnWarFinishDraw(std::span<const uint8_t> body)
{
    NoteFaceCall("IArenaOverlay::OnWarFinishDraw", body);
}

void CFakeArenaOverlay::OnWatchStart(std::span<const uint8_t> body)
{
    NoteFaceCall("IArenaOverlay::OnWatchStart", body);
}

void CFakeArenaOverlay::RemoveWatchMember(uint16_t clientIndex)
{
    NoteFaceCall("IArenaOverlay::RemoveWatchMember", clientIndex);
}

void CFakeArenaOverlay::ClearWatchLists()
{
    NoteFaceCall("IArenaOverlay::ClearWatchLists");
}

int CFakeArenaOverlay::UpdateWatchMember(std::span<const uint8_t> body)
{
    NoteFaceCall("IArenaOverlay::UpdateWatchMember", body);
    return FaceAnswer<int>("IArenaOverlay::UpdateWatchMember", {});
}

void CFakeArenaOverlay::ToggleDisplay()
{
    NoteFaceCall("IArenaOverlay::ToggleDisplay");
}

void CFakeArenaOverlay::RequestLeaveTeam(uint8_t mode)
{
    NoteFaceCall("IArenaOverlay::RequestLeaveTeam", mode);
}

int32_t CFakeArenaOverlay::GetTeamNumber() const
{
    return teamNumber;
}

uint8_t CFakeArenaOverlay::GetTeamMode() const
{
    return teamMode;
}

int CFakeArenaOverlay::IsFlagSet(int bit) const
{
    return FaceAnswer<int>("IArenaOverlay::IsFlagSet", {}, bit);
}

void CFakeArenaOverlay::SetFlag(int bit, int clearOthers)
{
    NoteFaceCall("IArenaOverlay::SetFlag", bit, clearOthers);
}

void CFakeArenaTeamListWindow::RefreshTeams()
{
    NoteFaceCall("IArenaTeamListWindow::RefreshTeams");
}

void CFakeArenaTeamListWindow::SetTeams(std::span<const uint8_t> teams)
{
    NoteFaceCall("IArenaTeamListWindow::SetTeams", teams);
}

void CFakeArenaTeamListWindow::ClearTeams()
{
    NoteFaceCall("IArenaTeamListWindow::ClearTeams");
}

void CFakeArenaTeamListWindow::SetCreateChoices(std::vector<uint16_t> choices)
{
    NoteFaceCall("IArenaTeamListWindow::SetCreateChoices", choices);
}

void CFakeArenaTeamListWindow::ClearSelection()
{
    NoteFaceCall("IArenaTeamListWindow::ClearSelection");
}

void CFakeArenaTeamListWindow::EnterTeam(const char* password)
{
    NoteFaceCall("IArenaTeamListWindow::EnterTeam", std::string(password ? password : ""));
}

int CFakeArenaTeamListWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IArenaTeamListWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IArenaTeamListWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeArenaTeamListWindow::Render()
{
    NoteFaceCall("IArenaTeamListWindow::Render");
}

void CFakeArenaTeamListWindow::Tick()
{
    NoteFaceCall("IArenaTeamListWindow::Tick");
}

BOOL CFakeArenaTeamListWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IArenaTeamListWindow::IsShown", {});
}

void CFakeArenaTeamListWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IArenaTeamListWindow::SetShown", shown);
}

int CFakeArenaTeamListWindow::OnCreateButton()
{
    NoteFaceCall("IArenaTeamListWindow::OnCreateButton");
    return FaceAnswer<int>("IArenaTeamListWindow::OnCreateButton", 0);
}

int CFakeArenaTeamListWindow::OnEnterButton()
{
    NoteFaceCall("IArenaTeamListWindow::OnEnterButton");
    return FaceAnswer<int>("IArenaTeamListWindow::OnEnterButton", 0);
}

void CFakeArenaTeamListWindow::OnLeaveButton()
{
    NoteFaceCall("IArenaTeamListWindow::OnLeaveButton");
}

void CFakeArenaTeamListWindow::OnQuickEnterButton()
{
    NoteFaceCall("IArenaTeamListWindow::OnQuickEnterButton");
}

void CFakeArenaTeamListWindow::HideCreateWindow()
{
    NoteFaceCall("IArenaTeamListWindow::HideCreateWindow");
}

void CFakeWarSignBoard::Render(float* bias)
{
    NoteFaceCall("IWarSignBoard::Render", bias);
}

HRESULT CFakeWarSignBoard::OnMapLoaded(uint16_t map)
{
    NoteFaceCall("IWarSignBoard::OnMapLoaded", map);
    return FaceAnswer<HRESULT>("IWarSignBoard::OnMapLoaded", E_FAIL, map);
}

void CFakeWarSignBoard::RestoreDeviceObjects()
{
    NoteFaceCall("IWarSignBoard::RestoreDeviceObjects");
}

void CFakeWarSignBoard::InvalidateDeviceObjects()
{
    NoteFaceCall("IWarSignBoard::InvalidateDeviceObjects");
}

void CFakeWarSignBoard::DeleteDeviceObjects()
{
    NoteFaceCall("IWarSignBoard::DeleteDeviceObjects");
}

void CFakeWarSignBoard::Tick(float dt)
{
    NoteFaceCall("IWarSignBoard::Tick", dt);
}

void CFakeWarSignBoard::InsertString(std::span<const uint8_t> record)
{
    NoteFaceCall("IWarSignBoard::InsertString", record);
}

void CFakeWarSignBoard::DeleteString(int32_t key)
{
    NoteFaceCall("IWarSignBoard::DeleteString", key);
}

void CFakeWarSignBoard::UpdateContributionPoint(std::span<const uint8_t> body)
{
    NoteFaceCall("IWarSignBoard::UpdateContributionPoint", body);
}

void CFakeWarSignBoard::ClearStrings()
{
    NoteFaceCall("IWarSignBoard::ClearStrings");
}

void CFakeWarSignBoard::PrintStrings()
{
    NoteFaceCall("IWarSignBoard::PrintStrings");
}

void CFakeWarSignBoard::RequestStringList()
{
    NoteFaceCall("IWarSignBoard::RequestStringList");
}

int CFakeWarSignBoard::HasNationBoard() const
{
    return FaceAnswer<int>("IWarSignBoard::HasNationBoard", 0);
}

int CFakeNationWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return FaceAnswer<int>("INationWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeNationWindow::Render()
{
    NoteFaceCall("INationWindow::Render");
}

void CFakeNationWindow::Tick()
{
    NoteFaceCall("INationWindow::Tick");
}

BOOL CFakeNationWindow::IsShown() const
{
    return FaceAnswer<BOOL>("INationWindow::IsShown", {});
}

void CFakeNationWindow::SetShown(BOOL shown)
{
    NoteFaceCall("INationWindow::SetShown", shown);
}

void CFakeNationWindow::SelectPage(int page)
{
    NoteFaceCall("INationWindow::SelectPage", page);
}

int CFakeNationWindow::GetPage() const
{
    return FaceAnswer<int>("INationWindow::GetPage", 0);
}

void CFakeNationWindow::Reopen()
{
    NoteFaceCall("INationWindow::Reopen");
}

void CFakeNationWindow::OnLeaveBuilding()
{
    NoteFaceCall("INationWindow::OnLeaveBuilding");
}

void CFakeNationWindow::SetNotice(const char* text)
{
    NoteFaceCall("INationWindow::SetNotice", std::string(text ? text : ""));
}

void CFakeNationWindow::SetExpediencyFund(float rate, int32_t first, int32_t second)
{
    NoteFaceCall("INationWindow::SetExpediencyFund", rate, first, second);
}

void CFakeNationWindow::ClearCandidateList()
{
    NoteFaceCall("INationWindow::ClearCandidateList");
}

void CFakeNationWindow::SetCandidateRegistered(uint32_t registered)
{
    NoteFaceCall("INationWindow::SetCandidateRegistered", registered);
}

void CFakeNationWindow::AddCandidate(std::span<const uint8_t> record)
{
    NoteFaceCall("INationWindow::AddCandidate", record);
}

void CFakeNationWindow::EndCandidateList()
{
    NoteFaceCall("INationWindow::EndCandidateList");
}

void CFakeNationWindow::SetCandidateInfo(std::span<const uint8_t> record)
{
    NoteFaceCall("INationWindow::SetCandidateInfo", record);
}

void CFakeNationWindow::SetCandidateGuildMark(uint32_t guildNumber)
{
    NoteFaceCall("INationWindow::SetCandidateGuildMark", guildNumber);
}

void CFakeNationWindow::OnCandidateRegistered(uint32_t candidate)
{
    NoteFaceCall("INationWindow::OnCandidateRegistered", candidate);
}

void CFakeNationWindow::OnCandidateDeleted()
{
    NoteFaceCall("INationWindow::OnCandidateDeleted");
}

void CFakeNationWindow::SetPollDates(std::span<const uint8_t> body)
{
    NoteFaceCall("INationWindow::SetPollDates", body);
}

void CFakeNationWindow::SetInfluenceWarInfo(std::span<const uint8_t> record)
{
    NoteFaceCall("INationWindow::SetInfluenceWarInfo", record);
}

void CFakeNationWindow::ClearOutpostWarInfo()
{
    NoteFaceCall("INationWindow::ClearOutpostWarInfo");
}

void CFakeNationWindow::AddOutpostWarInfo(std::span<const uint8_t> record)
{
    NoteFaceCall("INationWindow::AddOutpostWarInfo", record);
}

void CFakeNationWindow::ClearMSWarResults()
{
    NoteFaceCall("INationWindow::ClearMSWarResults");
}

void CFakeNationWindow::ClearSPWarResults()
{
    NoteFaceCall("INationWindow::ClearSPWarResults");
}

void CFakeNationWindow::SetSortieTime(int index, const CDateTime& time)
{
    NoteFaceCall("INationWindow::SetSortieTime", index, FakeDateText(time));
}

void CFakeNationWindow::SetSortieText(int index, const char* text)
{
    NoteFaceCall("INationWindow::SetSortieText", index, std::string(text ? text : ""));
}

uint32_t CFakeNationWindow::GetInfoCandidate() const
{
    return FaceAnswer<uint32_t>("INationWindow::GetInfoCandidate", 0);
}

uint32_t CFakeNationWindow::GetVoteKey() const
{
    return FaceAnswer<uint32_t>("INationWindow::GetVoteKey", 0);
}

void CFakeNationWindow::AddMSWarResult(uint8_t attacker, uint8_t winner, const char* name, int32_t points,
                                       const CDateTime& start, const CDateTime& end)
{
    NoteFaceCall("INationWindow::AddMSWarResult", int{attacker}, int{winner}, std::string(name ? name : ""), points,
                 FakeDateText(start), FakeDateText(end));
}

void CFakeNationWindow::AddSPWarResult(uint8_t attacker, uint8_t winner, const char* name, const CDateTime& start,
                                       const CDateTime& end)
{
    NoteFaceCall("INationWindow::AddSPWarResult", int{attacker}, int{winner}, std::string(name ? name : ""),
                 FakeDateText(start), FakeDateText(end));
}

void CFakeCityWarManageWindow::SetOccupyInfo(const CITYWAR_OCCUPY_INFO& info)
{
    std::string values;
    for (const std::string& value : info.Values) values += value + "|";
    NoteFaceCall("ICityWarManageWindow::SetOccupyInfo", FakeDateText(info.EarliestDefence), info.Guild, info.Owner,
                 values, info.OccupiedCities, info.FreeCities);
}

CDateTime CFakeCityWarManageWindow::GetEarliestDefence() const
{
    return FaceAnswer<CDateTime>("ICityWarManageWindow::GetEarliestDefence", CDateTime());
}

int CFakeWarInfoWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IWarInfoWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IWarInfoWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeWarInfoWindow::Render()
{
    NoteFaceCall("IWarInfoWindow::Render");
}

void CFakeWarInfoWindow::Tick()
{
    NoteFaceCall("IWarInfoWindow::Tick");
}

BOOL CFakeWarInfoWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IWarInfoWindow::IsShown", {});
}

void CFakeWarInfoWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IWarInfoWindow::SetShown", shown);
}

void CFakeWarInfoWindow::StartWar(uint8_t nation, const CDateTime& start, int32_t summon, uint32_t monster)
{
    NoteFaceCall("IWarInfoWindow::StartWar", int{nation}, FakeDateText(start), summon, monster);
}

void CFakeWarInfoWindow::EndWar(uint8_t nation)
{
    NoteFaceCall("IWarInfoWindow::EndWar", int{nation});
}

void CFakeWarInfoWindow::OnMsWarInfo(std::span<const uint8_t> record)
{
    NoteFaceCall("IWarInfoWindow::OnMsWarInfo", record);
}

void CFakeWarInfoWindow::OnDisplayOptionOK(uint16_t word)
{
    NoteFaceCall("IWarInfoWindow::OnDisplayOptionOK", word);
}

int CFakeWarInfoWindow::OnTeleportClickOK(std::span<const uint8_t> body)
{
    NoteFaceCall("IWarInfoWindow::OnTeleportClickOK", body);
    return FaceAnswer<int>("IWarInfoWindow::OnTeleportClickOK", 0, body);
}

int CFakeWarInfoWindow::GetWarCount() const
{
    return FaceAnswer<int>("IWarInfoWindow::GetWarCount", 0);
}

int CFakeWarInfoWindow::IsWarActive(int nationIndex) const
{
    return FaceAnswer<int>("IWarInfoWindow::IsWarActive", 0, nationIndex);
}

void CFakeWarInfoWindow::GetWar(int index, uint8_t&, CDateTime&, int32_t&, uint32_t&) const
{
    NoteFaceCall("IWarInfoWindow::GetWar", index);
}

void CFakeWarInfoWindow::OpenOptions()
{
    NoteFaceCall("IWarInfoWindow::OpenOptions");
}

void CFakeWarInfoWindow::CloseOptions()
{
    NoteFaceCall("IWarInfoWindow::CloseOptions");
}

int CFakeWarInfoWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return FaceAnswer<int>("IWarInfoWindow::OnMessage", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeWarInfoWindow::RenderOptions()
{
    NoteFaceCall("IWarInfoWindow::RenderOptions");
}

IWarDeclarationWindow* CFakeWarInfoWindow::DeclarationWindow()
{
    return FaceAnswer<IWarDeclarationWindow*>("IWarInfoWindow::DeclarationWindow", nullptr);
}

int CFakeWarDeclarationWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IWarDeclarationWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IWarDeclarationWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeWarDeclarationWindow::Render()
{
    NoteFaceCall("IWarDeclarationWindow::Render");
}

void CFakeWarDeclarationWindow::Tick()
{
    NoteFaceCall("IWarDeclarationWindow::Tick");
}

BOOL CFakeWarDeclarationWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IWarDeclarationWindow::IsShown", {});
}

void CFakeWarDeclarationWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IWarDeclarationWindow::SetShown", shown);
}

void CFakeWarDeclarationWindow::Show()
{
    NoteFaceCall("IWarDeclarationWindow::Show");
}

void CFakeWarDeclarationWindow::Close()
{
    NoteFaceCall("IWarDeclarationWindow::Close");
}

void CFakeWarDeclarationWindow::SetWarPeriod(uint8_t weekday, const CDateTime& start, const CDateTime& end)
{
    NoteFaceCall("IWarDeclarationWindow::SetWarPeriod", weekday, start, end);
}

void CFakeWarDeclarationWindow::SetDeclarationDates(const CDateTime& start, const CDateTime& end)
{
    NoteFaceCall("IWarDeclarationWindow::SetDeclarationDates", start, end);
}

void CFakeWarDeclarationWindow::SetDeclareTime(const CDateTime& time)
{
    NoteFaceCall("IWarDeclarationWindow::SetDeclareTime", time);
}

void CFakeWarDeclarationWindow::SetDeclarationState(uint8_t remainingChanges, uint8_t side, int cannotDeclare)
{
    NoteFaceCall("IWarDeclarationWindow::SetDeclarationState", remainingChanges, side, cannotDeclare);
}

uint8_t CFakeWarDeclarationWindow::GetSide() const
{
    return FaceAnswer<uint8_t>("IWarDeclarationWindow::GetSide", 0);
}

CDateTime CFakeWarDeclarationWindow::GetChosenTime() const
{
    return FaceAnswer<CDateTime>("IWarDeclarationWindow::GetChosenTime", CDateTime{});
}

int CFakeBattleCountdown::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IBattleCountdown::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IBattleCountdown::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeBattleCountdown::Render()
{
    NoteFaceCall("IBattleCountdown::Render");
}

void CFakeBattleCountdown::Tick()
{
    NoteFaceCall("IBattleCountdown::Tick");
}

BOOL CFakeBattleCountdown::IsShown() const
{
    return FaceAnswer<BOOL>("IBattleCountdown::IsShown", {});
}

void CFakeBattleCountdown::SetShown(BOOL shown)
{
    NoteFaceCall("IBattleCountdown::SetShown", shown);
}

void CFakeBattleCountdown::Start(std::span<const uint8_t> body)
{
    NoteFaceCall("IBattleCountdown::Start", body);
}

int CFakeHudWindows::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IHudWindows::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IHudWindows::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeHudWindows::Render()
{
    NoteFaceCall("IHudWindows::Render");
}

void CFakeHudWindows::Tick()
{
    NoteFaceCall("IHudWindows::Tick");
}

BOOL CFakeHudWindows::IsShown() const
{
    return FaceAnswer<BOOL>("IHudWindows::IsShown", {});
}

void CFakeHudWindows::SetShown(BOOL shown)
{
    NoteFaceCall("IHudWindows::SetShown", shown);
}

IMessageBoxes* CFakeHudWindows::MessageBoxes()
{
    return messageBoxesFace;
}

IMainHud* CFakeHudWindows::MainHud()
{
    return mainHudFace;
}

IQuickSlotBar* CFakeHudWindows::QuickSlotBar()
{
    return quickSlotBarFace;
}

IStatusIconBar* CFakeHudWindows::StatusIconBar()
{
    return statusIconBarFace;
}

IWeaponHud* CFakeHudWindows::WeaponHud()
{
    return weaponHudFace;
}

IHitDirectionHud* CFakeHudWindows::HitDirectionHud()
{
    return hitDirectionHudFace;
}

IRadarWindow* CFakeHudWindows::RadarWindow()
{
    return radarWindowFace;
}

IOutpostStatusWindow* CFakeHudWindows::OutpostStatusWindow()
{
    return outpostStatusWindowFace;
}

ITargetHud* CFakeHudWindows::TargetHud()
{
    return targetHudFace;
}

IOperatorWindow* CFakeHudWindows::OperatorWindow()
{
    return operatorWindowFace;
}

ICenterNoticeImage* CFakeHudWindows::CenterNotice()
{
    return centerNoticeFace;
}

IRespawnNotice* CFakeHudWindows::RespawnNotice()
{
    return respawnNoticeFace;
}

ICharacterInfoWindow* CFakeHudWindows::CharacterInfoWindow()
{
    return characterInfoWindowFace;
}

ICharacterWindow* CFakeHudWindows::CharacterWindow()
{
    return characterWindowFace;
}

CGameDataEntry* CFakeHudWindows::FindImage(std::string_view name) const
{
    if (interfaceArchive) return interfaceArchive->Find(name);
    return FaceAnswer<CGameDataEntry*>("IHudWindows::FindImage", {}, name);
}

CGameDataEntry* CFakeHudWindows::FindOperatorImage(std::string_view name) const
{
    if (operatorArchive) return operatorArchive->Find(name);
    return FaceAnswer<CGameDataEntry*>("IHudWindows::FindOperatorImage", {}, name);
}

int CFakeHudWindows::ShowPrivilegedNotice(const char* text, DWORD colour, int kind)
{
    NoteFaceCall("IHudWindows::ShowPrivilegedNotice", text, colour, kind);
    return FaceAnswer<int>("IHudWindows::ShowPrivilegedNotice", {}, text, colour, kind);
}

void CFakeHudWindows::ShowCharacterMessage(const char* text, DWORD colour, int type)
{
    NoteFaceCall("IHudWindows::ShowCharacterMessage", text, colour, type);
}

void CFakeHudWindows::ShowFirstOperatorMessage()
{
    NoteFaceCall("IHudWindows::ShowFirstOperatorMessage");
}

void CFakeHudWindows::TutorialNextPhase()
{
    NoteFaceCall("IHudWindows::TutorialNextPhase");
}

void CFakeHudWindows::TutorialRestartPhase()
{
    NoteFaceCall("IHudWindows::TutorialRestartPhase");
}

void CFakeHudWindows::TutorialLessonMenu()
{
    NoteFaceCall("IHudWindows::TutorialLessonMenu");
}

void CFakeHudWindows::BlinkFaqButton(int on)
{
    NoteFaceCall("IHudWindows::BlinkFaqButton", on);
}

void CFakeHudWindows::ShowHelpPointer(int help, int x, int y)
{
    NoteFaceCall("IHudWindows::ShowHelpPointer", help, x, y);
}

void CFakeHudWindows::ShowHelpWindow(int mode)
{
    NoteFaceCall("IHudWindows::ShowHelpWindow", mode);
}

void CFakeHudWindows::AskUnlockSecondaryPassword()
{
    NoteFaceCall("IHudWindows::AskUnlockSecondaryPassword");
}

void CFakeHudWindows::ShowCenterNotice(int image, int flag, float seconds, float fade)
{
    NoteFaceCall("IHudWindows::ShowCenterNotice", image, flag, seconds, fade);
}

int CFakeHudWindows::GetCenterNoticeImage() const
{
    return FaceAnswer<int>("IHudWindows::GetCenterNoticeImage", {});
}

void CFakeHudWindows::NotifyBonusStat(int points)
{
    NoteFaceCall("IHudWindows::NotifyBonusStat", points);
}

void CFakeHudWindows::ApplySecondaryPasswordResult(int unlock, int success)
{
    NoteFaceCall("IHudWindows::ApplySecondaryPasswordResult", unlock, success);
}

void CFakeHudWindows::ApplySecondaryPasswordUpdate(int success, int firstSet)
{
    NoteFaceCall("IHudWindows::ApplySecondaryPasswordUpdate", success, firstSet);
}

void CFakeHudWindows::ShowCouponButton()
{
    NoteFaceCall("IHudWindows::ShowCouponButton");
}

void CFakeHudWindows::HideCouponButton()
{
    NoteFaceCall("IHudWindows::HideCouponButton");
}

void CFakeHudWindows::ClearItemToolTip()
{
    NoteFaceCall("IHudWindows::ClearItemToolTip");
}

int CFakeHudWindows::SetPickedItem(const SLOT_RECORD* record, int, int, int source)
{
    NoteFaceCall("IHudWindows::SetPickedItem", record && record->Item ? source : 0);
    return 1;
}

int CFakeHudWindows::SetItemToolTip(uint64_t uniqueNumber, int32_t itemNumber, int x, int y, int count, int compare)
{
    NoteFaceCall("IHudWindows::SetItemToolTip", uniqueNumber, itemNumber, x, y, count, compare);
    return 0;
}

void CFakeHudWindows::ShowInventoryItemToolTip(CItem* item, int x, int y, int compare)
{
    NoteFaceCall("IHudWindows::ShowInventoryItemToolTip", item != nullptr, x, y, compare);
}

void CFakeHudWindows::RefreshCompareToolTip()
{
    NoteFaceCall("IHudWindows::RefreshCompareToolTip");
}

DWORD CFakeHudWindows::GetBlinkColor(float time, int mode, float period, float fade) const
{
    return FaceAnswer<DWORD>("IHudWindows::GetBlinkColor", {}, time, mode, period, fade);
}

void CFakeHudWindows::SetGaugePosition(int x, int y, int width, int shown)
{
    NoteFaceCall("IHudWindows::SetGaugePosition", x, y, width, shown);
}

void CFakeHudWindows::RenderWaitMark(float phase)
{
    NoteFaceCall("IHudWindows::RenderWaitMark", phase);
}

void CFakeHudWindows::SetGiftTarget(const std::string& name)
{
    NoteFaceCall("IHudWindows::SetGiftTarget", name);
}

std::string CFakeHudWindows::GetGiftTarget() const
{
    return FaceAnswer<std::string>("IHudWindows::GetGiftTarget", {});
}

void CFakeHudWindows::StartCountdown(int32_t minutes, int32_t elapsed, const char* questName)
{
    NoteFaceCall("IHudWindows::StartCountdown", minutes, elapsed, questName);
}

void CFakeHudWindows::StopCountdown()
{
    NoteFaceCall("IHudWindows::StopCountdown");
}

float CFakeHudWindows::GetCountdownSeconds() const
{
    return FaceAnswer<float>("IHudWindows::GetCountdownSeconds", {});
}

int CFakeHudWindows::ScaleByEventBonus(int value) const
{
    return FaceAnswer<int>("IHudWindows::ScaleByEventBonus", value, value);
}

int CFakeHudWindows::IsCountdownRunning() const
{
    return FaceAnswer<int>("IHudWindows::IsCountdownRunning", 0);
}

void CFakeHudWindows::SetCountdownSeconds(float seconds)
{
    NoteFaceCall("IHudWindows::SetCountdownSeconds", seconds);
}

void CFakeHudWindows::SetMissionStartPrompt(int on)
{
    NoteFaceCall("IHudWindows::SetMissionStartPrompt", on);
}

void CFakeHudWindows::SetPendingMission(const CQuestInfo* quest)
{
    NoteFaceCall("IHudWindows::SetPendingMission", quest);
}

void CFakeHudWindows::SetMissionRefresh(int on)
{
    NoteFaceCall("IHudWindows::SetMissionRefresh", on);
}

void CFakeHudWindows::SetMissionActive(int on, uint32_t a, uint32_t b)
{
    NoteFaceCall("IHudWindows::SetMissionActive", on, a, b);
}

int CFakeHudWindows::IsMissionActive() const
{
    return FaceAnswer<int>("IHudWindows::IsMissionActive", {});
}

void CFakeHudWindows::RefreshAvailableMissions(int32_t level, int32_t quest)
{
    NoteFaceCall("IHudWindows::RefreshAvailableMissions", level, quest);
}

void CFakeHudWindows::UpdateMissionList(int32_t flag)
{
    NoteFaceCall("IHudWindows::UpdateMissionList", flag);
}

void CFakeHudWindows::ShowMissionMaster(int32_t a, int32_t b)
{
    NoteFaceCall("IHudWindows::ShowMissionMaster", a, b);
}

void CFakeHudWindows::SelectMissionOnMap(int32_t index)
{
    NoteFaceCall("IHudWindows::SelectMissionOnMap", index);
}

void CFakeHudWindows::RefreshMissionState()
{
    NoteFaceCall("IHudWindows::RefreshMissionState");
}

int32_t CFakeHudWindows::GetMissionQuestMap() const
{
    return FaceAnswer<int32_t>("IHudWindows::GetMissionQuestMap", {});
}

void CFakeHudWindows::OnMissionStarted(int32_t quest)
{
    NoteFaceCall("IHudWindows::OnMissionStarted", quest);
}

int CFakeHudWindows::IsMissionHelpOpen() const
{
    return FaceAnswer<int>("IHudWindows::IsMissionHelpOpen", {});
}

void CFakeHudWindows::NotifyMapLoaded(int mapNumber)
{
    NoteFaceCall("IHudWindows::NotifyMapLoaded", mapNumber);
}

void CFakeHudWindows::ResetMissionSelection()
{
    NoteFaceCall("IHudWindows::ResetMissionSelection");
}

void CFakeHudWindows::RefreshWarSignBoard()
{
    NoteFaceCall("IHudWindows::RefreshWarSignBoard");
}

void CFakeHudWindows::CloseAllWindows()
{
    NoteFaceCall("IHudWindows::CloseAllWindows");
}

void CFakeHudWindows::CloseByKind(int kind)
{
    NoteFaceCall("IHudWindows::CloseByKind", kind);
}

int CFakeHudWindows::GetVoiceMode() const
{
    return FaceAnswer<int>("IHudWindows::GetVoiceMode", 0);
}

void CFakeHudWindows::CloseTradeWindow(int shown)
{
    NoteFaceCall("IHudWindows::CloseTradeWindow", shown);
}

void CFakeHudWindows::ShowItemWindowsAt(int buildingKind, int flag)
{
    NoteFaceCall("IHudWindows::ShowItemWindowsAt", buildingKind, flag);
}

void CFakeHudWindows::AskSellSelected()
{
    NoteFaceCall("IHudWindows::AskSellSelected");
}

void CFakeHudWindows::AskRetrieveSelected()
{
    NoteFaceCall("IHudWindows::AskRetrieveSelected");
}

void CFakeHudWindows::SetMusicEnabled(int enabled)
{
    NoteFaceCall("IHudWindows::SetMusicEnabled", enabled);
}

void CFakeHudWindows::OpenInventory(int open, int layout)
{
    NoteFaceCall("IHudWindows::OpenInventory", open, layout);
}

void CFakeHudWindows::ChangeCursorMode(int mode, int layout)
{
    NoteFaceCall("IHudWindows::ChangeCursorMode", mode, layout);
}

void CFakeHudWindows::OpenSpecialItemWindow(int refresh)
{
    NoteFaceCall("IHudWindows::OpenSpecialItemWindow", refresh);
}

void CFakeHudWindows::ClearQueuedLists()
{
    NoteFaceCall("IHudWindows::ClearQueuedLists");
}

void CFakeHudWindows::ClearItemMarks()
{
    NoteFaceCall("IHudWindows::ClearItemMarks");
}

void CFakeHudWindows::RefreshEquipCache()
{
    NoteFaceCall("IHudWindows::RefreshEquipCache");
}

void CFakeHudWindows::RadarPassThrough()
{
    NoteFaceCall("IHudWindows::RadarPassThrough");
}

void CFakeHudWindows::ShowItemPreviewAt(int x, int y)
{
    NoteFaceCall("IHudWindows::ShowItemPreviewAt", x, y);
}

int CFakeHudWindows::IsEquipCacheValid() const
{
    return FaceAnswer<int>("IHudWindows::IsEquipCacheValid", {});
}

int32_t CFakeHudWindows::GetEquipItemNumber(int position) const
{
    return FaceAnswer<int32_t>("IHudWindows::GetEquipItemNumber", {}, position);
}

void CFakeHudWindows::InvalidateEquipCache()
{
    NoteFaceCall("IHudWindows::InvalidateEquipCache");
}

int32_t CFakeHudWindows::PreviewCashItem(uint32_t itemNumber, int32_t value)
{
    NoteFaceCall("IHudWindows::PreviewCashItem", itemNumber, value);
    return value;
}

void CFakeHudWindows::ClearPreviewItems(int position)
{
    NoteFaceCall("IHudWindows::ClearPreviewItems", position);
}

void CFakeHudWindows::PlaceTargetMarker(float x, float y, float z, bool along)
{
    NoteFaceCall("IHudWindows::PlaceTargetMarker", x, y, z, along);
}

void CFakeHudWindows::OnItemUseTimer(int32_t skillNumber)
{
    NoteFaceCall("IHudWindows::OnItemUseTimer", skillNumber);
}

int CFakeHudWindows::QueueSkillConfirm(int32_t skillNumber, uint32_t memberNumber, uint32_t castTime)
{
    NoteFaceCall("IHudWindows::QueueSkillConfirm", skillNumber, memberNumber, castTime);
    return 1;
}

void CFakeHudWindows::NextQuickSlotPage()
{
    NoteFaceCall("IHudWindows::NextQuickSlotPage");
}

int32_t CFakeHudWindows::GetQuickSlotItem(int row, int slot) const
{
    return FaceAnswer<int32_t>("IHudWindows::GetQuickSlotItem", {}, row, slot);
}

void CFakeHudWindows::SetBuildingKind(int kind)
{
    NoteFaceCall("IHudWindows::SetBuildingKind", kind);
}

BOOL CFakeHudWindows::IsJoystickSetupOpen() const
{
    return FaceAnswer<BOOL>("IHudWindows::IsJoystickSetupOpen", {});
}

void CFakeHudWindows::SaveJoystickSettings(const std::string& name)
{
    NoteFaceCall("IHudWindows::SaveJoystickSettings", name);
}

BOOL CFakeHudWindows::IsWarInfoVisible() const
{
    return FaceAnswer<BOOL>("IHudWindows::IsWarInfoVisible", {});
}

int32_t CFakeHudWindows::SetWarInfoValue(int side)
{
    NoteFaceCall("IHudWindows::SetWarInfoValue", side);
    return FaceAnswer<int32_t>("IHudWindows::SetWarInfoValue", {}, side);
}

bool CFakeHudWindows::IsOperatorMap(uint16_t map) const
{
    return FaceAnswer<bool>("IHudWindows::IsOperatorMap", {}, map);
}

// Unless answered, as the game main does: whether the bound reject list holds the name.
bool CFakeHudWindows::IsRejectedName(const char* name) const
{
    const IRejectListWindow* rejects = faces::Window<&ISocialWindows::RejectListWindow>();
    return FaceAnswer<bool>("IHudWindows::IsRejectedName", rejects && name && rejects->Contains(name), name);
}

void CFakeHudWindows::AddSpeakerMessage(const char* text, int kind, int flag)
{
    NoteFaceCall("IHudWindows::AddSpeakerMessage", text, kind, flag);
}

void CFakeHudWindows::OnChatHotKey()
{
    NoteFaceCall("IHudWindows::OnChatHotKey");
}

void CFakeHudWindows::SetVoiceChatActive(int on)
{
    NoteFaceCall("IHudWindows::SetVoiceChatActive", on);
}

int CFakeHudWindows::IsVoiceChatActive() const
{
    return FaceAnswer<int>("IHudWindows::IsVoiceChatActive", {});
}

void CFakeHudWindows::SetVoiceVolume(int volume)
{
    NoteFaceCall("IHudWindows::SetVoiceVolume", volume);
}

int CFakeHudWindows::IsBlockingWindow() const
{
    return FaceAnswer<int>("IHudWindows::IsBlockingWindow", {});
}

void CFakeHudWindows::SetBlockingWindow(int on)
{
    NoteFaceCall("IHudWindows::SetBlockingWindow", on);
}

void CFakeHudWindows::ReleaseBlock()
{
    NoteFaceCall("IHudWindows::ReleaseBlock");
}

void CFakeHudWindows::RaiseBlock()
{
    NoteFaceCall("IHudWindows::RaiseBlock");
}

int CFakeHudWindows::SetToolTipText(int x, int y, const char* text)
{
    NoteFaceCall("IHudWindows::SetToolTipText", x, y, text ? text : "");
    return 1;
}

void CFakeHudWindows::ResetBlockCount()
{
    NoteFaceCall("IHudWindows::ResetBlockCount");
}

int CFakeHudWindows::GetBlockCount() const
{
    return FaceAnswer<int>("IHudWindows::GetBlockCount", 0);
}

int CFakeHudWindows::IsTradeWindowOpen() const
{
    return FaceAnswer<int>("IHudWindows::IsTradeWindowOpen", {});
}

BOOL CFakeHudWindows::IsTradeInProgress() const
{
    return FaceAnswer<BOOL>("IHudWindows::IsTradeInProgress", {});
}

BOOL CFakeHudWindows::IsTradeLayout() const
{
    return FaceAnswer<BOOL>("IHudWindows::IsTradeLayout", {});
}

int CFakeHudWindows::GetShopDialogState() const
{
    return FaceAnswer<int>("IHudWindows::GetShopDialogState", {});
}

int CFakeHudWindows::IsOptionWindowShown() const
{
    return FaceAnswer<int>("IHudWindows::IsOptionWindowShown", {});
}

void CFakeHudWindows::CloseCommunityAndOptionWindows()
{
    NoteFaceCall("IHudWindows::CloseCommunityAndOptionWindows");
}

void CFakeHudWindows::HideOptionWindow()
{
    NoteFaceCall("IHudWindows::HideOptionWindow");
}

bool CFakeHudWindows::HoldsJoystickCursor() const
{
    return FaceAnswer<bool>("IHudWindows::HoldsJoystickCursor", {});
}

int CFakeHudWindows::GetVerticalOffset() const
{
    return FaceAnswer<int>("IHudWindows::GetVerticalOffset", {});
}

int CFakeHudWindows::IsAltPick() const
{
    return FaceAnswer<int>("IHudWindows::IsAltPick", {});
}

int CFakeHudWindows::GetLayout() const
{
    return FaceAnswer<int>("IHudWindows::GetLayout", {});
}

int CFakeHudWindows::GetCursorMode() const
{
    return FaceAnswer<int>("IHudWindows::GetCursorMode", {});
}

ITEM_PANEL_LAYOUT& CFakeHudWindows::PanelLayout()
{
    NoteFaceCall("IHudWindows::PanelLayout");
    return m_PanelLayoutValue;
}

BOOL CFakeHudWindows::IsVoiceMenuShown() const
{
    return FaceAnswer<BOOL>("IHudWindows::IsVoiceMenuShown", {});
}

BOOL CFakeHudWindows::HasItemAtCursor() const
{
    return FaceAnswer<BOOL>("IHudWindows::HasItemAtCursor", {});
}

BOOL CFakeHudWindows::WantsMenuButtonLayout() const
{
    return FaceAnswer<BOOL>("IHudWindows::WantsMenuButtonLayout", {});
}

void CFakeHudWindows::ClearHover()
{
    NoteFaceCall("IHudWindows::ClearHover");
}

int CFakeHudWindows::MissionWindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IHudWindows::MissionWindowProc", msg, wParam, lParam);
    return FaceAnswer<int>("IHudWindows::MissionWindowProc", {}, msg, wParam, lParam);
}

int CFakeHudWindows::LayoutWindows(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IHudWindows::LayoutWindows", msg, wParam, lParam);
    return FaceAnswer<int>("IHudWindows::LayoutWindows", {}, msg, wParam, lParam);
}

int CFakeHudWindows::PassMessageToItemWindows(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IHudWindows::PassMessageToItemWindows", msg, wParam, lParam);
    return FaceAnswer<int>("IHudWindows::PassMessageToItemWindows", {}, msg, wParam, lParam);
}

void CFakeHudWindows::RenderMissionWindow()
{
    NoteFaceCall("IHudWindows::RenderMissionWindow");
}

void CFakeHudWindows::RenderInventory()
{
    NoteFaceCall("IHudWindows::RenderInventory");
}

void CFakeHudWindows::RenderJoystickSetup()
{
    NoteFaceCall("IHudWindows::RenderJoystickSetup");
}

void CFakeHudWindows::RenderCommunityWindow()
{
    NoteFaceCall("IHudWindows::RenderCommunityWindow");
}

void CFakeHudWindows::RenderCharacterInfo()
{
    NoteFaceCall("IHudWindows::RenderCharacterInfo");
}

void CFakeHudWindows::RenderRankingWindow()
{
    NoteFaceCall("IHudWindows::RenderRankingWindow");
}

void CFakeHudWindows::RenderPanelWindows()
{
    NoteFaceCall("IHudWindows::RenderPanelWindows");
}

void CFakeHudWindows::RenderTooltips()
{
    NoteFaceCall("IHudWindows::RenderTooltips");
}

void CFakeHudWindows::RenderItemIconAtCursor()
{
    NoteFaceCall("IHudWindows::RenderItemIconAtCursor");
}

void CFakeHudWindows::RenderPickedItem()
{
    NoteFaceCall("IHudWindows::RenderPickedItem");
}

void CFakeHudWindows::RenderItemInfoWindows()
{
    NoteFaceCall("IHudWindows::RenderItemInfoWindows");
}

void CFakeHudWindows::LayoutMenuButtons()
{
    NoteFaceCall("IHudWindows::LayoutMenuButtons");
}

void CFakeHudWindows::RenderQuestProgress()
{
    NoteFaceCall("IHudWindows::RenderQuestProgress");
}

void CFakeHudWindows::RenderGaugeCaption()
{
    NoteFaceCall("IHudWindows::RenderGaugeCaption");
}

void CFakeHudWindows::RenderObserverView()
{
    NoteFaceCall("IHudWindows::RenderObserverView");
}

void CFakeHudWindows::TickItemUseQueues()
{
    NoteFaceCall("IHudWindows::TickItemUseQueues");
}

void CFakeHudWindows::TickLayout()
{
    NoteFaceCall("IHudWindows::TickLayout");
}

void CFakeHudWindows::OnFullInterfaceChanged()
{
    NoteFaceCall("IHudWindows::OnFullInterfaceChanged");
}

ICityWindow* CFakeCityWindows::CityWindow()
{
    return cityWindowFace;
}

// The warehouse window exists while the warehouse building's window does (kind 13).
IWarehouseWindow* CFakeCityWindows::WarehouseWindow()
{
    return HasBuildingWindow(13) ? warehouseWindowFace : nullptr;
}

IMusicPlayerWindow* CFakeCityWindows::MusicPlayerWindow()
{
    return musicPlayerWindowFace;
}

IOptionWindow* CFakeCityWindows::OptionWindow()
{
    return optionWindowFace;
}

IWindow* CFakeCityWindows::JoystickSetupWindow()
{
    return joystickSetupWindowFace;
}

IFaqWindow* CFakeCityWindows::FaqWindow()
{
    return faqWindowFace;
}

ICouponWindow* CFakeCityWindows::CouponWindow()
{
    return couponWindowFace;
}

ISecondaryPasswordManager* CFakeCityWindows::SecondaryPasswordManager()
{
    return secondaryPasswordManagerFace;
}

int CFakeCityWindows::GetOpenBuildingKind() const
{
    return FaceAnswer<int>("ICityWindows::GetOpenBuildingKind", {});
}

int32_t CFakeCityWindows::GetOpenBuildingIndex() const
{
    return FaceAnswer<int32_t>("ICityWindows::GetOpenBuildingIndex", {});
}

CUIWindow* CFakeCityWindows::GetBuildingWindow(int kind) const
{
    return FaceAnswer<CUIWindow*>("ICityWindows::GetBuildingWindow", {}, kind);
}

bool CFakeCityWindows::HasBuildingWindow(int kind) const
{
    return FaceAnswer<bool>("ICityWindows::HasBuildingWindow", {}, kind);
}

uint64_t CFakeCityWindows::GetWarehouseSelectedItem() const
{
    return FaceAnswer<uint64_t>("ICityWindows::GetWarehouseSelectedItem", {});
}

IItemWindow* CFakeItemWindows::ItemWindow()
{
    return itemWindowFace;
}

ITimedItemWindow* CFakeItemWindows::TimedItemWindow()
{
    return timedItemWindowFace;
}

IDamageNumberWindow* CFakeItemWindows::DamageNumberWindow()
{
    return damageNumberWindowFace;
}

IChannelWindow* CFakeItemWindows::ChannelWindow()
{
    return channelWindowFace;
}

IFaceChangeWindow* CFakeItemWindows::FaceChangeWindow()
{
    return faceChangeWindowFace;
}

std::unique_ptr<IItemInfoWindow> CFakeItemWindows::CreateItemInfoWindow(CSceneNode*)
{
    NoteFaceCall("IItemWindows::CreateItemInfoWindow");
    return nullptr;
}

int64_t CFakeItemWindows::GetMoney() const
{
    return FaceAnswer<int64_t>("IItemWindows::GetMoney", {});
}

void CFakeItemWindows::SetMoney(int64_t money)
{
    NoteFaceCall("IItemWindows::SetMoney", money);
    SetFaceAnswer("IItemWindows::GetMoney", money);
}

uint64_t CFakeItemWindows::GetMoneyUniqueNumber() const
{
    return FaceAnswer<uint64_t>("IItemWindows::GetMoneyUniqueNumber", {});
}

void CFakeItemWindows::SetMoneyUniqueNumber(uint64_t uniqueNumber)
{
    NoteFaceCall("IItemWindows::SetMoneyUniqueNumber", uniqueNumber);
    SetFaceAnswer("IItemWindows::GetMoneyUniqueNumber", uniqueNumber);
}

int CFakeItemWindows::GetFreeInventorySlots() const
{
    return FaceAnswer<int>("IItemWindows::GetFreeInventorySlots", {});
}

// No building window is made: the fake only notes the entry.
std::unique_ptr<CUIWindow> CFakeShopWindows::MakeBuildingWindow(int kind, const BUILDING_RECORD&)
{
    NoteFaceCall("IShopWindows::MakeBuildingWindow", kind);
    return nullptr;
}

int CFakeShopWindows::EnterBuilding(int kind, bool fromField)
{
    NoteFaceCall("IShopWindows::EnterBuilding", kind, fromField ? 1 : 0);
    return 0;
}

// As the face gives them: the item shops' list, the skill shop's and the cash shop's; none for
// buildings without a shop list.
IShopWindow* CFakeShopWindows::ShopWindow(int kind)
{
    if ((kind >= 0 && kind <= 4) || kind == 9 || kind == 17 || kind == 19) return shopWindowFace;
    if (kind == 14) return skillShopWindowFace;
    if (kind == 100) return cashShopWindowFace;
    return nullptr;
}

ISkillShopWindow* CFakeShopWindows::SkillShopWindow()
{
    return skillShopWindowFace;
}

ICashShopWindow* CFakeShopWindows::CashShopWindow()
{
    return cashShopWindowFace;
}

ILabWindow* CFakeShopWindows::LabWindow([[maybe_unused]] int kind)
{
    return labWindowFace;
}

ILuckyMachineWindow* CFakeShopWindows::LuckyMachineWindow()
{
    return luckyMachineWindowFace;
}

IWarpShopWindow* CFakeShopWindows::WarpShopWindow()
{
    return warpShopWindowFace;
}

IResupplyShopWindow* CFakeShopWindows::ResupplyShopWindow()
{
    return resupplyShopWindowFace;
}

IConsignmentShopWindow* CFakeShopWindows::ConsignmentShopWindow()
{
    return consignmentShopWindowFace;
}

ITradeWindow* CFakeShopWindows::TradeWindow()
{
    return tradeWindowFace;
}

IBazaarWindow* CFakeShopWindows::BazaarWindow()
{
    return bazaarWindowFace;
}

IHelpWindow* CFakeShopWindows::HelpWindow()
{
    return helpWindowFace;
}

void CFakeShopWindows::ShowHelpWindow(int on, CGameData*)
{
    NoteFaceCall("IShopWindows::ShowHelpWindow", on);
}

int CFakeShopWindows::GetPersonalShopKind() const
{
    return FaceAnswer<int>("IShopWindows::GetPersonalShopKind", {});
}

int32_t CFakeShopWindows::GetListedShopCount(uint64_t uniqueNumber) const
{
    return FaceAnswer<int32_t>("IShopWindows::GetListedShopCount", {}, uniqueNumber);
}

void CFakeShopWindows::SetCashShopWaiting(int waiting)
{
    NoteFaceCall("IShopWindows::SetCashShopWaiting", waiting);
}

void CFakeShopWindows::ConfirmCashShopPurchase()
{
    NoteFaceCall("IShopWindows::ConfirmCashShopPurchase");
}

int32_t CFakeShopWindows::GetLabHeldItemCount() const
{
    return FaceAnswer<int32_t>("IShopWindows::GetLabHeldItemCount", {});
}

void CFakeShopWindows::ClearLabHeldItem()
{
    NoteFaceCall("IShopWindows::ClearLabHeldItem");
}

IChatWindow* CFakeSocialWindows::ChatWindow()
{
    return chatWindowFace;
}

IChatBalloonWindow* CFakeSocialWindows::ChatBalloonWindow()
{
    return chatBalloonWindowFace;
}

ICommunityWindow* CFakeSocialWindows::CommunityWindow()
{
    return communityWindowFace;
}

IGuildWindow* CFakeSocialWindows::GuildWindow()
{
    return guildWindowFace;
}

IGuildRecruitPages* CFakeSocialWindows::GuildRecruitPages()
{
    return guildRecruitPagesFace;
}

IFriendListWindow* CFakeSocialWindows::FriendListWindow()
{
    return friendListWindowFace;
}

IRejectListWindow* CFakeSocialWindows::RejectListWindow()
{
    return rejectListWindowFace;
}

IMailWindow* CFakeSocialWindows::MailWindow()
{
    return mailWindowFace;
}

IChatRoomWindow* CFakeSocialWindows::ChatRoomWindow()
{
    return chatRoomWindowFace;
}

IFormationWindow* CFakeSocialWindows::FormationWindow()
{
    return formationWindowFace;
}

IFormationCreateWindow* CFakeSocialWindows::FormationCreateWindow()
{
    return formationCreateWindowFace;
}

IPartyRecommendWindow* CFakeSocialWindows::PartyRecommendWindow()
{
    return partyRecommendWindowFace;
}

IVoiceChatMenuWindow* CFakeSocialWindows::VoiceChatMenuWindow()
{
    return voiceChatMenuWindowFace;
}

IWindow* CFakeSocialWindows::PlayerMenuWindow()
{
    return playerMenuWindowFace;
}

IUserInfoWindow* CFakeSocialWindows::UserInfoWindow()
{
    return userInfoWindowFace;
}

IWindow* CFakeSocialWindows::SpeakerTickerWindow()
{
    return speakerTickerWindowFace;
}

IWindow* CFakeSocialWindows::RankingWindow()
{
    return rankingWindowFace;
}

int CFakeSocialWindows::GetFormationRequestState() const
{
    return FaceAnswer<int>("ISocialWindows::GetFormationRequestState", {});
}

void CFakeSocialWindows::SetFormationRequestState(int state)
{
    NoteFaceCall("ISocialWindows::SetFormationRequestState", state);
}

uint32_t CFakeSocialWindows::GetCurrentChatRoom() const
{
    return FaceAnswer<uint32_t>("ISocialWindows::GetCurrentChatRoom", {});
}

ITutorial* CFakeMissionWindows::Tutorial()
{
    return tutorialFace;
}

IMissionWindow* CFakeMissionWindows::MissionWindow()
{
    return missionWindowFace;
}

std::unique_ptr<CUIWindow> CFakeMissionWindows::CreateCityQuestWindow(ICityQuestOwner&, CGameData*)
{
    NoteFaceCall("IMissionWindows::CreateCityQuestWindow");
    return nullptr;
}

IArenaOverlay* CFakeWarWindows::ArenaOverlay()
{
    return arenaOverlayFace;
}

IWarSignBoard* CFakeWarWindows::WarSignBoard()
{
    return warSignBoardFace;
}

IWarInfoWindow* CFakeWarWindows::WarInfoWindow()
{
    return warInfoWindowFace;
}

IWarDeclarationWindow* CFakeWarWindows::WarDeclarationWindow()
{
    return warDeclarationWindowFace;
}

IBattleCountdown* CFakeWarWindows::BattleCountdown()
{
    return battleCountdownFace;
}

WAR_WINDOWS_MODEL& CFakeWarWindows::Model()
{
    NoteFaceCall("IWarWindows::Model");
    return m_ModelValue;
}

ARENA_MATCH_WINDOWS CFakeWarWindows::CreateArenaMatchWindows(IArenaOverlay&, IArenaCountdownOwner&)
{
    NoteFaceCall("IWarWindows::CreateArenaMatchWindows");
    return {};
}

std::unique_ptr<CUIWindow> CFakeWarWindows::CreateBuildingWindow(int kind, const void*, CGameData*)
{
    NoteFaceCall("IWarWindows::CreateBuildingWindow", kind);
    return nullptr;
}
