#pragma once
// The system message list that every subsystem writes its lines to.
// Least form until the interface framework is built: lines are counted and dropped.

#include "engine/SceneNode.h"
#include "platform/Types.h"

class CMessageList : public CSceneNode
{
public:
    // colour is 0x00BBGGRR; the links are null in every call so far.
    void AddMessage(const char*, DWORD, int, void* = nullptr, void* = nullptr) { ++m_nAdded; }
    int GetAddedCount() const { return m_nAdded; }

    void Render() override
    {
        ++m_nRenders;
        CSceneNode::Render();
    }
    int m_nRenders = 0;

private:
    int m_nAdded = 0;
};
