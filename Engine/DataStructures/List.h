#pragma once

#include "Engine/DataStructures/AlgorithmLibrary.h"
#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/DataStructures/ListIteratorBase.h"
#include "Engine/DataStructures/ListNode.h"
#include "Engine/Debug/Report.h"

namespace Yarv
{

// A circular doubly linked list through a root node, holding its elements by value in nodes from
// the pool of F (a ListNodeFactory_Pool). Every list holds its root from construction to
// destruction, so even an empty list takes one node of its pool. Insertion and erasure are
// constant time and touch the general heap only once the pool is used up; Size() is constant
// time; index access and Find walk the list.
//
// Order: Sort is a stable merge sort that relinks nodes (positions follow their elements; only
// End() changes) and needs no nodes beyond its 27 temporary roots. Shuffle takes one draw per
// element from the given stream, always in the same way, so the same stream state and the same
// list give the same order on every machine. Reverse relinks in place.
//
// Positions of another list are refused by the operations that could otherwise corrupt either
// list: Insert and InsertRange report them, Erase reports them and erases nothing.
template <typename T, typename F>
class List
{
public:
    using Node = ListNode<T>;
    using Iterator = ListIterator<T>;
    using ConstIterator = ListConstIterator<T>;

    List() : m_pRoot(nullptr), m_Count(0) { m_pRoot = CreateRoot(); }

    List(const List& other) : List() { InsertRange(End(), other.Begin(), other.End()); }

    ~List()
    {
        Clear();
        ASSERT(m_pRoot->m_pNext == m_pRoot);
        ASSERT(m_pRoot->m_pPrev == m_pRoot);
        F::DestroyNode(m_pRoot);
        m_pRoot = nullptr;
    }

    List& operator=(const List& other)
    {
        if (this != &other)
        {
            Clear();
            InsertRange(End(), other.Begin(), other.End());
        }
        return *this;
    }

    void Append(const List& other) { InsertRange(End(), other.Begin(), other.End()); }

    Iterator Begin() { return Iterator(m_pRoot->m_pNext); }
    Iterator End() { return Iterator(m_pRoot); }
    ConstIterator Begin() const { return ConstIterator(m_pRoot->m_pNext); }
    ConstIterator End() const { return ConstIterator(m_pRoot); }
    ConstIterator ConstBegin() const { return ConstIterator(m_pRoot->m_pNext); }
    ConstIterator ConstEnd() const { return ConstIterator(m_pRoot); }

    int Size() const { return m_Count; }

    // The position of the element with that index, by walking from the first; an index that the
    // walk does not reach gives the first position (End() of an empty list). -1 is accepted as
    // the index that GetIndex gives for an empty list.
    ConstIterator GetConstIterator(int index) const
    {
        ASSERT(index < Size());
        ASSERT(index >= -1);
        return ConstIterator(FindNodeAt(index));
    }

    Iterator GetIterator(int index) { return Iterator(FindNodeAt(index)); }

    // The index of the element at a position: -1 for an empty list, and the last index for a
    // position that the walk does not meet (End(), or a position of another list).
    int GetIndex(const ListIteratorBase<T>& position) const
    {
        const Node* const pNode = position.GetInternalNodePtr();
        int index = 0;
        for (const Node* p = m_pRoot->m_pNext; p != m_pRoot; p = p->m_pNext, ++index)
        {
            if (p == pNode)
            {
                return index;
            }
        }
        return m_Count - 1;
    }

    static bool IsEqual(const List& first, const List& second)
    {
        if (first.m_Count != second.m_Count)
        {
            return false;
        }
        const Node* p = first.m_pRoot->m_pNext;
        const Node* q = second.m_pRoot->m_pNext;
        for (; p != first.m_pRoot; p = p->m_pNext, q = q->m_pNext)
        {
            if (!(p->m_Data == q->m_Data))
            {
                return false;
            }
        }
        return true;
    }

