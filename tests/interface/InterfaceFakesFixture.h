#pragma once
// The interface manager with the fakes of the application's services (support/FakeAppServices.h):
// the interface's tests reach no application.

#include "interface/InterfaceTestOf.h"
#include "support/FakeAppServices.h"

using InterfaceTest = InterfaceTestOf<CFakeAppServices>;
