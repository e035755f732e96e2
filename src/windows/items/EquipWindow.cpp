/*
 * Draws the panel of worn equipment with a turning craft preview and the load gauge, and turns
 * mouse messages into window drags, item pick-ups and drops. Slot contents, the carried item and
 * the tooltips belong to the owning item window, which this code asks and tells through its
 * reference. The preview angles live in the player's craft object: ticking reads them, lets the
 * pad turn them and writes them back, and drawing reads them from there. Pictures, fonts and the
 * close button exist between creation and deletion of the device objects, so most uses test them
 * for null. The close button keeps its own screen position and has to be placed again after each
 * move.
 */
#include "windows/items/EquipWindow.h"

#include "data/GameRules.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/RuleHelpers.h"
#include "engine/EffectManager.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/GameState.h"
#include "faces/ItemWindows.h"
#include "faces/UiServices.h"
#include "net/CharacterInfo.h"
#include "platform/D3D9.h"
#include "platform/Messages.h"
#include "ui/ImageButton.h"
#include "ui/ImageSources.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/items/ItemIconCache.h"
#include "windows/items/ItemWindow.h"
#include "windows/items/ItemWindowHost.h"
#include "world/MyGear.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearPreview.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr int kEquipTitleHeight = 20;
constexpr float kEquipHintVisible = 0.75f;
constexpr float kEquipHintPeriod = 1.5f;

struct EQUIP_EQUIP_SLOT_PLACE
{
    POINT Corner;
    const char* Hint; // null: no hint
};

// The index is the slot number that is also passed to the owner's GetEquipSlot and MoveItem, so
// the order of the rows must not change. Corners are relative to the window.
const EQUIP_EQUIP_SLOT_PLACE kEquipSlots[EQUIP_SLOT_COUNT] = {
    {{12, 97}, "安装雷达的位置"},
    {{255, 97}, "安装电脑道具的位置"},
    {{12, 62}, "安装轻型武器的位置"},
    {{134, 27}, "机体装饰道具位置"},
    {{255, 62}, "安装重型武器的位置"},
    {{12, 167}, "安装装甲装备的位置"},
    {{255, 132}, nullptr},
    {{12, 132}, "安装其他附加装备的位置"},
    {{255, 167}, "安装其他附着系列装备(2)位置"},
};

// The pad's five buttons (open intervals, relative to the window).
constexpr std::array<RECT, CRotationPad::kButtonCount> kEquipPadButtons = {{
    {234, 226, 246, 248}, {268, 226, 280, 248}, {247, 218, 267, 228}, {247, 244, 267, 256}, {247, 231, 267, 243},
}};

// The preview's camera by the window height: scale, and the translation as a linear function of
// the anchor point (tx = px * xPerWidth / W + xOffset, ty = yOffset - py * yPerHeight / H).
struct EQUIP_PREVIEW_CAMERA
{
    int Height;
    float Scale;
    float XPerWidth, XOffset, YOffset, YPerHeight;
};

const EQUIP_PREVIEW_CAMERA kEquipPreviewCameras[] = {
    {720, 0.0109f, 183.231f, -76.426f, 67.366f, 156.739f},  {768, 0.0134f, 149.067f, -57.592f, 55.394f, 133.394f},
    {800, 0.0114f, 183.231f, -76.426f, 67.366f, 157.739f},  {900, 0.0091f, 219.586f, -94.677f, 80.652f, 185.435f},
    {960, 0.0104f, 190.584f, -80.453f, 71.746f, 166.331f},  {1024, 0.01f, 197.136f, -82.547f, 71.746f, 168.331f},
    {1050, 0.008f, 210.0f, -98.0f, 78.0f, 170.0f},          {1080, 0.008f, 210.0f, -98.0f, 78.0f, 170.0f},
    {1200, 0.0084f, 239.753f, -101.619f, 86.347f, 200.331f},
};
constexpr float kEquipPreviewDepth = 33.35f;
constexpr POINT kEquipPreviewPoint{61, 81};
constexpr int kEquipArmourKind = 16;

// Heights between the rows take the nearest row's camera.
const EQUIP_PREVIEW_CAMERA& EquipPreviewCamera(int height)
{
    const EQUIP_PREVIEW_CAMERA* best = &kEquipPreviewCameras[0];
    // The comparison is strict, so a tie keeps the earlier row: height 784 is 16 away from both
    // 768 and 800 and takes 768.
    for (const EQUIP_PREVIEW_CAMERA& camera : kEquipPreviewCameras)
        if (std::abs(camera.Height - height) < std::abs(best->Height - height)) best = &camera;
    return *best;
}

