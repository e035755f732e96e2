// The target HUD's marks on units: the locked target and the aimed unit, the attackers of the
// pilot and the formation, the nation monsters of the other side, and the arrows at the screen
// edge toward units out of view.

#include "windows/hud/TargetHud.h"

#include "core/GbkText.h"
#include "data/GameRules.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "engine/Camera.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/MissionWindows.h"
#include "faces/SocialWindows.h"
#include "faces/WindowServices.h"
#include "ui/TextLabel.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/hud/MonsterInfoBar.h"
#include "windows/hud/TargetHudInternal.h"
#include "world/MonsterUnit.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "world/MyGearTargeting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using targethud::Height;
using targethud::Scale;
using targethud::Width;

namespace
{
constexpr DWORD kMarkerTextColour = 0xDEDEDE;
// Tested on the own pilot's Race value; ShowMonsterBar then adds the monster's number to its name.
constexpr uint8_t kMarkerAccountPrivileged = 0x80;
// Tested on the other pilot's Race value, and decides the colour of his name.
constexpr uint8_t kMarkerAccountStaffName = 0x10;
constexpr float kMarkerNationMonsterReach = 1300.0f;
// The lesson that teaches the target's edge arrow.
constexpr int kMarkerArrowLesson = 9;

// The name label of the unit; a chat balloon hung beside it under the same holder is not its name.
CUITextLabel* MarkerNameLabelOf(const CUnit& unit)
{
    // Children that are not text labels fail the cast and are skipped. Callers treat a null result
    // as "has no name" and mostly leave the unit unmarked.
    for (CSceneNode* node = unit.m_pLabelNode ? unit.m_pLabelNode->m_pChild : nullptr; node; node = node->m_pNext)
        if (auto* label = dynamic_cast<CUITextLabel*>(node); label && label->GetColour() != TEXT_LABEL_TIMED_COLOUR)
            return label;
    return nullptr;
}

// The depth test is needed besides the bounds, because a point behind the camera can still project
// to coordinates inside the window. Points exactly on the border count as off screen.
bool MarkerOnScreen(const CUnit& unit)
{
    return unit.m_nScreenX > 0 && unit.m_nScreenX < Width() && unit.m_nScreenY > 0 && unit.m_nScreenY < Height() &&
           unit.m_nScreenZ > 0;
}

float MarkerHealthRatio(const CMonsterUnit& monster)
{
    // A record without a maximum shows an empty bar rather than divide by it.
    return monster.m_fMaxHP > 0.0f ? static_cast<float>(monster.m_Record.CurrentHP) / monster.m_fMaxHP : 0.0f;
}

uint16_t MarkerOwnIndex()
{
    // Without an own craft this is 0, the same value that means "no target"; comparisons must rule
    // out 0 first, as MarkerAttacksOutsider does.
    return g_pMyGear ? g_pMyGear->GetClientIndex() : 0;
}

// The colour of another pilot's name: staff, the own side, or the other side.
DWORD MarkerPilotNameColour(uint8_t influence, uint8_t account)
{
    // Tested before the sides are compared, so this colour wins whichever nation the pilot belongs
    // to.
    if (account & kMarkerAccountStaffName) return 0xFFA8;
    const uint8_t own = g_pMyGear ? g_pMyGear->Pilot().InfluenceType() : 0;
    return IsInfluenceMatch(own, influence, 1) ? 0xDEDEDE : 0x3232FF;
}

// The name may fill its field without a terminator, so strnlen bounds the read and the buffer has
// one byte more than the field. The size passed on is the smaller of that buffer and limit + 1, so
// a limit of 20 allows at most 21 bytes with the terminator.
std::string MarkerPilotDisplayName(const COtherGear& craft, size_t limit)
{
    char name[sizeof(craft.m_Record.CharacterName) + 1] = {};
    CopyGbkText(name, std::min(sizeof(name), limit + 1),
                std::string_view(craft.m_Record.CharacterName,
                                 strnlen(craft.m_Record.CharacterName, sizeof(craft.m_Record.CharacterName))));
    return GetAppDisplayName(name);
}

std::string MarkerMonsterName(const MONSTER_INFO& info)
{
    return std::string(info.Name, strnlen(info.Name, sizeof(info.Name)));
}

// A monster fights somebody outside the pilot's formation.
bool MarkerAttacksOutsider(const CMonsterUnit& monster)
{
    const uint16_t target = monster.m_nTargetIndex;
    // Index 0 means the monster has no target, so it must not be taken for an outsider.
    return target != 0 && target != MarkerOwnIndex() && !CTargetHud::IsFormationMember(target);
}

void MarkerDrawScaled(CUIImage* image, float x, float y, float scale)
{
    if (!image) return;
    image->SetScale(scale, scale);
    image->Move(x, y);
    image->Render();
}
} // namespace

