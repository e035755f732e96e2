#pragma once
// The player's own craft.
// Least form until the game world is built: a node with no craft behind it.

#include "engine/SceneNode.h"

class CMyGear;
inline CMyGear* g_pMyGear = nullptr;

class CMyGear : public CSceneNode
{
public:
    CMyGear() { g_pMyGear = this; }
    ~CMyGear() override
    {
        if (g_pMyGear == this) g_pMyGear = nullptr;
    }
};
