#pragma once
// The effect models of the effect manager: loaded a frame after they are first asked for, so that
// a request while drawing never reads a file, and released at a sweep when never drawn.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CXModel;

// What effects read of a model: its animation frame count and its bounding radius.
int32_t GetEffectModelFrameCount(const CXModel& model);
float GetEffectModelRadius(const CXModel& model);

class CEffectModelCache
{
public:
    CEffectModelCache();
    ~CEffectModelCache();
    CEffectModelCache(const CEffectModelCache&) = delete;
    CEffectModelCache& operator=(const CEffectModelCache&) = delete;

    // The model, or null with the name queued.
    CXModel* Get(const std::string& name);
    CXModel* Find(const std::string& name) const;
    // Loads every queued name from the effect folder; a name whose archive cannot be opened is
    // forgotten, one whose archive holds no usable model keeps an empty model.
    void LoadPending();
    // Releases the models not drawn since they were loaded.
    void ReleaseUndrawn();
    void ReleaseAll();
    // A drawn model stays until the device objects go.
    static void MarkDrawn(CXModel& model);
    size_t GetCount() const { return m_Models.size(); }

private:
    std::map<std::string, std::unique_ptr<CXModel>> m_Models;
    std::vector<std::string> m_Pending;
};
