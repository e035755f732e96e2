#pragma once
// One picture of a window: the encoded bytes of an archive entry made into a texture.
// Least form until the interface framework is built: it keeps the bytes it was given.

#include "engine/SceneNode.h"
#include "platform/Types.h"

class CUIImage : public CSceneNode
{
public:
    // Remembers the encoded picture; the owner keeps the bytes alive. Returns 0.
    virtual HRESULT SetImageData(const void* data, UINT size)
    {
        m_pImageData = data;
        m_nImageSize = size;
        return S_OK;
    }
    bool HasImageData() const { return m_pImageData != nullptr; }

protected:
    const void* m_pImageData = nullptr;
    UINT m_nImageSize = 0;
};
