#pragma once

#include "Engine/DataStructures/AlgorithmLibrary.h"
#include "Engine/DataStructures/ScratchElement.h"
#include "Engine/Debug/Report.h"

#include <cstdint>
#include <utility>

namespace Yarv
{

// A growable array on the heap: elements held by value, a size and a capacity. Every slot of the
// capacity is a constructed element; removing elements only moves the size. Nothing is allocated
// until the first push or Resize.
//
// G chooses what a push onto a full vector does. G = 1: the vector grows to twice its capacity
// plus one (1, 3, 7, 15, ...), so n pushes cost O(n) element moves in all. G = 0: the vector
// never grows by itself; its owner sizes it with Resize to a count it knows, and a push that
// finds no room is reported ("false"), drops the value and hands out the scratch element.
// An index is checked against the size, not the capacity; a bad index is reported and yields the
// scratch element (see ScratchElement.h).
//
// PushBack may be given an element of the same vector: a push that grows copies the value before
// the old array is freed.
template <typename T, int G>
class DynamicVector
{
    static_assert(G == 0 || G == 1, "the growth flag is 0 (sized by its owner) or 1 (grows on a push)");

public:
    DynamicVector() : m_pArray(nullptr), m_CurrentSize(0), m_MaxSize(0) {}

    DynamicVector(const DynamicVector& other) : DynamicVector() { *this = other; }

    DynamicVector(DynamicVector&& other) noexcept
        : m_pArray(other.m_pArray), m_CurrentSize(other.m_CurrentSize), m_MaxSize(other.m_MaxSize)
    {
        other.m_pArray = nullptr;
        other.m_CurrentSize = 0;
        other.m_MaxSize = 0;
    }

    // Virtual: archivable lists of names and other derived vectors are destroyed through it.
    virtual ~DynamicVector()
    {
        delete[] m_pArray;
        m_pArray = nullptr;
        m_CurrentSize = 0;
        m_MaxSize = 0;
    }

    // The copy gets the source's capacity as well as its elements.
    DynamicVector& operator=(const DynamicVector& other)
    {
        if (this == &other)
        {
            return *this;
        }
        T* const pArray = other.m_MaxSize > 0 ? new T[other.m_MaxSize]() : nullptr;
        for (int i = 0; i < other.m_CurrentSize; ++i)
        {
            pArray[i] = other.m_pArray[i];
        }
        delete[] m_pArray;
        m_pArray = pArray;
        m_CurrentSize = other.m_CurrentSize;
        m_MaxSize = other.m_MaxSize;
        return *this;
    }

    DynamicVector& operator=(DynamicVector&& other) noexcept
    {
        if (this != &other)
        {
            delete[] m_pArray;
            m_pArray = other.m_pArray;
            m_CurrentSize = other.m_CurrentSize;
            m_MaxSize = other.m_MaxSize;
            other.m_pArray = nullptr;
            other.m_CurrentSize = 0;
            other.m_MaxSize = 0;
        }
        return *this;
    }

    // Sets the capacity, always into a new array (even to the same capacity). keepItems keeps the
    // elements in order; otherwise the vector is empty afterwards. A capacity of 0 frees the
    // array. A negative capacity is reported and taken as 0; a kept resize below the capacity is
    // reported and keeps only the elements that fit.
    void Resize(int newMaxSize, bool keepItems)
    {
        ASSERT(newMaxSize >= 0);
        if (newMaxSize < 0)
        {
            newMaxSize = 0;
        }
        int keptCount = 0;
        if (keepItems && newMaxSize > 0)
        {
            ASSERT(newMaxSize >= m_MaxSize);
            keptCount = m_CurrentSize < newMaxSize ? m_CurrentSize : newMaxSize;
        }
        Reallocate(newMaxSize, keptCount);
    }

