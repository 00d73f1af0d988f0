#pragma once

#include "Engine/DataStructures/AlgorithmLibrary.h"
#include "Engine/DataStructures/ScratchElement.h"
#include "Engine/Debug/Report.h"

#include <cstdint>

namespace Yarv
{

// Up to N elements held by value inside the object, with a current size: never allocates, never
// grows. All N slots are constructed with the vector and destroyed with it; removing elements only
// moves the size, so a slot past the size keeps the value it last held (PushBackDefault hands such
// a slot out unchanged, and its caller fills every field it needs). No virtual table: one int
// beyond the slots, so plain records can hold one.
//
// Bounds: an index is checked against the size, not the capacity. A bad index is reported and
// yields the scratch element; a push onto a full vector is reported, drops the value and hands
// out the scratch element (see ScratchElement.h). Owners that may meet a full vector use
// TryPushBack or TryPushBackUnique, which answer null and change nothing.
template <typename T, int N>
class FixedVector
{
    static_assert(N > 0, "a fixed vector holds at least one element");

public:
    static constexpr int MAX_SIZE = N;

    FixedVector() : m_CurrentSize(0), m_Elements{} {}

    FixedVector(const FixedVector& other) : m_CurrentSize(other.m_CurrentSize), m_Elements{}
    {
        for (int i = 0; i < m_CurrentSize; ++i)
        {
            m_Elements[i] = other.m_Elements[i];
        }
    }

    // Copies the size and the used elements; slots past the new size keep their old values.
    FixedVector& operator=(const FixedVector& other)
    {
        if (this != &other)
        {
            m_CurrentSize = other.m_CurrentSize;
            for (int i = 0; i < m_CurrentSize; ++i)
            {
                m_Elements[i] = other.m_Elements[i];
            }
        }
        return *this;
    }

    int Size() const { return m_CurrentSize; }
    static constexpr int MaxSize() { return N; }

    void Clear() { m_CurrentSize = 0; }

    T* Begin() { return m_Elements; }
    T* End() { return m_Elements + m_CurrentSize; }
    const T* Begin() const { return m_Elements; }
    const T* End() const { return m_Elements + m_CurrentSize; }
    const T* ConstBegin() const { return m_Elements; }
    const T* ConstEnd() const { return m_Elements + m_CurrentSize; }

    T& operator[](int i)
    {
        if (!IsIndexValid(i))
        {
            return GetScratchElement<T>();
        }
        return m_Elements[i];
    }

    const T& operator[](int i) const
    {
        if (!IsIndexValid(i))
        {
            return GetScratchElement<T>();
        }
        return m_Elements[i];
    }

    T* PushBack(const T& value)
    {
        ASSERT(m_CurrentSize < MAX_SIZE);
        if (m_CurrentSize >= MAX_SIZE)
        {
            return &GetScratchElement<T>();
        }
        T* pElement = &m_Elements[m_CurrentSize];
        *pElement = value;
        ++m_CurrentSize;
        return pElement;
    }

    // The next slot as it is: neither assigned nor reset.
    T* PushBackDefault()
    {
        ASSERT(m_CurrentSize < MAX_SIZE);
        if (m_CurrentSize >= MAX_SIZE)
        {
            return &GetScratchElement<T>();
        }
        return &m_Elements[m_CurrentSize++];
    }

    T* TryPushBack(const T& value)
    {
        if (m_CurrentSize >= MAX_SIZE)
        {
            return nullptr;
        }
        return PushBack(value);
    }

    T* PushBackUnique(const T& value)
    {
        if (Contains(value))
        {
            return nullptr;
        }
        return PushBack(value);
    }

    T* TryPushBackUnique(const T& value)
    {
        if (m_CurrentSize >= MAX_SIZE || Contains(value))
        {
            return nullptr;
        }
        return PushBack(value);
    }

    T* Find(const T& value) { return Algorithm::Find(Begin(), End(), value); }

    const T* Find(const T& value) const { return Algorithm::Find(ConstBegin(), ConstEnd(), value); }

    bool Contains(const T& value) const { return Find(value) != ConstEnd(); }

    // Removes the element at the position, keeping the order of the rest, and returns the same
    // position, which now holds the element that followed (or is the new End). The slot that was
    // last keeps a copy of the last element. A position outside the elements changes nothing.
    T* Erase(T* position)
    {
        ASSERT(m_CurrentSize > 0);
        if (!IsElementPosition(position))
        {
            return End();
        }
        T* const pLast = End() - 1;
        for (T* p = position; p < pLast; ++p)
        {
            *p = *(p + 1);
        }
        --m_CurrentSize;
        return position;
    }

    // The value must be present; an absent one changes nothing.
    T* Remove(const T& value) { return Erase(Find(value)); }

    T* RemoveIfPresent(const T& value)
    {
        T* const position = Find(value);
        if (position == End())
        {
            return End();
        }
        return Erase(position);
    }

private:
    // Compared as addresses, so that a position of another container is told apart safely.
    bool IsElementPosition(const T* position) const
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(position);
        return address >= reinterpret_cast<uintptr_t>(ConstBegin()) &&
               address < reinterpret_cast<uintptr_t>(ConstEnd());
    }

    bool IsIndexValid(int i) const
    {
        ASSERT(i >= 0);
        ASSERT(i < m_CurrentSize);
        return i >= 0 && i < m_CurrentSize;
    }

    int m_CurrentSize;
    T m_Elements[N];
};

} // namespace Yarv
