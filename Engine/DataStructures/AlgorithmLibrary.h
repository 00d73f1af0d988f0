#pragma once

#include "Engine/Debug/Report.h"

namespace Yarv
{

// Range algorithms over the engine's containers. A range is [first, last) of two positions of
// one container: element pointers of the array containers or the iterators of List. A position
// needs copying, !=, dereference and pre-increment, nothing more.
//
// Predicates and function objects are taken by reference: a polymorphic predicate can be passed
// through its base class, and the state that a function object gathers in ForEach stays with the
// caller. Every algorithm calls them exactly once per element, in range order.
//
// A destination needs PushBack; it is not cleared first, so the elements are appended after what
// it already holds, each copied by value.
namespace Algorithm
{

// The first position whose element == value, or last. The value need not be of the element's
// type: records compare with a key through their own ==.
template <typename Iterator, typename Value>
Iterator Find(Iterator first, Iterator last, const Value& value)
{
    Iterator current = first;
    while (current != last)
    {
        if (*current == value)
        {
            return current;
        }
        ++current;
    }
    return last;
}

template <typename Iterator, typename Destination>
void Copy(Iterator first, Iterator last, Destination* pDest)
{
    ASSERT(pDest != NULL);
    if (pDest == nullptr)
    {
        return;
    }
    for (Iterator current = first; current != last; ++current)
    {
        pDest->PushBack(*current);
    }
}

template <typename Iterator, typename Destination, typename Predicate>
void CopyIf(Iterator first, Iterator last, Destination* pDest, Predicate&& predicate)
{
    ASSERT(pDest != NULL);
    if (pDest == nullptr)
    {
        return;
    }
    for (Iterator current = first; current != last; ++current)
    {
        if (predicate(*current))
        {
            pDest->PushBack(*current);
        }
    }
}

// A stable split: every element goes to exactly one destination, in range order.
template <typename Iterator, typename SucceededDestination, typename FailedDestination, typename Predicate>
void Partition(Iterator first, Iterator last, SucceededDestination* pSucceededDest, FailedDestination* pFailedDest,
               Predicate&& predicate)
{
    ASSERT(pSucceededDest != NULL);
    ASSERT(pFailedDest != NULL);
    if (pSucceededDest == nullptr || pFailedDest == nullptr)
    {
        return;
    }
    for (Iterator current = first; current != last; ++current)
    {
        if (predicate(*current))
        {
            pSucceededDest->PushBack(*current);
        }
        else
        {
            pFailedDest->PushBack(*current);
        }
    }
}

template <typename Iterator, typename Function>
void ForEach(Iterator first, Iterator last, Function&& function)
{
    for (Iterator current = first; current != last; ++current)
    {
        function(*current);
    }
}

// Among the elements that pass the predicate: previous is the last one before value and next the
// first one after it, each wrapping round to the other end of the range when its side has none.
// Without value in the range, previous is the last passing element and next the first; when no
// element passes, both are last. Stepping through a selection with it never leaves the selection.
template <typename Iterator, typename Value, typename Predicate>
void FindNeighbours(Iterator first, Iterator last, const Value& value, Predicate&& predicate, Iterator& previous,
                    Iterator& next)
{
    previous = last;
    next = last;
    Iterator firstPassing = last;
    Iterator lastPassing = last;
    bool found = false;

    for (Iterator current = first; current != last; ++current)
    {
        const bool passes = predicate(*current);
        if (!(firstPassing != last) && passes)
        {
            firstPassing = current;
        }
        if (found && !(next != last) && passes)
        {
            next = current;
        }
        if (*current == value)
        {
            found = true;
        }
        else if (!found && passes)
        {
            previous = current;
        }
        if (passes)
        {
            lastPassing = current;
        }
    }

    if (!(previous != last))
    {
        previous = lastPassing;
    }
    if (!(next != last))
    {
        next = firstPassing;
    }
}

} // namespace Algorithm
} // namespace Yarv
