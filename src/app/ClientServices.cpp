// Small services that windows, world objects and message handlers call through g_pApp: screen
// positions, world effects, the chat filter, war-point texts and a few switches.
#include "app/ClientApplication.h"

#include "app/ChatTextFilter.h"
#include "app/WarPointGain.h"
#include "engine/Camera.h"
#include "engine/EffectInstance.h"
#include "engine/ModelSet.h"
#include "engine/SoundManager.h"
#include "faces/Faces.h"
#include "faces/MissionWindows.h"
#include "faces/ShopWindows.h"
#include "faces/SocialWindows.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "ui/MessageList.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"

#include <climits>
#include <cmath>

namespace
{
// Helpers that the rest of the client reaches through the application object. Most read state held
// elsewhere, such as the camera, the own craft, the city pilot or the windows, and check the
// pointer first, so a call made too early falls back to a zero result or does nothing. World
// effects share one parent node: effects are added to it as children, and clearing only marks
// those children dead. Item effects and map effects also go out as requests through the field
// socket manager.
constexpr int kChatFilterOption = 12;
constexpr DWORD kWarPointColour = 0xFFB4FF;
constexpr int kWarPointMessageType = 10;

struct ITEM_USE_EFFECT
{
    int32_t ItemNumber;
    int32_t SoundNumber;
    int32_t EffectNumber;
};
// Item, sound and effect numbers, in that order. The item numbers must stay distinct, because the
// lookup stops at the first match.
constexpr ITEM_USE_EFFECT kItemUseEffects[] = {
    {7004820, 400001, 7800110}, {7004830, 400500, 7810100}, {7004840, 22, 7813010},
    {7004850, 400037, 7812020}, {7004860, 400504, 7831030}, {7004870, 400545, 7813030},
};

// Screen values of points far off the view stay within int.
int TruncateToInt(double value)
{
    // The negated comparisons also catch NaN, which ends up as INT_MIN. Casting NaN or an
    // out-of-range double to int would be undefined behaviour.
    if (!(value > INT_MIN)) return INT_MIN;
    if (!(value < INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}
} // namespace

void CClientApplication::WorldToScreen(float x, float y, float z, int width, int height, int& screenX,
                                       int& screenY, int& depth) const
{
    // Without a camera all three outputs stay 0, so the caller never reads unset values.
    screenX = screenY = depth = 0;
    if (!m_pCamera) return;
    D3DXMATRIX viewProj;
    D3DXMatrixMultiply(&viewProj, &m_pCamera->m_D3DCamera.GetViewMatrix(),
                       &m_pCamera->m_D3DCamera.GetProjMatrix());
    const D3DXVECTOR3 point(x, y, z);
    D3DXVECTOR4 clip;
    D3DXVec3Transform(&clip, &point, &viewProj);
    // Depth is cut toward zero, so a w of 0.7 also reports 0. The sign matters to callers: a point
    // with negative w still gets screen coordinates below.
    depth = TruncateToInt(clip.w);
    // A point in the eye's plane has no place on the screen.
    if (clip.w == 0.0f) return;
    const double w = clip.w;
    // Maps clip x from -w..w to 0..width. With w = 10 and width 800, clip.x = 0 gives 10 * 0.5 *
    // 800 / 10 = 400, the middle. The y line subtracts instead, because screen y grows downwards.
    screenX = TruncateToInt((clip.x + w) * 0.5 * width / w);
    screenY = TruncateToInt((w - clip.y) * 0.5 * height / w);
}

// Distance on the ground plane; height is left out. Differences of 3 and 4 give 5.
float CClientApplication::Distance2D(float x1, float z1, float x2, float z2)
{
    const float dx = x1 - x2;
    const float dz = z1 - z2;
    return std::sqrt(dx * dx + dz * dz);
}

// The city pilot counts only in city mode and only if it exists; otherwise the gear's position is
// used, and the origin when there is neither.
D3DVECTOR CClientApplication::GetPlayerPosition() const
{
    if (m_bCityMode && m_pCityPilot) return m_pCityPilot->m_vPos;
    if (m_pMyGear) return m_pMyGear->m_vPos;
    return D3DVECTOR{0.0f, 0.0f, 0.0f};
}

D3DVECTOR CClientApplication::GetCameraViewDirection() const
{
    if (!m_pCamera) return D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    const D3DXVECTOR3& view = m_pCamera->m_D3DCamera.GetViewDir();
    return D3DVECTOR{view.x, view.y, view.z};
}

void CClientApplication::ClearWorldEffects()
{
    if (!m_pWorldEffectNode) return;
    // Nothing is unlinked here, so following m_pNext stays valid. The dead children leave the list
    // when the parent node ticks.
    for (CSceneNode* child = m_pWorldEffectNode->m_pChild; child; child = child->m_pNext) child->m_bAlive = 0;
}

void CClientApplication::AddWorldEffect(int32_t effectNumber, float x, float y, float z,
                                        const float values[6])
{
    if (!m_pWorldEffectNode) return;
    auto* effect = new CEffectInstance(effectNumber, x, y, z, 0.0f, 0.0f, 0.0f, 0.0f);
    // The effect is not in the scene yet, so a failed one has to be deleted here.
    if (!effect->IsValid())
    {
        delete effect;
        return;
    }
    // The six values are the direction and the up vector of the placement.
    effect->SetPlacement(D3DXVECTOR3(x, y, z), D3DXVECTOR3(values[0], values[1], values[2]),
                         D3DXVECTOR3(values[3], values[4], values[5]));
    m_pWorldEffectNode->AddChild(effect);
}

// Items outside the table do nothing. Item 7004840, for example, plays sound 22 at the gear,
// attaches effect 7813010 to it and sends that effect number.
void CClientApplication::PlayItemUseEffect(int32_t itemNumber)
{
    for (const ITEM_USE_EFFECT& use : kItemUseEffects)
    {
        if (use.ItemNumber != itemNumber) continue;
        if (!m_pMyGear) return;
        if (m_pSoundManager) m_pSoundManager->PlayEffectSound(use.SoundNumber, m_pMyGear->m_vPos, TRUE);
        if (m_pWorldEffectNode)
            m_pWorldEffectNode->AddChild(new CEffectInstance(m_pMyGear, use.EffectNumber));
        // Sent even when the sound manager or the effect node is absent; only a missing gear stops
        // it.
        FieldRequests::Send(m_pFieldSocketManager, FieldRequests::CharacterShowEffect(use.EffectNumber));
        return;
    }
}

void CClientApplication::SendShowMapEffect(const uint8_t (&record)[SHOW_MAP_EFFECT_RECORD_SIZE])
{
    FieldRequests::Send(m_pFieldSocketManager, FieldRequests::CharacterShowMapEffect(record));
}

void CClientApplication::FilterChatText(char* text, int& matchPos, int& matchLength)
{
    // Cleared before the early return, so a caller with the filter switched off sees an empty
    // match.
    matchPos = 0;
    matchLength = 0;
    if (!text || GetOption(kChatFilterOption) == 0 || !m_pWordFilter) return;
    FilterColoredChatText(*m_pWordFilter, text, matchPos, matchLength);
}

bool CClientApplication::HasOwnLeaderFlag() const
{
    return m_pMyGear && (m_pMyGear->Pilot().Race() & RACE_LEADER) != 0;
}

void CClientApplication::ShowWarPointGain(char kind, int32_t before, int32_t after)
{
    // Gains are not announced while a tutorial lesson runs. An empty formatted text likewise adds
    // no line.
    if (const ITutorial* tutorial = GetTutorial(); tutorial && tutorial->IsLessonRunning()) return;
    const std::string text = FormatWarPointGain(kind, before, after);
    if (!text.empty() && m_pMessageList)
        m_pMessageList->AddMessage(text.c_str(), kWarPointColour, kWarPointMessageType);
}

// Does only the delete step. RebuildWorld is the path that also initialises and restores the
// models afterwards.
void CClientApplication::ReleaseUnitModels()
{
    if (m_pUnitModelSet) m_pUnitModelSet->DeleteDeviceObjects();
}

// TRUE only when the community window exists and reports own guild rank 1.
BOOL CClientApplication::IsSubWindowMode1() const
{
    const ICommunityWindow* community = faces::Window<&ISocialWindows::CommunityWindow>();
    return community && community->GetOwnGuildRank() == 1;
}
