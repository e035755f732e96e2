#pragma once
// The shapes in which the dispatch tables call the handlers of the groups (internal to the table
// sources): each finds the group of its handler among the server handlers.

#include "handlers/DispatchTable.h"
#include "handlers/ServerHandlers.h"

namespace dispatch
{
// The group a handler belongs to.
template <class Handler>
struct GroupOf;
template <class Group, class... Arguments>
struct GroupOf<void (Group::*)(Arguments...)>
{
    using type = Group;
};

template <auto Handler>
auto& GroupFor(CServerHandlers& handlers)
{
    return handlers.Get<typename GroupOf<decltype(Handler)>::type>();
}

// The handler takes the body.
template <auto Handler>
void Body(CServerHandlers& handlers, const RECEIVED_MESSAGE& message)
{
    (GroupFor<Handler>(handlers).*Handler)(message.body);
}

// The handler takes no argument.
template <auto Handler>
void Plain(CServerHandlers& handlers, const RECEIVED_MESSAGE&)
{
    (GroupFor<Handler>(handlers).*Handler)();
}

// The handler takes the whole message, type included.
template <auto Handler>
void Whole(CServerHandlers& handlers, const RECEIVED_MESSAGE& message)
{
    (GroupFor<Handler>(handlers).*Handler)(message.whole);
}

// The answer re-enables requests before its handler runs.
template <auto Handler>
void AllowThenBody(CServerHandlers& handlers, const RECEIVED_MESSAGE& message)
{
    handlers.Requests().SetRequestEnable(TRUE);
    (GroupFor<Handler>(handlers).*Handler)(message.body);
}
} // namespace dispatch
