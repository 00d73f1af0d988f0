/*
 * Hands out equal-sized elements from one block and turns to the general heap when the block
 * cannot serve. A returned element holds the link to the next returned one in its own bytes, so
 * the free list takes no extra memory. The two counts follow the elements still out, one for the
 * block and one for the heap, and a free must lower the same count that its allocation raised.
 */
#include "Engine/DataStructures/Pool.h"

namespace Yarv
{

// The general heap already aligns every allocation for any type: blocks and fallbacks take it as
// it comes.
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= alignof(std::max_align_t));

namespace
{

// Rounds up to a whole multiple of the alignment, so that element i, at i * size, is aligned
// whenever the block is. With an alignment of 16, 20 gives (20 + 15) / 16 * 16 = 32, and 32 stays
// 32. Size 0 counts as 1 and still gets one full unit.
unsigned RoundUpToElementAlignment(unsigned size)
{
    if (size == 0)
    {
        size = 1;
    }
    return (size + Pool::ELEMENT_ALIGNMENT - 1) / Pool::ELEMENT_ALIGNMENT * Pool::ELEMENT_ALIGNMENT;
}

} // namespace

Pool::Pool(unsigned elementSize)
    : m_ReleaseOnDestroy(false), m_CanExceedMaxNumElements(true), m_ElementSize(RoundUpToElementAlignment(elementSize)),
      m_FixedElementCount(0), m_FixedElementMaxCount(0), m_DynamicElementCount(0), m_pElements(nullptr),
      m_UntouchedIndex(0), m_pFree(nullptr), m_WarnOnFallback(true)
{
}

Pool::Pool(unsigned elementSize, unsigned elementCount) : Pool(elementSize)
{
    Setup(elementCount);
    m_ReleaseOnDestroy = true;
}

Pool::~Pool()
{
    ASSERT(m_FixedElementCount == 0U);
    ASSERT(m_DynamicElementCount == 0U);
    if (m_ReleaseOnDestroy)
    {
        FreeBlock();
    }
    ASSERT(m_pElements == NULL);
    ASSERT(m_FixedElementMaxCount == 0U);
    ASSERT_TEXT(!HasFreeElements(), L"m_pFree == NULL");
    // An owner that forgot its Release is reported above; the block goes all the same unless
    // elements of it are still out.
    if (m_FixedElementCount == 0)
    {
        FreeBlock();
    }
    m_ElementSize = 0;
    m_pElements = nullptr;
    m_pFree = nullptr;
}

void Pool::Setup(unsigned count)
{
    ASSERT(m_FixedElementCount == 0U);
    ASSERT(m_FixedElementMaxCount == 0U);
    ASSERT(m_DynamicElementCount == 0U);
    ASSERT(m_pElements == NULL);
    ASSERT_TEXT(!HasFreeElements(), L"m_pFree == NULL");
    // A second block would orphan the first and every element handed out from it.
    if (m_pElements != nullptr)
    {
        return;
    }

    m_FixedElementMaxCount = count;
    // A returned element must have room for the link that FreeElement writes into it.
    ASSERT(m_ElementSize >= sizeof(Node*));
    if (count == 0)
    {
        return;
    }

    // Untouched elements are handed out in address order, so a fresh pool gives ascending addresses.
    m_pElements = static_cast<unsigned char*>(::operator new(static_cast<size_t>(count) * m_ElementSize));
    m_UntouchedIndex = 0;
}

void Pool::Release()
{
    ASSERT(m_FixedElementCount == 0U);
    if (m_FixedElementCount != 0)
    {
        return;
    }
    FreeBlock();
}

void Pool::FreeBlock()
{
    if (m_pElements != nullptr)
    {
        ::operator delete(m_pElements);
    }
    m_pElements = nullptr;
    m_FixedElementMaxCount = 0;
    m_FixedElementCount = 0;
    m_UntouchedIndex = 0;
    m_pFree = nullptr;
}

void Pool::OnFixedElementsUsedUp()
{
    if (m_WarnOnFallback)
    {
        m_WarnOnFallback = false;
        LOG(L"*** Pool's Allocated Space has been used up.  new / delete is being used as a fallback. ***\n");
    }
}

bool Pool::IsInBlock(const void* pElement) const
{
    if (m_pElements == nullptr)
    {
        return false;
    }
    const uintptr_t address = reinterpret_cast<uintptr_t>(pElement);
    const uintptr_t begin = reinterpret_cast<uintptr_t>(m_pElements);
    // The first comparison keeps the subtraction from wrapping below zero. The end is exclusive: 4
    // elements of 32 bytes cover offsets 0 to 127, and offset 128 is outside.
    return address >= begin && address - begin < static_cast<uintptr_t>(m_FixedElementMaxCount) * m_ElementSize;
}

bool Pool::HasFreeElements() const
{
    return m_pFree != nullptr || (m_pElements != nullptr && m_UntouchedIndex < m_FixedElementMaxCount);
}

void* Pool::AllocateFromBlock()
{
    ASSERT(m_pElements != NULL);
    // Returned elements go out before untouched ones, the last returned first.
    Node* const pNode = m_pFree;
    if (pNode != nullptr)
    {
        // The link must be read now, since the caller builds its object over it.
        m_pFree = pNode->m_pNext;
        ++m_FixedElementCount;
        return pNode;
    }
    if (m_pElements == nullptr || m_UntouchedIndex >= m_FixedElementMaxCount)
    {
        return AllocateFromHeap(m_ElementSize);
    }
    ++m_FixedElementCount;
    return m_pElements + static_cast<size_t>(m_UntouchedIndex++) * m_ElementSize;
}

void* Pool::AllocateFromHeap(size_t size)
{
    ++m_DynamicElementCount;
    return ::operator new(size);
}

void Pool::FreeElement(void* pElement)
{
    if (IsInBlock(pElement))
    {
        // The link overwrites the first bytes of the storage, so the object in it must already be
        // destroyed; Delete does that before it calls here.
        Node* const pNode = static_cast<Node*>(pElement);
        pNode->m_pNext = m_pFree;
        m_pFree = pNode;
        --m_FixedElementCount;
        return;
    }
    ::operator delete(pElement);
    --m_DynamicElementCount;
}

} // namespace Yarv
