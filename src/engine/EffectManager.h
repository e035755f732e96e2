#pragma once
// The effect archives and the drawing of the effect parts of every world object.
// Least form until the effects are built: it draws nothing.

#include "engine/SceneNode.h"

#include <utility>
#include <vector>

class CConditionEffectSet;

class CEffectManager : public CSceneNode
{
public:
    // Frees the resources of effects not used lately (least form: counts).
    void ReleaseUnused(float) { ++m_nReleaseSteps; }

    // The effect pass of the frame: its render list starts empty.
    void Render() override
    {
        ++m_nRenders;
        m_RenderList.clear();
        CSceneNode::Render();
    }
    // Draws the opaque parts of one set (mode 1: of a translucent owner) and puts its blended,
    // depth-tested parts on the render list. The least form lists the set itself.
    struct COLLECTED_SET
    {
        CConditionEffectSet* set;
        int mode;
        int alpha;
    };
    void CollectEffectSet(CConditionEffectSet* set, int mode, int alpha)
    {
        m_RenderList.push_back({set, mode, alpha});
    }
    // Draws the render list and empties it.
    void DrawDeferredParts()
    {
        ++m_nDeferredDraws;
        m_LastDrawn = std::move(m_RenderList);
        m_RenderList.clear();
    }
    bool IsRenderListEmpty() const { return m_RenderList.empty(); }

    std::vector<COLLECTED_SET> m_RenderList;
    std::vector<COLLECTED_SET> m_LastDrawn; // what the last DrawDeferredParts drew
    int m_nRenders = 0;
    int m_nDeferredDraws = 0;
    int m_nReleaseSteps = 0;
};