// The effect number of the armour the preview wears: in a shop the one tried on (or none worn),
// else the worn one, each by its look item when it has a known one; 0 keeps the craft's model.
int32_t EquipPreviewLook(bool inShop)
{
    const CItem* worn = g_pItemStore ? g_pItemStore->GetItemAtPosition(POS_DEFENSE) : nullptr;
    const IItemWindows* items = faces::Items();
    const CItem* tried = items ? items->GetPreviewItem(POS_DEFENSE) : nullptr;
    const CItem* armour = inShop && tried ? tried : worn;
    // An item of another kind in the armour position leaves the craft's model as it is, the same
    // as an empty position.
    if (!armour || armour->Kind != kEquipArmourKind) return 0;
    const ITEM_INFO* look = armour->ShapeItemNum ? itemwin::ItemInfo(armour->ShapeItemNum) : nullptr;
    // Reached both without a look item and when the look item's number is not known; the armour's
    // own number is then used.
    if (!look) look = itemwin::ItemInfo(static_cast<int32_t>(armour->ItemNum));
    return look ? static_cast<int32_t>(look->ImageNum) : 0;
}

// Both ends are excluded, so callers pass limits one pixel outside the area they mean.
bool EquipInOpen(int value, int low, int high)
{
    return value > low && value < high;
}
} // namespace

CEquipWindow::CEquipWindow(CItemWindow& owner)
    : m_Owner(owner), m_Pad(kEquipPadButtons, CRotationPad::LATCH_RELEASE::AnyRelease)
{
}

CEquipWindow::~CEquipWindow() = default;

HRESULT CEquipWindow::InitDeviceObjects()
{
    m_pBackground = MakeImage(FindImage("w_wi11"));
    m_pBackdrop = MakeImage(FindImage("w_w11"));
    m_pHint = MakeImage(FindImage("iFocus"));
    m_pPadIdle = MakeImage(FindImage("innom"));
    char name[32];
    // The names run from inven00 to inven14: the first digit is the button state, the second the
    // button, in the order of the pad's rectangles.
    for (int state = 0; state < 2; ++state)
        for (int button = 0; button < 5; ++button)
        {
            std::snprintf(name, sizeof(name), "inven%d%d", state, button);
            m_pPad[state][button] = MakeImage(FindImage(name));
        }
    // GaugeIndex returns 0 to 10, so the array needs eleven pictures, ig0 to ig10.
    for (int i = 0; i < static_cast<int>(m_pGauge.size()); ++i)
    {
        std::snprintf(name, sizeof(name), "ig%d", i);
        m_pGauge[i] = MakeImage(FindImage(name));
    }
    for (auto& font : m_pFonts)
    {
        font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 1, 256, 32, 0, 0);
        font->InitDeviceObjects(g_pD3DDevice);
    }
    m_pCloseButton = std::make_unique<CUIImageButton>();
    m_pCloseButton->SetGameData(m_pGameData);
    // The same picture serves all four button states, so the button looks alike whether or not it
    // is hovered or pressed.
    m_pCloseButton->SetImages("xclose", "xclose", "xclose", "xclose");
    return S_OK;
}

HRESULT CEquipWindow::RestoreDeviceObjects()
{
    for (CUIImage* image : {m_pBackground.get(), m_pBackdrop.get(), m_pHint.get(), m_pPadIdle.get()})
        if (image) image->RestoreDeviceObjects();
    for (auto& row : m_pPad)
        for (auto& image : row)
            if (image) image->RestoreDeviceObjects();
    for (auto& image : m_pGauge)
        if (image) image->RestoreDeviceObjects();
    for (auto& font : m_pFonts)
        if (font) font->RestoreDeviceObjects();
    if (m_pCloseButton) m_pCloseButton->RestoreDeviceObjects();
    PlaceButton();
    return S_OK;
}

