// The effect pass of the frame: the sets of the world collected and drawn in two stages, the
// translucent owners' sets put aside for the application's translucent pass.
#include "engine/EffectManager.h"

#include "faces/EngineServices.h"
#include "engine/Camera.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectInstance.h"
#include "engine/EffectWorld.h"
#include "engine/MapScene.h"
#include "engine/ViewRecord.h"
#include "engine/effects/ObjectEffect.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/SpriteEffect.h"
#include "engine/effects/TraceEffect.h"
#include "platform/D3D9.h"

#include <cstring>

namespace
{
constexpr int kFieldState = 7;
constexpr int32_t kDrawnInsideView = 1100072;

// Only DrawDeferredParts asks this; in other states the collected parts are dropped undrawn.
bool IsDrawingState(int state)
{
    return state == 1 || state == 3 || state == 4 || state == 7 || state == 8 || state == 9;
}

bool InsideView()
{
    return g_pCamera && g_pCamera->m_nViewMode == 1;
}

// Not the exact opposite of InsideView: without a camera only this one is true, and with a view
// mode other than 0 or 1 both are false.
bool OutsideView()
{
    return !g_pCamera || g_pCamera->m_nViewMode == 0;
}

// The part stands at its group's position moved by the entry's offset.
bool IsPartVisible(const CEffectEntry& entry, float radius)
{
    // Culling applies in this one state only; elsewhere, and for an entry without a group, the
    // part counts as visible.
    if (GetAppGameState() != kFieldState) return true;
    const CConditionEffectGroup* group = entry.GetGroup();
    if (!group) return true;
    const float* offset = entry.m_Record.vPosition;
    // The offset's axes are swapped and one is negated: with the group at the origin, an offset of
    // {1, 2, 3} gives the point (-3, 2, 1).
    const D3DXVECTOR3 point(group->m_mWorld._41 - offset[2], group->m_mWorld._42 + offset[1],
                            group->m_mWorld._43 + offset[0]);
    return IsEffectSphereVisible(point, radius);
}

// A particle system keeps its own reach in m_fFarthest; the other kinds use the distance in the
// base class. The entry must have an object, as it is read without a test.
float CullingRadius(const CEffectEntry& entry)
{
    const CEffectPart* part = entry.GetObject();
    if (entry.GetObjectKind() == EFFECT_KIND_PARTICLE) return static_cast<const CParticleSystem*>(part)->m_fFarthest;
    return part->m_fDistance;
}

// This flag decides the stage of a part: the collecting stage queues depth-tested parts, and
// DrawEffectSet draws the rest directly. The casts rely on the entry's kind matching the real type
// of its object, which must not be null.
bool IsDepthTested(const CEffectEntry& entry)
{
    const CEffectPart* part = entry.GetObject();
    switch (entry.GetObjectKind())
    {
    case EFFECT_KIND_OBJECT: return static_cast<const CObjectEffect*>(part)->m_Record.bDepthTest != 0;
    case EFFECT_KIND_SPRITE: return static_cast<const CSpriteEffect*>(part)->m_Record.bDepthTest != 0;
    case EFFECT_KIND_PARTICLE: return static_cast<const CParticleSystem*>(part)->m_Record.bDepthTest != 0;
    case EFFECT_KIND_TRACE: return static_cast<const CTraceEffect*>(part)->m_Record.bDepthTest != 0;
    default: return false;
    }
}

// Here the particle and trace kinds stand for a single particle or segment, as the render list
// holds those, whereas IsDepthTested casts the same kinds to the whole system or trace.
const CEffectEntry* EntryOfPart(const CEffectPart* part)
{
    switch (part->m_nPartKind)
    {
    case EFFECT_KIND_OBJECT: return static_cast<const CObjectEffect*>(part)->m_pEntry;
    case EFFECT_KIND_SPRITE: return static_cast<const CSpriteEffect*>(part)->m_pEntry;
    case EFFECT_KIND_PARTICLE: return static_cast<const CParticle*>(part)->m_pSystem->m_pEntry;
    case EFFECT_KIND_TRACE: return static_cast<const CTraceSegment*>(part)->GetTrace()->m_pEntry;
    default: return nullptr;
    }
}

// Walks the entries of the set's active groups in key order.
template <class Visit> void ForEachEntry(CConditionEffectSet* set, Visit visit)
{
    for (uint64_t key : set->GetActiveKeys())
        if (CConditionEffectGroup* group = set->GetGroup(key))
            for (const auto& entry : group->GetEntries()) visit(*entry);
}

// The divisions pick number ranges: 7123456 / 1000000 is 7 and 12345678 / 10000000 is 1, so
// 7000000 to 7999999 and 10000000 to 19999999 pass.
bool IsOtherCraftEquipment(const EFFECT_OWNER& owner, int32_t n)
{
    return (owner.nUnitType == EFFECT_OWNER_OTHER_CRAFT || owner.nUnitType == 0) &&
           (n / 1000000 == 7 || n / 10000000 == 1);
}

// Empty holders are skipped, so a null instance does not match one.
bool IsCharacterHolder(const EFFECT_OWNER& owner, const CEffectInstance* instance)
{
    for (const CEffectInstance* holder : owner.pCharacterHolders)
        if (holder && holder == instance) return true;
    return false;
}

bool IsHeldIn(const EFFECT_OWNER& owner, const CEffectInstance* instance, std::initializer_list<EFFECT_HOLDER> holders)
{
    for (EFFECT_HOLDER holder : holders)
        if (owner.GetHolder(holder) == instance) return true;
    return false;
}

const CSceneNode* OwnCraft()
{
    return GetViewRecord().pOwnCraft;
}

// out may be read only after a true result; without an own craft it is not filled at all.
bool OwnCraftFacts(EFFECT_OWNER& out)
{
    const CSceneNode* own = OwnCraft();
    return own && QueryEffectOwner(own, out);
}

// The application's effect instances with a set, in child order; the pass draws only the
// active ones, the name lookups search them all.
std::vector<CEffectInstance*> InstancesWithSets(bool activeOnly)
{
    // The result is a copy of the pointers, so relinking children during a walk does not disturb
    // it, but the instances themselves must outlive the walk. Each one has a set, which callers
    // use without a test.
    std::vector<CEffectInstance*> instances;
    const CSceneNode* node = GetAppWorldEffectNode();
    for (CSceneNode* child = node ? node->m_pChild : nullptr; child; child = child->m_pNext)
        if (child->m_nType == UNIT_TYPE_EFFECT_INSTANCE)
        {
            auto* instance = static_cast<CEffectInstance*>(child);
            if ((instance->m_bEnabled || !activeOnly) && instance->GetEffectSet()) instances.push_back(instance);
        }
    return instances;
}
} // namespace

