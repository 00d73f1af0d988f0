#pragma once

#include "Engine/DataStructures/ListNode.h"
#include "Engine/DataStructures/ScratchElement.h"
#include "Engine/Debug/Report.h"

namespace Yarv
{

// A position in a List: the node it stands on, or null for a position that stands nowhere. The
// links are circular through the list's root, so advancing from the last element reaches End()
// and advancing End() reaches the first element again; dereferencing End() yields the root's
// unused default value. Dereferencing or advancing a position that stands nowhere is reported
// ("m_pNode != NULL"); such a dereference yields the scratch element (see ScratchElement.h).
//
// Positions stay valid across insertions anywhere and across the erasure of other nodes.
template <typename T>
class ListIteratorBase
{
public:
    using Node = ListNode<T>;

    ListIteratorBase() : m_pNode(nullptr) {}
    explicit ListIteratorBase(Node* pNode) : m_pNode(pNode) {}

    bool operator==(const ListIteratorBase& other) const { return m_pNode == other.m_pNode; }
    bool operator!=(const ListIteratorBase& other) const { return m_pNode != other.m_pNode; }

    Node* GetInternalNodePtr() const { return m_pNode; }

protected:
    bool HasNode() const
    {
        ASSERT(m_pNode != NULL);
        return m_pNode != nullptr;
    }

    void Advance()
    {
        if (HasNode())
        {
            m_pNode = m_pNode->m_pNext;
        }
    }

    Node* m_pNode;
};

// A position through which the element can be changed.
template <typename T>
class ListIterator : public ListIteratorBase<T>
{
public:
    ListIterator() = default;
    explicit ListIterator(ListNode<T>* pNode) : ListIteratorBase<T>(pNode) {}

    T& operator*() const { return this->HasNode() ? this->m_pNode->m_Data : GetScratchElement<T>(); }
    T* operator->() const { return &**this; }

    ListIterator& operator++()
    {
        this->Advance();
        return *this;
    }

    ListIterator operator++(int)
    {
        const ListIterator previous = *this;
        this->Advance();
        return previous;
    }
};

// A read-only position.
template <typename T>
class ListConstIterator : public ListIteratorBase<T>
{
public:
    ListConstIterator() = default;
    explicit ListConstIterator(ListNode<T>* pNode) : ListIteratorBase<T>(pNode) {}
    ListConstIterator(const ListIterator<T>& other) : ListIteratorBase<T>(other.GetInternalNodePtr()) {}

    const T& operator*() const { return this->HasNode() ? this->m_pNode->m_Data : GetScratchElement<T>(); }
    const T* operator->() const { return &**this; }

    ListConstIterator& operator++()
    {
        this->Advance();
        return *this;
    }

    ListConstIterator operator++(int)
    {
        const ListConstIterator previous = *this;
        this->Advance();
        return previous;
    }
};

} // namespace Yarv
