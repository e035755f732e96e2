/*
 * Keeps effect models by name, so that asking for one while drawing costs only a map lookup. Get
 * queues a name it does not know, and LoadPending later turns the queue into models that Get and
 * Find return. A new model starts in the loaded state and MarkDrawn raises it; ReleaseUndrawn
 * erases those still in the loaded state.
 */
#include "engine/effects/EffectModelCache.h"

#include "data/ResourcePaths.h"
#include "data/GameData.h"
#include "data/ResourceStrings.h"
#include "engine/XModel.h"

namespace
{
constexpr int32_t kModelLoaded = 2;
constexpr int32_t kModelDrawn = 3;

// Model names come from the effect records: they name an archive of the effect folder and
// nothing else.
bool IsPlainArchiveName(const std::string& name)
{
    // Any ".." is refused, even inside a name such as "a..b".
    return name.find("..") == std::string::npos && name.find_first_of("/\\") == std::string::npos;
}

void Release(CXModel& model)
{
    model.InvalidateDeviceObjects();
    model.DeleteDeviceObjects();
}
} // namespace

int32_t GetEffectModelFrameCount(const CXModel& model)
{
    return model.m_byTextureCount;
}

float GetEffectModelRadius(const CXModel& model)
{
    return model.m_fRadius;
}

CEffectModelCache::CEffectModelCache() = default;

CEffectModelCache::~CEffectModelCache()
{
    ReleaseAll();
}

// A name asked for several times before loading is queued as often; LoadPending skips the repeats.
CXModel* CEffectModelCache::Get(const std::string& name)
{
    if (name.empty()) return nullptr;
    if (CXModel* model = Find(name)) return model;
    m_Pending.push_back(name);
    return nullptr;
}

CXModel* CEffectModelCache::Find(const std::string& name) const
{
    auto it = m_Models.find(name);
    return it == m_Models.end() ? nullptr : it->second.get();
}

void CEffectModelCache::LoadPending()
{
    std::vector<std::string> pending;
    // The swap empties the queue first, so a name queued during loading waits for the next call
    // and cannot disturb this loop.
    pending.swap(m_Pending);
    for (const std::string& name : pending)
    {
        if (name.empty() || m_Models.count(name) || !IsPlainArchiveName(name)) continue;
        std::string path;
        if (!GetResourcePath(path, IDS_FOLDER_EFF, name)) continue;
        CGameData archive;
        if (!archive.SetFile(path.c_str(), 0, nullptr, 0, 1)) continue;
        auto model = std::make_unique<CXModel>(1);
        model->InitDeviceObjects();
        // A model its archive cannot make stays, empty: it is not read again every frame.
        model->Load(&archive, 0);
        model->m_nUseState = kModelLoaded;
        m_Models[name] = std::move(model);
    }
}

void CEffectModelCache::ReleaseUndrawn()
{
    for (auto it = m_Models.begin(); it != m_Models.end();)
    {
        if (it->second->m_nUseState != kModelLoaded)
        {
            ++it;
            continue;
        }
        Release(*it->second);
        // erase returns the next iterator, which replaces the increment.
        it = m_Models.erase(it);
    }
}

void CEffectModelCache::ReleaseAll()
{
    for (auto& [name, model] : m_Models) Release(*model);
    m_Models.clear();
}

void CEffectModelCache::MarkDrawn(CXModel& model)
{
    model.m_nUseState = kModelDrawn;
}
