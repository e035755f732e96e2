#pragma once
// The interface manager with the fakes of the application's services (support/FakeAppServices.h):
// the interface's tests reach no application.

#include "support/FakeAppServices.h"
#include "support/InterfaceTestOf.h"

using InterfaceTest = InterfaceTestOf<CFakeAppServices>;
