/*
 * Turns calls on the city's window fakes into entries in the global face record, or into lookups
 * of preset answers there, under the key "Interface::Method". Commands go through NoteFaceCall and
 * have no other effect; plain getters go through FaceAnswer and leave no entry; WndProc and
 * FindItem do both. CFakeCityWindows hands out the windows through its face pointers. The window
 * fakes keep no state, so a command doesn't change what a getter returns later: a test sets its
 * answers first, runs the code, then takes the calls.
 */
#include "support/FakeCityWindows.h"

#include "data/Item.h"
#include "support/FakeFaceRecordInternal.h"
#include "ui/UIWindow.h"

// Records the message before it looks for an answer, so the call is kept even if the answer has
// the wrong type and the cast throws. With no answer set the message counts as not consumed. An
// answer under "ICityWindow::WndProc(256, 13, 0)" serves just those arguments, one under
// "ICityWindow::WndProc" serves the rest.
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

// BOOL is an int on Windows, so the answer has to be set as BOOL{TRUE}; a plain true is stored as
// bool and the cast throws. Without an answer the window is hidden, whatever SetShown was given.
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

// Falls back to -1 where GetCurrentBuildingKind falls back to 0. A test that needs building number
// 0 has to set int32_t{0} itself.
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

void CFakeCityWindow::RenderCityStrips()
{
    NoteFaceCall("ICityWindow::RenderCityStrips");
}

void CFakeCityWindow::CloseBuilding(int how)
{
    NoteFaceCall("ICityWindow::CloseBuilding", how);
}

void CFakeCityWindow::SetLeaveWhenBlocked(int flag)
{
    NoteFaceCall("ICityWindow::SetLeaveWhenBlocked", flag);
}

// The answer must be stored as exactly IArenaTeamListWindow*. A std::any that holds a pointer to a
// derived class, or a bare nullptr, doesn't cast to it and throws.
IArenaTeamListWindow* CFakeCityWindow::GetArenaTeamListWindow()
{
    return FaceAnswer<IArenaTeamListWindow*>("ICityWindow::GetArenaTeamListWindow", nullptr);
}

// The kind is part of the key, so each kind can have its own window: an answer for
// "ICityWindow::GetNationWindow(1)" wins for kind 1, and one for the bare name serves the other
// kinds.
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
    // A null text is replaced first, because building a std::string from a null pointer is
    // undefined. It is recorded as an empty argument.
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
    // The pointer is passed on as it is: AppendArg copies the characters during the call and takes
    // null as an empty text, so the caller's buffer may go away afterwards.
    NoteFaceCall("ICityWindow::ShowMissionGoal", text);
}

void CFakeCityWindow::AddBuilding(uint32_t number, uint8_t kind)
{
    // Number 7 and kind 13 are recorded as "ICityWindow::AddBuilding(7, 13)"; the body gets the
    // four bytes of the number, then the one byte of the kind.
    NoteFaceCall("ICityWindow::AddBuilding", number, kind);
}

void CFakeCityWindow::ClearCurrentQuestEntry()
{
    NoteFaceCall("ICityWindow::ClearCurrentQuestEntry");
}

