#pragma once
// Model sets: each owns the models of one family keyed by model number and loads a model the first
// time somebody asks for it.
// Least forms until the model sets are built: a set hands out the models put into it and loads none.

#include "engine/SceneNode.h"
#include "engine/XModel.h"

#include <cstdint>
#include <map>
#include <memory>

class CUnit;

class CModelSet : public CSceneNode
{
public:
    // The loaded model, or null.
    virtual CXModel* GetModel(int32_t number)
    {
        const auto it = m_mapModels.find(number);
        return it != m_mapModels.end() ? it->second.get() : nullptr;
    }
    virtual void ReleaseModel(int32_t number) { m_mapModels.erase(number); }
    virtual void RenderShadow(CUnit*) {}
    virtual void LoadPendingModels(float) {}

    std::map<int32_t, std::unique_ptr<CXModel>> m_mapModels;
};

class CUnitModelSet : public CModelSet
{
public:
    void Advance(float) {}
};

class CPilotModelSet : public CModelSet
{
public:
    void Advance(float) {}
};
