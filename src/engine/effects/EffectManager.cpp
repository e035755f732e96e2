// The effect manager's archives, quads, texture slots and the release sweep.
#include "engine/EffectManager.h"

#include "core/GlobalClaim.h"
#include "faces/EngineServices.h"
#include "data/GameData.h"
#include "engine/effects/EffectModelCache.h"
#include "engine/effects/EffectPart.h"
#include "engine/effects/EffectRecords.h"
#include "engine/EffectWorld.h"
#include "platform/D3D9.h"
#include "platform/D3DXTexture.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr const char* kSpriteArchive = ".\\Res-Tex\\spreff.tex";
constexpr const char* kEffectArchive = ".\\Res-Eff\\effectInfo.inf";
constexpr const char* kConditionArchive = ".\\Res-Eff\\objectInfo.inf";
// Only this many leading characters of a request name decide which entry it finds.
constexpr size_t kSignificantNameLength = 8;

// The member order has to match the format passed to CreateVertexBuffer: position, then diffuse
// colour, then one pair of texture coordinates.
struct QUAD_VERTEX
{
    float x, y, z;
    uint32_t color;
    float u, v;
};
// 12 bytes of position, 4 of colour and 8 of texture coordinates make 24; any padding would shift
// what the device reads.
static_assert(sizeof(QUAD_VERTEX) == 24);

// The grids in the order their quads are made: columns, rows.
struct QUAD_GRID
{
    int columns, rows;
};
// 16 + 8 + 4 + 2 + 1 cells make 31 quads, so m_pQuads needs room for 31. The order fixes the
// indices: 4x4 starts at 0, 4x2 at 16, 2x2 at 24, 2x1 at 28 and 1x1 is 30.
constexpr QUAD_GRID kQuadGrids[] = {{4, 4}, {4, 2}, {2, 2}, {2, 1}, {1, 1}};

std::unique_ptr<CGameData> OpenArchive(const char* path)
{
    auto archive = std::make_unique<CGameData>();
    archive->SetFile(path, 0, nullptr, 0, 1);
    return archive;
}

// Shorter names are compared whole, since substr stops at the end. "explosion1" and "explosion2"
// both shrink to "explosio" and match, while "fire" does not match "fire2".
bool SameLeadingName(std::string_view request, std::string_view entry)
{
    return request.substr(0, kSignificantNameLength) == entry.substr(0, kSignificantNameLength);
}

// Returns the first match in archive order, or null. GetNext takes no position, so the archive
// itself keeps the cursor, and another walk of the same archive must not start inside this one.
CGameDataEntry* FindByLeadingName(CGameData* archive, std::string_view name)
{
    if (!archive) return nullptr;
    for (CGameDataEntry* entry = archive->GetFirst(); entry; entry = archive->GetNext())
        if (SameLeadingName(name, entry->GetName())) return entry;
    return nullptr;
}
} // namespace

// Opens no file and makes no device object: the archives wait for InitDeviceObjects and the quads
// for RestoreDeviceObjects.
CEffectManager::CEffectManager(IDirect3DDevice9* device)
    : m_pDevice(device), m_pModels(std::make_unique<CEffectModelCache>())
{
    ClaimGlobal(g_pEffectManager, this, "g_pEffectManager");
}

CEffectManager::~CEffectManager()
{
    InvalidateDeviceObjects();
    for (IDirect3DTexture9*& texture : m_pTextures)
    {
        if (texture) texture->Release();
        texture = nullptr;
    }
    // The list only points at parts owned elsewhere, so clearing it deletes none of them.
    m_RenderList.clear();
    m_pModels.reset();
    ReleaseGlobal(g_pEffectManager, this);
}

// Can still be null when neither the constructor nor the application supplied a device, so callers
// test the result.
IDirect3DDevice9* CEffectManager::GetDevice() const
{
    return m_pDevice ? m_pDevice : GetAppDevice();
}

HRESULT CEffectManager::InitDeviceObjects()
{
    m_pSpriteArchive = OpenArchive(kSpriteArchive);
    m_pEffectArchive = OpenArchive(kEffectArchive);
    m_pConditionArchive = OpenArchive(kConditionArchive);
    return S_OK;
}

