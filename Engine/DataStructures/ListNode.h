#pragma once

namespace Yarv
{

// One node of a List: the two links, the element by value, and the list that made it. The root
// (sentinel) node of a list is a node like any other whose element is never used.
template <typename T>
struct ListNode
{
    explicit ListNode(const void* pOwnerList) : m_pNext(nullptr), m_pPrev(nullptr), m_Data(), m_pOwnerList(pOwnerList)
    {
    }

    ListNode* m_pNext;
    ListNode* m_pPrev;
    T m_Data;
    const void* m_pOwnerList;
};

} // namespace Yarv
