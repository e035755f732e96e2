/*
 * Gives typed access to the bound window maker by passing each call to the shared slot templates.
 */
#include "faces/WindowMaker.h"

#include "faces/FaceSlot.h"

namespace faces
{
IWindowMaker* WindowMaker()
{
    return detail::BoundSlot<IWindowMaker>();
}
bool Bind(IWindowMaker& maker)
{
    return detail::BindSlot(maker, "window maker");
}
void Unbind(IWindowMaker& maker)
{
    detail::UnbindSlot(maker);
}
} // namespace faces
