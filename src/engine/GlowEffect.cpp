#include "engine/GlowEffect.h"

#include "engine/XModel.h"

HRESULT CGlowEffect::DrawMeshSubsetA(const D3DXMATRIX&, const D3DXMATRIX&, const D3DXMATRIX&, XMODEL_MESH& mesh, DWORD i,
                                     DWORD)
{
    return mesh.pMesh ? mesh.pMesh->DrawSubset(i) : E_FAIL;
}

HRESULT CGlowEffect::DrawMeshSubsetB(const D3DXMATRIX&, const D3DXMATRIX&, const D3DXMATRIX&, XMODEL_MESH& mesh, DWORD i,
                                     DWORD)
{
    return mesh.pMesh ? mesh.pMesh->DrawSubset(i) : E_FAIL;
}