// Makes one vertex buffer per grid cell. Slots are overwritten without a release, so quads from an
// earlier call must first go through InvalidateDeviceObjects. After a failure the quads already
// made stay in place for that same method to release.
HRESULT CEffectManager::RestoreDeviceObjects()
{
    IDirect3DDevice9* device = GetDevice();
    if (!device) return E_FAIL;
    int index = 0;
    for (const QUAD_GRID& grid : kQuadGrids)
        for (int row = 0; row < grid.rows; ++row)
            for (int column = 0; column < grid.columns; ++column, ++index)
            {
                // Column 1, row 1 of the 4x2 grid gives u from 0.25 to 0.5 and v from 0.5 to 1.
                const float u0 = static_cast<float>(column) / grid.columns;
                const float u1 = static_cast<float>(column + 1) / grid.columns;
                const float v0 = static_cast<float>(row) / grid.rows;
                const float v1 = static_cast<float>(row + 1) / grid.rows;
                // The corners run bottom left, top left, bottom right, top right, the order of a
                // two-triangle strip. Texture v grows downwards, so the lower corners take v1.
                const QUAD_VERTEX vertices[4] = {{-0.5f, -0.5f, 0, 0xFFFFFFFF, u0, v1},
                                                 {-0.5f, 0.5f, 0, 0xFFFFFFFF, u0, v0},
                                                 {0.5f, -0.5f, 0, 0xFFFFFFFF, u1, v1},
                                                 {0.5f, 0.5f, 0, 0xFFFFFFFF, u1, v0}};
                IDirect3DVertexBuffer9*& buffer = m_pQuads[index];
                void* bytes = nullptr;
                if (FAILED(device->CreateVertexBuffer(sizeof(vertices), 0, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1,
                                                      D3DPOOL_MANAGED, &buffer, nullptr)))
                {
                    buffer = nullptr;
                    return E_FAIL;
                }
                if (SUCCEEDED(buffer->Lock(0, 0, &bytes, 0)) && bytes)
                {
                    std::memcpy(bytes, vertices, sizeof(vertices));
                    buffer->Unlock();
                }
            }
    return S_OK;
}

// Each pointer is nulled after its release, so a second call, such as the destructor's, finds
// nothing left to release.
HRESULT CEffectManager::InvalidateDeviceObjects()
{
    for (IDirect3DVertexBuffer9*& buffer : m_pQuads)
    {
        if (buffer) buffer->Release();
        buffer = nullptr;
    }
    return S_OK;
}

HRESULT CEffectManager::DeleteDeviceObjects()
{
    m_pSpriteArchive.reset();
    m_pEffectArchive.reset();
    m_pConditionArchive.reset();
    for (IDirect3DTexture9*& texture : m_pTextures)
    {
        if (texture) texture->Release();
        texture = nullptr;
    }
    // The names must go together with the textures: GetSpriteTexture answers from this map first
    // and would otherwise hand out slots whose texture is gone.
    m_TextureNames.clear();
    m_pModels->ReleaseAll();
    return S_OK;
}

CGameDataEntry* CEffectManager::FindEffectInfo(std::string_view name) const
{
    return FindByLeadingName(m_pEffectArchive.get(), name);
}

CGameDataEntry* CEffectManager::FindObjectInfo(std::string_view name) const
{
    return FindByLeadingName(m_pConditionArchive.get(), name);
}

// Copies the record that follows the entry's header into out and returns the kind stored in that
// header, which need not equal the kind asked for. Each refusal returns -1 and leaves out
// untouched.
int32_t CEffectManager::GetEffectData(std::string_view name, int32_t kind, void* out, size_t outSize) const
{
    const size_t recordSize = EffectRecordSize(kind);
    const CGameDataEntry* entry = FindEffectInfo(name);
    if (!entry || !entry->GetData() || recordSize == 0 || outSize < recordSize) return -1;
    // An entry too short for the record it is asked for is refused rather than read past.
    if (entry->GetSize() < sizeof(EFFECTINFO_HEADER) + recordSize) return -1;
    EFFECTINFO_HEADER header;
    std::memcpy(&header, entry->GetData(), sizeof(header));
    std::memcpy(out, entry->GetData() + sizeof(header), recordSize);
    return header.nKind;
}

