/*
 * Shows the items and skills in use as a row of small icons with the time left, names the one
 * under the pointer, and draws a target marker in the world. Entries arrive as byte records or
 * direct calls, and adding or removing an item also applies or releases its parameters on the own
 * craft. The countdown runs inside drawing: RenderItems takes the frame's time off each item and
 * returns the x where RenderSkills goes on. An item that runs out is reported once, but its entry
 * and parameters stay until RemoveUsingItem is called. The marker is separate: SetMarkerFlat or
 * SetMarkerFacing stores a matrix and RenderMarker draws with it.
 */
#include "windows/items/TimedItemWindow.h"

#include "core/FixedField.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/UiServices.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/D3D9.h"
#include "platform/DebugOut.h"
#include "platform/Messages.h"
#include "ui/DeviceStates.h"
#include "ui/ImageSources.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/items/ItemIconCache.h"
#include "windows/items/ItemWindow.h"
#include "windows/items/ItemWindowHost.h"
#include "world/MyGear.h"
#include "world/MyGearEquipment.h"
#include "world/Skill.h"
#include "world/SkillManager.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr int kTimedStripLeft = 180;
constexpr int kTimedIconStep = 24;
constexpr float kTimedIconScale = 0.7f;
constexpr DWORD kTimedLongColour = 0xFFFF;
constexpr DWORD kTimedSecondsColour = 0xFFFFFF;
constexpr uint8_t kTimedBuffParam = 144;
constexpr uint8_t kTimedDisplayKindTimed = 2;
// Half the marker's side, so the square measures 100 world units.
constexpr float kTimedMarkerHalf = 50.0f;

// The field order has to match TIMED_D3DFVF_MARKER: position, diffuse colour, one texture
// coordinate pair. That makes 12 + 4 + 8 = 24 bytes, the stride given to DrawPrimitiveUP.
struct TIMED_MARKER_VERTEX
{
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
constexpr DWORD TIMED_D3DFVF_MARKER = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// AddEntry decides by this byte: 0 and 1 get no entry, 2 gets an icon with a time, higher values
// an icon alone.
uint8_t TimedDisplayKind(const ITEM_INFO& info)
{
    return info.Carried204[0];
}

// From 10 up the item's parameters act on the craft while it is in use; below that, ApplyItem and
// ReapplyParams pass it over.
uint8_t TimedEquipPositionByte(const ITEM_INFO& info)
{
    return info.Carried88[0];
}

void TimedSendExpired(uint64_t uniqueNumber)
{
    itemwin::SendField(FieldRequests::StoreExpireUsingItem(uniqueNumber));
}

// An item whose first parameter is the item buff starts the own craft's buff zone, its radius the
// parameter's value, for the item's time.
bool TimedIsBuffItem(const ITEM_INFO& info)
{
    return info.ParamKind[0] == kTimedBuffParam;
}

void TimedSetBuff(const ITEM_INFO& info, int on, float seconds)
{
    // Seconds become milliseconds here: 30 is passed on as 30000. Nothing happens without an own
    // craft or for an item of another kind.
    if (g_pMyGear && TimedIsBuffItem(info)) g_pMyGear->StartMapEffect(on, seconds * 1000.0f, info.ParamValue[0]);
}

// The marker's look-at from the point toward the point + direction, inverted into its world matrix.
D3DXMATRIX TimedMarkerMatrix(const D3DXVECTOR3& point, bool flat, bool facing)
{
    // Used as it stands when there is no own craft to measure from.
    D3DXVECTOR3 direction{0.0f, 0.0f, 1.0f};
    if (g_pMyGear) direction = point - g_pMyGear->GetPosition();
    // Dropping the height difference keeps the line level, so a craft flying above the point does
    // not tilt the marker.
    if (flat) direction.y = 0.0f;
    D3DXVec3Normalize(&direction, &direction);
    const D3DXVECTOR3 at = point + direction;
    const D3DXVECTOR3 up{0.0f, -1.0f, 0.0f};
    D3DXMATRIX look;
    D3DXMatrixLookAtLH(&look, &point, &at, &up);
    if (facing)
    {
        D3DXMATRIX turn;
        D3DXMatrixRotationX(&turn, -D3DX_PI / 2.0f);
        look = look * turn;
    }
    D3DXMATRIX world;
    // A look-at matrix takes world points into the marker's space; its inverse takes the square's
    // corners from there out into the world, centred on the point.
    D3DXMatrixInverse(&world, nullptr, &look);
    return world;
}
} // namespace

