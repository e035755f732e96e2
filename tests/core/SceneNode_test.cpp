/*
 * Drives a scene node's child list through probe nodes that append each call and deletion to one
 * log held by the fixture. A test hangs probes under a root, clears an alive flag or installs a
 * tick action or a failing result, then makes one call on the root and compares the log and the
 * links with the expected order. In most tests the root is a plain node and so leaves no lines of
 * its own. A parent owns the children added to it, so tests keep only raw pointers, which dangle
 * once a child has been deleted.
 */
#include "core/SceneNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using Log = std::vector<std::string>;

// A node that writes what happens to it into a shared log and can act during its Tick.
class CProbeNode : public CSceneNode
{
public:
    CProbeNode(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    // This body runs before the base destructor deletes the children, so a parent's line precedes
    // those of its subtree.
    ~CProbeNode() override { m_log.push_back("delete " + m_name); }

    HRESULT InitDeviceObjects() override
    {
        m_log.push_back("init " + m_name);
        // The base result is dropped, so a node can report failure although its subtree was still
        // visited.
        CSceneNode::InitDeviceObjects();
        return m_result;
    }
    HRESULT InvalidateDeviceObjects() override
    {
        m_log.push_back("invalidate " + m_name);
        CSceneNode::InvalidateDeviceObjects();
        return m_result;
    }
    void Render() override
    {
        m_log.push_back("render " + m_name);
        CSceneNode::Render();
    }
    void Tick() override
    {
        m_log.push_back("tick " + m_name);
        // Runs before the base call, so the action takes effect before this node's own children
        // are walked.
        if (m_onTick) m_onTick();
        CSceneNode::Tick();
    }

    HRESULT m_result = S_OK;
    std::function<void()> m_onTick;

private:
    // Destructors write here too, so the log must outlive every probe. As a fixture member it
    // outlives the nodes local to a test body.
    Log& m_log;
    std::string m_name;
};

class SceneNodeTree : public ::testing::Test
{
protected:
    // Adds in reverse so that the list reads in the order given: names[0] is the head.
    std::vector<CProbeNode*> AddChildren(CSceneNode& parent, std::vector<std::string> names)
    {
        std::vector<CProbeNode*> nodes(names.size());
        // Counts down without a signed index: for three names the body sees 2, 1, 0. Thus "c" is
        // added first and "a" last, which makes "a" the head.
        for (size_t i = names.size(); i-- > 0;)
            nodes[i] = static_cast<CProbeNode*>(parent.AddChild(new CProbeNode(m_log, names[i])));
        // The log is shared, so this also drops lines from before the call; a test sees only what
        // follows its last AddChildren.
        m_log.clear();
        return nodes;
    }

    // Checks both directions of the child list against the expected order.
    static void ExpectLinks(const CSceneNode& parent, const std::vector<CSceneNode*>& expected)
    {
        std::vector<CSceneNode*> forward;
        // Null at first because the head must have no predecessor.
        const CSceneNode* last = nullptr;
        for (CSceneNode* node = parent.m_pChild; node; node = node->m_pNext)
        {
            EXPECT_EQ(node->m_pPrev, last);
            forward.push_back(node);
            last = node;
        }
        EXPECT_EQ(forward, expected);
    }

    Log m_log;
};

} // namespace

TEST_F(SceneNodeTree, NewestChildComesFirst)
{
    CSceneNode root;
    CSceneNode* first = root.AddChild(new CProbeNode(m_log, "a"));
    CSceneNode* second = root.AddChild(new CProbeNode(m_log, "b"));
    ExpectLinks(root, {second, first});
    root.Tick();
    EXPECT_EQ(m_log, (Log{"tick b", "tick a"}));
    EXPECT_EQ(first->m_pParent, nullptr) << "the list operations leave the owner key alone";
}

TEST_F(SceneNodeTree, ChildKillingItselfIsDeletedInTheSamePassWhileSiblingsSurvive)
{
    CSceneNode root;
    auto nodes = AddChildren(root, {"a", "b", "c"});
    nodes[1]->m_onTick = [node = nodes[1]] { node->m_bAlive = 0; };

    root.Tick();
    // The flag is checked again after b's own Tick, so b goes before c is reached. The walk must
    // then continue to c without reading b's freed links.
    EXPECT_EQ(m_log, (Log{"tick a", "tick b", "delete b", "tick c"}));
    ExpectLinks(root, {nodes[0], nodes[2]});

    m_log.clear();
    root.Tick();
    EXPECT_EQ(m_log, (Log{"tick a", "tick c"}));
}

TEST_F(SceneNodeTree, DeadNodesGoOnTheNextTickNotBefore)
{
    CSceneNode root;
    auto nodes = AddChildren(root, {"a", "b", "c"});
    nodes[0]->m_bAlive = 0; // the head
    nodes[2]->m_bAlive = 0; // the tail

    root.Render();
    EXPECT_EQ(m_log, (Log{"render a", "render b", "render c"})) << "dead nodes are drawn until removed";

    m_log.clear();
    root.Tick();
    // A node already dead when the walk reaches it is deleted at its place in the order and gets
    // no tick. Losing both ends leaves b as head with no neighbours.
    EXPECT_EQ(m_log, (Log{"delete a", "tick b", "delete c"}));
    ExpectLinks(root, {nodes[1]});
}

