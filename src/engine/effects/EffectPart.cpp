/*
 * Takes a destroyed part off the manager's render list.
 */
#include "engine/effects/EffectPart.h"

#include "engine/EffectManager.h"

CEffectPart::~CEffectPart()
{
    if (g_pEffectManager) g_pEffectManager->RemoveFromDrawList(this);
}
