#pragma once
// The reference count of the platform's COM-style objects: one reference at creation, deleted
// when the last is released.

#include "platform/Types.h"

#include <atomic>

namespace orv
{

template <typename Base>
class RefCounted : public Base
{
public:
    ULONG AddRef() override { return ++m_nRefs; }
    ULONG Release() override
    {
        const ULONG left = --m_nRefs;
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual ~RefCounted() = default;

private:
    std::atomic<ULONG> m_nRefs{1};
};

} // namespace orv
