#pragma once

#include "Engine/Debug/Report.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace Yarv
{

// A fixed-capacity allocator for objects of one size: one block of elements with a free list
// threaded through the ones given back, so that an element is handed out and taken back in
// constant time and carries no header. Elements never used yet are handed out in address order
// as they are first needed, so a large block costs nothing until it is used. A used-up block is no failure: every
// further element comes from the general heap, the first time with one log line, and the heap elements are counted
// apart so that each freed element goes back where it came from (by its address). With
// SetCanExceedMaxNumElements(false) each such fallback is also reported as a broken invariant.
//
// Elements are aligned for any type: the element size is rounded up to a multiple of
// alignof(std::max_align_t), and the block starts at such an alignment.
//
// A pool built with a count owns its block and frees it when destroyed; one built with the size
// alone is given its block by Setup and must Release it before it is destroyed (one that does not
// is reported, and its block freed all the same). No locking: a pool is used from one thread at a
// time.
class Pool
{
public:
    static constexpr unsigned ELEMENT_ALIGNMENT = alignof(std::max_align_t);

    explicit Pool(unsigned elementSize);
    Pool(unsigned elementSize, unsigned elementCount);
    virtual ~Pool();

    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    void Setup(unsigned count);
    // Frees the block. Refused (and reported) while elements of the block are handed out, since
    // they could then never be given back.
    void Release();

    void SetCanExceedMaxNumElements(bool canExceed) { m_CanExceedMaxNumElements = canExceed; }

    // Raw storage for one T, not constructed.
    template <typename T>
    void* Allocate();

    // A T built from the arguments in pooled storage; null when no storage came back.
    template <typename T, typename... Arguments>
    T* New(Arguments&&... arguments);

    // Destroys a live element of this pool and gives its storage back. Null does nothing.
    template <typename T>
    void Delete(T* pElement);

    void OnFixedElementsUsedUp();

    unsigned GetElementSize() const { return m_ElementSize; }
    unsigned GetFixedElementCount() const { return m_FixedElementCount; }
    unsigned GetFixedElementMaxCount() const { return m_FixedElementMaxCount; }
    unsigned GetDynamicElementCount() const { return m_DynamicElementCount; }
    bool CanExceedMaxNumElements() const { return m_CanExceedMaxNumElements; }
    bool IsInBlock(const void* pElement) const;

private:
    struct Node
    {
        Node* m_pNext;
    };

    // The block holds elements not handed out (given back, or never used yet).
    bool HasFreeElements() const;
    void* AllocateFromBlock();
    void* AllocateFromHeap(size_t size);
    void FreeElement(void* pElement);
    void FreeBlock();

    bool m_ReleaseOnDestroy;
    bool m_CanExceedMaxNumElements;
    unsigned m_ElementSize;
    unsigned m_FixedElementCount;
    unsigned m_FixedElementMaxCount;
    unsigned m_DynamicElementCount;
    unsigned char* m_pElements;
    // The first element of the block never handed out.
    unsigned m_UntouchedIndex;
    Node* m_pFree;
    bool m_WarnOnFallback;
};

template <typename T>
void* Pool::Allocate()
{
    static_assert(alignof(T) <= ELEMENT_ALIGNMENT, "pooled types are aligned for std::max_align_t at most");
    // A type larger than the pool's elements never takes a block element: it would overrun it.
    if (m_FixedElementCount < m_FixedElementMaxCount && sizeof(T) <= m_ElementSize)
    {
        return AllocateFromBlock();
    }
    if (sizeof(T) <= m_ElementSize)
    {
        ASSERT(m_CanExceedMaxNumElements);
        OnFixedElementsUsedUp();
    }
    return AllocateFromHeap(sizeof(T));
}

template <typename T, typename... Arguments>
T* Pool::New(Arguments&&... arguments)
{
    ASSERT(sizeof(T) <= m_ElementSize);
    void* const pStorage = Allocate<T>();
    if (pStorage == nullptr)
    {
        return nullptr;
    }
    return ::new (pStorage) T(std::forward<Arguments>(arguments)...);
}

template <typename T>
void Pool::Delete(T* pElement)
{
    ASSERT(sizeof(T) <= m_ElementSize);
    if (pElement == nullptr)
    {
        return;
    }
    // Through a base class the storage starts at the whole object, not at the base.
    void* pStorage = pElement;
    if constexpr (std::is_polymorphic_v<T>)
    {
        pStorage = dynamic_cast<void*>(pElement);
    }
    pElement->~T();
    FreeElement(pStorage);
}

} // namespace Yarv
