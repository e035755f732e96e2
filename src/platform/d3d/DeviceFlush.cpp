// The flush at draw time: each part of the state block that may have changed is condensed into
// its key and handed to the backend only if it differs from the key the backend holds.

#include "platform/d3d/Device.h"

#include "platform/d3d/Resources.h"

#include <cstring>

namespace orv
{

// Brings the backend up to date with the device before a draw or a clear. The bits only say where
// to look; the comparison decides what is sent, so a state that was changed and set back between
// two draws costs no backend call.
void Device::FlushState()
{
    // Read once at the start, since applied_.valid changes at the end. When true, it also bypasses
    // every comparison with values that were never filled in.
    const bool all = !applied_.valid;
    if (all) MarkAllDirty();
    if (dirty_ == 0) return;
    RenderBackend& backend = *backend_;

    // Each group: rebuild its key, and pass it on only if it differs from what the backend has.
    auto apply = [all](auto& applied, const auto& key, auto&& send)
    {
        if (all || !(applied == key))
        {
            applied = key;
            send(key);
        }
    };

    if (dirty_ & DirtyTargets)
    {
        // An unbound target becomes a default ImageRef, so unbinding is compared and sent like any
        // other change.
        const ImageRef color = renderTarget_ ? renderTarget_->Ref() : ImageRef{};
        const ImageRef depth = depthStencil_ ? depthStencil_->Ref() : ImageRef{};
        if (all || !(color == applied_.color) || !(depth == applied_.depthTarget))
        {
            applied_.color = color;
            applied_.depthTarget = depth;
            backend.SetRenderTargets(color, depth);
        }
    }
    if ((dirty_ & DirtyViewport) && (all || !SameBytes(applied_.viewport, state_.viewport)))
    {
        applied_.viewport = state_.viewport;
        backend.SetViewport(state_.viewport);
    }
    if (dirty_ & DirtyDepth)
        apply(applied_.depth, MakeDepthKey(state_), [&](const DepthKey& k) { backend.SetDepthState(k); });
    if (dirty_ & DirtyBlend)
        apply(applied_.blend, MakeBlendKey(state_), [&](const BlendKey& k) { backend.SetBlendState(k); });
    if (dirty_ & DirtyRaster)
        apply(applied_.raster, MakeRasterKey(state_), [&](const RasterKey& k) { backend.SetRasterState(k); });
    if (dirty_ & DirtyLighting)
        apply(applied_.lighting, MakeLightingKey(state_),
              [&](const LightingKey& k) { backend.SetLightingState(k); });
    if (dirty_ & DirtyFog)
        apply(applied_.fog, MakeFogKey(state_), [&](const FogKey& k) { backend.SetFogState(k); });
    // One pass serves three separate bit ranges: for stage 2 it tests bits 18, 26 and 34.
    for (UINT stage = 0; stage < D3DMAX_TEXTURE_STAGES; ++stage)
    {
        if (dirty_ & (1ull << (DirtyStageShift + stage)))
            apply(applied_.stages[stage], MakeTextureStageKey(state_, stage),
                  [&](const TextureStageKey& k) { backend.SetTextureStage(stage, k); });
        if (dirty_ & (1ull << (DirtySamplerShift + stage)))
            apply(applied_.samplers[stage], MakeSamplerKey(state_, stage),
                  [&](const SamplerKey& k) { backend.SetSampler(stage, k); });
        if (dirty_ & (1ull << (DirtyTextureShift + stage)))
            apply(applied_.textures[stage], textures_[stage] ? textures_[stage]->Id() : ResourceId{0},
                  [&](ResourceId id) { backend.BindTexture(stage, id); });
    }
    if ((dirty_ & DirtyMaterial) && (all || !SameBytes(applied_.material, state_.material)))
    {
        applied_.material = state_.material;
        backend.SetMaterial(state_.material);
    }
    if (dirty_ & DirtyClipPlanes)
        for (UINT i = 0; i < kClipPlanes; ++i)
            if (all || !SameBytes(applied_.clipPlanes[i], state_.clipPlanes[i]))
            {
                std::memcpy(applied_.clipPlanes[i], state_.clipPlanes[i], sizeof(state_.clipPlanes[i]));
                backend.SetClipPlane(i, state_.clipPlanes[i]);
            }
    // Lights and transforms must be flushed before the two assignments below, as their helpers
    // still need the old valid flag and the dirty bits.
    if (dirty_ & DirtyLights) FlushLights();
    FlushTransforms();
    applied_.valid = true;
    dirty_ = 0;
}

// Works as a merge. If the backend has lights 0, 2 and 5 and the state has 2 and 3, then 0 is
// turned off, 2 is compared, 3 is sent as new and 5 is turned off after the loop.
void Device::FlushLights()
{
    // Both lists are ordered by index: walk them together, sending what was added, changed or
    // dropped (a light dropped by a reset goes back to off).
    std::vector<std::pair<DWORD, LightSlot>> next(state_.lights.begin(), state_.lights.end());
    const auto& prev = applied_.lights;
    const bool all = !applied_.valid;
    size_t p = 0;
    for (const auto& [index, slot] : next)
    {
        while (p < prev.size() && prev[p].first < index) backend_->SetLight(prev[p++].first, nullptr, false);
        const bool same = p < prev.size() && prev[p].first == index &&
                          prev[p].second.enabled == slot.enabled &&
                          SameBytes(prev[p].second.light, slot.light);
        // Steps past a matching entry even if it has changed; otherwise a later loop would turn
        // off the light just sent.
        if (p < prev.size() && prev[p].first == index) ++p;
        if (all || !same) backend_->SetLight(index, &slot.light, slot.enabled);
    }
    while (p < prev.size()) backend_->SetLight(prev[p++].first, nullptr, false);
    // Has to come last: prev refers to this same list, and the loops above read from it.
    applied_.lights = std::move(next);
}

void Device::FlushTransforms()
{
    // After the shift, bit 0 belongs to transform slot 0, so the slot number is also the bit
    // number.
    const uint64_t bits = dirty_ >> DirtyTransformShift;
    for (int slot = 0; slot < int(kTransformSlots); ++slot)
    {
        if (!(bits & (1ull << slot))) continue;
        // Compared only once applied_ is valid, because before that the stored matrices are
        // uninitialized.
        if (applied_.valid && SameBytes(applied_.transforms[slot], state_.transforms[slot])) continue;
        applied_.transforms[slot] = state_.transforms[slot];
        backend_->SetTransform(TransformOfSlot(slot), state_.transforms[slot]);
    }
}

} // namespace orv
