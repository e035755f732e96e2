/*
 * Passes life-cycle calls, drawing and ticking down a tree by walking the sibling list that starts
 * at m_pChild. A node owns what is linked there: children still in the list die with it. Nodes
 * enter through AddChild, and leave through Unlink and a delete, either in Tick or in RemoveChild.
 */
#include "core/SceneNode.h"

CSceneNode::~CSceneNode()
{
    // The whole list goes, so no child needs unlinking on its own.
    CSceneNode* pNode = m_pChild;
    while (pNode)
    {
        // The link is read first, since the delete takes the node's memory with it.
        CSceneNode* pNext = pNode->m_pNext;
        delete pNode;
        pNode = pNext;
    }
}

HRESULT CSceneNode::InitDeviceObjects()
{
    for (CSceneNode* pNode = m_pChild; pNode; pNode = pNode->m_pNext) pNode->InitDeviceObjects();
    return S_OK;
}

HRESULT CSceneNode::RestoreDeviceObjects()
{
    for (CSceneNode* pNode = m_pChild; pNode; pNode = pNode->m_pNext) pNode->RestoreDeviceObjects();
    return S_OK;
}

HRESULT CSceneNode::InvalidateDeviceObjects()
{
    for (CSceneNode* pNode = m_pChild; pNode; pNode = pNode->m_pNext) pNode->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CSceneNode::DeleteDeviceObjects()
{
    for (CSceneNode* pNode = m_pChild; pNode; pNode = pNode->m_pNext) pNode->DeleteDeviceObjects();
    return S_OK;
}

void CSceneNode::Render()
{
    for (CSceneNode* pNode = m_pChild; pNode; pNode = pNode->m_pNext) pNode->Render();
}

void CSceneNode::Tick()
{
    CSceneNode* pNode = m_pChild;
    while (pNode)
    {
        // A child that clears its flag inside this call is removed in the same pass by the check
        // below.
        if (pNode->m_bAlive) pNode->Tick();
        // Read after the child's Tick, which may have changed the links around it.
        CSceneNode* pNext = pNode->m_pNext;
        if (!pNode->m_bAlive)
        {
            Unlink(pNode);
            delete pNode;
        }
        pNode = pNext;
    }
}

CSceneNode* CSceneNode::AddChild(CSceneNode* pNode)
{
    if (!pNode->m_bAlive)
    {
        delete pNode;
        return nullptr;
    }
    // m_pPrev of the new node is not written here; it must already be null, as construction leaves
    // it.
    pNode->m_pNext = m_pChild;
    if (m_pChild) m_pChild->m_pPrev = pNode;
    m_pChild = pNode;
    return pNode;
}

bool CSceneNode::RemoveChild(CSceneNode* pNode)
{
    for (CSceneNode* pChild = m_pChild; pChild; pChild = pChild->m_pNext)
    {
        // Only addresses are compared until the node is found, so a null argument simply gives
        // false.
        if (pChild == pNode)
        {
            Unlink(pNode);
            delete pNode;
            return true;
        }
    }
    return false;
}

void CSceneNode::Unlink(CSceneNode* pNode)
{
    if (pNode->m_pPrev)
        pNode->m_pPrev->m_pNext = pNode->m_pNext;
    else
        m_pChild = pNode->m_pNext;
    if (pNode->m_pNext) pNode->m_pNext->m_pPrev = pNode->m_pPrev;
    pNode->m_pPrev = nullptr;
    pNode->m_pNext = nullptr;
}
