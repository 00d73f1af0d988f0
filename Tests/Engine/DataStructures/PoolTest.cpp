/*
 * Checks a pool that hands out fixed-size elements from one preallocated block and turns to the
 * heap once that block is used up. New and Allocate take elements, Delete gives them back, and
 * separate counts for block and heap let the tests see where an element came from. Failed
 * conditions are collected by an ExpectedReports object and compared as expression text, while the
 * fallback message is read from captured stderr. A pool given a block through Setup needs its
 * elements deleted and then a Release before it is destroyed.
 */
#include "Engine/DataStructures/Pool.h"
#include "Tests/Support/ReportRecorder.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

// Has to match the pool's stderr text character for character, double space and newline included,
// because CountFallbackLines searches for it literally.
const char* const POOL_FALLBACK_LINE =
    "*** Pool's Allocated Space has been used up.  new / delete is being used as a fallback. ***\n";

int CountFallbackLines(const std::string& output)
{
    int count = 0;
    // Each search starts one character after the last hit, so the loop moves on and ends at npos.
    for (size_t at = output.find(POOL_FALLBACK_LINE); at != std::string::npos;
         at = output.find(POOL_FALLBACK_LINE, at + 1))
    {
        ++count;
    }
    return count;
}

// With 8-byte doubles this takes 24 bytes: 4 for the int, 4 of padding and 16 for the array. The
// pool rounds that up to 32, so neighbours in the block lie 32 bytes apart.
struct PoolItem
{
    explicit PoolItem(int value = 0) : value(value) {}
    int value;
    double padding[2] = {};
};

// At 100 bytes it cannot fit the 32-byte elements of a pool made for PoolItem.
struct PoolBigItem
{
    char bytes[100] = {};
};

// Holds data so that PoolSecondBase lands at a non-zero offset inside PoolDerived.
struct PoolFirstBase
{
    virtual ~PoolFirstBase() = default;
    long long first = 1;
};

struct PoolSecondBase
{
    // Shared by the whole test program, so a test sets it to zero before the deletion it wants to
    // count.
    static inline int s_Destroyed = 0;
    virtual ~PoolSecondBase() { ++s_Destroyed; }
    long long second = 2;
};

struct PoolDerived : PoolFirstBase, PoolSecondBase
{
    long long third = 3;
};

} // namespace

// Requested sizes are rounded up to a multiple of 16: 17 becomes 32 and 40 becomes 48, while 16
// stays 16.
TEST(PoolTest, ElementsAreAlignedForAnyType)
{
    struct Case
    {
        unsigned requested;
        unsigned elementSize;
    };
    const Case cases[] = {{1, 16}, {8, 16}, {16, 16}, {17, 32}, {24, 32}, {40, 48}};
    for (const Case& c : cases)
    {
        Pool pool(c.requested, 3);
        EXPECT_EQ(pool.GetElementSize(), c.elementSize) << c.requested;
        // One more than the pool's three elements, so the fourth pointer comes from the heap and
        // its alignment is checked as well.
        void* elements[4];
        for (void*& pElement : elements)
        {
            pElement = pool.Allocate<char>();
            EXPECT_EQ(reinterpret_cast<uintptr_t>(pElement) % alignof(std::max_align_t), 0u);
        }
        for (void* pElement : elements)
        {
            pool.Delete(static_cast<char*>(pElement));
        }
    }
}

TEST(PoolTest, FreshPoolHandsOutAscendingAddressesAndReusesTheLastFreed)
{
    Pool pool(sizeof(PoolItem), 5);
    std::vector<PoolItem*> items;
    for (int i = 0; i < 5; ++i)
    {
        items.push_back(pool.New<PoolItem>(i));
        if (i > 0)
        {
            EXPECT_EQ(reinterpret_cast<char*>(items[i]) - reinterpret_cast<char*>(items[i - 1]),
                      static_cast<long>(pool.GetElementSize()));
        }
    }
    EXPECT_EQ(pool.GetFixedElementCount(), 5u);
    pool.Delete(items[2]);
    // Takes the address just freed, so items[2] points to a live object again and the loop below
    // deletes five objects, none of them twice.
    PoolItem* pAgain = pool.New<PoolItem>(7);
    EXPECT_EQ(pAgain, items[2]);
    EXPECT_EQ(pAgain->value, 7);
    for (PoolItem* pItem : items)
    {
        pool.Delete(pItem);
    }
    EXPECT_EQ(pool.GetFixedElementCount(), 0u);
    EXPECT_EQ(pool.GetDynamicElementCount(), 0u);
}

