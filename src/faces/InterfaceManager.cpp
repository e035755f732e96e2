/*
 * Looks up, binds and unbinds the interface manager through FaceSlot.h's slot helpers.
 */
#include "faces/InterfaceManager.h"

#include "faces/FaceSlot.h"

namespace faces
{
IInterfaceManager* InterfaceManager()
{
    return detail::BoundSlot<IInterfaceManager>();
}
bool Bind(IInterfaceManager& manager)
{
    // Deduces IInterfaceManager, the same type InterfaceManager() names explicitly.
    return detail::BindSlot(manager, "interface manager");
}
void Unbind(IInterfaceManager& manager)
{
    detail::UnbindSlot(manager);
}
} // namespace faces