// Finds the direction across the screen in which the point lies, places an anchor that way in
// front of the camera and projects it. On failure x and y may already be written while the angle
// and vectors are not, so callers must drop the result.
bool CTargetHud::ProjectEdgeArrow(const D3DXVECTOR3& point, EDGE_ARROW& out) const
{
    if (!g_pCamera) return false;
    const CD3DCamera& camera = g_pCamera->m_D3DCamera;
    const D3DXVECTOR3 eye = camera.GetEyePt();
    const D3DXVECTOR3 view = camera.GetViewDir();
    D3DXVECTOR3 d, v, forward, up;
    const D3DXVECTOR3 toPoint = point - eye;
    D3DXVec3Normalize(&d, &toPoint);
    // Takes the part along the view out of the direction to the point, leaving its sideways part.
    // Dividing by the view's own dot product keeps this right for a view vector that is not of
    // unit length.
    const D3DXVECTOR3 inPlane = d - (D3DXVec3Dot(&d, &view) / D3DXVec3Dot(&view, &view)) * view;
    D3DXVec3Normalize(&v, &inPlane);
    D3DXVec3Normalize(&forward, &view);
    D3DXVec3Normalize(&up, &camera.GetUpVec());
    // The anchor lies 42 ahead and 17.5 aside for any point, always about 22.6 degrees off the
    // view axis. Arrows therefore sit on a ring around the centre of the view, however far away
    // the unit is.
    const D3DXVECTOR3 anchor = eye + 42.0f * forward + 17.5f * v;
    int depth = 0;
    AppWorldToScreen(anchor.x, anchor.y, anchor.z, out.x, out.y, depth);
    if (depth <= 0) return false;
    // Zero means straight up on screen. The cap at 1 keeps a rounding error from making acos fail,
    // and the sign from the camera's cross vector on the next line tells the two sides apart,
    // giving a range of minus to plus half a turn.
    out.angle = std::acos(std::min(1.0f, D3DXVec3Dot(&up, &v)));
    if (D3DXVec3Dot(&camera.GetCross(), &v) < 0.0f) out.angle = -out.angle;
    out.eye = eye;
    out.forward = forward;
    out.along = v;
    return true;
}

// The offset moves the picture's corner away from the anchor, and the centre is the pivot inside
// the picture. With both equal, as for crafts and gates, the arrow turns about the anchor itself;
// with a zero offset the corner lies on the anchor and the pivot beside it.
void CTargetHud::DrawArrowImage(CUIImage* image, const EDGE_ARROW& arrow, float offsetX, float offsetY,
                                float centreX, float centreY, float scale)
{
    if (!image) return;
    image->SetScale(scale, scale);
    image->Move(static_cast<float>(arrow.x) - offsetX, static_cast<float>(arrow.y) - offsetY);
    image->Rotate(centreX, centreY, arrow.angle);
    image->Render();
}