// Given-back elements go out again first; the block's unused rest follows in address order, and
// only a block with nothing left falls back to the heap.
TEST(PoolTest, GivenBackElementsGoFirstThenTheUnusedRestOfTheBlock)
{
    Pool pool(sizeof(PoolItem), 4);
    PoolItem* pFirst = pool.New<PoolItem>(0);
    PoolItem* pSecond = pool.New<PoolItem>(1);
    pool.Delete(pFirst);
    EXPECT_EQ(pool.New<PoolItem>(2), pFirst);
    const long elementSize = static_cast<long>(pool.GetElementSize());
    PoolItem* pThird = pool.New<PoolItem>(3);
    PoolItem* pFourth = pool.New<PoolItem>(4);
    EXPECT_EQ(reinterpret_cast<char*>(pThird) - reinterpret_cast<char*>(pSecond), elementSize);
    EXPECT_EQ(reinterpret_cast<char*>(pFourth) - reinterpret_cast<char*>(pThird), elementSize);
    EXPECT_EQ(pool.GetFixedElementCount(), 4u);
    EXPECT_EQ(pool.GetDynamicElementCount(), 0u);
    // Keeps the fallback message out of the test output; its text is not checked here.
    testing::internal::CaptureStderr();
    PoolItem* pFromHeap = pool.New<PoolItem>(5);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(pool.IsInBlock(pFromHeap));
    EXPECT_EQ(pool.GetDynamicElementCount(), 1u);
    for (PoolItem* pItem : {pFirst, pSecond, pThird, pFourth, pFromHeap})
    {
        pool.Delete(pItem);
    }
    EXPECT_EQ(pool.GetFixedElementCount(), 0u);
    EXPECT_EQ(pool.GetDynamicElementCount(), 0u);
}

// With a block of one, the second and third objects go to the heap, giving counts of 1 and 2. The
// capture spans both times the block is used up, so a total of one line shows that emptying the
// pool does not bring the message back.
TEST(PoolTest, UsedUpBlockFallsBackToTheHeapAndLogsOnce)
{
    Pool pool(sizeof(PoolItem), 1);
    testing::internal::CaptureStderr();
    PoolItem* pFirst = pool.New<PoolItem>(1);
    PoolItem* pSecond = pool.New<PoolItem>(2);
    PoolItem* pThird = pool.New<PoolItem>(3);
    EXPECT_TRUE(pool.IsInBlock(pFirst));
    EXPECT_FALSE(pool.IsInBlock(pSecond));
    EXPECT_EQ(pool.GetFixedElementCount(), 1u);
    EXPECT_EQ(pool.GetDynamicElementCount(), 2u);

    // A block element freed while heap elements live is the next one handed out.
    pool.Delete(pFirst);
    PoolItem* pFourth = pool.New<PoolItem>(4);
    EXPECT_TRUE(pool.IsInBlock(pFourth));
    EXPECT_EQ(pool.GetDynamicElementCount(), 2u);

    // Emptied and used up again: no second line.
    pool.Delete(pSecond);
    pool.Delete(pFourth);
    pool.Delete(pThird);
    // Takes the block's single element, which forces pSixth onto the heap.
    PoolItem* pFifth = pool.New<PoolItem>(5);
    PoolItem* pSixth = pool.New<PoolItem>(6);
    pool.Delete(pFifth);
    pool.Delete(pSixth);
    EXPECT_EQ(CountFallbackLines(testing::internal::GetCapturedStderr()), 1);
    EXPECT_EQ(pool.GetFixedElementCount(), 0u);
    EXPECT_EQ(pool.GetDynamicElementCount(), 0u);
}

// Setup(0) leaves the pool without a block, so the very first New is already a fallback and logs
// the line.
TEST(PoolTest, PoolWithoutBlockUsesTheHeap)
{
    Pool pool(sizeof(PoolItem));
    pool.Setup(0);
    testing::internal::CaptureStderr();
    PoolItem* pItem = pool.New<PoolItem>(3);
    EXPECT_EQ(CountFallbackLines(testing::internal::GetCapturedStderr()), 1);
    EXPECT_EQ(pItem->value, 3);
    EXPECT_EQ(pool.GetDynamicElementCount(), 1u);
    pool.Delete(pItem);
    EXPECT_EQ(pool.GetDynamicElementCount(), 0u);
}