    // Inserts a copy of value before where and returns its position. A position of another list
    // is reported and nothing is inserted (End() is returned).
    Iterator Insert(const ListIteratorBase<T>& where, const T& value)
    {
        Node* const pWhere = where.GetInternalNodePtr();
        if (!IsOwnPosition(pWhere))
        {
            return End();
        }
        return Iterator(LinkNewNode(pWhere, value));
    }

    // Inserts copies of [first, last) before where, in order. The range may lie in this list,
    // where included: it is copied aside first, so no copy is copied again.
    void InsertRange(const ListIteratorBase<T>& where, const ListIteratorBase<T>& first,
                     const ListIteratorBase<T>& last)
    {
        Node* const pWhere = where.GetInternalNodePtr();
        const Node* const pFirst = first.GetInternalNodePtr();
        const Node* const pLast = last.GetInternalNodePtr();
        if (!IsOwnPosition(pWhere))
        {
            return;
        }
        ASSERT_TEXT(pFirst != nullptr && pLast != nullptr && pFirst->m_pOwnerList == pLast->m_pOwnerList,
                    L"srcBegin.GetInternalNodePtr()->m_pOwnerList == srcEnd.GetInternalNodePtr()->m_pOwnerList");
        if (pFirst == nullptr || pLast == nullptr || pFirst->m_pOwnerList != pLast->m_pOwnerList)
        {
            return;
        }
        if (pFirst->m_pOwnerList == this)
        {
            List copy;
            copy.InsertRange(copy.End(), first, last);
            InsertRange(where, copy.Begin(), copy.End());
            return;
        }
        for (const Node* p = pFirst; p != pLast; p = p->m_pNext)
        {
            LinkNewNode(pWhere, p->m_Data);
        }
    }

    T& PushBack(const T& value) { return *Iterator(LinkNewNode(m_pRoot, value)); }
    T& PushFront(const T& value) { return *Iterator(LinkNewNode(m_pRoot->m_pNext, value)); }

    // Null when an equal element is already there.
    T* PushBackUnique(const T& value) { return Contains(value) ? nullptr : &PushBack(value); }
    T* PushFrontUnique(const T& value) { return Contains(value) ? nullptr : &PushFront(value); }

    // Erases the element at where and returns the position after it. Erasing at End() changes
    // nothing and returns Begin(). A position of another list is reported, erases nothing and
    // returns End().
    Iterator Erase(const ListIteratorBase<T>& where)
    {
        Node* const pNode = where.GetInternalNodePtr();
        if (pNode == m_pRoot)
        {
            return Begin();
        }
        if (!IsOwnPosition(pNode))
        {
            return End();
        }
        Node* const pNext = pNode->m_pNext;
        pNode->m_pPrev->m_pNext = pNext;
        pNext->m_pPrev = pNode->m_pPrev;
        --m_Count;
        F::DestroyNode(pNode);
        return Iterator(pNext);
    }

    void PopFront() { Erase(Begin()); }

    // Erases [first, last); stops at End() should last lie elsewhere.
    void EraseRange(const ListIteratorBase<T>& first, const ListIteratorBase<T>& last)
    {
        Iterator current(first.GetInternalNodePtr());
        while (current != last && current.GetInternalNodePtr() != m_pRoot)
        {
            current = Erase(current);
        }
    }

    void Clear()
    {
        Node* p = m_pRoot->m_pNext;
        while (p != m_pRoot)
        {
            Node* const pNext = p->m_pNext;
            F::DestroyNode(p);
            p = pNext;
        }
        m_pRoot->m_pNext = m_pRoot;
        m_pRoot->m_pPrev = m_pRoot;
        m_Count = 0;
    }

    // The value must be there.
    void Remove(const T& value)
    {
        const Iterator i = Find(value);
        ASSERT(i != End());
        Erase(i);
    }

    void TryRemove(const T& value) { Erase(Find(value)); }

