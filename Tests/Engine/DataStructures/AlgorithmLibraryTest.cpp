/*
 * Checks the iterator-based algorithms: searching, copying, partitioning, visiting, and finding
 * neighbours in a ring. Small integer vectors go in as begin and end iterators, and the results
 * are compared as std::vector. Predicates come as function pointers, lambdas and an abstract
 * class, so the algorithms must accept any callable without copying it into a new type. Null
 * destinations are checked through the reports they cause.
 */
#include "Engine/DataStructures/AlgorithmLibrary.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{

namespace
{

// Copies the elements out so that EXPECT_EQ can compare whole contents. An empty vector gives two
// equal pointers and so an empty result.
std::vector<int> AlgorithmElementsOf(const DynamicVector<int, 1>& vector)
{
    return std::vector<int>(vector.ConstBegin(), vector.ConstEnd());
}

// The growth parameter 1 lets PushBack enlarge the vector from nothing, so no Resize is needed
// first.
DynamicVector<int, 1> MakeVector(std::initializer_list<int> values)
{
    DynamicVector<int, 1> vector;
    for (int value : values)
    {
        vector.PushBack(value);
    }
    return vector;
}

// A predicate used through its base class, as the game's entity tests are.
class AlgorithmIntPredicate
{
public:
    virtual ~AlgorithmIntPredicate() = default;
    // Being pure virtual, this makes the class abstract. An algorithm that took its predicate by
    // value as this type would not compile, so it has to take a reference.
    virtual bool operator()(const int& value) const = 0;
};

class AlgorithmIsEven : public AlgorithmIntPredicate
{
public:
    bool operator()(const int& value) const override { return value % 2 == 0; }
};

} // namespace

// A failed search returns the end iterator. In {4, 3, 9, 3} the search for 3 must stop at index 1,
// not at the later 3 at index 3.
TEST(AlgorithmLibraryTest, FindReturnsTheFirstMatchOrLast)
{
    const DynamicVector<int, 1> empty;
    // Begin equals end here, so Find must test the range before it reads an element.
    EXPECT_EQ(Algorithm::Find(empty.ConstBegin(), empty.ConstEnd(), 3), empty.ConstEnd());

    const DynamicVector<int, 1> values = MakeVector({4, 3, 9, 3});
    EXPECT_EQ(Algorithm::Find(values.ConstBegin(), values.ConstEnd(), 3), values.ConstBegin() + 1);
    EXPECT_EQ(Algorithm::Find(values.ConstBegin(), values.ConstEnd(), 5), values.ConstEnd());
}

TEST(AlgorithmLibraryTest, FindOverPointersComparesIdentity)
{
    // Both integers hold 1 but have different addresses. Finding &b in a list holding only &a must
    // fail, which shows that the pointers are compared and not what they point to.
    int a = 1;
    int b = 1;
    FixedVector<int*, 4> pointers;
    pointers.PushBack(&a);
    EXPECT_EQ(Algorithm::Find(pointers.Begin(), pointers.End(), &b), pointers.End());
    EXPECT_EQ(Algorithm::Find(pointers.Begin(), pointers.End(), &a), pointers.Begin());
}