HRESULT CEquipWindow::InvalidateDeviceObjects()
{
    for (CUIImage* image : {m_pBackground.get(), m_pBackdrop.get(), m_pHint.get(), m_pPadIdle.get()})
        if (image) image->InvalidateDeviceObjects();
    for (auto& row : m_pPad)
        for (auto& image : row)
            if (image) image->InvalidateDeviceObjects();
    for (auto& image : m_pGauge)
        if (image) image->InvalidateDeviceObjects();
    for (auto& font : m_pFonts)
        if (font) font->InvalidateDeviceObjects();
    if (m_pCloseButton) m_pCloseButton->InvalidateDeviceObjects();
    return S_OK;
}

// Fonts and button get their own delete call before they are destroyed, while the pictures are
// simply released. All pointers are null afterwards, so a restore does nothing for them until
// InitDeviceObjects has run again.
HRESULT CEquipWindow::DeleteDeviceObjects()
{
    InvalidateDeviceObjects();
    for (auto& font : m_pFonts)
        if (font) font->DeleteDeviceObjects();
    if (m_pCloseButton) m_pCloseButton->DeleteDeviceObjects();
    m_pBackground.reset();
    m_pBackdrop.reset();
    m_pHint.reset();
    m_pPadIdle.reset();
    for (auto& row : m_pPad)
        for (auto& image : row) image.reset();
    for (auto& image : m_pGauge) image.reset();
    for (auto& font : m_pFonts) font.reset();
    m_pCloseButton.reset();
    return S_OK;
}

// Needed after every change of m_nX or m_nY; otherwise the button would be drawn and hit at the
// old place.
void CEquipWindow::PlaceButton()
{
    if (m_pCloseButton) m_pCloseButton->SetBtnPosition(static_cast<float>(m_nX + 267), static_cast<float>(m_nY + 5));
}

// Only a change of the shown state moves the game main's block count: the item window also
// shows a sub-window that is already shown (a building lays them out again), and counting every
// show would leave the world blocked once they close.
void CEquipWindow::Show(int show, const POINT* at)
{
    // The old state is compared here, so m_bShown may be updated only after both tests.
    if (show && !m_bShown)
        itemwin::RaiseBlock();
    else if (!show && m_bShown)
        itemwin::ReleaseBlock();
    m_bShown = show ? 1 : 0;
    // A null position keeps the window where it is; a given one applies even when the call hides
    // the window.
    if (at)
    {
        m_nX = at->x;
        m_nY = at->y;
        PlaceButton();
    }
}

// The blink clock is not restarted, so a new hint joins the cycle at its current phase. The
// position is stored unchecked, and Render tests its range before using it.
void CEquipWindow::SetHint(int position)
{
    m_nHint = position;
}

// A position outside the table gives the corner 0, 0 instead of reading past its end.
POINT CEquipWindow::SlotCorner(int position)
{
    return position >= 0 && position < EQUIP_SLOT_COUNT ? kEquipSlots[position].Corner : POINT{0, 0};
}

// Takes a screen point and returns the slot under it, or -1 between the slots.
int CEquipWindow::SlotAt(POINT point) const
{
    const int x = point.x - m_nX;
    const int y = point.y - m_nY;
    for (int i = 0; i < EQUIP_SLOT_COUNT; ++i)
    {
        const POINT corner = kEquipSlots[i].Corner;
        // Each slot covers 29 pixels both ways from its corner: slot 0 at 12, 97 takes x 12 to 40
        // and y 97 to 125.
        if (EquipInOpen(x, corner.x - 1, corner.x + 29) && EquipInOpen(y, corner.y - 1, corner.y + 29)) return i;
    }
    return -1;
}

int CEquipWindow::HintAlpha() const
{
    if (m_nHint == EQUIP_HINT_NONE || m_fHintClock > kEquipHintVisible) return 0;
    // Falls linearly with the clock: 0 s gives 255, 0.375 s gives 127 and 0.75 s gives 0.
    return static_cast<int>((kEquipHintVisible - m_fHintClock) / kEquipHintVisible * 255.0f);
}

int CEquipWindow::GaugeIndex(float ratio)
{
    // Tenths of the load, rounded down: 0.75 gives 75 and then picture 7. An overload stays at
    // picture 10.
    return std::clamp(static_cast<int>(ratio * 100.0f) / 10, 0, 10);
}

const char* CEquipWindow::GetLoadText(int line) const
{
    // An invalid line or a font that does not exist gives an empty text rather than null.
    return line >= 0 && line < 2 && m_pFonts[line] ? m_pFonts[line]->GetText() : "";
}

