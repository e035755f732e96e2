#pragma once
// A program-wide pointer refuses a second instance while its holder lives. A test that builds a
// second instance to watch it take the global frees the global for that while, and gives it back
// to the holder at the end.

#include <utility>

template <class T>
class CFreedGlobal
{
public:
    explicit CFreedGlobal(T*& global) : m_global(global), m_holder(std::exchange(global, nullptr)) {}
    ~CFreedGlobal() { m_global = m_holder; }
    CFreedGlobal(const CFreedGlobal&) = delete;
    CFreedGlobal& operator=(const CFreedGlobal&) = delete;

private:
    T*& m_global;
    T* const m_holder;
};