// The order matters. Collecting draws opaque objects at once and queues depth-tested parts, the
// queue is drawn next, and the second walk then draws the parts without a depth test over them.
// The fade pairs made while collecting are left for a later pass and last until the next call.
void CEffectManager::Render()
{
    // The preview takes this frame's particles; a frame it did not draw leaves none behind.
    m_PreviewParticles.clear();
    if (g_pMapScene) g_pMapScene->m_FadePairs.clear();
    m_RenderList.clear();
    CollectAllEffects();
    DrawDeferredParts();
    m_nFarCraft = 0;
    WalkSources(2);
    WalkInstances(2);
    m_nFarCraft = 0;
}

// Resets the counters and runs the first stage over both origins of sets: the listed sources and
// the effect instances of the world node.
void CEffectManager::CollectAllEffects()
{
    m_nParticleCount = m_nSpriteCount = m_nObjectCount = m_nTraceCount = 0;
    WalkSources(1);
    WalkInstances(1);
}

// Only 255 counts as opaque: a set at 254 is put aside with its alpha, one at 255 is collected.
// Without a map scene a translucent set is neither stored nor collected.
void CEffectManager::DeferOrCollect(CConditionEffectSet* set, int alpha)
{
    if (alpha <= 254)
    {
        if (g_pMapScene) g_pMapScene->m_FadePairs.emplace_back(set, static_cast<uint8_t>(alpha));
        return;
    }
    CollectEffectSet(set, 0, 255);
}