TEST(AlgorithmLibraryTest, CopyingAlgorithmsAppendInOrder)
{
    struct Case
    {
        std::vector<int> source;
        // Lambdas without captures convert to this plain function pointer, so each case can carry
        // its own predicate in the table.
        bool (*predicate)(int);
        std::vector<int> copied;  // Copy: the destination held 100 before
        std::vector<int> passing; // CopyIf, and Partition's succeeded list
        std::vector<int> failing; // Partition's failed list
    };
    // The destinations start with 100, so an algorithm that overwrote instead of appending would
    // show. In the last case the even test splits 5, 2, 7, 8, 2 into 2, 8, 2 and 5, 7: the order
    // stays and the duplicate 2 is kept.
    const Case cases[] = {
        {{}, [](int) { return true; }, {100}, {100}, {100}},
        {{1, 2, 3, 4}, [](int) { return false; }, {100, 1, 2, 3, 4}, {100}, {100, 1, 2, 3, 4}},
        {{1, 2, 3, 4}, [](int) { return true; }, {100, 1, 2, 3, 4}, {100, 1, 2, 3, 4}, {100}},
        {{5, 2, 7, 8, 2}, [](int v) { return v % 2 == 0; }, {100, 5, 2, 7, 8, 2}, {100, 2, 8, 2}, {100, 5, 7}},
    };
    for (const Case& c : cases)
    {
        DynamicVector<int, 1> source;
        for (int value : c.source)
        {
            source.PushBack(value);
        }
        DynamicVector<int, 1> copied = MakeVector({100});
        DynamicVector<int, 1> passing = MakeVector({100});
        DynamicVector<int, 1> succeeded = MakeVector({100});
        DynamicVector<int, 1> failed = MakeVector({100});

        Algorithm::Copy(source.ConstBegin(), source.ConstEnd(), &copied);
        Algorithm::CopyIf(source.ConstBegin(), source.ConstEnd(), &passing, c.predicate);
        Algorithm::Partition(source.ConstBegin(), source.ConstEnd(), &succeeded, &failed, c.predicate);

        EXPECT_EQ(AlgorithmElementsOf(copied), c.copied);
        EXPECT_EQ(AlgorithmElementsOf(passing), c.passing);
        EXPECT_EQ(AlgorithmElementsOf(succeeded), c.passing);
        EXPECT_EQ(AlgorithmElementsOf(failed), c.failing);
        // The source is compared too, since none of the three algorithms may change it.
        EXPECT_EQ(AlgorithmElementsOf(source), c.source);
    }
}

TEST(AlgorithmLibraryTest, PredicatesAreCalledOncePerElementInOrder)
{
    const DynamicVector<int, 1> source = MakeVector({3, 1, 4, 1, 5});
    std::vector<int> seen;
    // The lambda holds a reference to the list, so even a copy of it would record into the same
    // place. A second call for an element, or a different order, would show in the list.
    auto recordingPredicate = [&seen](const int& value)
    {
        seen.push_back(value);
        return value > 2;
    };
    DynamicVector<int, 1> succeeded;
    DynamicVector<int, 1> failed;
    Algorithm::Partition(source.ConstBegin(), source.ConstEnd(), &succeeded, &failed, recordingPredicate);
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 4, 1, 5}));

    seen.clear();
    // The destination still holds 3, 4, 5 from the partition. That does no harm, as only the
    // recorded calls are checked here.
    Algorithm::CopyIf(source.ConstBegin(), source.ConstEnd(), &succeeded, recordingPredicate);
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 4, 1, 5}));

    // A polymorphic predicate passed through its base class.
    const AlgorithmIsEven isEven;
    // The algorithm sees only the abstract type, so the call must reach AlgorithmIsEven through
    // virtual dispatch. Of 3, 1, 4, 1, 5 only the 4 passes.
    const AlgorithmIntPredicate& predicate = isEven;
    DynamicVector<int, 1> even;
    Algorithm::CopyIf(source.ConstBegin(), source.ConstEnd(), &even, predicate);
    EXPECT_EQ(AlgorithmElementsOf(even), (std::vector<int>{4}));
}

// The result is gathered inside the function object, so ForEach must work on the caller's own
// object. Had it used a copy, best would still be -1 and calls 0 afterwards.
TEST(AlgorithmLibraryTest, ForEachKeepsTheFunctionObjectsState)
{
    struct Nearest
    {
        int target = 10;
        int best = -1;
        int calls = 0;
        void operator()(const int& value)
        {
            ++calls;
            // A negative best means nothing was seen yet, which works because the values are not
            // negative. With target 10 the best goes from 3 to 12 to 9; 7 is farther than 12, and
            // 30 is farther than 9. A tie would keep the earlier value.
            if (best < 0 || std::abs(value - target) < std::abs(best - target))
            {
                best = value;
            }
        }
    };
    const DynamicVector<int, 1> source = MakeVector({3, 12, 7, 9, 30});
    Nearest nearest;
    Algorithm::ForEach(source.ConstBegin(), source.ConstEnd(), nearest);
    EXPECT_EQ(nearest.best, 9);
    EXPECT_EQ(nearest.calls, 5);
}