// Draws the arrow, then the target's name a little closer to the middle of the view. It returns
// (0, 0) on each early exit, which DrawDistance takes as a sign to draw nothing.
POINT CTargetHud::DrawTargetEdgeArrow()
{
    CUnit* target = g_pMyGear ? g_pMyGear->Targeting().GetPrimaryTarget().Get() : nullptr;
    if (!target || !target->IsInSight()) return {0, 0};
    const bool craft = target->m_nType == UNIT_TYPE_OTHER_GEAR;
    const auto* monster = target->m_nType == UNIT_TYPE_MONSTER ? static_cast<const CMonsterUnit*>(target) : nullptr;
    // Past this point a target that is not a craft is a monster with its record, and the choice of
    // the name below relies on that.
    if (!craft && !(monster && monster->m_pMonsterInfo)) return {0, 0};
    EDGE_ARROW arrow;
    if (!ProjectEdgeArrow(target->m_vPos, arrow)) return {0, 0};
    // The lesson about this arrow is told where it sits on screen, before anything is drawn.
    if (ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
        tutorial && tutorial->IsRunning() && tutorial->GetLesson() == kMarkerArrowLesson)
        tutorial->SetTargetArrowPoint(arrow.x, arrow.y);
    DrawArrowImage(m_pEdgeArrows[0].get(), arrow, 0.0f, 0.0f, 17.0f, 29.0f, 1.0f);
    if (targethud::OwnPilotNeutral())
        DrawImageAt(m_pNeutralArrowHint.get(), static_cast<float>(arrow.x + 17), static_cast<float>(arrow.y + 29));
    // The label lies 19.5 aside at 50 ahead, a slope of 0.39 against the arrow's 0.417, so it
    // projects slightly inside the arrow's ring.
    const D3DXVECTOR3 labelPoint = arrow.eye + 50.0f * arrow.forward + 19.5f * arrow.along;
    int lx = 0, ly = 0, depth = 0;
    AppWorldToScreen(labelPoint.x, labelPoint.y, labelPoint.z, lx, ly, depth);
    // Moves the label toward the middle: 24 pixels down for an arrow pointing up (angle 0), 24 up
    // for one pointing down, and nothing for one pointing sideways.
    ly = static_cast<int>(static_cast<float>(ly) + 24.0f * std::cos(arrow.angle));
    const auto* gear = craft ? static_cast<const COtherGear*>(target) : nullptr;
    const std::string name = gear ? std::string(gear->m_Record.CharacterName,
                                                strnlen(gear->m_Record.CharacterName, sizeof(gear->m_Record.CharacterName)))
                                  : MarkerMonsterName(*monster->m_pMonsterInfo);
    // Counts the bytes of the full stored name, not of the display name that is drawn for a pilot.
    const float n = static_cast<float>(name.size());
    const float slide = std::fabs(std::sin(arrow.angle));
    // On one side the text moves right by up to 24 pixels; on the other it moves left by its own
    // width as well, counted as 6 pixels a byte, so that it ends before the arrow. Ten bytes at a
    // quarter turn to the negative side move it 6 * 10 + 24 = 84 pixels left.
    lx = static_cast<int>(arrow.angle >= 0.0f ? static_cast<float>(lx) + 24.0f * slide
                                              : static_cast<float>(lx) - (6.0f * n + 24.0f) * slide);
    if (m_pNameFont)
    {
        if (gear)
            m_pNameFont->DrawText(static_cast<float>(lx), static_cast<float>(ly),
                                  MarkerPilotNameColour(gear->m_Record.InfluenceType, static_cast<uint8_t>(gear->m_Record.Race)),
                                  MarkerPilotDisplayName(*gear, 20).c_str());
        else
            m_pNameFont->DrawText(static_cast<float>(lx), static_cast<float>(ly), kMarkerTextColour, name.c_str());
    }
    return {static_cast<LONG>(static_cast<float>(lx) + n * Scale() * 1.5f), ly};
}

// The point (0, 0) stands for "no label was drawn" and is skipped. The number goes 15 pixels below
// the point, under the name, and is cut to whole units.
void CTargetHud::DrawDistance(const CUnit& unit, int x, int y)
{
    if ((x == 0 && y == 0) || !g_pMyGear || !m_pDistanceFont) return;
    const D3DXVECTOR3 between = unit.m_vPos - g_pMyGear->GetPosition();
    char text[16];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(D3DXVec3Length(&between)));
    m_pDistanceFont->DrawText(static_cast<float>(x), static_cast<float>(y + 15), kMarkerTextColour, text);
}