void CEffectManager::WalkSources(int stage)
{
    // The list is rebuilt for each stage, because WalkEffectSources receives the stage and may
    // answer differently.
    m_Sources.clear();
    WalkEffectSources(stage, m_Sources);
    for (const EFFECT_SOURCE& source : m_Sources)
    {
        if (!source.pSet) continue;
        const bool translucent = source.nAlpha <= 254;
        switch (source.nKind)
        {
        case EFFECT_SOURCE_OWN_MAIN:
            // The first stage takes the own craft's main set only in the outside view; the second
            // stage makes no view test.
            if (stage == 1 && OutsideView()) DeferOrCollect(source.pSet, source.nAlpha);
            if (stage == 2) DrawEffectSet(source.pSet, 0, 255);
            break;
        // Scene effects take part in the first stage only, so just their opaque objects and
        // depth-tested parts are handled.
        case EFFECT_SOURCE_SCENE_EFFECT:
            if (stage == 1) CollectEffectSet(source.pSet, 0, 255);
            break;
        case EFFECT_SOURCE_OTHER_CRAFT_MAIN:
        case EFFECT_SOURCE_OTHER_CRAFT_PART:
            if (stage == 1)
                DeferOrCollect(source.pSet, source.nAlpha);
            else if (!translucent)
            {
                // A translucent craft's sets were put aside once, in the first stage.
                if (source.nKind == EFFECT_SOURCE_OTHER_CRAFT_MAIN) m_nFarCraft = source.nFar;
                // m_nFarCraft is set for this one draw and cleared right after, so that the next
                // source does not inherit it; for a craft's part it stays 0.
                DrawEffectSet(source.pSet, 0, 255);
                m_nFarCraft = 0;
            }
            break;
        default:
            if (stage == 1)
                CollectEffectSet(source.pSet, 0, 255);
            else
            {
                DrawEffectSet(source.pSet, 0, 255);
                // The drop item's own follow-up is rendered after its set, so it lands on top of
                // the effects.
                if (source.nKind == EFFECT_SOURCE_DROP_ITEM && source.pDrawAfter) source.pDrawAfter->Render();
            }
            break;
        }
    }
}

void CEffectManager::WalkInstances(int stage)
{
    for (CEffectInstance* instance : InstancesWithSets(true))
    {
        if (stage == 1)
            CollectInstance(instance);
        else
            DrawInstance(instance);
    }
}

// Cases are tried in a fixed order: equipment of another craft, then an effect held by a
// translucent own craft, then the own craft seen from inside. The first two return on their own
// terms, and whatever remains is collected at full alpha.
void CEffectManager::CollectInstance(CEffectInstance* instance)
{
    CConditionEffectSet* set = instance->GetEffectSet();
    const int32_t n = instance->GetEffectNumber();
    EFFECT_OWNER owner;
    // owner is filled only when the query succeeds, so each later read of it stands behind owned.
    const bool owned = instance->m_pParent && QueryEffectOwner(instance->m_pParent, owner);
    if (owned && IsOtherCraftEquipment(owner, n))
    {
        if (owner.bCharacterMode)
        {
            if (IsCharacterHolder(owner, instance) && owner.bShown) CollectEffectSet(set, 0, 255);
        }
        else if (IsTranslucentOwnerEffect(instance, owner.nUnitType))
        {
            if (g_pMapScene) g_pMapScene->m_FadePairs.emplace_back(set, static_cast<uint8_t>(owner.nAlpha));
        }
        else if (owner.bShown && (owner.nUnitState != 0 || n / 100000 == 78))
            CollectEffectSet(set, 0, 255);
        return;
    }
    EFFECT_OWNER own;
    const bool ownKnown = OwnCraftFacts(own);
    if (instance->m_pParent && IsTranslucentOwnerEffect(instance, EFFECT_OWNER_OWN_CRAFT))
    {
        // own is filled at this point: IsTranslucentOwnerEffect returns true for the own craft
        // only after the same query has succeeded.
        if (g_pMapScene) g_pMapScene->m_FadePairs.emplace_back(set, static_cast<uint8_t>(own.nAlpha));
        return;
    }
    // From inside, effects attached to the own craft are left out unless one of these five holders
    // carries them.
    if (InsideView() && ownKnown && instance->m_pParent == OwnCraft() &&
        !IsHeldIn(own, instance,
                  {EFFECT_HOLDER_PRIMARY_WEAPON, EFFECT_HOLDER_SECONDARY_WEAPON, EFFECT_HOLDER_MOUNT2,
                   EFFECT_HOLDER_MOUNT4, EFFECT_HOLDER_POSITION6}))
        return;
    CollectEffectSet(set, 0, 255);
}

