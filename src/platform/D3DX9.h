#pragma once
// The whole D3DX stand-in: math, textures and the sprite.

#include "platform/D3DXMath.h"
#include "platform/D3DXSprite.h"
#include "platform/D3DXTexture.h"