void CTargetHud::DrawHpBar(int x, int y, float ratio)
{
    const float s = Scale();
    // Places the bar up and to the left of the unit's point: at scale 1, the point (500, 400)
    // gives a corner at 500 - 31 = 469 and 400 - 41 = 359.
    const float left = static_cast<float>(x) - (42.0f * s - 11.0f * s);
    const float top = static_cast<float>(y) - (s + 42.0f * s - 2.0f);
    MarkerDrawScaled(m_pHpFrame.get(), left, top, s);
    if (!m_pHpFill) return;
    // The fill is held to the frame's 61 pixels: a health above its maximum (a record that lags the
    // unit's new maximum) would draw the fill past the frame, and one below 0 would reverse it.
    const int width = static_cast<int>(std::clamp(ratio, 0.0f, 1.0f) * 61.0f);
    // A ratio below 1/61 rounds down to no pixels and leaves the frame empty; half health gives 30
    // of the 61.
    if (width <= 0) return;
    // Cuts the fill to its left part before it is drawn, so the bar empties from the right.
    m_pHpFill->SetRect(0, 0, width, 5);
    MarkerDrawScaled(m_pHpFill.get(), left, top, s);
}

// Fills the shared bar and draws it at once, so the mode, ratio and text set here belong to this
// monster alone. The text is drawn after the bar so that it lies on top. The ratio is passed on
// without a clamp, unlike in DrawHpBar.
void CTargetHud::ShowMonsterBar(const CMonsterUnit& monster, float ratio)
{
    if (!m_pMonsterInfoBar || !monster.m_pMonsterInfo) return;
    m_pMonsterInfoBar->SetMode(CMonsterInfoBar::MODE_MONSTER);
    m_pMonsterInfoBar->SetHpRatio(ratio);
    const std::string name = MarkerMonsterName(*monster.m_pMonsterInfo);
    const bool privileged = g_pMyGear && (g_pMyGear->Pilot().Race() & kMarkerAccountPrivileged);
    char text[64];
    if (privileged)
        std::snprintf(text, sizeof(text), "%s(%d)", name.c_str(), static_cast<int>(monster.m_pMonsterInfo->MonsterNum));
    else
        std::snprintf(text, sizeof(text), "%s", name.c_str());
    m_pMonsterInfoBar->SetMonsterText(text);
    m_pMonsterInfoBar->Render();
    m_pMonsterInfoBar->DrawText();
}

void CTargetHud::ShowCraftBar(const COtherGear& craft)
{
    if (!m_pMonsterInfoBar) return;
    // Asks the IM server for a guild not yet known; the record itself is not shown.
    if (g_pInfoCache && craft.m_Record.GuildUniqueNumber != 0) g_pInfoCache->GetGuildInfo(craft.m_Record.GuildUniqueNumber);
    m_pMonsterInfoBar->SetMode(CMonsterInfoBar::MODE_CRAFT);
    // One zeroed byte more than the field, so a name that fills the whole field is still
    // terminated after the copy.
    char name[sizeof(craft.m_Record.CharacterName) + 1] = {};
    std::memcpy(name, craft.m_Record.CharacterName, sizeof(craft.m_Record.CharacterName));
    m_pMonsterInfoBar->SetCraftName(name);
    m_pMonsterInfoBar->Render();
    m_pMonsterInfoBar->DrawText();
}