// The second-stage counterpart of CollectInstance, with similar but not identical conditions; a
// change to one usually needs a look at the other.
void CEffectManager::DrawInstance(CEffectInstance* instance)
{
    CConditionEffectSet* set = instance->GetEffectSet();
    const int32_t n = instance->GetEffectNumber();
    EFFECT_OWNER owner;
    const bool owned = instance->m_pParent && QueryEffectOwner(instance->m_pParent, owner);
    if (owned && IsOtherCraftEquipment(owner, n))
    {
        if (owner.bCharacterMode)
        {
            if (IsCharacterHolder(owner, instance) && owner.bShown) CollectEffectSet(set, 0, 255);
            return;
        }
        // A unit state of 0 hides the effect unless its number lies between 7800000 and 7899999,
        // as 7812345 / 100000 is 78. bConcealed is tested in this stage only.
        if (!owner.bShown || (owner.nUnitState == 0 && n / 100000 != 78) || owner.bConcealed) return;
        DrawEffectSet(set, 0, 255);
        return;
    }
    EFFECT_OWNER own;
    // Unlike the first stage, the two mounts are not exempt here, while the number
    // kDrawnInsideView is. The cheap pointer comparison comes before OwnCraftFacts, so the owner
    // is queried only for effects of the own craft.
    if (InsideView() && instance->m_pParent == OwnCraft() && OwnCraftFacts(own) && n != kDrawnInsideView &&
        !IsHeldIn(own, instance,
                  {EFFECT_HOLDER_PRIMARY_WEAPON, EFFECT_HOLDER_SECONDARY_WEAPON, EFFECT_HOLDER_POSITION6}))
        return;
    DrawEffectSet(set, 0, 255);
}

// True when one of the owner's holders carries this effect and the owner's alpha is below 255. An
// owner type other than the two craft types gives false. For another craft the instance must have
// a parent, which is passed straight to the query.
bool CEffectManager::IsTranslucentOwnerEffect(const CEffectInstance* instance, int32_t ownerType) const
{
    EFFECT_OWNER owner;
    if (ownerType == EFFECT_OWNER_OWN_CRAFT)
    {
        if (!OwnCraftFacts(owner)) return false;
    }
    else if (ownerType != EFFECT_OWNER_OTHER_CRAFT || !QueryEffectOwner(instance->m_pParent, owner))
        return false;
    for (int holder = 0; holder < EFFECT_HOLDER_COUNT; ++holder)
    {
        const CEffectInstance* held = owner.GetHolder(static_cast<EFFECT_HOLDER>(holder));
        // Sets are compared, not instances, so a different instance sharing the set also counts.
        // The first match settles the answer.
        if (held && held->GetEffectSet() == instance->GetEffectSet()) return owner.nAlpha <= 254;
    }
    return false;
}

