/*
 * Lays out, scrolls and draws a block of text through a fixed row of font slots, with slot 0 for
 * the title and the rest as a window onto the body lines. Create makes the slots and the scroll
 * bar; SetSlot and Layout then place them. The text is kept apart from the slots, and UpdateScroll
 * must follow a change of body lines, since the bar learns their number nowhere else. Render
 * copies lines into the slots from the scroll position on. The mouse handlers only move the bar,
 * whose owner flag marks a running drag.
 */
#include "windows/missions/MissionTextBox.h"

#include "core/ColorText.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "ui/ScrollBars.h"
#include "ui/TextureFont.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kMissionTextTrackWidth = 11;
constexpr int kMissionTextGrabMargin = 100;
} // namespace

// Constructor and destructor are defined here because the header only forward-declares the font
// and the scroll bar, and unique_ptr needs the full types to destroy them.
CMissionTextBox::CMissionTextBox() = default;

CMissionTextBox::~CMissionTextBox()
{
    CMissionTextBox::DeleteDeviceObjects();
}

// Both arrays must hold slotCount entries. Slots are appended, while the bar is made once, from
// the slotCount of the first call; call DeleteDeviceObjects before building a different set.
void CMissionTextBox::Create(int slotCount, const int* flags, const int* sizes)
{
    for (int i = 0; i < slotCount; ++i)
    {
        auto slot = std::make_unique<LINE_SLOT>();
        slot->nSlot = i;
        slot->nX = slot->nY = 0;
        slot->dwColour = 0;
        std::memset(slot->szText, 0, sizeof(slot->szText));
        slot->pFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), sizes[i], flags[i], 0, 1024, 32, 0, 0);
        slot->pFont->InitDeviceObjects(GetAppDevice());
        m_Slots.push_back(std::move(slot));
    }
    if (!m_pScrollBar)
    {
        m_pScrollBar = std::make_unique<CStepScrollBar>();
        // Only the body slots count as shown at once, so that the last step shows the last body
        // lines; made with every slot, title included, the scroll would stop one line early and
        // never show a long text's last line.
        m_pScrollBar->Create(std::max(1, slotCount - 1), "c_scrlb");
    }
}

void CMissionTextBox::SetSlot(int slot, int x, int y, uint32_t colour)
{
    if (slot < 0 || slot >= GetSlotCount()) return;
    m_Slots[slot]->nX = x;
    m_Slots[slot]->nY = y;
    m_Slots[slot]->dwColour = colour;
}

// The track is offset from the box corner, while the wheel area is a square starting at the corner
// itself. With x 100, y 50, trackX 300, trackY 20 and wheelSize 280 the track starts at 400, 70
// and the wheel works from 100, 50 to 380, 330.
void CMissionTextBox::Layout(float x, float y, float trackLength, float trackX, float trackY, float wheelSize)
{
    if (!m_pScrollBar) return;
    const float tx = x + trackX, ty = y + trackY;
    m_pScrollBar->SetTrack(tx, ty, static_cast<float>(kMissionTextTrackWidth), trackLength);
    m_pScrollBar->SetWheelArea(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + wheelSize),
                               static_cast<int>(y + wheelSize));
    m_pScrollBar->SetThumbAreaAroundThumb(kMissionTextGrabMargin);
}

void CMissionTextBox::UpdateScroll()
{
    if (m_pScrollBar) m_pScrollBar->SetRange(static_cast<int>(m_BodyLines.size()));
}

void CMissionTextBox::Clear()
{
    for (auto& slot : m_Slots)
        std::strcpy(slot->szText, " ");
    m_TitleLines.clear();
    m_BodyLines.clear();
}