// Draws the name of a craft or monster at its screen point. With isTarget set it adds the
// information bar, the distance and the attack brackets; showHealth adds the health bar and
// matters for monsters only.
void CTargetHud::DrawUnitMarker(int isTarget, int showHealth, CUnit& unit)
{
    CUITextLabel* label = MarkerNameLabelOf(unit);
    const int x = unit.m_nScreenX, y = unit.m_nScreenY;
    const float s = Scale();
    const bool inSight = unit.IsInSight() != 0;
    if (unit.m_nType == UNIT_TYPE_OTHER_GEAR)
    {
        const auto& craft = static_cast<const COtherGear&>(unit);
        // A fully transparent craft gets no mark, and the return also keeps its position from
        // reaching the range test in Tick.
        if (craft.m_nAlpha == 0) return;
        if (inSight)
        {
            // The craft's record carries no guild rank: the badge takes the pilot's number and reads
            // his rank from the own guild's member list, the only ranks it shows.
            if (craft.m_Record.GuildUniqueNumber != 0)
                if (IGuildWindow* guild = faces::Window<&ISocialWindows::GuildWindow>())
                    guild->DrawGuildBadge(x, y - 25, craft.m_Record.GuildUniqueNumber, craft.m_Record.CharacterUniqueNumber);
            if (isTarget) ShowCraftBar(craft);
            if (label)
            {
                const int w = label->GetWidestWidth();
                label->RenderColored(x - w / 2, y - 25,
                                     MarkerPilotNameColour(craft.m_Record.InfluenceType, static_cast<uint8_t>(craft.m_Record.Race)));
            }
        }
    }
    else if (unit.m_nType == UNIT_TYPE_MONSTER)
    {
        const auto& monster = static_cast<const CMonsterUnit&>(unit);
        // Without its record a monster has no name to show; it is marked once the record arrives.
        if (!monster.m_pMonsterInfo) return;
        if (inSight)
        {
            const float ratio = MarkerHealthRatio(monster);
            if (isTarget) ShowMonsterBar(monster, ratio);
            if (showHealth) DrawHpBar(x, y, ratio);
            if (label)
            {
                const int w = label->GetWidestWidth();
                // Centres the name over the unit, 42 scaled pixels plus 14 above its point.
                // RenderMonsterAggro and DrawMonsterHpAndName use the same formula, so the name
                // does not jump between passes.
                const int nx = x - w / 2, ny = static_cast<int>(static_cast<float>(y) - (42.0f * s + 14.0f));
                label->Render(nx, ny);
                if (MarkerAttacksOutsider(monster))
                {
                    DrawImageAt(m_pOutsiderMark.get(), static_cast<float>(nx - 8), static_cast<float>(ny + 2));
                    DrawImageAt(m_pOutsiderMark.get(), static_cast<float>(nx + w + 2), static_cast<float>(ny + 2));
                }
            }
        }
    }
    // Read by the next Tick for the range flag. The last unit marked in a frame wins, so a hovered
    // unit drawn after the target replaces the target's position. It is set even when the unit is
    // out of sight.
    m_vMarkedPosition = unit.m_vPos;
    if (!isTarget || !inSight || !g_pMyGear || !m_pDistanceFont) return;
    const D3DXVECTOR3 between = unit.m_vPos - g_pMyGear->GetPosition();
    char text[16];
    const int k = std::snprintf(text, sizeof(text), "%d", static_cast<int>(D3DXVec3Length(&between)));
    // Centres the number by taking 3 pixels a digit off the left: four digits start 12 pixels left
    // of the point.
    m_pDistanceFont->DrawText(static_cast<float>(x - 3 * k), static_cast<float>(y) + 42.0f * s - 6.0f,
                              kMarkerTextColour, text);
    const CUnit* locked = g_pMyGear->Targeting().GetPrimaryTarget().Get();
    // The brackets stand for the primary weapon's aim, so without a primary attack the distance is
    // the last thing drawn.
    if (!g_pMyGear->GetPrimaryAttack() || !locked) return;
    const float tx = static_cast<float>(locked->m_nScreenX);
    const float step = static_cast<float>(m_nStep);
    // The step from Tick closes the pair. At scale 1 with tx = 500, step -10 puts the corners at
    // 428 and 558, and step 20 puts them at 468 and 528.
    MarkerDrawScaled(m_pAttackBrackets[1].get(), tx - 42.0f * s + step - 20.0f, static_cast<float>(y - 6), s);
    MarkerDrawScaled(m_pAttackBrackets[0].get(), tx + 48.0f * s - step, static_cast<float>(y - 6), s);
}

