#pragma once
// The models of the monsters of the current map, by model number.
// Least form until the model maps are built: the entries a test puts in, drawing counted.

#include <cstdint>
#include <map>

class CSceneNode;

struct MONSTER_MODEL
{
    float fRadius = 0.0f;
};

class CMonsterModelMap
{
public:
    MONSTER_MODEL* FindModel(int32_t modelNumber)
    {
        auto found = m_Models.find(modelNumber);
        return found == m_Models.end() ? nullptr : &found->second;
    }
    void Render(CSceneNode*) { ++m_nRenders; }
    void RenderShadow(CSceneNode*) { ++m_nShadowRenders; }

    std::map<int32_t, MONSTER_MODEL> m_Models;
    int m_nRenders = 0;
    int m_nShadowRenders = 0;
};