int CMissionTextBox::WrapText(int slot, const std::string& text, std::vector<std::string>& lines, int width) const
{
    if (slot < 0 || slot >= GetSlotCount()) return 0;
    CTextureFont& font = *m_Slots[slot]->pFont;
    WrapColoredText(text, width, lines,
                    [&font](std::string_view piece) {
                        SIZE size{};
                        // The piece is a view without a terminator, so it is copied into a string
                        // before it is passed as C text.
                        font.GetTextExtent(&size, std::string(piece).c_str());
                        return static_cast<int>(size.cx);
                    },
                    0);
    return 1;
}

HRESULT CMissionTextBox::RestoreDeviceObjects()
{
    for (auto& slot : m_Slots)
        slot->pFont->RestoreDeviceObjects();
    if (m_pScrollBar) m_pScrollBar->RestoreDeviceObjects();
    return S_OK;
}

HRESULT CMissionTextBox::InvalidateDeviceObjects()
{
    for (auto& slot : m_Slots)
        slot->pFont->InvalidateDeviceObjects();
    if (m_pScrollBar) m_pScrollBar->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CMissionTextBox::DeleteDeviceObjects()
{
    for (auto& slot : m_Slots)
        slot->pFont->DeleteDeviceObjects();
    m_Slots.clear();
    if (m_pScrollBar) m_pScrollBar->DeleteDeviceObjects();
    m_pScrollBar.reset();
    return S_OK;
}

void CMissionTextBox::DrawSlot(LINE_SLOT& slot, const std::string& text)
{
    // Create zeroes szText and at most 1023 bytes are copied, so the last byte stays zero and ends
    // a cut text.
    std::strncpy(slot.szText, text.c_str(), sizeof(slot.szText) - 1);
    slot.pFont->DrawText(static_cast<float>(slot.nX), static_cast<float>(slot.nY), slot.dwColour, slot.szText);
}

void CMissionTextBox::Render()
{
    if (!m_Slots.empty())
        for (const std::string& line : m_TitleLines)
            DrawSlot(*m_Slots[0], line);
    size_t line = static_cast<size_t>(GetFirstLine());
    for (size_t slot = 1; slot < m_Slots.size() && line < m_BodyLines.size(); ++slot, ++line)
        DrawSlot(*m_Slots[slot], m_BodyLines[line]);
    if (m_pScrollBar) m_pScrollBar->Render();
}

int CMissionTextBox::OnMouseWheel(int x, int y, WPARAM wParam, LPARAM)
{
    if (!m_pScrollBar || !m_pScrollBar->IsInWheelArea(x, y)) return 0;
    // The cast to short restores the sign of the wheel delta: 0xFF88 becomes -120.
    m_pScrollBar->OnWheel(static_cast<short>(HIWORD(wParam)));
    return 1;
}

int CMissionTextBox::OnLButtonDown(int x, int y)
{
    if (!m_pScrollBar || !m_pScrollBar->HitThumb(x, y)) return 0;
    m_pScrollBar->SetOwnerFlag(1);
    return 1;
}

int CMissionTextBox::OnMouseMove(int x, int y)
{
    if (!m_pScrollBar || !m_pScrollBar->GetOwnerFlag()) return 0;
    // Leaving the grab area ends the drag, so coming back needs a new press on the thumb.
    if (!m_pScrollBar->IsInThumbArea(x, y))
    {
        m_pScrollBar->SetOwnerFlag(0);
        return 0;
    }
    m_pScrollBar->DragThumb(x, y);
    return 1;
}

int CMissionTextBox::OnLButtonUp(int, int)
{
    if (!m_pScrollBar || !m_pScrollBar->GetOwnerFlag()) return 0;
    m_pScrollBar->SetOwnerFlag(0);
    return 1;
}

int CMissionTextBox::GetFirstLine() const
{
    return m_pScrollBar ? m_pScrollBar->GetPosition() : 0;
}

void CMissionTextBox::SetFirstLine(int step)
{
    if (m_pScrollBar) m_pScrollBar->SetPosition(step);
}

const char* CMissionTextBox::GetSlotText(int slot) const
{
    return slot >= 0 && slot < GetSlotCount() ? m_Slots[slot]->szText : "";
}
