#include "engine/XModel.h"

#include "data/GameData.h"

HRESULT CXModel::Load(CGameData* pArchive, int32_t)
{
    return pArchive && pArchive->GetFirst() ? S_OK : E_FAIL;
}
