// The target HUD's resources, clock, lock brackets, centre reticle and aim cursor.

#include "windows/hud/TargetHud.h"

#include "data/GameRules.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/GameState.h"
#include "faces/MissionWindows.h"
#include "faces/WorldServices.h"
#include "ui/ImageSources.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/hud/GameMainInternal.h"
#include "windows/hud/MonsterInfoBar.h"
#include "windows/hud/TargetHudInternal.h"
#include "world/AttackManager.h"
#include "world/Formation.h"
#include "world/Scene.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using targethud::Height;
using targethud::Scale;
using targethud::Width;

namespace
{
constexpr float kTargetHudFullTurn = 6.2831855f;
constexpr float kTargetHudStepSeconds = 0.03f;
constexpr float kTargetHudHoldSeconds = 0.05f;
constexpr int kTargetHudStepLow = -10;
constexpr int kTargetHudStepHigh = 20;
constexpr int kTargetHudNewLockSpacing = 40;

bool TargetHudLanded(const CMyGear& own)
{
    return own.GetUnitState() == UNIT_STATE_LANDED;
}

// Gives the tutorial only while it runs, so callers need a single null test for both "no window"
// and "not running".
const ITutorial* TargetHudTutorial()
{
    const ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
    return tutorial && tutorial->IsRunning() ? tutorial : nullptr;
}

void TargetHudDrawScaled(CUIImage* image, float x, float y, float scale)
{
    if (!image) return;
    image->SetScale(scale, scale);
    image->Move(x, y);
    image->Render();
}
} // namespace

CTargetHud::CTargetHud() = default;

// Invalidate comes before delete because it works on the pictures and fonts that the delete
// destroys. It returns at once when nothing is restored.
CTargetHud::~CTargetHud()
{
    CTargetHud::InvalidateDeviceObjects();
    CTargetHud::DeleteDeviceObjects();
}

// Hands each picture's owning pointer to the step by reference, so that DeleteDeviceObjects can
// reset it. A picture added to the class must be listed here too, or restore, invalidate and
// delete will pass it by.
template <typename Step>
void CTargetHud::ForEachImage(Step step)
{
    for (auto* image : {&m_pRedReticle, &m_pPointer, &m_pBlueReticle, &m_pSkillCursor, &m_pHpFrame, &m_pHpFill,
                        &m_pPlainCursor, &m_pOutsiderMark, &m_pNeutralArrowHint, &m_pNeutralReticleHint,
                        &m_pNeutralLockHint})
        step(*image);
    for (auto& image : m_pCentreReticles) step(image);
    for (auto& image : m_pItemCursors) step(image);
    for (auto& image : m_pAttackBrackets) step(image);
    for (auto& image : m_pEdgeArrows) step(image);
    for (auto& image : m_pLockBrackets) step(image);
    for (auto& image : m_pAttackerMarks) step(image);
}

HRESULT CTargetHud::InitDeviceObjects()
{
    // False while the scheme constant is 2, so the "t_o_" pair is loaded.
    const bool newScheme = targethud::kTargetingScheme == 1;
    auto image = [this](const char* name) { return MakeImage(FindImage(name)); };
    m_pRedReticle = image(newScheme ? "t_n_red" : "t_o_red");
    m_pPointer = image("t_m_whi");
    m_pBlueReticle = image(newScheme ? "t_n_blue" : "t_o_blue");
    m_pSkillCursor = image("skTarget");
    m_pHpFrame = image("t_hpbox");
    m_pHpFill = image("t_hp");
    m_pPlainCursor = image("arrow1");
    m_pCentreReticles[0] = image("t_angle");
    m_pCentreReticles[1] = image("t_angle1");
    char name[32];
    for (int i = 0; i < 5; ++i)
    {
        std::snprintf(name, sizeof(name), "arrow_w%d", i + 1);
        m_pItemCursors[i] = image(name);
    }
    m_pOutsiderMark = image("t_mon");
    m_pAttackBrackets[0] = image("attmonr");
    m_pAttackBrackets[1] = image("attmonl");
    for (int i = 0; i < 3; ++i)
    {
        std::snprintf(name, sizeof(name), "tgarrow%d", i + 1);
        m_pEdgeArrows[i] = image(name);
    }
    m_pNeutralArrowHint = image("mondi");
    for (int i = 0; i < 4; ++i)
    {
        std::snprintf(name, sizeof(name), "attani%d", i);
        m_pLockBrackets[i] = image(name);
    }
    m_pNeutralReticleHint = image("mest");
    m_pNeutralLockHint = image("mesp");
    const char* const attackers[4] = {"1st_R", "1st_L", "p1st_R", "p1st_L"};
    for (int i = 0; i < 4; ++i) m_pAttackerMarks[i] = image(attackers[i]);
    m_pDistanceFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 1, 128, 32, 0, 0);
    m_pNameFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 4, 1, 256, 32, 0, 0);
    for (CTextureFont* font : {m_pDistanceFont.get(), m_pNameFont.get()}) font->InitDeviceObjects(GetAppDevice());
    m_pMonsterInfoBar = std::make_unique<CMonsterInfoBar>();
    m_pMonsterInfoBar->SetGameData(GetGameData());
    m_pMonsterInfoBar->InitDeviceObjects();
    return S_OK;
}

