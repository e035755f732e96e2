#pragma once
// A program-wide pointer (g_pScene, g_pItemStore, ...) is claimed by the instance that sets it, as
// a face is bound: while another instance holds it, a second claim is refused with a diagnostic
// line and the first stays; an instance releases only its own claim. Otherwise the last one built
// would silently take over from one that still lives and still acts. Claims happen on the main
// thread.

#include "platform/DebugOut.h"

template <class Global, class Instance>
bool ClaimGlobal(Global*& global, Instance* instance, const char* name)
{
    Global* const claimant = instance;
    if (global && global != claimant)
    {
        DbgOut("globals: a second %s refused; the first stays\n", name);
        return false;
    }
    global = claimant;
    return true;
}

template <class Global, class Instance>
void ReleaseGlobal(Global*& global, Instance* instance)
{
    if (global == static_cast<Global*>(instance)) global = nullptr;
}