void CEquipWindow::Render()
{
    if (!m_bShown) return;
    // The backdrop under the craft preview, then the panel.
    if (m_pBackdrop)
    {
        // Stretches the backdrop to 294 by 246 pixels whatever the picture's size; the lower limit
        // of 1 prevents a division by zero.
        m_pBackdrop->SetScale(294.0f / std::max(1, m_pBackdrop->GetImgWidth()), 246.0f / std::max(1, m_pBackdrop->GetImgHeight()));
        DrawImageAt(m_pBackdrop.get(), static_cast<float>(m_nX), static_cast<float>(m_nY + 19));
    }
    DrawImageAt(m_pBackground.get(), static_cast<float>(m_nX), static_cast<float>(m_nY));
    // Comes after the panel pictures, so the craft stands on them, and before the pad, icons and
    // texts, which are drawn over it.
    RenderPreview(nullptr);
    const int button = m_Pad.GetButton();
    // No active button shows the idle picture; otherwise state 1 picks the second row and every
    // other state the first.
    CUIImage* pad =
        button < 0 ? m_pPadIdle.get() : m_pPad[m_Pad.GetState() == 1 ? 1 : 0][static_cast<size_t>(button)].get();
    DrawImageAt(pad, static_cast<float>(m_nX + 234), static_cast<float>(m_nY + 218));
    if (CItemIconCache* icons = m_Owner.GetIconCache())
        for (int i = 0; i < EQUIP_SLOT_COUNT; ++i)
            if (const ITEM_SLOT* slot = m_Owner.GetEquipSlot(i))
            {
                // One icon object serves all slots, so it must be set and drawn for one slot
                // before the next.
                icons->SetIcon(slot->IconName, m_nX + kEquipSlots[i].Corner.x, m_nY + kEquipSlots[i].Corner.y, 1.0f);
                icons->Render();
            }
    // Drawn after the icons so that the blinking frame lies over an occupied slot too.
    if (const int alpha = HintAlpha(); alpha > 0 && m_pHint && m_nHint >= 0 && m_nHint < EQUIP_SLOT_COUNT)
    {
        m_pHint->SetColor(static_cast<DWORD>(alpha) << 24 | 0xFFFFFF);
        DrawImageAt(m_pHint.get(), static_cast<float>(m_nX + kEquipSlots[m_nHint].Corner.x),
                    static_cast<float>(m_nY + kEquipSlots[m_nHint].Corner.y));
    }
    RenderLoad();
    if (m_pCloseButton) m_pCloseButton->Render();
}

void CEquipWindow::RenderPreview(const POINT* at)
{
    IDirect3DDevice9* device = g_pD3DDevice;
    if (!device || !g_pMyGear) return;
    // Without a given point the anchor moves with the window, so the craft follows a drag.
    const POINT p = at ? *at : POINT{m_nX + kEquipPreviewPoint.x, m_nY + kEquipPreviewPoint.y};
    const float width = static_cast<float>(std::max(1, itemwin::ScreenWidth()));
    const float height = static_cast<float>(std::max(1, itemwin::ScreenHeight()));
    const EQUIP_PREVIEW_CAMERA& camera = EquipPreviewCamera(itemwin::ScreenHeight());
    // On a 1024 by 768 screen with the window at x 0, the anchor x is 61 and tx becomes about 8.88
    // - 57.59 = -48.71. The scale 0.0134 then brings it to about -0.65 in the -1 to 1 range of the
    // screen.
    const float tx = static_cast<float>(p.x) * camera.XPerWidth / width + camera.XOffset;
    const float ty = camera.YOffset - static_cast<float>(p.y) * camera.YPerHeight / height;
    D3DXMATRIX yaw, pitch, move, scale;
    D3DXMatrixRotationY(&yaw, g_pMyGear->Preview().GetPreviewYaw());
    D3DXMatrixRotationX(&pitch, g_pMyGear->Preview().GetPreviewPitch());
    D3DXMatrixTranslation(&move, tx, ty, kEquipPreviewDepth);
    D3DXMatrixScaling(&scale, camera.Scale, camera.Scale + 0.002f, camera.Scale);
    // The order matters: the craft turns about its own origin, is then moved, and the final scale
    // shrinks the translation too. Depth 33.35 becomes about 0.45 at scale 0.0134, which lies
    // within the 0 to 1 depth range.
    m_mPreview = yaw * pitch * move * scale;
    // The preview's matrix carries the whole projection: view and projection are identity meanwhile.
    D3DXMATRIX view, projection, identity;
    D3DXMatrixIdentity(&identity);
    // Lighting, depth test and the two transforms are saved here and put back at the end, because
    // the rest of the interface is drawn with them. A further state changed in between needs the
    // same treatment.
    DWORD lighting = FALSE, depth = FALSE;
    device->GetRenderState(D3DRS_LIGHTING, &lighting);
    device->GetRenderState(D3DRS_ZENABLE, &depth);
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_PROJECTION, &identity);
    // Resets depth to the farthest value, so nothing drawn earlier can hide the craft.
    device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    const bool inShop = GetAppGameState() == GAME_STATE_SHOP;
    const int32_t look = EquipPreviewLook(inShop);
    g_pMyGear->Preview().RenderPreviewModel(m_mPreview, look, inShop);
    // Uses m_mPreview and the same look number as the model, so that the fittings sit on the
    // armour actually shown.
    RenderPreviewFittings(look, camera.Scale);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetRenderState(D3DRS_LIGHTING, lighting);
    device->SetRenderState(D3DRS_ZENABLE, depth);
}

