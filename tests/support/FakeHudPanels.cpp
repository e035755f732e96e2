/*
 * Implements the message box, HUD panel and overlay fakes on top of the global face record.
 * Commands leave an entry with their arguments and draw, time or store nothing; const queries
 * return a preset answer, or zero or false, and leave no entry. WndProc, OfferMessage, the outpost
 * window's Reset and the overlay's device methods do both, entry first. Since setters and getters
 * aren't linked, a test that wants a panel to seem shown, suppressed or finished sets that answer
 * before it runs the code.
 */
#include "support/FakeHudWindows.h"

#include "core/DateTime.h"
#include "support/FakeFaceRecordInternal.h"
#include "ui/UIWindow.h"

// Leaves the message unconsumed unless a test says otherwise, so callers that offer a message to
// several windows go on to the next one. An answer under the bare name swallows all messages; one
// with arguments, as in "IMessageBoxes::WndProc(256, 27, 0)", swallows just that one.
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
    // The arguments keep the order of the signature. In the body the texts and numbers follow each
    // other with no separators or lengths, so a test that checks single values is better served by
    // args.
    NoteFaceCall("IMessageBoxes::AddMessageBox", text, type, param1, param2, seconds, extra1, extra2, input);
}

// The seconds come before the two parameters here, but after them in AddMessageBox, so the
// expected texts of the two differ in order. The format is recorded as given and not filled in:
// "%d" stays "%d".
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
    // A null label is recorded as an empty one. Label "Yes" with 2 columns gives
    // "IMessageBoxes::AddChoice(Yes, 2)".
    NoteFaceCall("IMessageBoxes::AddChoice", label ? label : "", columns);
}

// Doesn't look at boxes added before: AddMessageBox with type 4 still leaves this at 0. A test
// sets "IMessageBoxes::HasBox(4)" to int{1} to make that one box seem open.
int CFakeMessageBoxes::HasBox(int type) const
{
    return FaceAnswer<int>("IMessageBoxes::HasBox", {}, type);
}

// The text is part of the key and isn't quoted: type 4 with the input "abc" looks for
// "IMessageBoxes::HasBoxWithText(4, abc)", then for the bare name. A null input is looked up like
// an empty one.
int CFakeMessageBoxes::HasBoxWithText(int type, const char* input) const
{
    return FaceAnswer<int>("IMessageBoxes::HasBoxWithText", {}, type, input);
}

bool CFakeMessageBoxes::HasBoxes() const
{
    return FaceAnswer<bool>("IMessageBoxes::HasBoxes", {});
}

// The answer has to be stored as size_t. Setting a plain 2 stores an int, and the cast throws at
// the first query. HasBoxes has a separate bool answer, so the two have to be set to agree.
size_t CFakeMessageBoxes::CountBoxes() const
{
    return FaceAnswer<size_t>("IMessageBoxes::CountBoxes", {});
}

// The visitor is never called, so whatever the caller does inside it doesn't happen in a test with
// this fake. The entry shows it as "{}": type 3 gives "IMessageBoxes::ForEachBox(3, {})".
void CFakeMessageBoxes::ForEachBox(int type, const std::function<void(CMessageBox&)>& visit)
{
    NoteFaceCall("IMessageBoxes::ForEachBox", type, visit);
}