    Iterator Find(const T& value) { return Algorithm::Find(Begin(), End(), value); }
    ConstIterator Find(const T& value) const { return Algorithm::Find(ConstBegin(), ConstEnd(), value); }
    bool Contains(const T& value) const { return Find(value) != ConstEnd(); }

    void Reverse()
    {
        Node* p = m_pRoot;
        do
        {
            Node* const pNext = p->m_pNext;
            p->m_pNext = p->m_pPrev;
            p->m_pPrev = pNext;
            p = pNext;
        } while (p != m_pRoot);
    }

    // A random order drawn from the stream (a RandomStream): while elements remain in their old
    // order, the stream's GetIndex over the count remaining picks one, which goes to the back.
    // Exactly one draw per element, the last over a single element. Nodes are relinked, so
    // positions follow their elements.
    template <typename RandomNumberStream>
    void Shuffle(RandomNumberStream& stream)
    {
        const int count = m_Count;
        if (count == 0)
        {
            return;
        }
        // The remaining elements in their old order, found by rank through a Fenwick tree of
        // ones, so that each pick costs O(log n) rather than a walk.
        DynamicArray<Node*> nodes;
        nodes.SetSize(count);
        DynamicArray<int> tree;
        tree.SetSize(count + 1);
        Node** const pNodes = nodes.Begin();
        int* const pTree = tree.Begin();
        int position = 0;
        for (Node* p = m_pRoot->m_pNext; p != m_pRoot; p = p->m_pNext)
        {
            pNodes[position++] = p;
        }
        for (int i = 1; i <= count; ++i)
        {
            pTree[i] = i & -i;
        }
        int highestStep = 1;
        while (highestStep * 2 <= count)
        {
            highestStep *= 2;
        }

        m_pRoot->m_pNext = m_pRoot;
        m_pRoot->m_pPrev = m_pRoot;
        for (int remaining = count; remaining > 0; --remaining)
        {
            int rank = stream.GetIndex(remaining);
            if (rank < 0 || rank >= remaining)
            {
                rank = 0; // the walk of an index lookup that is never reached stays at the first
            }
            // The (rank + 1)-th remaining element.
            int found = 0;
            int left = rank + 1;
            for (int step = highestStep; step > 0; step /= 2)
            {
                const int next = found + step;
                if (next <= count && pTree[next] < left)
                {
                    found = next;
                    left -= pTree[next];
                }
            }
            for (int i = found + 1; i <= count; i += i & -i)
            {
                --pTree[i];
            }
            Node* const pNode = pNodes[found];
            pNode->m_pPrev = m_pRoot->m_pPrev;
            pNode->m_pNext = m_pRoot;
            m_pRoot->m_pPrev->m_pNext = pNode;
            m_pRoot->m_pPrev = pNode;
        }
    }

    // Stable sort in the order of pred: pred(a, b) is true when a must come before b. Runs of
    // 2^k elements build up in 25 bins, merged so that an element of a later run passes one of
    // an earlier run only when pred says it must; equal elements keep their order.
    template <typename Predicate>
    void Sort(Predicate pred)
    {
        if (m_Count < 2)
        {
            return;
        }
        static constexpr int MAX_BINS = 25;
        List carry;
        List bins[MAX_BINS + 1];
        int maxBin = 0;
        while (m_Count > 0)
        {
            Node* const pFirst = m_pRoot->m_pNext;
            Splice(carry, carry.m_pRoot->m_pNext, *this, pFirst, pFirst->m_pNext, 1);
            int bin = 0;
            for (; bin < maxBin && bins[bin].m_Count > 0; ++bin)
            {
                Merge(bins[bin], carry, pred);
                bins[bin].Swap(carry);
            }
            if (bin == MAX_BINS)
            {
                Merge(bins[MAX_BINS - 1], carry, pred);
            }
            else
            {
                bins[bin].Swap(carry);
                if (bin == maxBin)
                {
                    ++maxBin;
                }
            }
        }
        for (int bin = 1; bin < maxBin; ++bin)
        {
            Merge(bins[bin], bins[bin - 1], pred);
        }
        ASSERT(maxBin > 0);
        if (maxBin > 0)
        {
            Swap(bins[maxBin - 1]);
        }
    }

private:
    Node* CreateRoot()
    {
        Node* const pRoot = F::CreateNode(this, nullptr, nullptr, T());
        pRoot->m_pNext = pRoot;
        pRoot->m_pPrev = pRoot;
        return pRoot;
    }