void CEquipWindow::RenderPreviewFittings(int32_t look, float scale)
{
    D3DXMATRIX mounts[4];
    const bool attachment = g_pMyGear->Preview().GetPreviewFittings(look, mounts);
    // Each mount is first placed on the craft and then carried through the preview matrix. This
    // happens before the effect manager test, so the mounts are current even without one.
    for (size_t slot = 0; slot < m_mMounts.size(); ++slot) m_mMounts[slot] = mounts[slot] * m_mPreview;
    if (!g_pEffectManager) return;
    if (attachment)
    {
        char name[16];
        // Attachment number 3 gives the model name 03.obj.
        std::snprintf(name, sizeof(name), "0%d.obj", GetUnitAttachmentNumber(g_pMyGear->Pilot().UnitKind()));
        g_pEffectManager->DrawPreviewModel(name, m_mPreview);
    }
    // The effect pass of this frame handed the craft its weapon models and particles by mount.
    for (int i = 0; i < g_pMyGear->Equipment().GetAttachedEffectModelCount(); ++i)
    {
        const ATTACHED_EFFECT_MODEL* record = g_pMyGear->Equipment().GetAttachedEffectModel(i);
        CEffectEntry* entry = g_pMyGear->Equipment().FindAttachedEffect(i);
        // A record without an effect, or with a slot outside the mounts, is skipped, as its slot
        // indexes the matrix array directly.
        if (record && entry && record->nSlot >= 0 && record->nSlot < static_cast<int>(m_mMounts.size()))
            g_pEffectManager->DrawPreviewObject(*entry, m_mMounts[static_cast<size_t>(record->nSlot)]);
    }
    for (int slot = 0; slot < static_cast<int>(m_mMounts.size()); ++slot)
        g_pEffectManager->DrawPreviewParticles(slot, nullptr, &m_mMounts[static_cast<size_t>(slot)], scale);
    // The particles have been drawn for every mount by now; clearing them keeps them from being
    // drawn again with the next preview.
    g_pEffectManager->ClearPreviewParticles();
}

void CEquipWindow::RenderLoad()
{
    const CHARACTER_INFO* own = itemwin::OwnCharacter();
    // Fuel counts up to 300, so the maximum load runs from 300 for no fuel or no character up to
    // 18300.
    const int fuel = own ? std::min<int>(own->TotalGearStat.FuelPart, 300) : 0;
    const int maximum = 60 * fuel + 300;
    const float weight = g_pItemStore ? g_pItemStore->GetEquippedWeight() : 0.0f;
    // Fuel 10 gives a maximum of 900, so a weight of 450 shows 50% and gauge picture 5. A weight
    // of 1350 shows 150%, since the text is not limited, while the gauge stays at picture 10.
    const float ratio = weight / static_cast<float>(maximum);
    char text[64];
    std::snprintf(text, sizeof(text), "装载量: %d%%", static_cast<int>(ratio * 100.0f));
    if (m_pFonts[0]) m_pFonts[0]->DrawText(static_cast<float>(m_nX + 46), static_cast<float>(m_nY + 226), itemwin::kWindowTextColour, text);
    std::snprintf(text, sizeof(text), "(%dKg/%dKg)", static_cast<int>(weight), maximum);
    if (m_pFonts[1]) m_pFonts[1]->DrawText(static_cast<float>(m_nX + 46), static_cast<float>(m_nY + 241), itemwin::kWindowTextColour, text);
    DrawImageAt(m_pGauge[GaugeIndex(ratio)].get(), static_cast<float>(m_nX + 11), static_cast<float>(m_nY + 206));
}

