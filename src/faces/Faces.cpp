#include "faces/Faces.h"

#include "platform/DebugOut.h"

namespace
{
// One slot per family. Bindings happen on the main thread, as the windows are made there.
template <class Family>
struct FaceSlot
{
    static inline Family* bound = nullptr;
};

template <class Family>
bool BindSlot(Family& family, const char* name)
{
    Family*& bound = FaceSlot<Family>::bound;
    if (bound && bound != &family)
    {
        DbgOut("faces: a second %s binding refused; the first stays bound\n", name);
        return false;
    }
    bound = &family;
    return true;
}

template <class Family>
void UnbindSlot(Family& family)
{
    Family*& bound = FaceSlot<Family>::bound;
    if (bound == &family) bound = nullptr;
}
} // namespace

namespace faces
{
IHudWindows* Hud()
{
    return FaceSlot<IHudWindows>::bound;
}
ICityWindows* City()
{
    return FaceSlot<ICityWindows>::bound;
}
IItemWindows* Items()
{
    return FaceSlot<IItemWindows>::bound;
}
IShopWindows* Shops()
{
    return FaceSlot<IShopWindows>::bound;
}
ISocialWindows* Social()
{
    return FaceSlot<ISocialWindows>::bound;
}
IMissionWindows* Missions()
{
    return FaceSlot<IMissionWindows>::bound;
}
IWarWindows* War()
{
    return FaceSlot<IWarWindows>::bound;
}

bool Bind(IHudWindows& family)
{
    return BindSlot(family, "HUD windows");
}
bool Bind(ICityWindows& family)
{
    return BindSlot(family, "city windows");
}
bool Bind(IItemWindows& family)
{
    return BindSlot(family, "item windows");
}
bool Bind(IShopWindows& family)
{
    return BindSlot(family, "shop windows");
}
bool Bind(ISocialWindows& family)
{
    return BindSlot(family, "social windows");
}
bool Bind(IMissionWindows& family)
{
    return BindSlot(family, "mission windows");
}
bool Bind(IWarWindows& family)
{
    return BindSlot(family, "war windows");
}

void Unbind(IHudWindows& family)
{
    UnbindSlot(family);
}
void Unbind(ICityWindows& family)
{
    UnbindSlot(family);
}
void Unbind(IItemWindows& family)
{
    UnbindSlot(family);
}
void Unbind(IShopWindows& family)
{
    UnbindSlot(family);
}
void Unbind(ISocialWindows& family)
{
    UnbindSlot(family);
}
void Unbind(IMissionWindows& family)
{
    UnbindSlot(family);
}
void Unbind(IWarWindows& family)
{
    UnbindSlot(family);
}
} // namespace faces
