#pragma once
// The glow and blur post-process over the finished frame.
// Least form until the glow pass is built: both passes stay off.

#include "engine/SceneNode.h"
#include "platform/Types.h"

class CGlowEffect : public CSceneNode
{
public:
    BOOL m_bGlowEnabled = FALSE;
    BOOL m_bBlurEnabled = FALSE;
};
