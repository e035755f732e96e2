#pragma once
// The shapes in which the dispatch tables call the application's handlers (internal to the
// table sources).

#include "app/ClientApplication.h"
#include "handlers/DispatchTable.h"

namespace dispatch
{
using App = CClientApplication;

// The handler takes the body.
template <void (App::*Handler)(MessageBody)>
void Body(App& app, const RECEIVED_MESSAGE& message)
{
    (app.*Handler)(message.body);
}

// The handler takes no argument.
template <void (App::*Handler)()>
void Plain(App& app, const RECEIVED_MESSAGE&)
{
    (app.*Handler)();
}

// The handler takes the whole message, type included.
template <void (App::*Handler)(MessageBody)>
void Whole(App& app, const RECEIVED_MESSAGE& message)
{
    (app.*Handler)(message.whole);
}

// The answer re-enables requests before its handler runs.
template <void (App::*Handler)(MessageBody)>
void AllowThenBody(App& app, const RECEIVED_MESSAGE& message)
{
    app.SetRequestEnable(TRUE);
    (app.*Handler)(message.body);
}
} // namespace dispatch
