#pragma once

#include "Engine/DataStructures/ScratchElement.h"
#include "Engine/Debug/Report.h"

namespace Yarv
{

// Exactly N elements held by value inside the object: all of them exist from construction to
// destruction, and nothing is ever allocated. The storage of every table whose length is fixed
// when the program is built (per-player and per-enumeration tables, the settings values, grid
// cells). A bad index is reported and yields the scratch element (see ScratchElement.h).
//
// The array has no search or fill of its own: callers walk Begin() to End(), with the Algorithm
// functions or loops of their own. An array of pointers owns the pointers only.
template <typename T, int N>
class FixedArray
{
    static_assert(N > 0, "a fixed array holds at least one element");

public:
    static constexpr int MAX_SIZE = N;

    // Every element is value-initialised: class elements by their constructor, numbers, enums
    // and pointers as zero.
    FixedArray() : m_Elements{} {}

    // Built as the default constructor builds, then assigned element by element, so that T needs
    // only a default constructor and an assignment.
    FixedArray(const FixedArray& other) : m_Elements{}
    {
        for (int i = 0; i < N; ++i)
        {
            m_Elements[i] = other.m_Elements[i];
        }
    }

    // Virtual: the per-player and per-enumeration tables derive from it, some also archivable.
    virtual ~FixedArray() = default;

    FixedArray& operator=(const FixedArray& other)
    {
        if (this != &other)
        {
            for (int i = 0; i < N; ++i)
            {
                m_Elements[i] = other.m_Elements[i];
            }
        }
        return *this;
    }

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

    static constexpr int Size() { return N; }
    static constexpr int MaxSize() { return N; }

    T* Begin() { return m_Elements; }
    T* End() { return m_Elements + N; }
    const T* Begin() const { return m_Elements; }
    const T* End() const { return m_Elements + N; }
    const T* ConstBegin() const { return m_Elements; }
    const T* ConstEnd() const { return m_Elements + N; }

private:
    static bool IsIndexValid(int i)
    {
        ASSERT(i >= 0);
        ASSERT(i < MAX_SIZE);
        return i >= 0 && i < MAX_SIZE;
    }

    T m_Elements[N];
};

} // namespace Yarv