void CEquipWindow::Tick()
{
    // A hidden window neither turns the craft nor advances the hint's blinking.
    if (!m_bShown) return;
    // The angles are the own craft's: the cash shop's pad turns the same preview.
    if (g_pMyGear)
    {
        m_fYaw = g_pMyGear->Preview().GetPreviewYaw();
        m_fPitch = g_pMyGear->Preview().GetPreviewPitch();
    }
    m_Pad.Turn(m_fYaw, m_fPitch);
    if (g_pMyGear)
    {
        g_pMyGear->Preview().SetPreviewYaw(m_fYaw);
        g_pMyGear->Preview().SetPreviewPitch(m_fPitch);
    }
    if (m_nHint != EQUIP_HINT_NONE)
    {
        // The clock runs just past the period and then starts again at 0, which begins the next
        // fade.
        if (m_fHintClock <= kEquipHintPeriod)
            m_fHintClock += itemwin::FrameSeconds();
        else
            m_fHintClock = 0.0f;
    }
}

int CEquipWindow::PadMessage(UINT msg, POINT point)
{
    // The pad's rectangles are relative to the window, so the point is converted first.
    const ROTATION_PAD_RESULT result = m_Pad.OnMessage(msg, {point.x - m_nX, point.y - m_nY});
    if (result == ROTATION_PAD_RESULT::Reset)
    {
        m_fPitch = CRotationPad::kResetPitch;
        m_fYaw = CRotationPad::kResetYaw;
        // The angles must also reach the craft object, since the next tick reads them back from
        // there and would otherwise undo the reset.
        if (g_pMyGear)
        {
            g_pMyGear->Preview().SetPreviewPitch(m_fPitch);
            g_pMyGear->Preview().SetPreviewYaw(m_fYaw);
        }
    }
    return result == ROTATION_PAD_RESULT::Passed ? UI_MESSAGE_NOT_CONSUMED : UI_MESSAGE_CONSUMED;
}

