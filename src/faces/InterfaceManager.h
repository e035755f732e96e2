#pragma once
// The interface manager as the widget toolkit and the engine reach it: the select screen's images
// and whether the in-game interface is shown. Bound by the interface manager while it exists.

#include <string_view>

class CGameDataEntry;

class IInterfaceManager
{
public:
    // The image of the select screen's archive; null without it.
    virtual CGameDataEntry* FindSelectImage(std::string_view name) const = 0;
    // Shown and not hidden by the clean-view key.
    virtual bool IsInterfaceShown() const = 0;
    // The "speaker" display option: 1 shows players' loudspeaker messages.
    virtual int GetSpeakerOption() = 0;

protected:
    ~IInterfaceManager() = default;
};

namespace faces
{
// Null while no interface manager exists.
IInterfaceManager* InterfaceManager();
// False, leaving the bound manager in place, while another is bound.
bool Bind(IInterfaceManager& manager);
void Unbind(IInterfaceManager& manager);
} // namespace faces