// The flag makes a repeated restore harmless and pairs it with InvalidateDeviceObjects, which does
// nothing until a restore has run.
HRESULT CTargetHud::RestoreDeviceObjects()
{
    if (m_bRestored) return S_OK;
    ForEachImage([](std::unique_ptr<CUIImage>& image) {
        if (image) image->RestoreDeviceObjects();
    });
    for (CTextureFont* font : {m_pDistanceFont.get(), m_pNameFont.get()})
        if (font) font->RestoreDeviceObjects();
    if (m_pMonsterInfoBar) m_pMonsterInfoBar->RestoreDeviceObjects();
    m_bRestored = 1;
    return S_OK;
}

HRESULT CTargetHud::InvalidateDeviceObjects()
{
    if (!m_bRestored) return S_OK;
    ForEachImage([](std::unique_ptr<CUIImage>& image) {
        if (image) image->InvalidateDeviceObjects();
    });
    for (CTextureFont* font : {m_pDistanceFont.get(), m_pNameFont.get()})
        if (font) font->InvalidateDeviceObjects();
    if (m_pMonsterInfoBar) m_pMonsterInfoBar->InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

// Leaves m_bRestored untouched, so InvalidateDeviceObjects has to run first; with the flag still
// set, a restore after the next InitDeviceObjects would return early and skip the new pictures.
HRESULT CTargetHud::DeleteDeviceObjects()
{
    ForEachImage([](std::unique_ptr<CUIImage>& image) {
        if (!image) return;
        image->DeleteDeviceObjects();
        image.reset();
    });
    if (m_pMonsterInfoBar)
    {
        m_pMonsterInfoBar->DeleteDeviceObjects();
        m_pMonsterInfoBar.reset();
    }
    for (auto* font : {&m_pDistanceFont, &m_pNameFont})
        if (*font)
        {
            (*font)->Clear();
            (*font)->DeleteDeviceObjects();
            font->reset();
        }
    return S_OK;
}

// Runs the two bracket animations and works out the values that the drawing methods read later:
// the animation step, the lock spacings, the range flag and the target's screen point. The
// animations go on without an own craft; the rest needs one.
void CTargetHud::Tick()
{
    const float dt = GetAppElapsedTime();
    m_fStepClock -= dt;
    // At its top value the step is held until the hold clock, counted down from 0.05, falls below
    // zero; then both start over.
    if (m_nStep >= kTargetHudStepHigh)
    {
        if (m_fHoldClock < 0.0f)
        {
            m_nStep = kTargetHudStepLow;
            m_fHoldClock = kTargetHudHoldSeconds;
        }
        else
        {
            m_nStep = kTargetHudStepHigh;
            m_fHoldClock -= dt;
        }
    }
    // One step a tick at most: a long frame leaves the clock negative for the next.
    if (m_fStepClock < 0.0f)
    {
        m_fStepClock += kTargetHudStepSeconds;
        // The step goes -10, -7, -4, -1, 2, 5, 8, 11 and then by ones up to 20: sixteen steps, or
        // about 0.48 seconds at 0.03 each. DrawUnitMarker turns it into the closing of the attack
        // brackets.
        m_nStep = std::min(kTargetHudStepHigh, m_nStep + (m_nStep < 10 ? 3 : 1));
        // A new lock's spacing runs 40, 36, 32, 28, 24, 20, 13, 6, 0, so its brackets close in
        // eight steps, about 0.24 seconds. The lower bound of 0 keeps them from crossing over.
        for (LOCK_MARK& mark : m_LockMarks)
            mark.nSpacing = std::max(0, mark.nSpacing - (mark.nSpacing > 20 ? 4 : 7));
    }
    const CMyGear* own = g_pMyGear;
    if (!own) return;
    // The flag of this frame comes from the units marked in the frame before.
    const D3DXVECTOR3 between = own->GetPosition() - m_vMarkedPosition;
    const float distance = D3DXVec3Length(&between);
    // Cleared once it has been read, so a position left by DrawUnitMarker serves a single tick and
    // does not linger when no unit is marked afterwards.
    m_vMarkedPosition = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    CItemStore* store = own->GetItemStore();
    CItem* radar = store ? store->GetItemAtPosition(POS_RADAR) : nullptr;
    const ITEM_INFO* record = radar ? radar->GetItemRecord() : nullptr;
    // The range comes from the item at the radar position, scaled by the craft's parameters, not
    // from the weapon; without a primary attack, a radar or its record the flag is 0. The distance
    // is cut to a whole number and must lie below the range, not on it.
    m_bInRange = own->GetPrimaryAttack() && record &&
                 static_cast<int>(distance) < CalcParamScaledA(*record, own->GetParamFactor());
    if (const CUnit* target = own->Targeting().GetPrimaryTarget().Get())
        m_ptTarget = {target->m_nScreenX, target->m_nScreenY};
}

// Draws four pictures around the point, shifted left, right, up and down by the spacing. At scale
// 1, the point (500, 400) with spacing 40 gives a = 470 and b = 372, so the corners are (429,
// 371), (511, 371), (470, 331) and (470, 412).
void CTargetHud::DrawLockBrackets(int x, int y, int spacing)
{
    const float s = Scale();
    const int a = static_cast<int>(static_cast<float>(x) - 30.0f * s);
    const int b = static_cast<int>(static_cast<float>(y) - 28.0f * s);
    const int d = spacing;
    const POINT places[4] = {{a - d - 1, b - 1}, {a + d + 1, b - 1}, {a, b - d - 1}, {a, b + d}};
    for (int i = 0; i < 4; ++i)
        TargetHudDrawScaled(m_pLockBrackets[i].get(), static_cast<float>(places[i].x), static_cast<float>(places[i].y), s);
    if (targethud::OwnPilotNeutral())
        DrawImageAt(m_pNeutralLockHint.get(), static_cast<float>(a + d + 60), static_cast<float>(b + 17));
}

// Draws the lock brackets first and the centre reticle after them. The returns further down stop
// the reticle alone, so a landed craft still shows its locks.
void CTargetHud::Render()
{
    const CMyGear* own = g_pMyGear;
    if (!own || own->Input().IsObserving()) return;
    if (own->GetSecondaryAttack())
    {
        const std::vector<uint32_t>& locks = own->GetSecondaryAttack()->m_Targets;
        if (locks.empty())
            m_LockMarks.clear();
        else
        {
            // Every mark starts as unseen, the loop flags those whose key is still locked, and the
            // erase at the end drops the others. A lock that is lost and regained therefore closes
            // again from 40.
            for (LOCK_MARK& mark : m_LockMarks) mark.bSeen = 0;
            for (const uint32_t key : locks)
            {
                // The unit is looked up by the low 16 bits, but marks are matched by the whole
                // key, so two keys that name the same unit each keep their own spacing.
                const CUnit* unit = g_pScene ? g_pScene->FindUnit(static_cast<int>(key & 0xFFFF)) : nullptr;
                auto mark = std::find_if(m_LockMarks.begin(), m_LockMarks.end(),
                                         [key](const LOCK_MARK& m) { return m.nKey == static_cast<int32_t>(key); });
                // The new mark is stored as seen so that the erase below keeps it. The push may
                // move the vector's storage, which makes the iterator unusable; the continue
                // leaves before it is touched.
                if (mark == m_LockMarks.end())
                {
                    // Drawn from the next frame on.
                    m_LockMarks.push_back({static_cast<int32_t>(key), kTargetHudNewLockSpacing, 1});
                    continue;
                }
                mark->bSeen = 1;
                // A unit that is missing or behind the camera draws nothing, yet its mark stays
                // and goes on closing for as long as the lock lasts.
                if (unit && unit->m_nScreenZ > 0) DrawLockBrackets(unit->m_nScreenX, unit->m_nScreenY, mark->nSpacing);
            }
            std::erase_if(m_LockMarks, [](const LOCK_MARK& mark) { return !mark.bSeen; });
        }
    }
    const ITutorial* tutorial = TargetHudTutorial();
    if (TargetHudLanded(*own) || (tutorial && !tutorial->IsAimingEnabled())) return;
    if (targethud::kTargetingScheme != 0 && targethud::kTargetingScheme != 2) return;
    const float s = Scale();
    // Serves both as the offset that centres the picture and as half the side of the square that
    // counts as "on target". On a 1024 by 768 screen the centre is (512, 384): a target in range
    // at (550, 400) is 38 and 16 away and lies inside, one at (560, 400) is 48 away and does not.
    const float g = 45.0f * s;
    const int cx = Width() / 2, cy = Height() / 2;
    const bool onTarget = m_bInRange && std::fabs(static_cast<float>(m_ptTarget.x - cx)) < g &&
                          std::fabs(static_cast<float>(m_ptTarget.y - cy)) < g;
    // Leaves before the reticle state is written, so that state keeps its last value while the
    // reticle is hidden.
    if (own->IsAGear() && own->Landing().GetSteeringMode() != 1) return;
    // RenderAimCursor uses this state as the mode of the reticle it puts on a hovered target.
    m_nReticleState = onTarget ? CURSOR_RED : CURSOR_BLUE;
    TargetHudDrawScaled(m_pCentreReticles[onTarget ? 1 : 0].get(), static_cast<float>(cx) - g, static_cast<float>(cy) - g, s);
}

void CTargetHud::DrawReticle(CUIImage* image, int x, int y, float spinRate, bool hint)
{
    m_fSpinAngle += spinRate * GetAppElapsedTime();
    if (m_fSpinAngle > kTargetHudFullTurn) m_fSpinAngle = 0.0f;
    const float s = Scale();
    // The same 25 scaled pixels serve as the offset and as the rotation centre, so the picture
    // turns about the given point.
    const float left = static_cast<float>(x) - 25.0f * s, top = static_cast<float>(y) - 25.0f * s;
    if (image)
    {
        image->SetScale(s, s);
        image->Move(left, top);
        if (targethud::kTargetingScheme == 0 || targethud::kTargetingScheme == 2)
            image->Rotate(25.0f * s, 25.0f * s, m_fSpinAngle);
        image->Render();
    }
    if (hint && targethud::OwnPilotNeutral()) DrawImageAt(m_pNeutralReticleHint.get(), left - 187.0f, top);
}

void CTargetHud::RenderAimCursor(int x, int y)
{
    // Works on a copy: the game state overrides the mode for this drawing only, and the stored
    // mode applies again when the state changes.
    int mode = m_nCursorMode;
    switch (gamemain::GameState())
    {
    case GAME_STATE_LOADING:
    case GAME_STATE_CHANNEL_SELECT:
        mode = CURSOR_PLAIN;
        break;
    case GAME_STATE_CITY:
        if (!m_bItemCursor) mode = CURSOR_PLAIN;
        break;
    default:
        break;
    }
    RenderAimCursor(x, y, mode);
}

void CTargetHud::RenderAimCursor(int x, int y, int mode)
{
    const IHudWindows* main = faces::Hud();
    // The mouse is flying the craft.
    if (gamemain::IsFlightInputAllowed() && !(main && main->IsAltPick()) && !IsAppPlayerIdle()) return;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // A running tutorial outside phase 2 forces the plain cursor, whatever mode was asked for.
    if (const ITutorial* tutorial = TargetHudTutorial(); tutorial && tutorial->GetPhase() != 2)
    {
        DrawImageAt(m_pPlainCursor.get(), fx, fy);
        return;
    }
    const float s = Scale();
    switch (mode)
    {
    case CURSOR_PLAIN:
        DrawImageAt(m_pPlainCursor.get(), fx, fy);
        break;
    case CURSOR_POINTER:
    {
        const CMyGear* own = g_pMyGear;
        const CUnit* target = own ? own->Targeting().GetPrimaryTarget().Get() : nullptr;
        // When the locked target is also the hovered unit, its reticle is drawn on it as well as
        // the pointer. The nested call cannot nest further: the reticle state starts as 3 and is
        // only set to red or blue, and neither of those modes calls back.
        if (target && own->Targeting().GetHoveredUnit().Is(target) && target->m_nScreenZ > 0)
            RenderAimCursor(target->m_nScreenX, target->m_nScreenY, m_nReticleState);
        D3DXVECTOR2 toPointer(fx - static_cast<float>(Width() / 2), fy - static_cast<float>(Height() / 2));
        D3DXVec2Normalize(&toPointer, &toPointer);
        // The angle is measured from straight up: a pointer above the centre gives acos(1) = 0,
        // one beside it a quarter turn. The cap at 1 matters because rounding could push the
        // cosine above it, and acos would then return no number.
        float angle = std::acos(std::min(1.0f, -toPointer.y));
        // Compared unsigned: a pointer left of the window counts as right of the centre.
        if (static_cast<unsigned>(x) > static_cast<unsigned>(Width() / 2)) angle = -angle;
        if (m_pPointer)
        {
            m_pPointer->SetScale(s, s);
            // Puts the middle of the picture's top edge, 14 scaled pixels in, on the mouse point
            // and turns the picture about it, so that point stays under the mouse at any angle.
            m_pPointer->Move(fx - 14.0f * s, fy);
            m_pPointer->Rotate(14.0f * s, 0.0f, angle);
            m_pPointer->Render();
        }
        break;
    }
    case CURSOR_RED:
        DrawReticle(m_pRedReticle.get(), x, y, 2.0f, true);
        break;
    case CURSOR_BLUE:
        DrawReticle(m_pBlueReticle.get(), x, y, 2.0f, false);
        break;
    case CURSOR_RED_FAST:
        DrawReticle(m_pRedReticle.get(), x, y, 11.0f, true);
        break;
    case CURSOR_BLUE_FAST:
        DrawReticle(m_pBlueReticle.get(), x, y, 11.0f, false);
        break;
    case CURSOR_SKILL:
        // Resets the shared angle, so the next spinning reticle starts unturned.
        m_fSpinAngle = 0.0f;
        if (m_pSkillCursor)
        {
            m_pSkillCursor->SetScale(s, s);
            m_pSkillCursor->Move(fx - 25.0f * s, fy - 25.0f * s);
            m_pSkillCursor->Rotate(25.0f * s, 25.0f * s, 0.0f);
            m_pSkillCursor->Render();
        }
        break;
    default:
        // Modes 6 to 10 map to item cursors 0 to 4; a mode outside the known values draws nothing.
        if (mode >= CURSOR_ITEM_FIRST && mode <= CURSOR_ITEM_LAST)
            DrawImageAt(m_pItemCursors[mode - CURSOR_ITEM_FIRST].get(), fx - 10.0f, fy - 10.0f);
        break;
    }
}

bool CTargetHud::IsFormationMember(uint16_t clientIndex)
{
    const CMyGear* own = g_pMyGear;
    return own && own->GetFormation() && own->GetFormation()->FindMemberByClientIndex(clientIndex);
}