int CEquipWindow::HandleMessage(UINT msg, WPARAM, LPARAM lParam, int)
{
    if (!m_bShown) return UI_MESSAGE_NOT_CONSUMED;
    const POINT point = itemwin::PointOf(lParam);
    const int width = m_pBackground ? m_pBackground->GetImgWidth() : 0;
    const int height = m_pBackground ? m_pBackground->GetImgHeight() : 0;
    // The edges count as inside. Without a background picture the size is 0 and only the corner
    // point itself matches.
    const bool inside = point.x >= m_nX && point.x <= m_nX + width && point.y >= m_nY && point.y <= m_nY + height;
    // The pad is asked before the inside test, so it also sees moves and releases outside the
    // window. What it consumes neither starts a drag nor reaches a slot.
    if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP)
        if (PadMessage(msg, point) == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    switch (msg)
    {
    case WM_MOUSEMOVE:
    {
        // A fast drag can take the pointer off the window, so moves outside still count while
        // dragging.
        if (!inside && !m_bDragging) return UI_MESSAGE_NOT_CONSUMED;
        if (m_pCloseButton) m_pCloseButton->OnMouseMove(point.x, point.y);
        if (m_bDragging)
        {
            // The grab offset keeps the pressed point under the pointer: grabbed 50 pixels from
            // the left edge, a move to x 170 puts the window at 120.
            m_nX = point.x - m_Grab.x;
            m_nY = point.y - m_Grab.y;
            PlaceButton();
            return UI_MESSAGE_CONSUMED;
        }
        // Both tooltips are cleared first, so leaving a slot or changing from an item to a text
        // leaves no old one behind.
        itemwin::SetToolTip(0, 0, nullptr);
        m_Owner.SetTooltipItem(nullptr, 0, 0, 0);
        // While an item is carried, no tooltip is set and the move is passed on to other handlers.
        if (m_Owner.GetPickedItem()) return UI_MESSAGE_NOT_CONSUMED;
        const int slot = SlotAt(point);
        if (slot < 0) return UI_MESSAGE_CONSUMED;
        // A filled slot shows its item, an empty one its hint text; slot 6 has no text and shows
        // nothing when empty.
        if (const ITEM_SLOT* record = m_Owner.GetEquipSlot(slot))
            m_Owner.SetTooltipItem(record, point.x, point.y, 0);
        else if (kEquipSlots[slot].Hint)
            itemwin::SetToolTip(point.x, point.y, kEquipSlots[slot].Hint);
        return UI_MESSAGE_CONSUMED;
    }
    case WM_LBUTTONDOWN:
    {
        if (!inside && !m_bDragging) return UI_MESSAGE_NOT_CONSUMED;
        m_Owner.BringSubWindowToFront(SUBWINDOW_EQUIP);
        // Tested before the title strip, because the button lies within it and a press would
        // otherwise start a drag.
        if (m_pCloseButton && m_pCloseButton->OnLButtonDown(point.x, point.y)) return UI_MESSAGE_CONSUMED;
        // The strip's lower edge still drags.
        if (point.y - m_nY <= kEquipTitleHeight)
        {
            m_bDragging = 1;
            m_Grab = {point.x - m_nX, point.y - m_nY};
            itemwin::SetToolTip(0, 0, nullptr);
            m_Owner.SetTooltipItem(nullptr, 0, 0, 0);
            m_Owner.ToggleItemSelection(nullptr);
            return UI_MESSAGE_CONSUMED;
        }
        const int slot = SlotAt(point);
        if (ITEM_SLOT* record = slot >= 0 ? m_Owner.GetEquipSlot(slot) : nullptr)
        {
            if (itemwin::IsTrading())
                itemwin::OpenBox("安装的道具不能交易", 39);
            else
            {
                // The grab point is measured from one pixel outside the slot's corner: in slot 1
                // at 255, 97 a press at 260, 100 in the window gives 6, 4.
                const POINT grab{point.x - m_nX - (kEquipSlots[slot].Corner.x - 1), point.y - m_nY - (kEquipSlots[slot].Corner.y - 1)};
                m_Owner.PickUpItem(record, &grab);
            }
        }
        return inside ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONUP:
    {
        // Ends the drag before the button is tested, so a drag released over the button does not
        // close the window.
        if (m_bDragging)
        {
            m_bDragging = 0;
            return UI_MESSAGE_CONSUMED;
        }
        if (m_pCloseButton && m_pCloseButton->OnLButtonUp(point.x, point.y))
        {
            // Closing goes through the owner rather than hiding the window here.
            m_Owner.ToggleEquipWindow();
            itemwin::PlayClick();
            return UI_MESSAGE_CONSUMED;
        }
        const PICKED_ITEM* picked = m_Owner.GetPickedItem();
        // The quick-slot bar takes a drop over it, and its own slot at the pointer waits for it.
        if (itemwin::IsQuickSlotDragging() || itemwin::IsOverQuickSlotBar(point)) return UI_MESSAGE_NOT_CONSUMED;
        // Only an item carried from the inventory is handled here; a worn item picked up in this
        // window stays carried for other handlers.
        if (inside && picked && picked->Source == PICKED_FROM_INVENTORY)
        {
            const int slot = SlotAt(point);
            // MoveItem gets only the target slot, so it runs before the carry is ended. A release
            // between the slots just ends the carry.
            if (slot >= 0) m_Owner.MoveItem(slot);
            m_Owner.PickUpItem(nullptr, nullptr);
            itemwin::SetToolTip(0, 0, nullptr);
            m_Owner.SetTooltipItem(nullptr, 0, 0, 0);
        }
        // The release is passed on even after a drop.
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_MOUSEWHEEL:
    {
        // For the wheel message lParam holds screen coordinates, unlike the other mouse messages,
        // so the cursor is asked for instead. The wheel is consumed over the panel although
        // nothing scrolls there.
        const POINT cursor = itemwin::CursorPoint();
        const bool over = cursor.x >= m_nX && cursor.x <= m_nX + width && cursor.y >= m_nY && cursor.y <= m_nY + height;
        return over ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    default: return UI_MESSAGE_NOT_CONSUMED;
    }
}
