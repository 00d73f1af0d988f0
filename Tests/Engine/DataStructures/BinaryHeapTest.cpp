/*
 * Checks that a binary heap of fixed capacity gives out its smallest element first, for plain
 * integers and for pointers compared by what they point to. SetMaxSize comes before the first
 * Push, and Verify checks the inner order after changes. Whoever changes the cost of a stored node
 * must look up its index and sift it up, or the order breaks.
 */
#include "Engine/DataStructures/BinaryHeap.h"
#include "Tests/Support/ReportRecorder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

struct SearchNode
{
    float cost = 0.0f;
    int id = 0;
    // Only the cost counts, so nodes with different ids can tie.
    bool operator<(const SearchNode& other) const { return cost < other.cost; }
};

// Empties the heap, checking after each Pop that the remaining nodes are still in order.
std::vector<float> PopAllCosts(BinaryHeap<SearchNode*>& heap)
{
    std::vector<float> costs;
    while (heap.Size() > 0)
    {
        costs.push_back(heap.Top()->cost);
        heap.Pop();
        EXPECT_TRUE(heap.Verify());
    }
    return costs;
}

} // namespace

TEST(BinaryHeapTest, PopsInCostOrderWhateverTheAddresses)
{
    // Addresses run against the costs, so an order by address would show.
    SearchNode nodes[4] = {{8.0f, 0}, {5.0f, 1}, {3.0f, 2}, {1.0f, 3}};
    BinaryHeap<SearchNode*> heap;
    heap.SetMaxSize(200);
    for (int i : {1, 2, 0, 3}) // costs 5, 3, 8, 1
    {
        heap.Push(&nodes[i]);
        EXPECT_TRUE(heap.Verify());
    }
    EXPECT_EQ(PopAllCosts(heap), (std::vector<float>{1.0f, 3.0f, 5.0f, 8.0f}));
}

TEST(BinaryHeapTest, EqualCostsKeepTheFirstOnTop)
{
    SearchNode first{2.0f, 1};
    SearchNode second{2.0f, 2};
    BinaryHeap<SearchNode*> heap;
    heap.SetMaxSize(4);
    heap.Push(&first);
    heap.Push(&second);
    // A new node rises only past a strictly greater cost, so the second node stays below the
    // first.
    EXPECT_EQ(heap.Top(), &first);
}

TEST(BinaryHeapTest, LoweredCostSiftsUpToTheTop)
{
    SearchNode nodes[6];
    BinaryHeap<SearchNode*> heap;
    heap.SetMaxSize(8);
    // The costs rise from 10 to 15 in push order, so no node moves up and nodes[0] stays at index
    // 0.
    for (int i = 0; i < 6; ++i)
    {
        nodes[i] = {static_cast<float>(10 + i), i};
        heap.Push(&nodes[i]);
    }
    EXPECT_EQ(heap.GetIndex(&nodes[0]), 0);
    // The cost is lowered first, then the node is found and sifted up. With cost 1 it beats the 10
    // on top and must rise all the way.
    nodes[5].cost = 1.0f;
    const int index = heap.GetIndex(&nodes[5]);
    ASSERT_GT(index, 0);
    heap.SiftUp(index);
    EXPECT_EQ(heap.Top(), &nodes[5]);
    EXPECT_TRUE(heap.Verify());

    SearchNode stranger;
    // A node that was never pushed has no place in the heap and gives -1.
    EXPECT_EQ(heap.GetIndex(&stranger), -1);
    heap.Clear();
    EXPECT_EQ(heap.Size(), 0);
    heap.Push(&nodes[3]);
    EXPECT_EQ(heap.GetIndex(&nodes[3]), 0);
    heap.Pop();
    EXPECT_EQ(heap.Size(), 0);
    EXPECT_TRUE(heap.Verify());
}

TEST(BinaryHeapTest, ManyValuesComeOutSorted)
{
    BinaryHeap<int> heap;
    heap.SetMaxSize(500);
    unsigned state = 1;
    std::vector<int> pushed;
    for (int i = 0; i < 500; ++i)
    {
        // A fixed start value and unsigned wrap-around give the same sequence in each run. The 500
        // values fall into 0 to 99, so duplicates are certain.
        state = state * 1103515245u + 12345u;
        const int value = static_cast<int>((state >> 16) % 100);
        heap.Push(value);
        pushed.push_back(value);
    }
    EXPECT_TRUE(heap.Verify());
    std::sort(pushed.begin(), pushed.end());
    std::vector<int> popped;
    while (heap.Size() > 0)
    {
        popped.push_back(heap.Top());
        heap.Pop();
    }
    EXPECT_EQ(popped, pushed);
}

TEST(BinaryHeapTest, FullAndEmptyHeapsAreReportedAndStayValid)
{
    BinaryHeap<int> heap;
    heap.SetMaxSize(3);
    for (int value : {5, 3, 8})
    {
        heap.Push(value);
    }
    Testing::ExpectedReports reports;
    // The full heap drops the new value, even though 1 would belong on top.
    heap.Push(1);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"m_Size != m_Nodes.Size()"}));
    EXPECT_EQ(heap.Size(), 3);
    EXPECT_TRUE(heap.Verify());
    std::vector<int> popped;
    while (heap.Size() > 0)
    {
        popped.push_back(heap.Top());
        heap.Pop();
    }
    EXPECT_EQ(popped, (std::vector<int>{3, 5, 8}));

    // Top on an empty heap still returns a value, 0 for int. Top and Pop report once each, and the
    // heap stays usable.
    EXPECT_EQ(heap.Top(), 0);
    heap.Pop();
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"m_Size > 0", L"m_Size > 0"}));
    EXPECT_EQ(heap.Size(), 0);
    heap.Push(4);
    EXPECT_EQ(heap.Top(), 4);
}

TEST(BinaryHeapTest, VerifyReportsABrokenOrder)
{
    SearchNode nodes[3] = {{1.0f, 0}, {2.0f, 1}, {3.0f, 2}};
    BinaryHeap<SearchNode*> heap;
    heap.SetMaxSize(3);
    for (SearchNode& node : nodes)
    {
        heap.Push(&node);
    }
    // The root now costs 9 above children costing 2 and 3, and no sift has repaired it, so Verify
    // must return false.
    nodes[0].cost = 9.0f; // changed behind the heap's back
    Testing::ExpectedReports reports;
    EXPECT_FALSE(heap.Verify());
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"false"}));
}

} // namespace Yarv