void CFakeMessageBoxes::CloseBox(int type)
{
    // The entry is the sole effect; an answer that HasBox gives for this type stays as it was.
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

// Has a key of its own, so a test can let the boxes consume an offered message while WndProc still
// passes it on, or the other way round.
int CFakeMessageBoxes::OfferMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IMessageBoxes::OfferMessage", msg, wParam, lParam);
    return FaceAnswer<int>("IMessageBoxes::OfferMessage", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

int CFakeMessageBoxes::IsRefusingInvitations() const
{
    return FaceAnswer<int>("IMessageBoxes::IsRefusingInvitations", {});
}

// Doesn't feed IsRefusingInvitations, which keeps returning its answer or 0. To test a toggle,
// check this entry and set the getter's answer by hand.
void CFakeMessageBoxes::SetRefusingInvitations(int on)
{
    NoteFaceCall("IMessageBoxes::SetRefusingInvitations", on);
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
    // The float is written with six significant digits at most, so 12.5f gives
    // "IMainHud::SetExp(12.5)" and 33.333332f gives "IMainHud::SetExp(33.3333)". For an exact
    // comparison use the four bytes in the body.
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
    // The notice comes last, as hex without spaces: area 2, on 1, silent 0 and the bytes 0x41,
    // 0x42 give "(2, 1, 0, 4142)". An empty notice still counts as an argument and leaves "(2, 1,
    // 0, )".
    NoteFaceCall("IMainHud::SetEventArea", area, on, silent, notice);
}

void CFakeMainHud::SetInternetCafeBonus(int on)
{
    NoteFaceCall("IMainHud::SetInternetCafeBonus", on);
}

void CFakeMainHud::SetEnergy(float value, float maximum)
{
    // Both numbers are kept as passed. Nothing is divided or clamped, so a value above the maximum
    // or a maximum of 0 shows up unchanged.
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
    // Despite the name no ratio is worked out: a charge of 30 with a maximum of 120 is recorded as
    // "(30, 120)", not as 0.25.
    NoteFaceCall("IMainHud::SetBoosterRatio", charge, maximum);
}

void CFakeMainHud::SetSpeedRatio(float speed, float minimum, float maximum)
{
    // The order is speed, minimum, maximum, and all three reach the record even if speed lies
    // outside the range.
    NoteFaceCall("IMainHud::SetSpeedRatio", speed, minimum, maximum);
}

void CFakeMainHud::AddGiftNotice(std::span<const uint8_t> notice)
{
    // The bytes are copied into the entry before the call returns, so the caller may reuse its
    // buffer.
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

// Leaves the coordinates out of the key, so the answer holds for the whole screen. An answer set
// under "IQuickSlotBar::IsInside(10, 20)" is never found; use the bare name. The default is 0,
// outside.
int CFakeQuickSlotBar::IsInside(int, int) const
{
    return FaceAnswer<int>("IQuickSlotBar::IsInside", {});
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
    // The bits appear in decimal: 0x10 is recorded as "IStatusIconBar::SetBlink(16)". SetState and
    // ClearStates do the same.
    NoteFaceCall("IStatusIconBar::SetBlink", bits);
}

void CFakeStatusIconBar::SetState(uint32_t bits)
{
    NoteFaceCall("IStatusIconBar::SetState", bits);
}

void CFakeStatusIconBar::ClearStates(uint32_t bits)
{
    // Nothing is masked out of an earlier SetState; the entry holds just the bits to be cleared.
    NoteFaceCall("IStatusIconBar::ClearStates", bits);
}

void CFakeWeaponHud::Refresh(int weapon)
{
    // Weapon 0 gives "IWeaponHud::Refresh(0)"; the number isn't checked against a range.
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
    // The arc is recorded without a range check, so a wrong index from the caller is visible in
    // the entry. A later ClearArcs adds its own entry and leaves this one in place.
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

// Records the call and then returns the answer, FALSE by default. Code that goes on only after a
// successful reset needs BOOL{TRUE} set first. HasOutposts isn't affected.
BOOL CFakeOutpostStatusWindow::Reset()
{
    NoteFaceCall("IOutpostStatusWindow::Reset");
    return FaceAnswer<BOOL>("IOutpostStatusWindow::Reset", {});
}

// Turns a date into text before it is recorded. A CDateTime passed straight to NoteFaceCall would
// be a record like others and appear as "{}", and a test couldn't check which date was given.
static std::string FakeDateText(const CDateTime& date)
{
    std::string text;
    date.Format(text, FALSE, FALSE);
    return text;
}

void CFakeOutpostStatusWindow::OnOutpostWarInfo(uint16_t map, int state, uint8_t influence, const CDateTime& start,
                                                const CDateTime& close, int32_t resetRemaining)
{
    // int{influence} widens the byte, so the body holds four bytes for it, while map takes two.
    // The argument text is the same number either way. The dates go in as texts, and in the body
    // their characters stand between the influence and resetRemaining.
    NoteFaceCall("IOutpostStatusWindow::OnOutpostWarInfo", map, state, int{influence}, FakeDateText(start),
                 FakeDateText(close), resetRemaining);
}

void CFakeOutpostStatusWindow::SetOutpostState(int state, uint16_t map)
{
    // State comes first and map second, the other way round from OnOutpostWarInfo: state 1 on map
    // 300 reads "(1, 300)".
    NoteFaceCall("IOutpostStatusWindow::SetOutpostState", state, map);
}

void CFakeOutpostStatusWindow::SetResetPeriod(uint16_t map, const CDateTime& start, const CDateTime& end)
{
    // Both dates pass through FakeDateText, start before end; the order of the two isn't checked,
    // so a reversed period is recorded as it came.
    NoteFaceCall("IOutpostStatusWindow::SetResetPeriod", map, FakeDateText(start), FakeDateText(end));
}

void CFakeOutpostStatusWindow::SetInfluence(uint16_t map, uint8_t influence)
{
    NoteFaceCall("IOutpostStatusWindow::SetInfluence", map, int{influence});
}

void CFakeOutpostStatusWindow::RemoveOutpost(uint16_t map)
{
    // HasOutposts goes on returning its answer after the last map is removed; a test changes that
    // answer itself.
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

// Takes an int, while IsSuppressed answers with a bool from its own key. Suppressing the HUD here
// doesn't make IsSuppressed true.
void CFakeTargetHud::SetSuppressed(int state)
{
    NoteFaceCall("ITargetHud::SetSuppressed", state);
}

bool CFakeTargetHud::IsSuppressed() const
{
    return FaceAnswer<bool>("ITargetHud::IsSuppressed", {});
}

// Mode 0 unless set. SetCursorOverride doesn't influence it, nor IsCursorOverride, which needs a
// bool answer.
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
    // Integers and the float mix in one text: x 10, y 20 and ratio 0.5f give
    // "ITargetHud::DrawNameGauge(10, 20, 0.5)".
    NoteFaceCall("ITargetHud::DrawNameGauge", x, y, ratio);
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
    // Leaves an entry of its own; SetShown isn't called and IsShown keeps its answer.
    NoteFaceCall("IRespawnNotice::Show", image);
}

// Falls back to 0, which is S_OK, so device set-up succeeds unless a test asks for a failure.
// HRESULT is a long, so the answer has to be stored as HRESULT, for example HRESULT{E_FAIL}; a
// plain int throws. The other three device methods work the same way, each with its own key, so a
// test can let one step fail alone.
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
    // No time is added up, so the overlay doesn't finish by itself however many ticks it gets.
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

// False until a test sets it to true, even after Finish. A loop that waits for the overlay to end
// needs this answer set beforehand, or it won't stop.
bool CFakeFadingOverlay::IsFinished() const
{
    return FaceAnswer<bool>("IFadingOverlay::IsFinished", {});
}

void CFakeFadingOverlay::Finish()
{
    NoteFaceCall("IFadingOverlay::Finish");
}

// Kind 0 unless set. The fakes share the key, so two overlays alive at once report the same kind.
int CFakeFadingOverlay::GetKind() const
{
    return FaceAnswer<int>("IFadingOverlay::GetKind", {});
}