TEST(AlgorithmLibraryTest, NullDestinationsAreReported)
{
    const DynamicVector<int, 1> source = MakeVector({1});
    DynamicVector<int, 1> destination;
    // A typed null pointer still tells the templates which vector they deal with, which a bare
    // nullptr would not.
    DynamicVector<int, 1>* pNone = nullptr;
    auto always = [](const int&) { return true; };

    Testing::ExpectedReports reports;
    Algorithm::Copy(source.ConstBegin(), source.ConstEnd(), pNone);
    Algorithm::CopyIf(source.ConstBegin(), source.ConstEnd(), pNone, always);
    Algorithm::Partition(source.ConstBegin(), source.ConstEnd(), pNone, &destination, always);
    Algorithm::Partition(source.ConstBegin(), source.ConstEnd(), &destination, pNone, always);
    EXPECT_EQ(reports.GetExpressions(), (std::vector<std::wstring>{L"pDest != NULL", L"pDest != NULL",
                                                                   L"pSucceededDest != NULL", L"pFailedDest != NULL"}));
    // Partition does nothing if either list is missing. In the last call the element 1 passes and
    // the succeeded list exists, yet it stays empty because the failed list is null.
    EXPECT_EQ(destination.Size(), 0);
}

// FindNeighbours gives the nearest passing elements before and after a value, going round the ends
// of the range. The value itself need not pass.
TEST(AlgorithmLibraryTest, FindNeighboursWrapsAround)
{
    // Elements 'a' to 'd'; -1 stands for last (no element).
    struct Case
    {
        const char* passing;
        char value;
        int previous;
        int next;
    };
    // With "bd" and 'd' both ways lead to 'b' at index 1, though 'd' passes too: the value's own
    // element counts only when no other passes, as with "c" and 'c'. A value not in the range,
    // such as 'x', gets the last element as previous and the first as next.
    const Case cases[] = {
        {"abcd", 'c', 1, 3}, {"abcd", 'a', 3, 1}, {"abcd", 'd', 2, 0}, {"abcd", 'x', 3, 0}, {"bd", 'c', 1, 3},
        {"bd", 'd', 1, 1},   {"bd", 'b', 3, 3},   {"", 'b', -1, -1},   {"c", 'c', 2, 2},    {"ac", 'b', 0, 2},
    };
    // The lambda is called on the spot, so the vector can be filled by PushBack and still be
    // const.
    const FixedVector<char, 4> elements = []
    {
        FixedVector<char, 4> vector;
        for (char c : {'a', 'b', 'c', 'd'})
        {
            vector.PushBack(c);
        }
        return vector;
    }();
    for (const Case& c : cases)
    {
        const std::string passing = c.passing;
        auto predicate = [&passing](const char& element) { return passing.find(element) != std::string::npos; };
        // Both outputs start as null, which matches no expected pointer, so an output left unset
        // fails the test.
        const char* previous = nullptr;
        const char* next = nullptr;
        Algorithm::FindNeighbours(elements.ConstBegin(), elements.ConstEnd(), c.value, predicate, previous, next);
        const char* const pExpectedPrevious = c.previous < 0 ? elements.ConstEnd() : elements.ConstBegin() + c.previous;
        const char* const pExpectedNext = c.next < 0 ? elements.ConstEnd() : elements.ConstBegin() + c.next;
        EXPECT_EQ(previous, pExpectedPrevious) << c.passing << " " << c.value;
        EXPECT_EQ(next, pExpectedNext) << c.passing << " " << c.value;
    }
}

} // namespace Yarv