    bool IsOwnPosition(const Node* pNode) const
    {
        ASSERT_TEXT(pNode != nullptr && pNode->m_pOwnerList == this,
                    L"where.GetInternalNodePtr()->m_pOwnerList == this");
        return pNode != nullptr && pNode->m_pOwnerList == this;
    }

    Node* LinkNewNode(Node* pWhere, const T& value)
    {
        Node* const pNode = F::CreateNode(this, pWhere, pWhere->m_pPrev, value);
        ++m_Count;
        pNode->m_pPrev->m_pNext = pNode;
        pWhere->m_pPrev = pNode;
        return pNode;
    }

    Node* FindNodeAt(int index) const
    {
        int counter = 0;
        for (Node* p = m_pRoot->m_pNext; p != m_pRoot; p = p->m_pNext, ++counter)
        {
            if (counter == index)
            {
                return p;
            }
        }
        return m_pRoot->m_pNext;
    }

    // Exchanges the two lists' contents; each root keeps naming the list object that holds it.
    void Swap(List& other)
    {
        const void* const pOwner = m_pRoot->m_pOwnerList;
        m_pRoot->m_pOwnerList = other.m_pRoot->m_pOwnerList;
        other.m_pRoot->m_pOwnerList = pOwner;
        Node* const pRoot = m_pRoot;
        m_pRoot = other.m_pRoot;
        other.m_pRoot = pRoot;
        const int count = m_Count;
        m_Count = other.m_Count;
        other.m_Count = count;
    }

    // Moves the count nodes [pFirst, pLast) of source in front of pWhere in destination.
    static void Splice(List& destination, Node* pWhere, List& source, Node* pFirst, Node* pLast, int count)
    {
        if (pFirst == pLast || pWhere == pLast)
        {
            return;
        }
        if (&destination != &source)
        {
            destination.m_Count += count;
            source.m_Count -= count;
        }
        pFirst->m_pPrev->m_pNext = pLast;
        pLast->m_pPrev->m_pNext = pWhere;
        pWhere->m_pPrev->m_pNext = pFirst;
        Node* const pWherePrevious = pWhere->m_pPrev;
        pWhere->m_pPrev = pLast->m_pPrev;
        pLast->m_pPrev = pFirst->m_pPrev;
        pFirst->m_pPrev = pWherePrevious;
    }

    // Merges the sorted source into the sorted destination; on ties the destination's element
    // stays first.
    template <typename Predicate>
    static void Merge(List& destination, List& source, Predicate& pred)
    {
        if (&destination == &source)
        {
            return;
        }
        Node* pFirst1 = destination.m_pRoot->m_pNext;
        Node* const pLast1 = destination.m_pRoot;
        Node* pFirst2 = source.m_pRoot->m_pNext;
        Node* const pLast2 = source.m_pRoot;
        while (pFirst1 != pLast1 && pFirst2 != pLast2)
        {
            if (pred(pFirst2->m_Data, pFirst1->m_Data))
            {
                Node* const pNext2 = pFirst2->m_pNext;
                Splice(destination, pFirst1, source, pFirst2, pNext2, 1);
                pFirst2 = pNext2;
            }
            else
            {
                pFirst1 = pFirst1->m_pNext;
            }
        }
        if (pFirst2 != pLast2)
        {
            Splice(destination, pLast1, source, pFirst2, pLast2, source.m_Count);
        }
    }

    Node* m_pRoot;
    int m_Count;
};

} // namespace Yarv