// First-stage handling of one set: it counts the parts, draws opaque objects immediately and
// queues depth-tested parts for DrawDeferredParts. Parts that are neither are left to
// DrawEffectSet.
void CEffectManager::CollectEffectSet(CConditionEffectSet* set, int mode, int alpha)
{
    if (!set) return;
    const bool cityMode = IsAppCityMode();
    ForEachEntry(set,
                 [&](CEffectEntry& entry)
                 {
                     // Stored before any test, because DrawDeferredParts later sees only the part
                     // and reads the alpha back through its entry.
                     entry.m_nAlpha = alpha;
                     CEffectPart* part = entry.GetObject();
                     if (!part) return;
                     const bool depthTested = IsDepthTested(entry);
                     switch (entry.GetObjectKind())
                     {
                     case EFFECT_KIND_OBJECT:
                     {
                         // Counted before culling, so the totals include parts that are not
                         // visible.
                         ++m_nObjectCount;
                         auto* object = static_cast<CObjectEffect*>(part);
                         if (!object->m_Record.bAlphaBlend)
                         {
                             // An opaque object needs no queue and is drawn here whatever its
                             // depth flag; DrawEffectSet skips it later for that reason.
                             if (IsPartVisible(entry, CullingRadius(entry))) DrawObjectEffect(object, mode, alpha);
                         }
                         else if (depthTested && IsPartVisible(entry, CullingRadius(entry)))
                             m_RenderList.push_back(part);
                         break;
                     }
                     case EFFECT_KIND_SPRITE:
                         ++m_nSpriteCount;
                         if (depthTested && IsPartVisible(entry, CullingRadius(entry))) m_RenderList.push_back(part);
                         break;
                     case EFFECT_KIND_PARTICLE:
                     {
                         auto* system = static_cast<CParticleSystem*>(part);
                         m_nParticleCount += static_cast<int32_t>(system->m_Particles.size());
                         if (!depthTested || !IsPartVisible(entry, CullingRadius(entry))) break;
                         const int32_t slot = entry.m_nDrawTag;
                         // In city mode only untagged systems join the world's list; elsewhere the
                         // tag does not matter.
                         if (!cityMode || slot == 0)
                             for (auto& particle : system->m_Particles) m_RenderList.push_back(particle.get());
                         // Tags are one above the preview slot, so that 0 can mean untagged: tag 3
                         // is recorded for slot 2.
                         if (slot > 0 && IsEquipmentPreviewShown()) AddPreviewParticle(slot - 1, system);
                         break;
                     }
                     case EFFECT_KIND_TRACE:
                     {
                         ++m_nTraceCount;
                         if (!depthTested || !IsPartVisible(entry, CullingRadius(entry))) break;
                         // Empty segments are skipped, since EntryOfPart dereferences each listed
                         // part.
                         for (auto& segment : static_cast<CTraceEffect*>(part)->m_Segments)
                             if (segment) m_RenderList.push_back(segment.get());
                         break;
                     }
                     default: break;
                     }
                 });
}

// Second-stage handling of one set: draws directly, without the render list, the visible parts
// that CollectEffectSet left because they are not depth tested.
void CEffectManager::DrawEffectSet(CConditionEffectSet* set, int mode, int alpha)
{
    if (!set) return;
    ForEachEntry(set,
                 [&](CEffectEntry& entry)
                 {
                     CEffectPart* part = entry.GetObject();
                     // The null test has to come first, as both IsDepthTested and CullingRadius
                     // dereference the part.
                     if (!part || IsDepthTested(entry) || !IsPartVisible(entry, CullingRadius(entry))) return;
                     switch (entry.GetObjectKind())
                     {
                     case EFFECT_KIND_OBJECT:
                         // Opaque objects were already drawn while collecting, and drawing them
                         // here would repeat them.
                         if (static_cast<CObjectEffect*>(part)->m_Record.bAlphaBlend)
                             DrawObjectEffect(static_cast<CObjectEffect*>(part), mode, alpha);
                         break;
                     case EFFECT_KIND_SPRITE: DrawSprite(static_cast<CSpriteEffect*>(part)); break;
                     case EFFECT_KIND_PARTICLE: DrawParticleSystem(static_cast<CParticleSystem*>(part)); break;
                     case EFFECT_KIND_TRACE: DrawTrace(static_cast<CTraceEffect*>(part)); break;
                     default: break;
                     }
                 });
}