void CFakeCityWindow::EnterBuilding(std::span<const uint8_t> building)
{
    // The bytes are copied, as two hex digits each in the text and as they are in the body. A span
    // of 0x01, 0xAB gives the argument "01AB", and the span need not outlive the call.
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

void CFakeCityWindow::RequestWarp()
{
    NoteFaceCall("ICityWindow::RequestWarp");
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

// Only answers, although it is not const: the call is missing from the record. The record's bytes
// are part of the key, so number 5 with the bytes 0x01, 0xAB looks for
// "ICityWindow::MakeBuildingCurrent(5, 01AB)" first, then for the bare name, and else returns
// false.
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
    // The entry shows "{}" and has no body bytes, so it proves that a record was given but not
    // which one.
    NoteFaceCall("IWarehouseWindow::BuildItemList", record);
}

void CFakeWarehouseWindow::SetItemList()
{
    NoteFaceCall("IWarehouseWindow::SetItemList");
}

// Takes ownership and keeps nothing: the item is destroyed with the parameter, so a raw pointer to
// it that the caller kept is dangling afterwards. The entry shows "{}" in place of the item.
void CFakeWarehouseWindow::InsertItem(std::unique_ptr<CItem> item)
{
    NoteFaceCall("IWarehouseWindow::InsertItem", item);
}

std::unique_ptr<CItem> CFakeWarehouseWindow::RemoveItem(uint64_t uniqueNumber)
{
    NoteFaceCall("IWarehouseWindow::RemoveItem", uniqueNumber);
    // Hands back null even after an InsertItem with the same number, and no answer can change
    // that, since FACE answers aren't looked up here. Callers have to cope with a missing item.
    return {};
}

// Records the query and answers it, so a test can check that the search took place. The pointer in
// the answer isn't owned by the record; the test keeps the item alive.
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
    // The type must match to the letter: set uint64_t{42}, since a plain 42 is stored as int and
    // the cast throws.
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

// Records the same arguments as SendStoreRequest, so the method name alone tells the two apart.
// The body is twelve bytes: eight for the unique number, four for the count.
void CFakeWarehouseWindow::SendPutItem(uint64_t uniqueNumber, int count)
{
    NoteFaceCall("IWarehouseWindow::SendPutItem", uniqueNumber, count);
}

void CFakeWarehouseWindow::SendStoreRequest(uint64_t uniqueNumber, int count)
{
    NoteFaceCall("IWarehouseWindow::SendStoreRequest", uniqueNumber, count);
}

// Uses this interface's own key, so an answer set for another window's WndProc has no effect here.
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

// Hiding or showing here leaves both IsShown and ICityWindows::IsOptionWindowShown as they were;
// each has its own answer.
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

// Without an answer the state is 0, and ApplySecondaryPasswordResult or
// ApplySecondaryPasswordUpdate don't move it. A test that goes through several states sets a new
// answer before each step.
int CFakeSecondaryPasswordManager::GetState() const
{
    return FaceAnswer<int>("ISecondaryPasswordManager::GetState", {});
}

ICityWindow* CFakeCityWindows::CityWindow()
{
    return cityWindowFace;
}

// The warehouse window exists while the warehouse building's window does (kind 13).
IWarehouseWindow* CFakeCityWindows::WarehouseWindow()
{
    // Null by default, because HasBuildingWindow answers false until a test sets it. Setting
    // "ICityWindows::HasBuildingWindow(13)" to true opens the warehouse alone; setting the bare
    // name to true does so for the other kinds too. Pointing warehouseWindowFace at a window isn't
    // enough without that answer.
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
    // The default is a plain CFakeWindow, so its calls are recorded under "IWindow::" and not
    // under a joystick name.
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

// Falls back to -1, while GetOpenBuildingIndex falls back to 0. The two answers are independent,
// so a test that opens a building sets both.
int CFakeCityWindows::GetOpenBuildingKind() const
{
    return FaceAnswer<int>("ICityWindows::GetOpenBuildingKind", -1);
}

int32_t CFakeCityWindows::GetOpenBuildingIndex() const
{
    return FaceAnswer<int32_t>("ICityWindows::GetOpenBuildingIndex", {});
}

// Has its own answer, apart from HasBuildingWindow: a test that sets one of them to say that a
// window is there should set the other to agree. The value has to be stored as CUIWindow*.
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

BOOL CFakeCityWindows::IsJoystickSetupOpen() const
{
    return FaceAnswer<BOOL>("ICityWindows::IsJoystickSetupOpen", {});
}

void CFakeCityWindows::SaveJoystickSettings(const std::string& name)
{
    NoteFaceCall("ICityWindows::SaveJoystickSettings", name);
}

void CFakeCityWindows::RenderJoystickSetup()
{
    NoteFaceCall("ICityWindows::RenderJoystickSetup");
}

// Doesn't ask the option window: this answer is an int under the family's own name, and
// "IOptionWindow::IsShown" may say something else.
int CFakeCityWindows::IsOptionWindowShown() const
{
    return FaceAnswer<int>("ICityWindows::IsOptionWindowShown", {});
}

// One entry under the family's name is all that is left; SetShown isn't called on the option
// window, so no "IOptionWindow::SetShown" entry follows.
void CFakeCityWindows::HideOptionWindow()
{
    NoteFaceCall("ICityWindows::HideOptionWindow");
}

void CFakeCityWindows::CloseCommunityAndOptionWindows()
{
    NoteFaceCall("ICityWindows::CloseCommunityAndOptionWindows");
}

void CFakeCityWindows::AskUnlockSecondaryPassword()
{
    NoteFaceCall("ICityWindows::AskUnlockSecondaryPassword");
}

// The success flag comes second here but first in ApplySecondaryPasswordUpdate. A failed unlock
// reads "ICityWindows::ApplySecondaryPasswordResult(1, 0)".
void CFakeCityWindows::ApplySecondaryPasswordResult(int unlock, int success)
{
    NoteFaceCall("ICityWindows::ApplySecondaryPasswordResult", unlock, success);
}

void CFakeCityWindows::ApplySecondaryPasswordUpdate(int success, int firstSet)
{
    NoteFaceCall("ICityWindows::ApplySecondaryPasswordUpdate", success, firstSet);
}
