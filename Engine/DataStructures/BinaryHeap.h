#pragma once

#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/Debug/Report.h"

#include <type_traits>

namespace Yarv
{

// The order of a BinaryHeap: a strict less-than. Elements that are pointers are ordered by what
// they point to (the path finder's nodes by their estimated total cost), never by address, so
// that the order is the same on every machine.
template <typename T>
struct BinaryHeapLess
{
    bool operator()(const T& a, const T& b) const
    {
        if constexpr (std::is_pointer_v<T>)
        {
            return *a < *b;
        }
        else
        {
            return a < b;
        }
    }
};

// A binary min-heap of fixed capacity in one array: the smallest element on top, push and pop in
// O(log n) swaps, nothing allocated after SetMaxSize. Comparisons are strict, so equal elements
// are never swapped: of two equal elements pushed in turn, the first stays on top.
//
// A push onto a full heap is reported ("m_Size != m_Nodes.Size()") and refused; Top and Pop on an
// empty heap are reported ("m_Size > 0"); the heap stays valid either way. Verify walks the whole
// heap, so the pushes and pops check it only in builds with assertions enabled (no NDEBUG).
template <typename T, typename Less = BinaryHeapLess<T>>
class BinaryHeap
{
public:
    BinaryHeap() : m_Size(0) {}
    ~BinaryHeap() { Clear(); }

    // The capacity, set once on an empty heap.
    void SetMaxSize(int capacity) { m_Nodes.SetSize(capacity); }
    int MaxSize() const { return m_Nodes.Size(); }

    void Push(const T& value)
    {
        VerifyInDebug();
        ASSERT(m_Size != m_Nodes.Size());
        if (m_Size >= m_Nodes.Size())
        {
            return;
        }
        m_Nodes[m_Size] = value;
        SiftUp(m_Size);
        ++m_Size;
        VerifyInDebug();
    }

    void Pop()
    {
        ASSERT(m_Size > 0);
        if (m_Size <= 0)
        {
            return;
        }
        m_Nodes[0] = m_Nodes[m_Size - 1];
        SiftDown(0);
        --m_Size;
        VerifyInDebug();
    }

    T Top() const
    {
        ASSERT(m_Size > 0);
        if (m_Size <= 0)
        {
            return T();
        }
        return m_Nodes[0];
    }

    int Size() const { return m_Size; }
    void Clear() { m_Size = 0; }

    // The index of the first element equal to value, or -1.
    int GetIndex(const T& value) const
    {
        for (int i = 0; i < m_Size; ++i)
        {
            if (m_Nodes[i] == value)
            {
                return i;
            }
        }
        return -1;
    }

    // Restores the order upwards from an element that became smaller (its cost was lowered).
    void SiftUp(int index)
    {
        if (index < 0 || index >= m_Nodes.Size())
        {
            ASSERT(index >= 0 && index < m_Nodes.Size());
            return;
        }
        Less less;
        T* const pNodes = m_Nodes.Begin();
        while (index > 0)
        {
            const int parent = (index - 1) / 2;
            if (!less(pNodes[index], pNodes[parent]))
            {
                break;
            }
            Swap(pNodes[index], pNodes[parent]);
            index = parent;
        }
    }

    // True when no child is less than its parent; each violation found is reported ("false").
    bool Verify() const
    {
        Less less;
        const T* const pNodes = m_Nodes.ConstBegin();
        for (int i = 0; i < m_Size; ++i)
        {
            const int left = 2 * i + 1;
            const int right = left + 1;
            if (left < m_Size && less(pNodes[left], pNodes[i]))
            {
                ASSERT(false);
                return false;
            }
            if (right < m_Size && less(pNodes[right], pNodes[i]))
            {
                ASSERT(false);
                return false;
            }
        }
        return true;
    }

private:
    // Counts the old last element (copied to the top) until the caller drops it.
    void SiftDown(int index)
    {
        Less less;
        T* const pNodes = m_Nodes.Begin();
        while (2 * index + 1 < m_Size)
        {
            int child = 2 * index + 1;
            if (child + 1 < m_Size && less(pNodes[child + 1], pNodes[child]))
            {
                ++child;
            }
            if (!less(pNodes[child], pNodes[index]))
            {
                break;
            }
            Swap(pNodes[index], pNodes[child]);
            index = child;
        }
    }

    static void Swap(T& a, T& b)
    {
        T temporary = a;
        a = b;
        b = temporary;
    }

    void VerifyInDebug() const
    {
#ifndef NDEBUG
        ASSERT(Verify());
#endif
    }

    DynamicArray<T> m_Nodes;
    int m_Size;
};

} // namespace Yarv
