/*
 * Hands lookup, binding and unbinding of the select screen to the shared slot helpers.
 */
#include "faces/SelectWindow.h"

#include "faces/FaceSlot.h"

namespace faces
{
ISelectWindow* SelectWindow()
{
    // The interface is spelled out because no argument carries its type.
    return detail::BoundSlot<ISelectWindow>();
}
bool Bind(ISelectWindow& window)
{
    return detail::BindSlot(window, "select window");
}
void Unbind(ISelectWindow& window)
{
    detail::UnbindSlot(window);
}
} // namespace faces
