#pragma once
// One picture of a window: the encoded bytes of an archive entry made into a texture and drawn
// with the sprite at a position, scale, rotation and colour. The image never owns the bytes: the
// archive that holds the entry must outlive the image's device objects.

#include "core/SceneNode.h"
#include "platform/D3DTypes.h"
#include "platform/Types.h"

#include <memory>

class CGameDataEntry;
class ID3DXSprite;
class IDirect3DTexture9;

class CUIImage : public CSceneNode
{
public:
    CUIImage() = default;
    // Releases the texture, as InvalidateDeviceObjects does, so a deleted image holds nothing.
    ~CUIImage() override;

    // Remembers the encoded picture and moves the image back to (0, 0); the texture is made by
    // the next RestoreDeviceObjects. Returns 0.
    virtual HRESULT SetImageData(const void* data, UINT size);
    // The entry's bytes, or no data for a null entry.
    HRESULT SetImageData(const CGameDataEntry* entry);
    // Forgets the data and moves the image to (0, 0); the texture stays until invalidated.
    virtual HRESULT ClearImage();
    // An empty A8R8G8B8 texture of that size in place of a picture, for pictures drawn at run time.
    virtual HRESULT CreateTexture(UINT width, UINT height);

    // Makes the texture from the data: S_OK, or E_FAIL without data or for bytes that make no
    // texture (the image then keeps none and draws nothing).
    HRESULT RestoreDeviceObjects() override;
    // Releases the texture and a sprite of the image's own.
    HRESULT InvalidateDeviceObjects() override;
    // Does nothing: owners delete their images themselves.
    HRESULT DeleteDeviceObjects() override;
    // Draws the texture once; the children are not drawn.
    void Render() override;

    void Move(float x, float y);
    void Rotate(float centreX, float centreY, float angle);
    void SetScale(float scaleX, float scaleY);
    // The part of the texture drawn; without one the whole texture.
    void SetRect(int left, int top, int right, int bottom);
    const RECT* GetRect() const { return m_pSrcRect.get(); }
    void SetColor(D3DCOLOR colour) { m_dwColor = colour; }

    // The picture's own size (not the texture's); 0 until the texture is made.
    int GetImgWidth() const { return m_nImgWidth; }
    int GetImgHeight() const { return m_nImgHeight; }
    IDirect3DTexture9* GetTexture() const { return m_pTexture; }
    ID3DXSprite* GetSprite() const { return m_pSprite; }
    bool HasImageData() const { return m_pImageData != nullptr; }

    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    float m_fCentreX = 0.0f;
    float m_fCentreY = 0.0f;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fRotation = 0.0f;
    D3DCOLOR m_dwColor = 0xFFFFFFFF; // modulates the texture; owners lower the alpha for fades

protected:
    // The application's shared sprite when it exists, else one of the image's own.
    void ChooseSprite();
    void ReleaseOwnSprite();

    IDirect3DTexture9* m_pTexture = nullptr;
    ID3DXSprite* m_pSprite = nullptr;
    bool m_bOwnSprite = false;
    std::unique_ptr<RECT> m_pSrcRect;
    const void* m_pImageData = nullptr;
    UINT m_nImageSize = 0;
    int m_nImgWidth = 0;
    int m_nImgHeight = 0;
};

// Moves the image to (x, y) and draws it; nothing for a missing image.
void DrawImageAt(CUIImage* image, float x, float y);
