#pragma once
// The one slot behind each face: bound once by its owner, refused (with a diagnostic line) while
// another owner holds it, and null while none does. Bindings happen on the main thread.

#include "platform/DebugOut.h"

namespace faces::detail
{
template <class Face>
struct FaceSlot
{
    static inline Face* bound = nullptr;
};

template <class Face>
bool BindSlot(Face& face, const char* name)
{
    Face*& bound = FaceSlot<Face>::bound;
    if (bound && bound != &face)
    {
        DbgOut("faces: a second %s binding refused; the first stays bound\n", name);
        return false;
    }
    bound = &face;
    return true;
}

template <class Face>
void UnbindSlot(Face& face)
{
    Face*& bound = FaceSlot<Face>::bound;
    if (bound == &face) bound = nullptr;
}

template <class Face>
Face* BoundSlot()
{
    return FaceSlot<Face>::bound;
}
} // namespace faces::detail
