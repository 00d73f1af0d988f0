#pragma once

#include "Engine/DataStructures/ListNode.h"
#include "Engine/DataStructures/Pool.h"

namespace Yarv
{

// The node source of List: one pool of N + 1 nodes shared by every list of the instantiation,
// roots included. Tag only tells instantiations apart, so that lists of one element type can keep
// separate pools. When the block is used up, nodes come from the heap: with E = 1 silently after
// the pool's one log line, with E = 0 each such node is also reported.
//
// The pool is built on first use (its block allocated whole) and lives until the program exits;
// a list that uses it finishes constructing after it, so every list is gone before the pool.
template <typename T, int N, typename Tag, int E>
class ListNodeFactory_Pool
{
    static_assert(N >= 0, "a node pool holds N + 1 nodes");

public:
    using Node = ListNode<T>;

    static Pool& GetPool()
    {
        static Pool s_Pool(sizeof(Node), static_cast<unsigned>(N) + 1U);
        s_Pool.SetCanExceedMaxNumElements(E != 0);
        return s_Pool;
    }

    static Node* CreateNode(const void* pOwnerList, Node* pNext, Node* pPrev, const T& value)
    {
        Node* const pNode = GetPool().template New<Node>(pOwnerList);
        pNode->m_pNext = pNext;
        pNode->m_pPrev = pPrev;
        pNode->m_Data = value;
        return pNode;
    }

    static void DestroyNode(Node* pNode) { GetPool().Delete(pNode); }
};

} // namespace Yarv
