// The scene's archive of camera and flight paths.

#include "engine/MapScene.h"

#include "data/GameData.h"
#include "engine/CinemaPath.h"

#include <memory>

namespace
{
// Opens and closes the cinema archive, and makes path objects either empty or from its entries;
// the caller owns the path it gets back.
constexpr const char* kCinemaArchivePath = ".\\Res-Tex\\cinema.tex";
}

void CMapScene::OpenCinemaArchive()
{
    m_pCinemaArchive = std::make_unique<CGameData>();
    m_pCinemaArchive->SetFile(kCinemaArchivePath, 0, nullptr, 0, 1);
}

void CMapScene::CloseCinemaArchive()
{
    m_pCinemaArchive.reset();
}

CCinemaPath* CMapScene::CreateCinemaPath(const char* name, int32_t fromArchive)
{
    auto path = std::make_unique<CCinemaPath>();
    if (!fromArchive)
    {
        path->MarkEmpty();
        return path.release();
    }
    // A closed archive, a null name, a missing entry or one without data returns null, and path
    // frees the new object.
    CGameDataEntry* entry = m_pCinemaArchive && name ? m_pCinemaArchive->Find(name) : nullptr;
    if (!entry || !entry->GetData()) return nullptr;
    path->LoadFromEntry(reinterpret_cast<const uint8_t*>(entry->GetData()), entry->GetSize());
    return path.release();
}
