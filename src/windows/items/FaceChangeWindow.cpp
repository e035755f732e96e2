/*
 * Lets the player pick one of twelve pilot faces and spend a card item on the change.
 * InitDeviceObjects fills the two rows and fixes the window's corner, and the buttons, pictures
 * and hit areas are offsets from that corner. Open stores the card's unique number, a left press
 * in WndProc records the picked row, slot and face, and a release on the change button runs
 * SendChange, which sends card and face together. Drawing and hit testing share the place
 * constants and the scroll positions, so a layout change has to suit both. Render and WndProc do
 * nothing while m_bOpen is 0, and Tick clears it outside a city.
 */
#include "windows/items/FaceChangeWindow.h"

#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "ui/ImageButton.h"
#include "ui/ImageSources.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/items/ItemWindowHost.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr int kFaceWidth = 487;
constexpr int kFaceHeight = 166;
// Five of a row's six faces show at once, so a row's scroll position is either 0 or 1.
constexpr int kFaceVisible = 5;
constexpr int kFaceFacesPerRow = 6;
constexpr int kFaceSlotStep = 69;
constexpr int kFacePictureLeft = 91;
constexpr int kFaceUpperY = 42;
constexpr int kFaceLowerY = 138;
constexpr DWORD kFaceNameColour = 43263;
constexpr int kFaceInventoryLayout = 1;

struct FACE_FACE_NAME
{
    int Face;
    const char* Name;
};
const FACE_FACE_NAME kFaceFaceNames[] = {
    {0, "爱斯"},   {1, "杰妮弗"}, {2, "伊莱斯"}, {3, "丽纳"},   {4, "耶娜"},   {5, "阿里斯"},
    {100, "马尔"}, {101, "迈克尔"}, {102, "汉莫"}, {103, "阿提"}, {104, "瑞恩"}, {105, "巴图斯"},
};

// Offsets from the window's corner, indexed by the BUTTON enum as the image names below are; a new
// button needs an entry at the same index in both tables.
const POINT kFaceButtonPlaces[] = {{438, 41}, {60, 41}, {438, 137}, {60, 137}, {136, 243}, {244, 243}};
const char* const kFaceButtonImages[] = {"crightB", "cleftB", "crightB", "cleftB", "cchangeB", "ccancel"};

bool FaceInArea(POINT p, int left, int top, int bottom)
{
    // The borders themselves do not count. The width, 436 - 91 = 345, is exactly five steps of 69
    // pixels, so a point inside gives a slot from 0 to 4.
    return p.x > left + kFacePictureLeft && p.x < left + 436 && p.y > top && p.y < bottom;
}
} // namespace

const char* GetPilotFaceName(int face)
{
    // Returns a pointer to a literal, or to an empty string for a number not in the table, so
    // callers can copy the result without a null test.
    for (const FACE_FACE_NAME& entry : kFaceFaceNames)
        if (entry.Face == face) return entry.Name;
    return "";
}

CFaceChangeWindow::CFaceChangeWindow() = default;

CFaceChangeWindow::~CFaceChangeWindow() = default;

void CFaceChangeWindow::BuildFaces(std::vector<FACE_ENTRY>& row, int first)
{
    if (!row.empty()) return;
    for (int face = first; face < first + kFaceFacesPerRow; ++face)
    {
        FACE_ENTRY entry;
        char name[16];
        // The picture name is the face number padded to three digits: face 3 gives "c003", face
        // 105 gives "c105".
        std::snprintf(name, sizeof(name), "c%03d", face);
        entry.pImage = MakeImage(FindImage(name));
        // Copies at most 19 bytes into the zero-filled 20-byte field, so the name stays terminated
        // even when it is cut.
        std::strncpy(entry.Name, GetPilotFaceName(face), sizeof(entry.Name) - 1);
        entry.Face = face;
        row.push_back(std::move(entry));
    }
}

HRESULT CFaceChangeWindow::InitDeviceObjects()
{
    BuildFaces(m_Upper, 0);
    BuildFaces(m_Lower, 100);
    m_pBackground = MakeImage(FindImage("cchangeBG"));
    m_pMarker = MakeImage(FindImage("csel"));
    for (int i = 0; i < BUTTON_COUNT; ++i)
    {
        m_pButtons[i] = std::make_unique<CUIImageButton>();
        m_pButtons[i]->SetGameData(m_pGameData);
        m_pButtons[i]->LoadImages(kFaceButtonImages[i]);
    }
    for (auto& font : m_pNameFont)
    {
        font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 0, 128, 32, 0, 0);
        font->InitDeviceObjects(g_pD3DDevice);
    }
    // Half of the spare width goes to the left: on a screen 1024 wide, (1024 - 487) / 2 = 268. The
    // corner is worked out here alone; PlaceButtons and drawing only read it.
    m_nLeft = (itemwin::ScreenWidth() - kFaceWidth) / 2;
    m_nTop = (itemwin::ScreenHeight() - kFaceHeight) / 2;
    PlaceButtons();
    return S_OK;
}

