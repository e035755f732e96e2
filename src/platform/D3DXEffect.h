#pragma once
// The effect part of the D3DX stand-in: an effect made from a file in memory, with named
// techniques, passes and parameters, whose passes run as shader programs on the backends that have
// them. Creation fails, and the caller goes without the effect, on a backend that runs none.
//
// The file is text of our own, one declaration a line ('#' starts a comment):
//   float NAME [COUNT]        a float parameter (an array of COUNT)
//   texture NAME              a texture parameter; the pass samples it as stage 0, 1, ... in order
//   technique NAME            starts a technique; its passes follow, numbered from 0
//   vertex ... endvertex      the next pass's vertex program (GLSL 1.20); none keeps the fixed stage
//   pass ... endpass          a pass's fragment program (GLSL 1.20), reading the parameters as
//                             uniforms of their names
// A vertex program receives positions as Direct3D gives them to a vertex shader, so it must write
// OpenGL clip space itself.

#include "platform/D3D9.h"

using D3DXHANDLE = const char*;

class ID3DXBuffer;

class ID3DXEffect
{
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // Null when there is no such technique or parameter (parent must be null).
    virtual D3DXHANDLE GetTechniqueByName(const char* name) = 0;
    virtual D3DXHANDLE GetParameterByName(D3DXHANDLE parent, const char* name) = 0;
    virtual HRESULT SetTechnique(D3DXHANDLE technique) = 0;
    virtual HRESULT SetFloat(D3DXHANDLE parameter, float value) = 0;
    virtual HRESULT SetFloatArray(D3DXHANDLE parameter, const float* values, UINT count) = 0;
    virtual HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) = 0;
    // Values set while a pass runs take effect at once.
    virtual HRESULT Begin(UINT* passes, DWORD flags) = 0;
    virtual HRESULT BeginPass(UINT pass) = 0;
    virtual HRESULT CommitChanges() = 0;
    virtual HRESULT EndPass() = 0;
    virtual HRESULT End() = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;

protected:
    ~ID3DXEffect() = default;
};

// The effect from the file's bytes; defines, include, flags and pool are accepted and unused. On
// failure *ppErrors (when asked for) holds the reason as text.
HRESULT D3DXCreateEffect(IDirect3DDevice9* pDevice, const void* pSrcData, UINT SrcDataLen, const void* pDefines,
                         void* pInclude, DWORD Flags, void* pPool, ID3DXEffect** ppEffect, ID3DXBuffer** ppErrors);