// Draws the parts in the order they were collected; nothing is sorted here. The list is emptied
// even when the state forbids drawing, so its plain pointers do not linger.
void CEffectManager::DrawDeferredParts()
{
    if (!m_RenderList.empty() && IsDrawingState(GetAppGameState()))
    {
        // A part drawn here may not delete others, but the list is walked by index all the same.
        for (size_t i = 0; i < m_RenderList.size(); ++i)
        {
            CEffectPart* part = m_RenderList[i];
            const CEffectEntry* entry = EntryOfPart(part);
            // Only a known entry with alpha 0 suppresses the part; a part without an entry is
            // still drawn.
            if (entry && entry->m_nAlpha == 0) continue;
            DrawDeferredPart(part);
        }
    }
    m_RenderList.clear();
}

// Searches disabled instances too and returns the first match in child order. Only the first eight
// characters count, as in the archive lookups.
CEffectEntry* CEffectManager::FindEffectEntryByName(std::string_view name) const
{
    const std::string_view wanted = name.substr(0, 8);
    for (CEffectInstance* instance : InstancesWithSets(false))
    {
        CEffectEntry* found = nullptr;
        ForEachEntry(instance->GetEffectSet(),
                     [&](CEffectEntry& entry)
                     {
                         const std::string_view own(entry.m_Record.szEffectName,
                                                    strnlen(entry.m_Record.szEffectName, EFFECT_NAME_SIZE));
                         // ForEachEntry cannot stop early, so the test on found keeps the first
                         // match from being replaced by a later one.
                         if (!found && own.substr(0, 8) == wanted) found = &entry;
                     });
        if (found) return found;
    }
    return nullptr;
}

// Records the system's name instead of a pointer, so the record stays usable if the system is
// deleted before the preview is drawn; DrawPreviewParticles looks it up again.
void CEffectManager::AddPreviewParticle(int32_t slot, const CParticleSystem* system)
{
    PREVIEW_PARTICLE record{};
    record.nSlot = slot;
    // The zeroed record supplies the terminator for a shorter name; a name of full length has
    // none, which is why readers bound it with strnlen.
    std::memcpy(record.szName, system->m_Record.szEffectName,
                strnlen(system->m_Record.szEffectName, EFFECT_NAME_SIZE));
    m_PreviewParticles.push_back(record);
}

// Draws the systems recorded for one preview slot during the last collection. The records stay
// until the next Render, so this can run for several slots in turn.
void CEffectManager::DrawPreviewParticles(int32_t slot, const D3DXMATRIX* frame, const D3DXMATRIX* model, float value)
{
    IDirect3DDevice9* device = GetDevice();
    if (!device) return;
    for (const PREVIEW_PARTICLE& record : m_PreviewParticles)
    {
        if (record.nSlot != slot) continue;
        const std::string_view name(record.szName, strnlen(record.szName, sizeof(record.szName)));
        CParticleSystem* found = nullptr;
        for (CEffectInstance* instance : InstancesWithSets(false))
        {
            ForEachEntry(instance->GetEffectSet(),
                         [&](CEffectEntry& entry)
                         {
                             const std::string_view own(entry.m_Record.szEffectName,
                                                        strnlen(entry.m_Record.szEffectName, EFFECT_NAME_SIZE));
                             // The recorded slot is turned back into a tag: slot 2 looks for tag
                             // 3. The tag separates systems of the same name that belong to
                             // different slots.
                             if (!found && entry.GetObjectKind() == EFFECT_KIND_PARTICLE && entry.GetObject() &&
                                 own.substr(0, name.size()) == name && entry.m_nDrawTag == slot + 1)
                                 found = static_cast<CParticleSystem*>(entry.GetObject());
                         });
            if (found) break;
        }
        // The system may have gone since it was recorded; its record is then passed over.
        if (!found) continue;
        SetBillboardParticleStates(found);
        // Each particle's result is handed to the next one, and -1 restarts the chain for every
        // system.
        int last = -1;
        for (auto& particle : found->m_Particles)
            last = DrawPreviewParticle(found, particle.get(), last, value, model, frame);
        // Switches light 2, blending and alpha testing off after each system, so that these states
        // do not carry over into what is drawn next.
        device->LightEnable(2, FALSE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    }
}