CXModel* CEffectManager::GetModel(const std::string& name)
{
    return m_pModels->Get(name);
}

CXModel* CEffectManager::FindModel(const std::string& name) const
{
    return m_pModels->Find(name);
}

// Returns a slot index, or -1. Loaded names are looked up in full but archive entries by their
// first eight characters, so two long names with the same start take two slots. Failures are not
// remembered, and the next call tries again.
int CEffectManager::GetSpriteTexture(const std::string& name)
{
    if (!m_pSpriteArchive || name.empty()) return -1;
    if (auto it = m_TextureNames.find(name); it != m_TextureNames.end()) return it->second;
    const CGameDataEntry* entry = FindByLeadingName(m_pSpriteArchive.get(), name);
    if (!entry || !entry->GetData()) return -1;
    // A slot is free when its texture is null; the slot state plays no part in the choice.
    const auto free = std::find(std::begin(m_pTextures), std::end(m_pTextures), nullptr);
    if (free == std::end(m_pTextures)) return -1;
    IDirect3DDevice9* device = GetDevice();
    IDirect3DTexture9* texture = nullptr;
    if (!device || FAILED(D3DXCreateTextureFromFileInMemory(device, entry->GetData(), entry->GetSize(), &texture)))
        return -1;
    const int slot = static_cast<int>(free - std::begin(m_pTextures));
    m_pTextures[slot] = texture;
    m_nSlotStates[slot] = EFFECT_SLOT_LOADED;
    m_TextureNames[name] = slot;
    return slot;
}

// Accepts the -1 of a failed GetSpriteTexture and answers null for it.
IDirect3DTexture9* CEffectManager::GetSlotTexture(int slot) const
{
    return slot >= 0 && slot < EFFECT_TEXTURE_SLOTS ? m_pTextures[slot] : nullptr;
}

int32_t CEffectManager::GetSlotState(int slot) const
{
    return slot >= 0 && slot < EFFECT_TEXTURE_SLOTS ? m_nSlotStates[slot] : EFFECT_SLOT_FREE;
}

// Loads queued models on every call but sweeps only when the countdown runs out. A texture slot
// needs two sweeps to go: the first lowers any higher state to EFFECT_SLOT_LOADED, and the next
// releases the slot if nothing has raised it since.
void CEffectManager::ReleaseUnused(float elapsed)
{
    m_pModels->LoadPending();
    m_fReleaseCountdown -= elapsed;
    if (m_fReleaseCountdown > 0.0f) return;
    m_fReleaseCountdown = EFFECT_RELEASE_PERIOD;
    for (int slot = 0; slot < EFFECT_TEXTURE_SLOTS; ++slot)
    {
        int32_t& state = m_nSlotStates[slot];
        if (state == EFFECT_SLOT_LOADED)
        {
            for (auto it = m_TextureNames.begin(); it != m_TextureNames.end(); ++it)
                if (it->second == slot)
                {
                    // Erasing invalidates the iterator, so the loop has to end here; a slot is
                    // entered under one name only.
                    m_TextureNames.erase(it);
                    break;
                }
            // The texture can already be null here, because DeleteDeviceObjects releases textures
            // without resetting the slot states.
            if (m_pTextures[slot]) m_pTextures[slot]->Release();
            m_pTextures[slot] = nullptr;
            state = EFFECT_SLOT_FREE;
        }
        else if (state != EFFECT_SLOT_FREE)
            state = EFFECT_SLOT_LOADED;
    }
    m_pModels->ReleaseUndrawn();
}

// Called from the destructor of CEffectPart. A part that was not collected is simply not found.
void CEffectManager::RemoveFromDrawList(const CEffectPart* part)
{
    auto it = std::find(m_RenderList.begin(), m_RenderList.end(), part);
    if (it != m_RenderList.end()) m_RenderList.erase(it);
}
