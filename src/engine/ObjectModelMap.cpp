// The map's object list in omd.tex, the device steps of both model maps, and the drawing of map objects.
#include "engine/ObjectModelMap.h"

#include "data/GameData.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/MapInfoHelpers.h"
#include "engine/MapObject.h"
#include "engine/MapScene.h"
#include "engine/TerrainMap.h"
#include "engine/ViewRecord.h"
#include "faces/EngineServices.h"
#include "platform/ByteReader.h"
#include "platform/D3D9.h"
#include "platform/DebugOut.h"

#include <cstdio>

namespace
{
constexpr size_t kListPrefixSize = 20;
constexpr DWORD kAlphaTestReference = 127;

// Reads a count and then that many numbers, and sets result only on failure. The reader carries
// its place on to the next call, so the lists must be read in file order.
bool ReadNumbers(orv::ByteReader& reader, std::vector<int32_t>& out, OBJECT_MODEL_LIST_RESULT& result)
{
    const auto count = reader.read<int32_t>();
    if (!reader.ok()) return (result = OBJECT_MODEL_LIST_RESULT::TRUNCATED), false;
    if (count < 0) return (result = OBJECT_MODEL_LIST_RESULT::BAD_COUNT), false;
    // The count is checked against the bytes left before the resize, so a damaged count cannot ask
    // for a huge allocation.
    if (!reader.needRecords(static_cast<size_t>(count), sizeof(int32_t)))
        return (result = OBJECT_MODEL_LIST_RESULT::TRUNCATED), false;
    out.resize(static_cast<size_t>(count));
    if (count > 0) reader.readBytes(out.data(), out.size() * sizeof(int32_t));
    return true;
}
} // namespace

OBJECT_MODEL_LIST_RESULT ReadObjectModelList(std::span<const uint8_t> entry, OBJECT_MODEL_LIST& out)
{
    out = {};
    orv::ByteReader reader(entry);
    reader.skip(kListPrefixSize);
    // Both lists are read into a local and moved out together, so a damaged second list leaves out
    // empty instead of half filled.
    OBJECT_MODEL_LIST list;
    OBJECT_MODEL_LIST_RESULT result = OBJECT_MODEL_LIST_RESULT::OK;
    // With two objects, their count is at byte 20, the numbers at 24 and 28, and the monster count
    // at 32.
    if (!ReadNumbers(reader, list.Objects, result) || !ReadNumbers(reader, list.Monsters, result)) return result;
    out = std::move(list);
    return OBJECT_MODEL_LIST_RESULT::OK;
}

HRESULT LoadObjectModelList(OBJECT_MODEL_LIST& out)
{
    out = {};
    CGameData archive;
    if (!archive.SetFile(OBJECT_MODEL_LIST_PATH, 0, nullptr, 0, 1)) return E_FAIL;
    char name[16];
    // Entries are named by the map index padded to four digits, so map 7 looks up 0007.
    std::snprintf(name, sizeof(name), "%04d", GetViewMapIndex());
    const CGameDataEntry* entry = archive.Find(name);
    if (!entry) return E_FAIL;
    const OBJECT_MODEL_LIST_RESULT result =
        ReadObjectModelList({reinterpret_cast<const uint8_t*>(entry->GetData()), entry->GetSize()}, out);
    if (result == OBJECT_MODEL_LIST_RESULT::OK) return S_OK;
    DbgOut("omd.tex entry %s: %s\n", name,
           result == OBJECT_MODEL_LIST_RESULT::TRUNCATED ? "truncated" : "impossible count");
    AppFatalExit(TERRAIN_DATA_FAILED_TEXT);
    return E_FAIL;
}

HRESULT CMapModelSet::RestoreDeviceObjects()
{
    RestoreAll();
    return S_OK;
}

HRESULT CMapModelSet::InvalidateDeviceObjects()
{
    InvalidateAll();
    return S_OK;
}

HRESULT CMapModelSet::DeleteDeviceObjects()
{
    DeleteAll(false);
    return S_OK;
}

HRESULT CObjectModelMap::InitDeviceObjects()
{
    OBJECT_MODEL_LIST list;
    if (FAILED(LoadObjectModelList(list))) return E_FAIL;
    // GetModel is called only for its loading; the result is dropped. A number without a record or
    // without a positive ObjectNum is passed over, and the preload still succeeds.
    for (const int32_t number : list.Objects)
    {
        const MAPOBJECT_INFO* info = g_pInfoCache ? g_pInfoCache->GetMapObjectInfo(number) : nullptr;
        if (info && static_cast<int32_t>(info->ObjectNum) > 0) GetModel(static_cast<int32_t>(info->ObjectNum));
    }
    return S_OK;
}

void CObjectModelMap::RenderMapObject(CMapObject* object)
{
    CXModel* model = object->m_pModel;
    IDirect3DDevice9* device = GetAppDevice();
    if (!model || !device) return;
    DWORD blend = FALSE;
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    if (object->IsAlphaTested())
    {
        device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        // Alpha 126 is discarded, while 127 passes and is still blended at about half strength.
        device->SetRenderState(D3DRS_ALPHAREF, kAlphaTestReference);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }
    else
        device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    // The pose is written into the model before each draw, because the model keeps whatever the
    // last draw or ray test put there.
    model->SetAnimationTime(object->m_fAnimTime);
    model->m_mWorld = object->m_matWorld;
    model->m_byTextureNumber = 1;
    model->m_byOwnMaterial = 0;
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_FOGENABLE, IsMapFogEnabled(GetViewMapIndex()) ? TRUE : FALSE);
    model->RenderModel(0, 0);
    // Only the blend switch is put back; the alpha test, depth, lighting, fog and blend factors
    // stay as this draw set them.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
}
