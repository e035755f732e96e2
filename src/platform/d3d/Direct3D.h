/*
 * Declares the object through which a program looks up adapters and creates devices. It keeps a
 * list of adapters and a backend factory from construction on; the adapter queries read the list,
 * and CreateDevice calls the factory for each new device. Its lifetime is governed by its own
 * reference count, so it is made with new and let go with Release.
 */
#pragma once
// The Direct3D object: adapters, their modes and device types, and device creation.

#include "platform/D3D9Control.h"

namespace orv
{

class Direct3D final : public IDirect3D9
{
public:
    Direct3D(std::vector<DisplayAdapter> adapters, RenderBackendFactory makeBackend);

    // Not part of IDirect3D9: it lets code that holds this class test a size and format without a
    // refresh rate.
    bool HasMode(UINT adapter, UINT width, UINT height, D3DFORMAT format) const;

    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override;
    UINT GetAdapterCount() override { return UINT(adapters_.size()); }
    HRESULT GetAdapterIdentifier(UINT Adapter, DWORD Flags, D3DADAPTER_IDENTIFIER9* pIdentifier) override;
    UINT GetAdapterModeCount(UINT Adapter, D3DFORMAT Format) override;
    HRESULT EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode, D3DDISPLAYMODE* pMode) override;
    HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override;
    HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                            D3DFORMAT BackBufferFormat, BOOL bWindowed) override;
    HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                              D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) override;
    HRESULT CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat,
                                       BOOL Windowed, D3DMULTISAMPLE_TYPE MultiSampleType,
                                       DWORD* pQualityLevels) override;
    HRESULT CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                   D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat) override;
    HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps) override;
    HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                         D3DPRESENT_PARAMETERS* pPresentationParameters,
                         IDirect3DDevice9** ppReturnedDeviceInterface) override;

private:
    bool ValidDevice(UINT adapter, D3DDEVTYPE type) const;

    // Filled in the constructor and not changed afterwards; an adapter number is simply an index
    // into it.
    std::vector<DisplayAdapter> adapters_;
    // May return null, which CreateDevice reports as not available.
    RenderBackendFactory makeBackend_;
    // Starts at 1 for the creator, so a Release without an earlier AddRef deletes the object.
    ULONG refs_ = 1;
};

// The capabilities every device type reports.
D3DCAPS9 DeviceCaps(UINT adapter, D3DDEVTYPE type);

} // namespace orv