// Turns the seconds left into text with one unit, rounding days and hours up past the whole: 86401
// gives 2日, 86400 still gives 25小时, 5941 gives 2小时 and 5940 gives 99分. Minutes round up only on a
// remainder, so 61 gives 2分 and 60 gives 1分. Returns false for a negative time and leaves text and
// colour untouched.
bool FormatUsingItemTime(float seconds, std::string& text, DWORD& colour)
{
    char buffer[32];
    const int t = static_cast<int>(seconds);
    // Tested on the float, because -0.5 truncates to 0 and would pass as time left.
    if (seconds < 0.0f) return false;
    colour = kTimedLongColour;
    if (t >= 86401)
        std::snprintf(buffer, sizeof(buffer), "%d日", t / 86400 + 1);
    else if (t >= 5941)
        std::snprintf(buffer, sizeof(buffer), "%d小时", t / 3600 + 1);
    else if (t >= 60)
        std::snprintf(buffer, sizeof(buffer), "%d分", t / 60 + (t % 60 != 0 ? 1 : 0));
    else
    {
        std::snprintf(buffer, sizeof(buffer), "%2d秒", t);
        colour = kTimedSecondsColour;
    }
    text = buffer;
    return true;
}

// The time is in milliseconds, and one second is added after the division, so 0 shows 1秒, 58999
// shows 59秒 and 59000 already shows 1分. Unlike the item's text, minutes round down: 119 seconds
// show 1分. From 5940 seconds up the text stays at 99分.
void FormatSkillTime(float milliseconds, std::string& text, DWORD& colour)
{
    char buffer[32];
    const int s = static_cast<int>(milliseconds) / 1000 + 1;
    colour = kTimedLongColour;
    if (s >= 5940)
        std::snprintf(buffer, sizeof(buffer), "%d分", 99);
    else if (s >= 60)
        std::snprintf(buffer, sizeof(buffer), "%d分", s / 60);
    else
    {
        std::snprintf(buffer, sizeof(buffer), "%2d秒", s);
        colour = kTimedSecondsColour;
    }
    text = buffer;
}

CTimedItemWindow::CTimedItemWindow()
{
    // Until a marker is set, RenderMarker would draw it at the world's origin.
    D3DXMatrixIdentity(&m_matMarker);
}

CTimedItemWindow::~CTimedItemWindow() = default;

// Returns a font ready for drawing. Entries can arrive after the window's own restore has run, so
// their fonts cannot wait for the next one.
std::unique_ptr<CTextureFont> CTimedItemWindow::MakeFont(int height, int outline) const
{
    auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), height, 4, outline, 256, 32, 0, 0);
    font->InitDeviceObjects(g_pD3DDevice);
    font->RestoreDeviceObjects();
    return font;
}

HRESULT CTimedItemWindow::InitDeviceObjects()
{
    m_pMarker = MakeImage(FindImage("grTarget"));
    m_pTipFont = MakeFont(9, 0);
    return S_OK;
}

HRESULT CTimedItemWindow::RestoreDeviceObjects()
{
    if (m_pMarker) m_pMarker->RestoreDeviceObjects();
    if (m_pTipFont) m_pTipFont->RestoreDeviceObjects();
    // Each item entry has a font, as AddUsingItem makes one every time; a skill entry may have
    // none and is tested first.
    for (auto& entry : m_Items) entry->pFont->RestoreDeviceObjects();
    for (auto& entry : m_Skills)
        if (entry->pFont) entry->pFont->RestoreDeviceObjects();
    return S_OK;
}

