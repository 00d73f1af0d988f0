#pragma once

#include <new>

namespace Yarv
{

// The containers' one rule for a broken bound: every bound is checked through the assertion
// function and the operation then goes on without reading or writing outside the container's
// storage. Where an element must still be handed out (an index out of range, a push that finds
// no room, a dereference of a position that stands nowhere) the container hands out the scratch
// element of its element type instead: one value-initialised T per type and thread, belonging to
// no container and reset on every such use. A read through a bad index therefore sees a default
// value (0, false, null or a default-constructed object) on every machine, and a write through it
// changes no element of any container.
// Placement new rather than std::construct_at: this header is reached from most others, and <memory>
// would be the largest part of what each of them parses.
template <typename T>
T& GetScratchElement()
{
    static thread_local T s_Element{};
    s_Element.~T();
    ::new (static_cast<void*>(&s_Element)) T();
    return s_Element;
}

} // namespace Yarv
