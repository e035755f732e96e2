/*
 * Keeps one slot for each window family and gives typed access to it. The family's type selects
 * the slot, so binding, reading and unbinding one family leaves the other seven alone. The
 * accessors return null before a bind and after the matching unbind, and a pointer fetched earlier
 * is not cleared by an unbind.
 */
#include "faces/Faces.h"

#include "faces/FaceSlot.h"

namespace faces
{
IHudWindows* Hud()
{
    return detail::BoundSlot<IHudWindows>();
}
ICharacterWindows* Character()
{
    return detail::BoundSlot<ICharacterWindows>();
}
ICityWindows* City()
{
    return detail::BoundSlot<ICityWindows>();
}
IItemWindows* Items()
{
    return detail::BoundSlot<IItemWindows>();
}
IShopWindows* Shops()
{
    return detail::BoundSlot<IShopWindows>();
}
ISocialWindows* Social()
{
    return detail::BoundSlot<ISocialWindows>();
}
IMissionWindows* Missions()
{
    return detail::BoundSlot<IMissionWindows>();
}
IWarWindows* War()
{
    return detail::BoundSlot<IWarWindows>();
}

// The argument's static type picks the overload, and the text only names the family in the refusal
// line.
bool Bind(IHudWindows& family)
{
    return detail::BindSlot(family, "HUD windows");
}
bool Bind(ICharacterWindows& family)
{
    return detail::BindSlot(family, "character windows");
}
bool Bind(ICityWindows& family)
{
    return detail::BindSlot(family, "city windows");
}
bool Bind(IItemWindows& family)
{
    return detail::BindSlot(family, "item windows");
}
bool Bind(IShopWindows& family)
{
    return detail::BindSlot(family, "shop windows");
}
bool Bind(ISocialWindows& family)
{
    return detail::BindSlot(family, "social windows");
}
bool Bind(IMissionWindows& family)
{
    return detail::BindSlot(family, "mission windows");
}
bool Bind(IWarWindows& family)
{
    return detail::BindSlot(family, "war windows");
}

// Compares addresses, so the slot is cleared only when it holds this very object; Binding's
// destructor relies on that after a refused bind.
void Unbind(IHudWindows& family)
{
    detail::UnbindSlot(family);
}
void Unbind(ICharacterWindows& family)
{
    detail::UnbindSlot(family);
}
void Unbind(ICityWindows& family)
{
    detail::UnbindSlot(family);
}
void Unbind(IItemWindows& family)
{
    detail::UnbindSlot(family);
}
void Unbind(IShopWindows& family)
{
    detail::UnbindSlot(family);
}
void Unbind(ISocialWindows& family)
{
    detail::UnbindSlot(family);
}
void Unbind(IMissionWindows& family)
{
    detail::UnbindSlot(family);
}
void Unbind(IWarWindows& family)
{
    detail::UnbindSlot(family);
}
} // namespace faces