HRESULT CTimedItemWindow::InvalidateDeviceObjects()
{
    if (m_pMarker) m_pMarker->InvalidateDeviceObjects();
    if (m_pTipFont) m_pTipFont->InvalidateDeviceObjects();
    for (auto& entry : m_Items) entry->pFont->InvalidateDeviceObjects();
    for (auto& entry : m_Skills)
        if (entry->pFont) entry->pFont->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CTimedItemWindow::DeleteDeviceObjects()
{
    InvalidateDeviceObjects();
    m_pMarker.reset();
    if (m_pTipFont) m_pTipFont->DeleteDeviceObjects();
    m_pTipFont.reset();
    return S_OK;
}

// A positive sign applies the item's eight parameter pairs, any other releases them. The two have
// to stay paired for each entry, or the craft's factors keep a share of an item no longer in use.
void CTimedItemWindow::ApplyItem(const ITEM_INFO& info, int sign) const
{
    constexpr uint8_t kUsedInPlace = 10;
    if (!g_pMyGear || TimedEquipPositionByte(info) < kUsedInPlace) return;
    for (int i = 0; i < 8; ++i)
    {
        if (sign > 0)
            g_pMyGear->Equipment().ApplyParamFactor(g_pMyGear->GetParamFactor(), info.ParamKind[i],
                                                    info.ParamValue[i]);
        else
            g_pMyGear->Equipment().ReleaseParamFactor(g_pMyGear->GetParamFactor(), info.ParamKind[i],
                                                      info.ParamValue[i]);
    }
}

void CTimedItemWindow::AddUsingItem(std::span<const uint8_t> record)
{
    // Read in order: item number at byte 0, unique number at 8, seconds at 20, with the bytes
    // between skipped. The reader is checked once after the last read, so a record that cannot be
    // read whole adds nothing.
    orv::ByteReader reader(record);
    const auto itemNumber = reader.read<int32_t>();
    reader.skip(4);
    const auto unique = reader.read<uint64_t>();
    reader.skip(4);
    const auto seconds = reader.read<int32_t>();
    if (!reader.ok()) return;
    const ITEM_INFO* info = itemwin::ItemInfo(itemNumber);
    if (!info)
    {
        DbgOut("timed items: item %d in use has no definition; not shown", itemNumber);
        return;
    }
    AddUsingItem(*info, unique, static_cast<float>(seconds));
}

void CTimedItemWindow::AddUsingItem(const ITEM_INFO& info, uint64_t uniqueNumber, float seconds)
{
    auto entry = std::make_unique<ITEM_ENTRY>();
    // Only the address is kept, so the definition has to outlive the entry. Duplicates are not
    // looked for: adding an item twice makes two entries and applies its parameters twice.
    entry->pInfo = &info;
    entry->UniqueNumber = uniqueNumber;
    entry->pFont = MakeFont(8, 1);
    entry->fRemaining = seconds;
    m_Items.push_back(std::move(entry));
    ApplyItem(info, +1);
    TimedSetBuff(info, 1, seconds);
}

void CTimedItemWindow::RemoveUsingItem(std::span<const uint8_t> record)
{
    orv::ByteReader reader(record);
    const auto itemNumber = reader.read<uint32_t>();
    if (reader.ok()) RemoveUsingItem(itemNumber);
}

// Takes out the first entry with this item number and no more, so two uses of one item need two
// calls. An unknown number changes nothing.
void CTimedItemWindow::RemoveUsingItem(uint32_t itemNumber)
{
    for (auto it = m_Items.begin(); it != m_Items.end(); ++it)
    {
        if ((*it)->pInfo->ItemNum != itemNumber) continue;
        // Has to precede the erase, which destroys the entry that the definition is read through.
        ApplyItem(*(*it)->pInfo, -1);
        m_Items.erase(it);
        return;
    }
}

void CTimedItemWindow::AddEntry(int32_t number, int32_t ownerKey)
{
    const ITEM_INFO* info = itemwin::ItemInfo(number);
    // Without a definition there is neither icon nor name to draw, so no entry is made.
    if (!info || TimedDisplayKind(*info) <= 1) return;
    auto entry = std::make_unique<SKILL_ENTRY>();
    entry->Number = number;
    entry->Key = ownerKey;
    entry->pInfo = info;
    // Other kinds keep a null font, which RenderSkills takes as a sign to draw no time.
    if (TimedDisplayKind(*info) == kTimedDisplayKindTimed) entry->pFont = MakeFont(8, 1);
    m_Skills.push_back(std::move(entry));
}

// Numbers match without their last digit: 12347 and 12341 both become 12340, so either removes the
// other. A key of 0 or -1 accepts any owner, and only the first match goes.
void CTimedItemWindow::RemoveEntry(int32_t number, int32_t key)
{
    const int32_t group = number / 10 * 10;
    for (auto it = m_Skills.begin(); it != m_Skills.end(); ++it)
    {
        if ((*it)->Number / 10 * 10 != group) continue;
        if (key != 0 && key != -1 && (*it)->Key != key) continue;
        m_Skills.erase(it);
        return;
    }
}

int CTimedItemWindow::HasItemWithIcon(uint32_t imageNumber) const
{
    for (const auto& entry : m_Items)
        if (entry->pInfo->ImageNum == imageNumber) return 1;
    return 0;
}

// Applies just the parameters of kinds 129 and 130 again, for the items ApplyItem counts. Nothing
// is released first, so it suits a moment when those factors no longer hold the items' share.
void CTimedItemWindow::ReapplyParams()
{
    constexpr uint8_t kPrimaryAim = 129;
    constexpr uint8_t kSecondaryAim = 130;
    if (!g_pMyGear) return;
    for (const auto& entry : m_Items)
    {
        const ITEM_INFO& info = *entry->pInfo;
        if (TimedEquipPositionByte(info) <= 9) continue;
        for (int i = 0; i < 8; ++i)
            if (info.ParamKind[i] == kPrimaryAim || info.ParamKind[i] == kSecondaryAim)
                g_pMyGear->Equipment().ApplyParamFactor(g_pMyGear->GetParamFactor(), info.ParamKind[i],
                                                        info.ParamValue[i]);
    }
}

int CTimedItemWindow::WndProc(UINT msg, WPARAM, LPARAM lParam)
{
    // Only the position is noted, for the tip; the message goes on to the other windows. With both
    // lists empty there is nothing to point at and the old position stays.
    if (msg == WM_MOUSEMOVE && (!m_Items.empty() || !m_Skills.empty())) m_Pointer = itemwin::PointOf(lParam);
    return UI_MESSAGE_NOT_CONSUMED;
}

void CTimedItemWindow::RememberTip(int x, std::string_view name, std::string& tip) const
{
    // Both edges count, so at x 204 the icons at 180 and 204 both match. The entries are visited
    // from left to right, and the later name replaces the earlier one.
    if (m_Pointer.x >= x && m_Pointer.x <= x + kTimedIconStep && m_Pointer.y <= kTimedIconStep) tip = name;
}

// Draws the items from x 180 in steps of 24 and returns the next free place: two items stand at
// 180 and 204, and the skills start at 228.
int CTimedItemWindow::RenderItems(float elapsed, std::string& tip)
{
    int x = kTimedStripLeft;
    for (auto& entry : m_Items)
    {
        const ITEM_INFO& info = *entry->pInfo;
        RememberTip(x, FixedFieldText(info.ItemName), tip);
        if (g_pItemIconCache)
        {
            char icon[20];
            // Icon names are the image number padded to eight digits: 1234 becomes 00001234.
            std::snprintf(icon, sizeof(icon), "%08u", info.ImageNum);
            g_pItemIconCache->SetIcon(icon, x, 1, kTimedIconScale);
            g_pItemIconCache->Render();
        }
        // The text shows the time from before this frame's subtraction. With 0.01 left and a frame
        // of 0.02 the entry still draws 0秒, and the next frame finds it below zero and reports it.
        const float before = entry->fRemaining;
        // The flag spares an entry one subtraction and is used up by doing so.
        if (entry->bSkip)
            entry->bSkip = false;
        else
            entry->fRemaining -= elapsed;
        // The stored item adds up the same frame time, also in a frame that bSkip left out of the
        // countdown. It is looked up anew each frame, so an item gone from the store is simply
        // passed over.
        if (CItem* item = g_pItemStore ? g_pItemStore->FindItemByUID(entry->UniqueNumber) : nullptr)
            item->Value68 += elapsed;
        std::string text;
        DWORD colour = 0;
        if (FormatUsingItemTime(before, text, colour))
        {
            // atoi skips the leading blank and stops at the unit, so the number alone decides the
            // place: two digits start 3 pixels further left to stay centred.
            const int shown = std::atoi(text.c_str());
            entry->pFont->DrawText(static_cast<float>(shown < 10 ? x : x - 3), 9.0f, colour, text.c_str());
        }
        else if (!entry->bExpired)
        {
            // Reported once, on the first frame that starts with no time left.
            entry->bExpired = true;
            // The entry is kept here: its icon stays in the row without a time, and bExpired
            // prevents a second report.
            TimedSetBuff(info, 0, 0.0f);
            TimedSendExpired(entry->UniqueNumber);
        }
        x += kTimedIconStep;
    }
    return x;
}

void CTimedItemWindow::RenderSkills(int x, std::string& tip)
{
    for (auto& entry : m_Skills)
    {
        const CSkill* skill = g_pMyGear && g_pMyGear->GetSkillManager() ? g_pMyGear->GetSkillManager()->FindUsingSkill(entry->Number) : nullptr;
        // An entry whose skill is not found counts as active with no time, so it is drawn steadily
        // rather than blinking.
        const int state = skill ? skill->m_nState : SKILL_STATE_ACTIVE;
        const float milliseconds = skill ? skill->m_fActiveTime : 0.0f;
        const bool blinking = state == SKILL_STATE_RESET || state == SKILL_STATE_CASTING || state == SKILL_STATE_USE_SENT;
        // The blinking states show in the odd tenths of a second: 150 ms gives 1 and is drawn, 250
        // ms gives 2 and is not.
        const bool shown = state == SKILL_STATE_ACTIVE || (blinking && (static_cast<int>(milliseconds) / 100) % 2 == 1);
        // A skipped entry does not advance x either, so the icons after it close up for that
        // frame.
        if (!shown) continue;
        RememberTip(x, FixedFieldText(entry->pInfo->ItemName), tip);
        const float firstTimer = skill ? skill->m_fCastTime : 0.0f;
        // A negative cast time hides the icon in one of four steps of 300 ms: -100 gives 0 and
        // hides it, -450 gives -1 and shows it, -1250 gives -4 and hides it again. The time text
        // and the place in the row remain.
        const bool hidden = firstTimer < 0.0f && static_cast<int>(firstTimer / 300.0f) % 4 == 0;
        if (g_pItemIconCache && !hidden)
        {
            char icon[20];
            // The last digit is cleared before padding, so image numbers that differ only there
            // share an icon: 1234567 is drawn as 01234560.
            std::snprintf(icon, sizeof(icon), "%08u", entry->pInfo->ImageNum / 10 * 10);
            g_pItemIconCache->SetIcon(icon, x, 1, kTimedIconScale);
            g_pItemIconCache->Render();
        }
        if (entry->pFont)
        {
            std::string text;
            DWORD colour = 0;
            FormatSkillTime(milliseconds, text, colour);
            const int value = std::atoi(text.c_str());
            entry->pFont->DrawText(static_cast<float>(value < 10 ? x : x - 3), 9.0f, colour, text.c_str());
        }
        x += kTimedIconStep;
    }
}

void CTimedItemWindow::RenderTip(const std::string& tip)
{
    if (tip.empty() || !m_pTipFont) return;
    SIZE size{};
    m_pTipFont->GetTextExtent(&size, tip.c_str());
    // The name ends 10 pixels left of the pointer: at x 300 a text 60 wide starts at 230.
    const int left = m_Pointer.x - size.cx - 10;
    if (IHudWindows* main = faces::Hud()) main->SetGaugePosition(left, m_Pointer.y, size.cx, 1);
    m_pTipFont->DrawText(static_cast<float>(left), static_cast<float>(m_Pointer.y - 2), 0xFFFFFF, tip.c_str());
}

void CTimedItemWindow::Render()
{
    RenderFrame(itemwin::FrameSeconds());
}

// Each call takes elapsed off the items' time, so it should run once per frame. The tip is
// gathered during both passes and drawn last, which keeps it above the icons.
void CTimedItemWindow::RenderFrame(float elapsed)
{
    std::string tip;
    const int x = RenderItems(elapsed, tip);
    RenderSkills(x, tip);
    RenderTip(tip);
}

void CTimedItemWindow::SetMarkerFlat(const D3DXVECTOR3& point)
{
    m_matMarker = TimedMarkerMatrix(point, true, false);
}

void CTimedItemWindow::SetMarkerFacing(const D3DXVECTOR3& point)
{
    m_matMarker = TimedMarkerMatrix(point, false, true);
}

void CTimedItemWindow::RenderMarker()
{
    IDirect3DDevice9* device = g_pD3DDevice;
    // Without a device or a loaded texture the marker is left out and no device state is touched.
    if (!device || !m_pMarker || !m_pMarker->GetTexture()) return;
    // A square in the marker's own x-z plane: the flat matrix lays it on the ground, the facing one
    // turns it about X to face along the line from the craft.
    const TIMED_MARKER_VERTEX quad[4] = {
        {-kTimedMarkerHalf, 0.0f, kTimedMarkerHalf, 0xFFFFFFFF, 0.0f, 0.0f},
        {kTimedMarkerHalf, 0.0f, kTimedMarkerHalf, 0xFFFFFFFF, 1.0f, 0.0f},
        {-kTimedMarkerHalf, 0.0f, -kTimedMarkerHalf, 0xFFFFFFFF, 0.0f, 1.0f},
        {kTimedMarkerHalf, 0.0f, -kTimedMarkerHalf, 0xFFFFFFFF, 1.0f, 1.0f},
    };
    device->SetTransform(D3DTS_WORLD, &m_matMarker);
    device->SetTexture(0, m_pMarker->GetTexture());
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // With depth testing off, the ground the marker lies on cannot cover it.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    // The square can be seen from either side, so neither may be culled.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetFVF(TIMED_D3DFVF_MARKER);
    // Four corners in strip order make two triangles. Direct3D reads them during the call, so the
    // local array is enough.
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TIMED_MARKER_VERTEX));
    // Depth testing comes back for what is drawn next; the blend, lighting and cull settings above
    // stay as they were set.
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
}