void CFaceChangeWindow::PlaceButtons()
{
    for (int i = 0; i < BUTTON_COUNT; ++i)
        if (m_pButtons[i])
            m_pButtons[i]->SetBtnPosition(static_cast<float>(m_nLeft + kFaceButtonPlaces[i].x),
                                          static_cast<float>(m_nTop + kFaceButtonPlaces[i].y));
}

HRESULT CFaceChangeWindow::RestoreDeviceObjects()
{
    for (CUIImage* image : {m_pBackground.get(), m_pMarker.get()})
        if (image) image->RestoreDeviceObjects();
    for (auto* row : {&m_Upper, &m_Lower})
        for (FACE_ENTRY& entry : *row)
            if (entry.pImage) entry.pImage->RestoreDeviceObjects();
    for (auto& button : m_pButtons)
        if (button) button->RestoreDeviceObjects();
    for (auto& font : m_pNameFont)
        if (font) font->RestoreDeviceObjects();
    PlaceButtons();
    return S_OK;
}

HRESULT CFaceChangeWindow::InvalidateDeviceObjects()
{
    for (CUIImage* image : {m_pBackground.get(), m_pMarker.get()})
        if (image) image->InvalidateDeviceObjects();
    for (auto* row : {&m_Upper, &m_Lower})
        for (FACE_ENTRY& entry : *row)
            if (entry.pImage) entry.pImage->InvalidateDeviceObjects();
    for (auto& button : m_pButtons)
        if (button) button->InvalidateDeviceObjects();
    for (auto& font : m_pNameFont)
        if (font) font->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CFaceChangeWindow::DeleteDeviceObjects()
{
    // Invalidation has to come first, while the images, buttons and fonts still exist; the resets
    // below destroy them.
    InvalidateDeviceObjects();
    for (auto& button : m_pButtons)
        if (button) button->DeleteDeviceObjects();
    for (auto& font : m_pNameFont)
        if (font) font->DeleteDeviceObjects();
    m_pBackground.reset();
    m_pMarker.reset();
    for (auto* row : {&m_Upper, &m_Lower})
        for (FACE_ENTRY& entry : *row) entry.pImage.reset();
    for (auto& button : m_pButtons) button.reset();
    for (auto& font : m_pNameFont) font.reset();
    return S_OK;
}

void CFaceChangeWindow::Open(int open, uint64_t cardUniqueNumber)
{
    m_bOpen = open;
    // The number is kept for SendChange, which runs later from a button release and has no other
    // way to learn which card opened the window.
    m_uCard = cardUniqueNumber;
    if (!open) return;
    // The inventory is opened along with this window, if the HUD exists. Closing this window does
    // not close the inventory.
    if (IHudWindows* main = faces::Hud()) main->OpenInventory(1, kFaceInventoryLayout);
}

void CFaceChangeWindow::SendChange()
{
    // Before a face is picked the request would carry face 0 and spend the card on a face the
    // player never chose: nothing goes out until one is picked.
    if (m_nSelectedSlot < 0) return;
    // The narrowing to one byte loses nothing, since the highest face number in the rows is 105.
    // The window stays open after sending.
    itemwin::SendField(
        FieldRequests::ItemUseCardItemChangePilotFace(m_uCard, static_cast<uint8_t>(m_nSelectedFace)));
    SetAppRequestEnable(false);
}

void CFaceChangeWindow::Tick()
{
    if (m_bOpen && !itemwin::CityMode()) m_bOpen = 0;
}

void CFaceChangeWindow::RenderRow(const std::vector<FACE_ENTRY>& row, int scroll, int pictureY, int nameY)
{
    // Slot j shows the face at scroll + j. The second condition ends the loop early for a row with
    // fewer faces than slots, so an empty row draws nothing.
    for (int j = 0; j < kFaceVisible && scroll + j < static_cast<int>(row.size()); ++j)
    {
        const FACE_ENTRY& entry = row[static_cast<size_t>(scroll + j)];
        DrawImageAt(entry.pImage.get(), static_cast<float>(m_nLeft + kFacePictureLeft + kFaceSlotStep * j), static_cast<float>(m_nTop + pictureY));
        CTextureFont* font = m_pNameFont[j].get();
        if (!font) continue;
        SIZE size{};
        font->GetTextExtent(&size, entry.Name);
        // Centres the name on the middle of its slot, 123 + 69 * j. A name 40 pixels wide in slot
        // 1 starts at 123 + 69 - 20 = 172.
        font->DrawText(static_cast<float>(m_nLeft + 123 + kFaceSlotStep * j - size.cx / 2), static_cast<float>(m_nTop + nameY),
                       kFaceNameColour, entry.Name);
    }
}

void CFaceChangeWindow::Render()
{
    if (!m_bOpen) return;
    DrawImageAt(m_pBackground.get(), static_cast<float>(m_nLeft), static_cast<float>(m_nTop));
    for (auto& button : m_pButtons)
        if (button) button->Render();
    // The five name fonts serve one row, then the other.
    RenderRow(m_Upper, m_nUpperScroll, kFaceUpperY, 109);
    RenderRow(m_Lower, m_nLowerScroll, kFaceLowerY, 205);
    // The slot is -1 until a face is picked, so no marker shows before that. Row 1 is the upper
    // row and row 0 the lower one.
    if (m_nSelectedSlot >= 0)
        DrawImageAt(m_pMarker.get(), static_cast<float>(m_nLeft + kFacePictureLeft + kFaceSlotStep * m_nSelectedSlot),
                    static_cast<float>(m_nTop + (m_nSelectedRow ? kFaceUpperY : kFaceLowerY)));
}

int CFaceChangeWindow::WndProc(UINT msg, WPARAM, LPARAM lParam)
{
    if (!m_bOpen) return UI_MESSAGE_NOT_CONSUMED;
    const POINT p = itemwin::PointOf(lParam);
    switch (msg)
    {
    case WM_MOUSEMOVE:
        for (auto& button : m_pButtons)
            if (button) button->OnMouseMove(p.x, p.y);
        // The move is left unconsumed so that other windows can react to the pointer as well.
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        // Buttons are asked before the faces, and a press taken by a button leaves the selection
        // alone.
        for (auto& button : m_pButtons)
            if (button && button->OnLButtonDown(p.x, p.y)) return UI_MESSAGE_CONSUMED;
        int row = -1;
        if (FaceInArea(p, m_nLeft, m_nTop + kFaceUpperY, m_nTop + 125))
            row = 1;
        else if (FaceInArea(p, m_nLeft, m_nTop + kFaceLowerY, m_nTop + 221))
            row = 0;
        if (row < 0) return UI_MESSAGE_NOT_CONSUMED;
        // Turns the offset into a slot: a point 300 pixels right of the corner gives (300 - 91) /
        // 69 = 3. The row's scroll position is then added to find the face.
        const int slot = (p.x - m_nLeft - kFacePictureLeft) / kFaceSlotStep;
        const std::vector<FACE_ENTRY>& faces = row ? m_Upper : m_Lower;
        const int index = slot + (row ? m_nUpperScroll : m_nLowerScroll);
        // Guards the lookup below: a slot with no face behind it changes nothing, though the press
        // is still consumed.
        if (slot < kFaceVisible && index < static_cast<int>(faces.size()))
        {
            m_nSelectedRow = row;
            m_nSelectedSlot = slot;
            m_nSelectedFace = faces[static_cast<size_t>(index)].Face;
        }
        return UI_MESSAGE_CONSUMED;
    }
    case WM_LBUTTONUP:
    {
        int released = -1;
        // The loop runs on after a hit so that each button hears of the release and can drop its
        // pressed state.
        for (int i = 0; i < BUTTON_COUNT; ++i)
            if (m_pButtons[i] && m_pButtons[i]->OnLButtonUp(p.x, p.y)) released = i;
        switch (released)
        {
        // Scrolling right stops once the last face shows: at 0, 0 + 5 < 6 allows a step to 1, and
        // there 1 + 5 < 6 fails.
        case UPPER_RIGHT: if (m_nUpperScroll + kFaceVisible < kFaceFacesPerRow) ++m_nUpperScroll; break;
        case UPPER_LEFT: if (m_nUpperScroll > 0) --m_nUpperScroll; break;
        case LOWER_RIGHT: if (m_nLowerScroll + kFaceVisible < kFaceFacesPerRow) ++m_nLowerScroll; break;
        case LOWER_LEFT: if (m_nLowerScroll > 0) --m_nLowerScroll; break;
        case CHANGE: SendChange(); break;
        case CANCEL: m_bOpen = 0; break;
        default: return UI_MESSAGE_NOT_CONSUMED;
        }
        return UI_MESSAGE_CONSUMED;
    }
    default: return UI_MESSAGE_NOT_CONSUMED;
    }
}
