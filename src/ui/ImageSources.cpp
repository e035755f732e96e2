#include "ui/ImageSources.h"

#include "interface/Interface.h"
#include "ui/UIImage.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"

CGameDataEntry* FindInterfaceImage(std::string_view name)
{
    const IHudWindows* main = faces::Hud();
    return main ? main->FindImage(name) : nullptr;
}

CGameDataEntry* FindOperatorImage(std::string_view name)
{
    const IHudWindows* main = faces::Hud();
    return main ? main->FindOperatorImage(name) : nullptr;
}

CGameDataEntry* FindSelectImage(std::string_view name)
{
    return g_pInterface ? g_pInterface->FindSelectImage(name) : nullptr;
}

std::unique_ptr<CUIImage> MakeImage(const CGameDataEntry* entry)
{
    if (entry == nullptr) return nullptr;
    auto image = std::make_unique<CUIImage>();
    image->SetImageData(entry);
    return image;
}
