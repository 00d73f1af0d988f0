#pragma once

#include "Engine/DataStructures/ScratchElement.h"
#include "Engine/Debug/Report.h"

#include <utility>

namespace Yarv
{

// A plain heap array: exactly Size() elements, no spare capacity, no growth on use. For arrays
// whose length is set once from a count and then indexed. A bad index is reported and yields the
// scratch element (see ScratchElement.h).
//
// New elements are value-initialised (zero for numbers and pointers), so that nothing of an
// array's contents depends on what the heap held before.
template <typename T>
class DynamicArray
{
public:
    DynamicArray() : m_Size(0), m_pData(nullptr) {}

    // A copy owns elements of its own: two arrays never share (and never both free) one block.
    DynamicArray(const DynamicArray& other) : DynamicArray() { *this = other; }

    DynamicArray(DynamicArray&& other) noexcept : m_Size(other.m_Size), m_pData(other.m_pData)
    {
        other.m_Size = 0;
        other.m_pData = nullptr;
    }

    ~DynamicArray() { delete[] m_pData; }

    DynamicArray& operator=(const DynamicArray& other)
    {
        if (this != &other)
        {
            T* const pData = other.m_Size > 0 ? new T[other.m_Size]() : nullptr;
            for (int i = 0; i < other.m_Size; ++i)
            {
                pData[i] = other.m_pData[i];
            }
            delete[] m_pData;
            m_pData = pData;
            m_Size = other.m_Size;
        }
        return *this;
    }

    DynamicArray& operator=(DynamicArray&& other) noexcept
    {
        if (this != &other)
        {
            delete[] m_pData;
            m_Size = other.m_Size;
            m_pData = other.m_pData;
            other.m_Size = 0;
            other.m_pData = nullptr;
        }
        return *this;
    }

    // Replaces the contents with newSize fresh elements, also when the size does not change.
    // Size 0 (or a reported negative size) leaves no block.
    void SetSize(int newSize)
    {
        ASSERT(newSize >= 0);
        if (newSize < 0)
        {
            newSize = 0;
        }
        T* const pData = newSize > 0 ? new T[newSize]() : nullptr;
        delete[] m_pData;
        m_pData = pData;
        m_Size = newSize;
    }

    // Enlarges to newSize elements, keeping the old ones in order; the new ones are fresh.
    // Shrinking is reported and keeps only the elements that fit.
    void Grow(int newSize)
    {
        ASSERT(newSize >= 0);
        if (newSize < 0)
        {
            newSize = 0;
        }
        T* const pData = newSize > 0 ? new T[newSize]() : nullptr;
        ASSERT_TEXT(newSize >= m_Size, L"newSize >= size");
        const int keptCount = m_Size < newSize ? m_Size : newSize;
        for (int i = 0; i < keptCount; ++i)
        {
            pData[i] = std::move(m_pData[i]);
        }
        delete[] m_pData;
        m_pData = pData;
        m_Size = newSize;
    }

    T& operator[](int i)
    {
        if (!IsIndexValid(i))
        {
            return GetScratchElement<T>();
        }
        return m_pData[i];
    }

    const T& operator[](int i) const
    {
        if (!IsIndexValid(i))
        {
            return GetScratchElement<T>();
        }
        return m_pData[i];
    }

    int Size() const { return m_Size; }

    T* Begin() { return m_pData; }
    T* End() { return m_pData + m_Size; }
    const T* Begin() const { return m_pData; }
    const T* End() const { return m_pData + m_Size; }
    const T* ConstBegin() const { return m_pData; }
    const T* ConstEnd() const { return m_pData + m_Size; }

private:
    bool IsIndexValid(int i) const
    {
        ASSERT(i >= 0);
        ASSERT_TEXT(i < m_Size, L"i < size");
        return i >= 0 && i < m_Size;
    }

    int m_Size;
    T* m_pData;
};

} // namespace Yarv
