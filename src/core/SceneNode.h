#pragma once
// Base of every world object and nearly every window: a place in a tree and one life cycle for
// device resources, forwarded from a node to its children. A plain node also serves as a list
// head whose children are the objects filed there.
//
// Objects leave by clearing m_bAlive; the parent's next Tick unlinks and deletes them. So an
// object may end itself from inside its own Tick or Render, and others may end it mid-walk.

#include "platform/Types.h"

#include <cstdint>
#include <utility>

class CSceneNode
{
public:
    CSceneNode() = default;
    // The owner is kept as the object's owner key; the node is not added to its list.
    explicit CSceneNode(CSceneNode* pParent) : m_pParent(pParent) {}
    CSceneNode(const CSceneNode&) = delete;
    CSceneNode& operator=(const CSceneNode&) = delete;
    // Deletes the whole subtree.
    virtual ~CSceneNode();

    // The base forwards each to every child, newest first, and returns S_OK whatever the
    // children returned.
    virtual HRESULT InitDeviceObjects();
    virtual HRESULT RestoreDeviceObjects();
    virtual HRESULT InvalidateDeviceObjects();
    virtual HRESULT DeleteDeviceObjects();
    // Dead children are still drawn until the next Tick removes them.
    virtual void Render();
    // Ticks the live children and deletes the dead ones. A child added during the walk is not
    // ticked until the next one.
    virtual void Tick();

    // Pushes a live node at the head of the list and returns it; a dead node is deleted at once
    // and null returned. The node must not be in a list; m_pParent is not touched.
    CSceneNode* AddChild(CSceneNode* pNode);
    // A new node of that type as a child, which goes with this node.
    template <class Node, class... Args>
    Node* AddNewChild(Args&&... args)
    {
        return static_cast<Node*>(AddChild(new Node(std::forward<Args>(args)...)));
    }
    // Unlinks and deletes a child; false, leaving it alone, when it is not a child of this node.
    bool RemoveChild(CSceneNode* pNode);

    CSceneNode* m_pPrev = nullptr;   // previous sibling; null for the head
    CSceneNode* m_pNext = nullptr;   // next sibling; null for the last
    CSceneNode* m_pChild = nullptr;  // head of the own list: the child added last
    CSceneNode* m_pParent = nullptr; // owner given at construction; the list operations ignore it
    int32_t m_nSpare = 0;            // the base neither sets nor reads it after construction
    int32_t m_bAlive = 1;
    int32_t m_nType = 0; // object type code (UNIT_TYPE_*), written by derived constructors

private:
    void Unlink(CSceneNode* pNode);
};
