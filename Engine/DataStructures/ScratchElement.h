#pragma once

#include <memory>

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
template <typename T>
T& GetScratchElement()
{
    static thread_local T s_Element{};
    std::destroy_at(&s_Element);
    std::construct_at(&s_Element);
    return s_Element;
}

} // namespace Yarv
