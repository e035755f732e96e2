#pragma once
// The holder of the window faces: the lower folders reach the game's windows through the family
// bound here, never through a window's own header. Each family is bound once by the windows that
// implement it and unbound when they go; a second binding while one is bound is refused with a
// diagnostic line. A family is null while none is bound (outside the game for the in-game main
// window; in tools and fuzz targets that make no windows), and every caller checks for that.

class IHudWindows;
class ICharacterWindows;
class ICityWindows;
class IItemWindows;
class IShopWindows;
class ISocialWindows;
class IMissionWindows;
class IWarWindows;

namespace faces
{
IHudWindows* Hud();
ICharacterWindows* Character();
ICityWindows* City();
IItemWindows* Items();
IShopWindows* Shops();
ISocialWindows* Social();
IMissionWindows* Missions();
IWarWindows* War();

// False, leaving the bound family in place, while another one is bound.
bool Bind(IHudWindows& family);
bool Bind(ICharacterWindows& family);
bool Bind(ICityWindows& family);
bool Bind(IItemWindows& family);
bool Bind(IShopWindows& family);
bool Bind(ISocialWindows& family);
bool Bind(IMissionWindows& family);
bool Bind(IWarWindows& family);
// Only the bound family is unbound; unbinding one that was refused changes nothing.
void Unbind(IHudWindows& family);
void Unbind(ICharacterWindows& family);
void Unbind(ICityWindows& family);
void Unbind(IItemWindows& family);
void Unbind(IShopWindows& family);
void Unbind(ISocialWindows& family);
void Unbind(IMissionWindows& family);
void Unbind(IWarWindows& family);

// Binds a family for the binding's lifetime.
template <class Family>
class Binding
{
public:
    explicit Binding(Family& family) : m_Family(family) { Bind(family); }
    ~Binding() { Unbind(m_Family); }
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

private:
    Family& m_Family;
};

inline IHudWindows* Bound(const IHudWindows*)
{
    return Hud();
}
inline ICharacterWindows* Bound(const ICharacterWindows*)
{
    return Character();
}
inline ICityWindows* Bound(const ICityWindows*)
{
    return City();
}
inline IItemWindows* Bound(const IItemWindows*)
{
    return Items();
}
inline IShopWindows* Bound(const IShopWindows*)
{
    return Shops();
}
inline ISocialWindows* Bound(const ISocialWindows*)
{
    return Social();
}
inline IMissionWindows* Bound(const IMissionWindows*)
{
    return Missions();
}
inline IWarWindows* Bound(const IWarWindows*)
{
    return War();
}

template <class Accessor>
struct WindowAccessor;
template <class Family, class Face>
struct WindowAccessor<Face* (Family::*)()>
{
    using FamilyType = Family;
    using FaceType = Face;
};

// The window that the bound family hands out, e.g. `faces::Window<&IHudWindows::MainHud>()`: null
// while no family is bound or while the family has no such window.
template <auto Accessor>
auto* Window()
{
    using Traits = WindowAccessor<decltype(Accessor)>;
    typename Traits::FamilyType* family = Bound(static_cast<const typename Traits::FamilyType*>(nullptr));
    return family ? (family->*Accessor)() : static_cast<typename Traits::FaceType*>(nullptr);
}
} // namespace faces