    T* PushBack(const T& value)
    {
        if (m_CurrentSize >= m_MaxSize)
        {
            if constexpr (G == 1)
            {
                const int newMaxSize = 2 * m_MaxSize + 1;
                T* const pArray = new T[newMaxSize]();
                for (int i = 0; i < m_CurrentSize; ++i)
                {
                    pArray[i] = std::move(m_pArray[i]);
                }
                // Stored before the old array goes: the value may be one of its elements.
                pArray[m_CurrentSize] = value;
                delete[] m_pArray;
                m_pArray = pArray;
                m_MaxSize = newMaxSize;
                return &m_pArray[m_CurrentSize++];
            }
            else
            {
                ASSERT(false);
                return &GetScratchElement<T>();
            }
        }
        T* const pElement = &m_pArray[m_CurrentSize];
        *pElement = value;
        ++m_CurrentSize;
        return pElement;
    }

    // Appends a default value (zero for numbers and pointers).
    T* PushBackDefault() { return PushBack(T()); }

    // Copies the last element into out and drops it. On an empty vector out gets a default value.
    T& PopBack(T& out)
    {
        ASSERT(m_CurrentSize > 0);
        if (m_CurrentSize <= 0)
        {
            out = T();
            return out;
        }
        --m_CurrentSize;
        out = m_pArray[m_CurrentSize];
        return out;
    }

    T& operator[](int i)
    {
        if (!IsIndexValid(i))
        {
            return GetScratchElement<T>();
        }
        return m_pArray[i];
    }

    const T& operator[](int i) const
    {
        if (!IsIndexValid(i))
        {
            return GetScratchElement<T>();
        }
        return m_pArray[i];
    }

    int Size() const { return m_CurrentSize; }
    int MaxSize() const { return m_MaxSize; }

    T* Begin() { return m_pArray; }
    T* End() { return m_pArray + m_CurrentSize; }
    const T* Begin() const { return m_pArray; }
    const T* End() const { return m_pArray + m_CurrentSize; }
    const T* ConstBegin() const { return m_pArray; }
    const T* ConstEnd() const { return m_pArray + m_CurrentSize; }

    // Empties the vector and keeps the array.
    void Clear() { m_CurrentSize = 0; }

    // Removes the element at the position, keeping the order of the rest, and returns the same
    // position, which now holds the element that followed (or is the new End). A position outside
    // the elements (End, or one of another container) changes nothing.
    T* Erase(T* position)
    {
        if (!IsElementPosition(position))
        {
            return End();
        }
        T* const pLast = End() - 1;
        for (T* p = position; p < pLast; ++p)
        {
            *p = std::move(*(p + 1));
        }
        --m_CurrentSize;
        return position;
    }

    T* Find(const T& value) { return Algorithm::Find(Begin(), End(), value); }
    const T* Find(const T& value) const { return Algorithm::Find(ConstBegin(), ConstEnd(), value); }
    bool Contains(const T& value) const { return Find(value) != ConstEnd(); }

    // The value must be present; an absent one changes nothing.
    void Remove(const T& value) { Erase(Find(value)); }

private:
    // Moves the first keptCount elements into a new array of newMaxSize slots (none for 0).
    void Reallocate(int newMaxSize, int keptCount)
    {
        T* const pArray = newMaxSize > 0 ? new T[newMaxSize]() : nullptr;
        for (int i = 0; i < keptCount; ++i)
        {
            pArray[i] = std::move(m_pArray[i]);
        }
        delete[] m_pArray;
        m_pArray = pArray;
        m_CurrentSize = keptCount;
        m_MaxSize = newMaxSize;
    }

    // Compared as addresses, so that a position of another container is told apart safely.
    bool IsElementPosition(const T* position) const
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(position);
        return address >= reinterpret_cast<uintptr_t>(m_pArray) &&
               address < reinterpret_cast<uintptr_t>(m_pArray + m_CurrentSize);
    }

    bool IsIndexValid(int i) const
    {
        ASSERT(i >= 0);
        ASSERT(i < m_CurrentSize);
        return i >= 0 && i < m_CurrentSize;
    }

    T* m_pArray;
    int m_CurrentSize;
    int m_MaxSize;
};

} // namespace Yarv