// Marks the locked target, by its name when it is on screen and by an edge arrow otherwise, and
// then the unit under the pointer.
void CTargetHud::RenderTargets()
{
    CMyGear* own = g_pMyGear;
    if (!own) return;
    CUnit* target = own->Targeting().GetPrimaryTarget().Get();
    if (target)
    {
        const bool craft = target->m_nType == UNIT_TYPE_OTHER_GEAR;
        const bool monster = target->m_nType == UNIT_TYPE_MONSTER;
        const int x = target->m_nScreenX, y = target->m_nScreenY;
        // Stricter than MarkerOnScreen: a target within 30 pixels of the sides or 20 of the top
        // and bottom already gets the arrow.
        const bool onScreen = x > 30 && x < Width() - 30 && y > 20 && y < Height() - 20 && target->m_nScreenZ > 0;
        if (onScreen)
        {
            if (monster && MarkerNameLabelOf(*target)) DrawUnitMarker(1, 1, *target);
            else if (craft && MarkerNameLabelOf(*target) && target->IsInSight()) DrawUnitMarker(1, 0, *target);
        }
        else if (craft || monster)
        {
            // A monster passes here without a sight test because its information bar is shown
            // either way; DrawTargetEdgeArrow tests the sight itself and returns (0, 0) for a
            // hidden one. A craft out of sight gets neither arrow nor bar.
            const bool inSight = monster || target->IsInSight();
            const POINT p = inSight ? DrawTargetEdgeArrow() : POINT{0, 0};
            if (craft && inSight)
                ShowCraftBar(static_cast<const COtherGear&>(*target));
            else if (monster)
            {
                const auto& unit = static_cast<const CMonsterUnit&>(*target);
                ShowMonsterBar(unit, MarkerHealthRatio(unit));
            }
            // Draws nothing when p is still (0, 0), so the distance appears only beside a drawn
            // arrow.
            DrawDistance(*target, p.x, p.y);
        }
    }
    CUnit* aimed = own->Targeting().GetHoveredUnit().Get();
    if (!aimed || !MarkerNameLabelOf(*aimed)) return;
    // A monster that is also the locked target was handled above and is not marked a second time.
    if (aimed->m_nType == UNIT_TYPE_MONSTER && aimed != target) DrawUnitMarker(0, 1, *aimed);
    else if (aimed->m_nType == UNIT_TYPE_OTHER_GEAR) DrawUnitMarker(0, 0, *aimed);
}

// Pictures 0 and 1 mark an attacker of the pilot, 2 and 3 an attacker of the formation. The pair
// flanks a label of width w that starts at nx.
void CTargetHud::DrawAttackerMarks(bool party, int nx, int w, int y)
{
    const float s = Scale();
    CUIImage* right = m_pAttackerMarks[party ? 2 : 0].get();
    CUIImage* left = m_pAttackerMarks[party ? 3 : 1].get();
    MarkerDrawScaled(right, static_cast<float>(nx + w + 3), static_cast<float>(y), s);
    MarkerDrawScaled(left, static_cast<float>(nx - 16), static_cast<float>(y), s);
}

// Unlike the craft's arrow, this one is drawn at full size on any screen, with its corner on the
// anchor. The hint for a neutral pilot starts at the arrow's pivot, 10 and 17 pixels in.
void CTargetHud::DrawMonsterEdgeArrow(const CMonsterUnit& monster)
{
    EDGE_ARROW arrow;
    if (!ProjectEdgeArrow(monster.m_vPos, arrow)) return;
    DrawArrowImage(m_pEdgeArrows[1].get(), arrow, 0.0f, 0.0f, 10.0f, 17.0f, 1.0f);
    if (targethud::OwnPilotNeutral())
        DrawImageAt(m_pNeutralArrowHint.get(), static_cast<float>(arrow.x + 10), static_cast<float>(arrow.y + 17));
}

