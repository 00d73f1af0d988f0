#pragma once

#include "Engine/Archive/ArchiveElement.h"
#include "Engine/DataStructures/ScratchElement.h"
#include "Engine/Debug/Report.h"

namespace Yarv
{

// A ring buffer of the most recent values: pushed at the back, taken or dropped at the front,
// addressed by position from the oldest. Holds at most MaxSize() elements (N unless set lower) in
// a ring of MaxSize() + 1 slots, so that one slot is always free; all N + 1 slots exist for the
// container's whole life and nothing is allocated.
//
// Bounds are reported and never crossed: a bad position yields the scratch element, a push onto a
// full container drops the value (see ScratchElement.h). PushBackDroppingOldest is for owners that
// keep a rolling history.
template <typename T, int N>
class FixedLoopVector : public Archivable
{
    static_assert(N > 0, "a loop vector holds at least one element");

public:
    static constexpr int MAX_SIZE = N;

    template <typename Vector, typename Element>
    class IteratorOf
    {
    public:
        IteratorOf(Vector* pVector, int index) : m_pVector(pVector), m_Index(index) {}

        Element& operator*() const
        {
            ASSERT(m_Index >= 0);
            ASSERT(m_Index <= MAX_SIZE);
            if (m_Index < 0 || m_Index > MAX_SIZE)
            {
                return GetScratchElement<T>();
            }
            return m_pVector->m_Slots[m_Index];
        }

        Element* operator->() const { return &**this; }

        IteratorOf& operator++()
        {
            ASSERT(m_Index != -1);
            m_Index = m_pVector->Wrap(m_Index + 1);
            return *this;
        }

        bool operator==(const IteratorOf& rhs) const
        {
            ASSERT(m_pVector == rhs.m_pVector);
            return m_Index == rhs.m_Index;
        }

        bool operator!=(const IteratorOf& rhs) const { return !(*this == rhs); }

    private:
        Vector* m_pVector;
        int m_Index;
    };

    using Iterator = IteratorOf<FixedLoopVector, T>;
    using ConstIterator = IteratorOf<const FixedLoopVector, const T>;

    FixedLoopVector() : m_BeginIndex(0), m_CurrentSize(0), m_MaxSize(N), m_Slots{} {}

    int Size() const { return m_CurrentSize; }
    int MaxSize() const { return m_MaxSize; }

    // Empties the container and sets how many elements it holds at most (N at most).
    void SetMaxSize(int maxSize)
    {
        ASSERT(maxSize <= MAX_SIZE);
        m_MaxSize = maxSize < 0 ? 0 : (maxSize > MAX_SIZE ? MAX_SIZE : maxSize);
        Clear();
    }

    void Clear()
    {
        m_BeginIndex = 0;
        m_CurrentSize = 0;
    }

    void PushBack(const T& value)
    {
        ASSERT(Size() < MaxSize());
        if (m_CurrentSize >= m_MaxSize)
        {
            return;
        }
        m_Slots[Wrap(m_BeginIndex + m_CurrentSize)] = value;
        ++m_CurrentSize;
    }

    // Pushes; on a full container the oldest element makes room. True when one was dropped.
    bool PushBackDroppingOldest(const T& value)
    {
        if (m_CurrentSize < m_MaxSize)
        {
            PushBack(value);
            return false;
        }
        m_Slots[Wrap(m_BeginIndex + m_CurrentSize)] = value;
        m_BeginIndex = Wrap(m_BeginIndex + 1);
        return true;
    }

    void PopFront()
    {
        ASSERT(m_CurrentSize >= 1);
        if (m_CurrentSize < 1)
        {
            return;
        }
        --m_CurrentSize;
        m_BeginIndex = Wrap(m_BeginIndex + 1);
    }

    // The newest element.
    T& Back()
    {
        ASSERT(m_CurrentSize >= 1);
        if (m_CurrentSize < 1)
        {
            return GetScratchElement<T>();
        }
        return m_Slots[Wrap(m_BeginIndex + m_CurrentSize - 1)];
    }

    const T& Back() const { return const_cast<FixedLoopVector*>(this)->Back(); }

    // The element at position i, 0 being the oldest.
    T& operator[](int i)
    {
        ASSERT(i >= 0);
        ASSERT(i < Size());
        if (i < 0 || i >= m_CurrentSize)
        {
            return GetScratchElement<T>();
        }
        return m_Slots[Wrap(m_BeginIndex + i)];
    }

    const T& operator[](int i) const { return (*const_cast<FixedLoopVector*>(this))[i]; }

    Iterator Begin() { return Iterator(this, m_BeginIndex); }
    Iterator End() { return Iterator(this, Wrap(m_BeginIndex + m_CurrentSize)); }
    ConstIterator Begin() const { return ConstIterator(this, m_BeginIndex); }
    ConstIterator End() const { return ConstIterator(this, Wrap(m_BeginIndex + m_CurrentSize)); }
    ConstIterator ConstBegin() const { return Begin(); }
    ConstIterator ConstEnd() const { return End(); }

    // The slot of the oldest element; the ring keeps its layout rather than being compacted.
    int GetBeginIndex() const { return m_BeginIndex; }

    // Stored with its ring layout: "beginIndex", "currentSize", "maxSize", then each element from
    // the oldest under "value". A header that does not fit the ring (a damaged file or packet)
    // leaves the container empty and the archive failed.
    void Load(Archive& archive) override
    {
        int beginIndex = m_BeginIndex;
        int currentSize = m_CurrentSize;
        int maxSize = m_MaxSize;
        archive.ReadInt(L"beginIndex", beginIndex);
        archive.ReadInt(L"currentSize", currentSize);
        archive.ReadInt(L"maxSize", maxSize);
        const bool isValid = maxSize >= 0 && maxSize <= MAX_SIZE && beginIndex >= 0 && beginIndex <= maxSize &&
                             currentSize >= 0 && currentSize <= maxSize;
        if (!isValid || archive.HasFailed())
        {
            if (!archive.HasFailed())
            {
                LOG(L"Loop vector header out of its ring (begin %d, size %d, max %d): dropped.\n", beginIndex,
                    currentSize, maxSize);
            }
            archive.SetFailed();
            m_MaxSize = MAX_SIZE;
            Clear();
            return;
        }
        m_BeginIndex = beginIndex;
        m_CurrentSize = currentSize;
        m_MaxSize = maxSize;
        for (int i = 0; i < m_CurrentSize && !archive.HasFailed(); ++i)
        {
            ArchiveArray::ReadElement(archive, L"value", m_Slots[Wrap(m_BeginIndex + i)]);
        }
    }

    void Save(Archive& archive) const override
    {
        archive.WriteInt(L"beginIndex", m_BeginIndex);
        archive.WriteInt(L"currentSize", m_CurrentSize);
        archive.WriteInt(L"maxSize", m_MaxSize);
        for (int i = 0; i < m_CurrentSize; ++i)
        {
            ArchiveArray::WriteElement(archive, L"value", m_Slots[Wrap(m_BeginIndex + i)]);
        }
    }

private:
    // Into 0..MaxSize(), the slots of the ring in use.
    int Wrap(int index) const
    {
        const int range = m_MaxSize + 1;
        index %= range;
        return index < 0 ? index + range : index;
    }

    int m_BeginIndex;
    int m_CurrentSize;
    int m_MaxSize;
    T m_Slots[N + 1];
};

} // namespace Yarv
