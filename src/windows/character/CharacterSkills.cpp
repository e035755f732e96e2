// The character window's skill lists: the skill page and the city skill-shop grid, picking and
// using skills, the toggle and exclusive-skill ends, and the throw-away request.
#include "windows/character/CharacterInfoWindow.h"

#include "core/GbkText.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/ItemWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/ShopWindows.h"
#include "interface/Interface.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "ui/ScrollBars.h"
#include "ui/TextFit.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/character/CharacterInfoInternal.h"
#include "world/MyGear.h"
#include "world/Skill.h"
#include "world/SkillManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int kSkillRowsShown = 10;
constexpr int kShopRowsShown = 5;
constexpr int kThumbTrackLength = 326;
constexpr int32_t kExclusiveSkill = 7822010;
constexpr int32_t kExclusiveTriggers[2] = {7820050, 7821040};
constexpr int kShopEndBox = 92;
constexpr uint16_t kAGearBits = 0x0F00;

bool IsPersonalShopSkill(const ITEM_INFO* info)
{
    if (!info) return false;
    return std::any_of(std::begin(info->ParamKind), std::end(info->ParamKind), [](uint8_t kind)
                       { return kind == SKILL_SHOP_PARAMS[0] || kind == SKILL_SHOP_PARAMS[1]; });
}

void FillSkillSlot(SKILL_SLOT& slot, CSkill* skill)
{
    std::snprintf(slot.szIconName, sizeof(slot.szIconName), "%08d", skill->GetEffectNumber() / 10 * 10);
    CopyGbkText(slot.szName, sizeof(slot.szName), skill->GetName());
    slot.pSkill = skill;
}

CSkillManager* OwnSkills()
{
    return g_pMyGear ? g_pMyGear->GetSkillManager() : nullptr;
}
} // namespace

bool SkillCell(int32_t skillNumber, int& category, int& row)
{
    category = skillNumber / 1000 % 10;
    row = skillNumber % 1000 / 10 - 1;
    return category >= 0 && category < SKILL_CATEGORIES && row >= 0;
}

int CCharacterInfoWindow::GetMaxSkillRow() const
{
    const CSkillManager* skills = OwnSkills();
    int largest = 0, category = 0, row = 0;
    if (skills)
        for (const auto& [number, skill] : skills->GetOwnSkills())
            if (SkillCell(number, category, row)) largest = std::max(largest, row);
    return largest;
}

void CCharacterInfoWindow::ShowSkillIcons()
{
    if (m_pSkillShopScrollBar) m_pSkillShopScrollBar->SetItemCount(GetMaxSkillRow());
    for (SKILL_SLOT& slot : m_SkillShopSlots) slot = SKILL_SLOT{};
    for (SKILL_SLOT& slot : m_SkillPageSlots) slot = SKILL_SLOT{};
    const CSkillManager* skills = OwnSkills();
    if (!skills) return;
    int category = 0, row = 0;
    for (const auto& [number, skill] : skills->GetOwnSkills())
    {
        // A skill whose definition is not known yet is not listed.
        if (!skill || !skill->GetInfo() || !SkillCell(number, category, row)) continue;
        const int cell = category * 10 + row - m_nSkillScroll;
        if (row >= m_nSkillScroll && row < m_nSkillScroll + kShopRowsShown) FillSkillSlot(m_SkillShopSlots[cell], skill);
        if (row >= m_nSkillScroll && row < m_nSkillScroll + kSkillRowsShown) FillSkillSlot(m_SkillPageSlots[cell], skill);
    }
}

void CCharacterInfoWindow::SetSkillScroll(int scroll)
{
    scroll = std::clamp(scroll, 0, GetMaxSkillRow());
    if (scroll == m_nSkillScroll) return;
    m_nSkillScroll = scroll;
    ShowSkillIcons();
}

int CCharacterInfoWindow::SkillThumbStep() const
{
    const int largest = GetMaxSkillRow();
    return largest > 0 ? kThumbTrackLength / largest : 0;
}

int CCharacterInfoWindow::SkillCellAt(int x, int y) const
{
    if (x <= 31 || x >= 483 || y <= 217 || y >= 577) return -1;
    const int column = (x - 31) / 113, row = (y - 217) / 36;
    if (column > 3 || row > 9 || x >= 61 + 113 * column || y >= 247 + 36 * row) return -1;
    return column * 10 + row;
}