// Uses the same picture as the monster's arrow, but scaled with the screen and turned about the
// anchor.
void CTargetHud::DrawCraftEdgeArrow(const COtherGear& craft)
{
    EDGE_ARROW arrow;
    if (!ProjectEdgeArrow(craft.m_vPos, arrow)) return;
    const float s = Scale();
    DrawArrowImage(m_pEdgeArrows[1].get(), arrow, 19.0f * s, 38.0f * s, 19.0f * s, 38.0f * s, s);
}

// Marks living monsters that target the pilot or a formation member. On screen both cases get
// marks beside the name; off screen only an attacker of the pilot gets an arrow, and the locked
// one is left out because DrawTargetEdgeArrow draws its arrow.
void CTargetHud::RenderMonsterAggro()
{
    const CMyGear* own = g_pMyGear;
    if (!own || !g_pScene) return;
    const CUnit* locked = own->Targeting().GetPrimaryTarget().Get();
    const float s = Scale();
    for (const auto& [index, monster] : g_pScene->m_Monsters)
    {
        if (!IsLiveUnitState(monster->m_nUnitState) || !monster->m_pMonsterInfo) continue;
        const bool onScreen = MarkerOnScreen(*monster);
        // Index 0 means no target and is ruled out, so an idle monster can never match.
        const bool atPilot = monster->m_nTargetIndex != 0 && monster->m_nTargetIndex == own->GetClientIndex();
        const bool atMember = monster->m_nTargetIndex != 0 && IsFormationMember(monster->m_nTargetIndex);
        CUITextLabel* label = MarkerNameLabelOf(*monster);
        if (onScreen && (atPilot || atMember))
        {
            if (!label) continue;
            const int w = label->GetWidestWidth();
            const int nx = monster->m_nScreenX - w / 2;
            const int ny = static_cast<int>(static_cast<float>(monster->m_nScreenY) - (42.0f * s + 14.0f));
            // The pilot's own case comes first: the formation's pictures are used only when the
            // monster is not attacking him.
            DrawAttackerMarks(!atPilot, nx, w, ny + 3);
            label->Render(nx, ny);
        }
        else if (atPilot && locked != monster)
            DrawMonsterEdgeArrow(*monster);
    }
}

void CTargetHud::RenderCraftAggro()
{
    const CMyGear* own = g_pMyGear;
    if (!own || !g_pScene) return;
    const CUnit* locked = own->Targeting().GetPrimaryTarget().Get();
    for (const auto& [index, craft] : g_pScene->m_OtherGears)
    {
        // The locked craft is skipped altogether, marks included, whereas RenderMonsterAggro skips
        // only the arrow of a locked monster.
        if (craft == locked || craft->m_nAlphaMode != 0 || !IsLiveUnitState(craft->m_nUnitState)) continue;
        const bool onScreen = MarkerOnScreen(*craft);
        const uint16_t lockedOn = craft->m_nLockOnIndex;
        const bool atPilot = lockedOn != 0 && lockedOn == own->GetClientIndex();
        const bool atMember = lockedOn != 0 && IsFormationMember(lockedOn);
        CUITextLabel* label = MarkerNameLabelOf(*craft);
        if (onScreen && (atPilot || atMember))
        {
            if (!label) continue;
            const int w = label->GetWidestWidth();
            // The marks sit 3 pixels below the top of the name that DrawUnitMarker puts at y - 25,
            // the same step as for monsters. The name itself is not drawn here, but a craft
            // without a label gets no marks.
            DrawAttackerMarks(!atPilot, craft->m_nScreenX - w / 2, w, craft->m_nScreenY - 22);
        }
        else if (atPilot)
            DrawCraftEdgeArrow(*craft);
    }
}

// The health bar needs no label, so a monster without one still shows its health.
void CTargetHud::DrawMonsterHpAndName(CMonsterUnit& monster)
{
    DrawHpBar(monster.m_nScreenX, monster.m_nScreenY, MarkerHealthRatio(monster));
    CUITextLabel* label = MarkerNameLabelOf(monster);
    if (!label) return;
    const int w = label->GetWidestWidth();
    label->Render(monster.m_nScreenX - w / 2,
                  static_cast<int>(static_cast<float>(monster.m_nScreenY) - (42.0f * Scale() + 14.0f)));
}

