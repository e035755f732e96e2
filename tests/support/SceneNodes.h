#pragma once
// What a scene list holds, for tests that look at the lists an object was filed in.

#include "core/SceneNode.h"

// The children of a list head, dead ones not yet removed included; none for a missing list.
inline int CountChildren(const CSceneNode* list)
{
    int count = 0;
    for (const CSceneNode* child = list ? list->m_pChild : nullptr; child; child = child->m_pNext) ++count;
    return count;
}
