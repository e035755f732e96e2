/*
 * Looks up picture entries by name through the main window, the missions and the interface
 * manager, and wraps an entry in an image. The owner is fetched anew on each call, so a lookup
 * gives null for as long as its owner is absent.
 */
#include "ui/ImageSources.h"

#include "ui/UIImage.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/InterfaceManager.h"
#include "faces/MissionWindows.h"

CGameDataEntry* FindInterfaceImage(std::string_view name)
{
    const IHudWindows* main = faces::Hud();
    return main ? main->FindImage(name) : nullptr;
}

CGameDataEntry* FindOperatorImage(std::string_view name)
{
    const IMissionWindows* missions = faces::Missions();
    return missions ? missions->FindOperatorImage(name) : nullptr;
}

CGameDataEntry* FindSelectImage(std::string_view name)
{
    const IInterfaceManager* manager = faces::InterfaceManager();
    return manager ? manager->FindSelectImage(name) : nullptr;
}

std::unique_ptr<CUIImage> MakeImage(const CGameDataEntry* entry)
{
    if (entry == nullptr) return nullptr;
    auto image = std::make_unique<CUIImage>();
    image->SetImageData(entry);
    return image;
}