// Handles visible monsters that are neither locked nor hovered, since RenderTargets marks those.
// Monsters of the other side get health and name; the rest get a pair of marks if they are
// fighting somebody outside the formation.
void CTargetHud::RenderNearbyMonsters()
{
    CMyGear* own = g_pMyGear;
    if (!own || !g_pScene) return;
    const CUnit* aimed = own->Targeting().GetHoveredUnit().Get();
    const CUnit* locked = own->Targeting().GetPrimaryTarget().Get();
    const uint8_t influence = own->Pilot().InfluenceType();
    const float s = Scale();
    for (CUnit* unit : g_pScene->m_VisibleMonsters)
    {
        if (!unit || unit == aimed || unit == locked || unit->m_nType != UNIT_TYPE_MONSTER || !MarkerOnScreen(*unit)) continue;
        auto& monster = static_cast<CMonsterUnit&>(*unit);
        if (!monster.m_pMonsterInfo) continue;
        const int f = monster.m_pMonsterInfo->Carried53;
        const bool even = f % 2 == 0;
        // Values 10 to 29 take part, split by parity. With influence 2, a value of 12 is the other
        // side (2 & 3 is set) and 13 is not (2 & 5 is 0); with influence 4 it is the reverse.
        // Influence 1 matches both, and 30 matches for nobody.
        const bool otherSide = f >= 10 && f <= 29 && (((influence & 0x3) && even) || ((influence & 0x5) && !even));
        if (otherSide)
        {
            const D3DXVECTOR3 between = monster.m_vPos - own->GetPosition();
            if (D3DXVec3Length(&between) <= kMarkerNationMonsterReach && monster.IsInSight()) DrawMonsterHpAndName(monster);
            // Ends the handling even when the monster was too far away or hidden, so one of the
            // other side never gets the outsider marks from this pass.
            continue;
        }
        if (!MarkerAttacksOutsider(monster) || !monster.IsInSight()) continue;
        const int ty = static_cast<int>(static_cast<float>(monster.m_nScreenY) - (42.0f * s + 14.0f) + 2.0f);
        // With no name drawn here, the two marks stand side by side around the unit's point, at 9
        // pixels left and 1 right, at the height they have beside a name.
        DrawImageAt(m_pOutsiderMark.get(), static_cast<float>(monster.m_nScreenX - 9), static_cast<float>(ty));
        DrawImageAt(m_pOutsiderMark.get(), static_cast<float>(monster.m_nScreenX + 1), static_cast<float>(ty));
    }
}

void CTargetHud::DrawGateArrow(const D3DXVECTOR3& point)
{
    EDGE_ARROW arrow;
    if (!ProjectEdgeArrow(point, arrow)) return;
    const float s = Scale();
    DrawArrowImage(m_pEdgeArrows[2].get(), arrow, 19.0f * s, 38.0f * s, 19.0f * s, 38.0f * s, s);
}

// Points the way to the tutorial's active gate during lessons up to 1, as long as the gate itself
// cannot be seen on screen.
void CTargetHud::RenderGateArrow()
{
    ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
    if (!tutorial || !tutorial->IsRunning() || tutorial->GetLesson() > 1 || !tutorial->HasActiveGate()) return;
    const D3DVECTOR gate = tutorial->GetActiveGatePosition();
    int x = 0, y = 0, depth = 0;
    AppWorldToScreen(gate.x, gate.y, gate.z, x, y, depth);
    // A gate behind the camera may project inside the window, so the depth must be positive as
    // well before the arrow is left out.
    if (x > 0 && x < Width() && y > 0 && y < Height() && depth > 0) return;
    DrawGateArrow(D3DXVECTOR3(gate.x, gate.y, gate.z));
}

// Later passes draw over earlier ones where they overlap. The locked and hovered units are not
// part of this; RenderTargets is a separate call.
void CTargetHud::RenderMarkers()
{
    RenderGateArrow();
    RenderMonsterAggro();
    RenderCraftAggro();
    RenderNearbyMonsters();
}