void CCharacterInfoWindow::RenderSkillPage()
{
    DrawImageAt(m_pSkillPageImage.get(), static_cast<float>(m_nX + 22), static_cast<float>(m_nY + 153));
    for (int column = 0; column < SKILL_CATEGORIES; ++column)
        for (int row = 0; row < kSkillRowsShown; ++row)
        {
            const SKILL_SLOT& slot = m_SkillPageSlots[column * 10 + row];
            CTextureFont* font = m_pSkillFonts[column].get();
            if (!slot.pSkill || !font || slot.pSkill->GetLevel() == 0) continue;
            char text[64];
            std::snprintf(text, sizeof(text), "LV%d", slot.pSkill->GetLevel());
            const float x = static_cast<float>(m_nX + 64 + 113 * column);
            font->DrawText(x, static_cast<float>(m_nY + 217 + 36 * row), 0xDEDEDE, text);
            std::snprintf(text, sizeof(text), "%s", slot.szName);
            FitTextWithDots(font, 73, text, sizeof(text));
            // The second line of a cell shares the column's font, so it is drawn right after.
            font->DrawText(x, static_cast<float>(m_nY + 231 + 36 * row), 0xDEDEDE, text);
        }
    DrawImageAt(m_pScrollThumbImage.get(), static_cast<float>(m_nX + 485),
                static_cast<float>(m_nY + 212 + SkillThumbStep() * m_nSkillScroll));
}

int CCharacterInfoWindow::SkillPageWndProc(UINT msg, WPARAM wParam, int x, int y)
{
    const int rx = x - m_nX, ry = y - m_nY;
    const int step = SkillThumbStep();
    const int thumbTop = 212 + step * m_nSkillScroll;
    const bool onThumb = rx > 485 && rx < 496 && ry > thumbTop && ry < thumbTop + 30;
    const int cell = SkillCellAt(rx, ry);
    CSkill* skill = cell >= 0 ? m_SkillPageSlots[cell].pSkill : nullptr;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        m_bPickedThisClick = 0;
        if (m_bThumbDragging)
        {
            const int d = y - m_nThumbLastY;
            if (std::abs(d) > step)
            {
                m_nThumbLastX = x;
                m_nThumbLastY = y;
                if (step > 0) SetSkillScroll(m_nSkillScroll + d / step);
            }
        }
        return InsideFrame(x, y) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
        if (skill)
        {
            m_nPickOffsetX = (rx - 31) % 113;
            m_nPickOffsetY = (ry - 217) % 36;
            if (skill->GetKind() != 0)
            {
                m_bPickedThisClick = 1;
                return UI_MESSAGE_CONSUMED;
            }
        }
        if (onThumb)
        {
            m_bThumbDragging = 1;
            m_nThumbLastX = x;
            m_nThumbLastY = y;
        }
        return InsideFrame(x, y) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONUP:
        m_bPickedThisClick = 0;
        m_bThumbDragging = 0;
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDBLCLK:
        if (skill && skill->GetKind() != 0)
        {
            m_nPickOffsetX = (rx - 31) % 113;
            m_nPickOffsetY = (ry - 217) % 36;
            UseSkill(skill);
        }
        else if (onThumb)
        {
            m_nThumbLastX = x;
            m_nThumbLastY = y;
        }
        return InsideFrame(x, y) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEWHEEL:
        if (rx > 31 && rx < 483 && ry > 217 && ry < 577)
        {
            SetSkillScroll(m_nSkillScroll + (static_cast<int16_t>(HIWORD(wParam)) > 0 ? -1 : 1));
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    default: return UI_MESSAGE_NOT_CONSUMED;
    }
}

void CCharacterInfoWindow::RenderSkillShopGrid()
{
    const int x0 = (charinfo::ScreenWidth() - 720) / 2, h = charinfo::ScreenHeight();
    for (int column = 0; column < SKILL_CATEGORIES; ++column)
        for (int row = 0; row < kShopRowsShown; ++row)
        {
            const SKILL_SLOT& slot = m_SkillShopSlots[column * 10 + row];
            CTextureFont* font = m_pSkillFonts[4 + column].get();
            if (!slot.pSkill || !font || slot.pSkill->GetLevel() == 0) continue;
            char text[64];
            std::snprintf(text, sizeof(text), "LV%d", slot.pSkill->GetLevel());
            const float x = static_cast<float>(x0 + 61 + 116 * column);
            font->DrawText(x, static_cast<float>(h - 398 + 35 * row), 0xDEDEDE, text);
            std::snprintf(text, sizeof(text), "%s", slot.szName);
            FitTextWithDots(font, 73, text, sizeof(text));
            font->DrawText(x, static_cast<float>(h - 384 + 35 * row), 0xDEDEDE, text);
        }
    if (m_pSkillShopScrollBar) m_pSkillShopScrollBar->Render();
}