// Forbidding the excess does not make New fail. Each extra element is reported, unlike the log
// line that appears once, and still comes back as a usable object.
TEST(PoolTest, FallbackBeyondTheBlockIsReportedWhenNotAllowed)
{
    Pool pool(sizeof(PoolItem), 2);
    pool.SetCanExceedMaxNumElements(false);
    PoolItem* pA = pool.New<PoolItem>(1);
    PoolItem* pB = pool.New<PoolItem>(2);
    testing::internal::CaptureStderr();
    Testing::ExpectedReports reports;
    PoolItem* pC = pool.New<PoolItem>(3);
    PoolItem* pD = pool.New<PoolItem>(4);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"m_CanExceedMaxNumElements", L"m_CanExceedMaxNumElements"}));
    // Writing through both extra pointers shows they have storage of their own: 1 + 2 + 13 + 14 =
    // 30.
    pC->value += 10;
    pD->value += 10;
    EXPECT_EQ(pA->value + pB->value + pC->value + pD->value, 30);

    // Freed in an interleaving of block and heap elements.
    for (PoolItem* pItem : {pC, pA, pD, pB})
    {
        pool.Delete(pItem);
    }
    EXPECT_EQ(pool.GetFixedElementCount(), 0u);
    EXPECT_EQ(pool.GetDynamicElementCount(), 0u);
    // The free list is whole again: two block elements before any fallback.
    PoolItem* pE = pool.New<PoolItem>();
    PoolItem* pF = pool.New<PoolItem>();
    EXPECT_TRUE(pool.IsInBlock(pE) && pool.IsInBlock(pF));
    pool.Delete(pE);
    pool.Delete(pF);
}

// Four block elements are free, yet the oversized object is reported and placed on the heap, since
// 100 bytes in a 32-byte element would run over its neighbours.
TEST(PoolTest, TooLargeTypeNeverOverrunsABlockElement)
{
    Pool pool(sizeof(PoolItem), 4);
    Testing::ExpectedReports reports;
    PoolBigItem* pBig = pool.New<PoolBigItem>();
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"sizeof(T) <= m_ElementSize"}));
    EXPECT_FALSE(pool.IsInBlock(pBig));
    EXPECT_EQ(pool.GetDynamicElementCount(), 1u);
    pool.Delete(pBig);
    // Still the one expression from New, so Delete added no report.
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"sizeof(T) <= m_ElementSize"}));
    EXPECT_EQ(pool.GetDynamicElementCount(), 0u);
}

// The base pointer lies inside the object, not at its start. Delete has to give back the element's
// own address, which the last New confirms by returning pDerived again.
TEST(PoolTest, DeleteThroughASecondBaseFreesTheWholeObject)
{
    Pool pool(sizeof(PoolDerived), 2);
    PoolDerived* pDerived = pool.New<PoolDerived>();
    PoolSecondBase* pBase = pDerived;
    EXPECT_NE(static_cast<void*>(pBase), static_cast<void*>(pDerived));
    PoolSecondBase::s_Destroyed = 0;
    pool.Delete(pBase);
    EXPECT_EQ(PoolSecondBase::s_Destroyed, 1);
    EXPECT_EQ(pool.GetFixedElementCount(), 0u);
    EXPECT_EQ(pool.New<PoolDerived>(), pDerived);
    pool.Delete(pDerived);
}

TEST(PoolTest, DestructionChecks)
{
    {
        Pool owning(sizeof(PoolItem), 3);
        owning.Delete(owning.New<PoolItem>());
    }
    {
        // Lives outside the inner scope so that it is still recording when the pool's destructor
        // runs.
        Testing::ExpectedReports reports;
        {
            Pool unreleased(sizeof(PoolItem));
            unreleased.Setup(3);
        }
        EXPECT_EQ(
            reports.GetExpressions(),
            (std::vector<std::wstring>{L"m_pElements == NULL", L"m_FixedElementMaxCount == 0U", L"m_pFree == NULL"}));
    }
    {
        Pool released(sizeof(PoolItem));
        released.Setup(3);
        released.Release();
        released.Setup(2);
        released.Release();
    }
}

// Release with a live element and Setup over an existing block are both reported and leave the
// block in place, so pItem stays valid. It must be deleted before the final Release.
TEST(PoolTest, MisuseIsRefusedWithoutLosingElements)
{
    Pool pool(sizeof(PoolItem));
    pool.Setup(2);
    PoolItem* pItem = pool.New<PoolItem>(5);
    Testing::ExpectedReports reports;
    pool.Release();
    pool.Setup(4);
    EXPECT_EQ(reports.GetExpressions(),
              (std::vector<std::wstring>{L"m_FixedElementCount == 0U", L"m_FixedElementCount == 0U",
                                         L"m_FixedElementMaxCount == 0U", L"m_pElements == NULL", L"m_pFree == NULL"}));
    EXPECT_TRUE(pool.IsInBlock(pItem));
    pool.Delete(pItem);
    pool.Release();
}

} // namespace Yarv