TEST_F(SceneNodeTree, SiblingKilledByAnEarlierOneIsNotTicked)
{
    CSceneNode root;
    auto nodes = AddChildren(root, {"a", "b", "c"});
    // The flag of c is cleared two places ahead of the walk, so c is found dead in this same pass.
    nodes[0]->m_onTick = [victim = nodes[2]] { victim->m_bAlive = 0; };

    root.Tick();
    EXPECT_EQ(m_log, (Log{"tick a", "tick b", "delete c"}));
    ExpectLinks(root, {nodes[0], nodes[1]});
}

TEST_F(SceneNodeTree, ChildAddedDuringTheWalkWaitsForTheNextTick)
{
    CSceneNode root;
    auto nodes = AddChildren(root, {"a", "b"});
    CSceneNode* added = nullptr;
    nodes[1]->m_onTick = [&]
    {
        // The guard limits this to one new node, as the action runs again in the second Tick.
        if (!added) added = root.AddChild(new CProbeNode(m_log, "new"));
    };

    root.Tick();
    // The new node becomes the head, behind the walk's position at b, so this pass cannot meet it.
    EXPECT_EQ(m_log, (Log{"tick a", "tick b"}));
    ExpectLinks(root, {added, nodes[0], nodes[1]});

    m_log.clear();
    root.Tick();
    EXPECT_EQ(m_log, (Log{"tick new", "tick a", "tick b"}));
}

TEST_F(SceneNodeTree, AddingADeadNodeDeletesIt)
{
    CSceneNode root;
    auto nodes = AddChildren(root, {"a"});
    auto* dead = new CProbeNode(m_log, "dead");
    dead->m_bAlive = 0;
    // AddChild takes ownership even when it returns null: the node is gone after this call and
    // must not be deleted again.
    EXPECT_EQ(root.AddChild(dead), nullptr);
    EXPECT_EQ(m_log, (Log{"delete dead"}));
    ExpectLinks(root, {nodes[0]});
}

TEST_F(SceneNodeTree, RemoveChildRelinksItsNeighbours)
{
    struct
    {
        int removed; // index into a, b, c; -1: a node of another list
        std::vector<int> remaining;
    } const cases[] = {{0, {1, 2}}, {1, {0, 2}}, {2, {0, 1}}, {-1, {0, 1, 2}}};
    for (const auto& c : cases)
    {
        CSceneNode root;
        CSceneNode other;
        auto nodes = AddChildren(root, {"a", "b", "c"});
        CSceneNode* stranger = other.AddChild(new CProbeNode(m_log, "x"));
        m_log.clear();

        CSceneNode* target = c.removed < 0 ? stranger : nodes[c.removed];
        EXPECT_EQ(root.RemoveChild(target), c.removed >= 0);
        std::vector<CSceneNode*> expected;
        for (int i : c.remaining) expected.push_back(nodes[i]);
        ExpectLinks(root, expected);
        // Removing also deletes: one "delete" line for a child of root, none for the stranger,
        // which stays in its own list.
        EXPECT_EQ(m_log.size(), c.removed >= 0 ? 1u : 0u);
        ExpectLinks(other, {stranger});
    }
}

TEST_F(SceneNodeTree, DeletingANodeDeletesItsSubtreeInListOrder)
{
    auto* root = new CProbeNode(m_log, "root");
    auto children = AddChildren(*root, {"a", "b"});
    AddChildren(*children[0], {"a1", "a2"});
    AddChildren(*children[1], {"b1"});

    delete root;
    // Depth first: a's children go before its sibling b.
    EXPECT_EQ(m_log, (Log{"delete root", "delete a", "delete a1", "delete a2", "delete b", "delete b1"}));
}

TEST_F(SceneNodeTree, ForwardingReachesEveryNodeAndIgnoresFailures)
{
    CSceneNode root;
    auto children = AddChildren(root, {"a", "b"});
    auto grandchildren = AddChildren(*children[0], {"a1"});
    children[0]->m_result = E_FAIL;
    grandchildren[0]->m_result = E_FAIL;

    // The failures of a and a1 neither stop the walk before b nor reach the root's result.
    EXPECT_EQ(root.InitDeviceObjects(), S_OK);
    EXPECT_EQ(m_log, (Log{"init a", "init a1", "init b"}));
    EXPECT_EQ(root.InvalidateDeviceObjects(), S_OK);
    // The probe does not override this call or the next, so only the returned value is checked.
    EXPECT_EQ(root.RestoreDeviceObjects(), S_OK);
    EXPECT_EQ(root.DeleteDeviceObjects(), S_OK);
}

TEST_F(SceneNodeTree, PlainNodesServeAsAnArrayOfListHeads)
{
    auto* cells = new CSceneNode[3];
    cells[1].AddChild(new CProbeNode(m_log, "filed"));
    for (int i = 0; i < 3; ++i) cells[i].Tick();
    EXPECT_EQ(m_log, (Log{"tick filed"}));
    // Each element's destructor deletes its own list, so the filed probe goes with the array.
    delete[] cells;
    EXPECT_EQ(m_log, (Log{"tick filed", "delete filed"}));
}