int CCharacterInfoWindow::SkillShopGridWndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_pSkillShopScrollBar) return UI_MESSAGE_NOT_CONSUMED;
    const int answer = m_pSkillShopScrollBar->WndProc(msg, wParam, lParam);
    if (m_pSkillShopScrollBar->GetPosition() != m_nSkillScroll)
    {
        m_nSkillScroll = m_pSkillShopScrollBar->GetPosition();
        ShowSkillIcons();
    }
    if (answer == UI_MESSAGE_CONSUMED) return UI_MESSAGE_CONSUMED;
    const int x0 = (charinfo::ScreenWidth() - 720) / 2, h = charinfo::ScreenHeight();
    const int x = static_cast<int16_t>(LOWORD(lParam)), y = static_cast<int16_t>(HIWORD(lParam));
    if (msg == WM_LBUTTONDOWN && x > x0 + 20 && x < x0 + 520 && y > h - 398 && y < h - 217)
    {
        const int column = (x - x0 - 20) / 116, row = (y - h + 398) / 35;
        if (column < 4 && row < 5 && x < x0 + 50 + 116 * column && y < h - 368 + 35 * row)
        {
            m_nPickOffsetX = (x - x0 - 20) % 116;
            m_nPickOffsetY = y - (h - 398 + 35 * row);
        }
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

void CCharacterInfoWindow::EndToggleSkill(CSkill* skill)
{
    skill->SetState(SKILL_STATE_ENDED);
    if (ITimedItemWindow* timed = faces::Window<&IItemWindows::TimedItemWindow>())
        timed->RemoveEntry(skill->GetNumber(), -1);
    if (CSkillManager* skills = OwnSkills()) skills->RemoveFromSkillList(skill, 0);
}

void CCharacterInfoWindow::UseSkill(int32_t skillNumber)
{
    if (CSkillManager* skills = OwnSkills()) UseSkill(skills->FindSkill(skillNumber));
}

int CCharacterInfoWindow::UseSkill(CSkill* skill)
{
    CSkillManager* skills = OwnSkills();
    if (!skill || !skills) return 0;
    // On foot only the personal-shop skills work.
    if (IsAppCityMode() && !IsPersonalShopSkill(skill->GetInfo())) return 0;
    if (!CheckPersonalShopSkill(skill)) return 0;
    const uint8_t kind = skill->GetKind();
    if (kind == 0) return 0;
    bool toggledOff = false;
    if (kind == SKILL_KIND_FORMATION)
        if (CSkill* using_ = skills->FindUsingSkill(skill->GetNumber()))
        {
            EndToggleSkill(using_);
            toggledOff = true;
        }
    if (g_pMyGear && (g_pMyGear->Pilot().UnitKind() & kAGearBits)) CancelExclusiveSkill(skill->GetNumber());
    if (!toggledOff) skills->UseSkill(skill);
    return 1;
}

void CCharacterInfoWindow::CancelExclusiveSkill(int32_t skillNumber)
{
    const int32_t base = skillNumber / 10 * 10;
    if (base != kExclusiveTriggers[0] && base != kExclusiveTriggers[1]) return;
    if (CSkillManager* skills = OwnSkills())
        if (CSkill* exclusive = skills->FindUsingSkillAnyLevel(kExclusiveSkill)) EndToggleSkill(exclusive);
}

int CCharacterInfoWindow::CheckPersonalShopSkill(CSkill* skill)
{
    CSkillManager* skills = OwnSkills();
    CSkill* active = skills ? skills->FindUsingSkill(skill->GetNumber()) : nullptr;
    IBazaarWindow* shop = g_pInterface ? g_pInterface->GetBazaarWindow() : nullptr;
    if (!active || !shop || !shop->IsOwnerWindow() || active->GetUniqueNumber() != skill->GetUniqueNumber() ||
        !IsPersonalShopSkill(skill->GetInfo()))
        return 1;
    const bool sells = std::find(std::begin(skill->GetInfo()->ParamKind), std::end(skill->GetInfo()->ParamKind),
                                 SKILL_SHOP_PARAMS[0]) != std::end(skill->GetInfo()->ParamKind);
    char text[64];
    std::snprintf(text, sizeof(text), "要结束%s商店吗?", sells ? "出售" : "购买");
    if (IMessageBoxes* boxes = faces::Hud() ? faces::Hud()->MessageBoxes() : nullptr)
        boxes->AddMessageBox(text, kShopEndBox, active->GetNumber());
    return 0;
}

void CCharacterInfoWindow::EndShopSkill()
{
    CSkillManager* skills = OwnSkills();
    if (!skills) return;
    for (CSkill* skill : std::vector<CSkill*>(skills->GetUsingSkills()))
        if (IsPersonalShopSkill(skill->GetInfo())) EndToggleSkill(skill);
}

uint64_t CCharacterInfoWindow::GetSelectedItem() const
{
    return m_pSkillToThrowAway ? m_pSkillToThrowAway->GetUniqueNumber() : 0;
}

void CCharacterInfoWindow::SendThrowAwaySkill()
{
    if (!m_pSkillToThrowAway) return;
    const uint16_t client = g_pMyGear ? g_pMyGear->Pilot().ClientIndex() : 0;
    FieldRequests::Send(g_pFieldSocketManager,
                        FieldRequests::ItemThrowAwayItem(client, m_pSkillToThrowAway->GetUniqueNumber(), 1));
    m_pSkillToThrowAway = nullptr;
}
