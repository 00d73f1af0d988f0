#pragma once

#include "Engine/Debug/Report.h"

namespace Yarv
{

// For objects that one owning pointer holds: created once and destroyed once at set moments (the
// front end's screens, the HUD's windows, the entity-reference map of a loading save). The pointer
// is null or owns exactly one object that SafeNew created.

// Creates a default-constructed T into a pointer that should be null. One that still holds an
// object is reported and overwritten: that object is left alone rather than deleted, since
// whoever still holds it may yet use it.
template <typename T>
void SafeNew(T*& pPtr)
{
    ASSERT(pPtr == NULL);
    pPtr = new T();
}

// Deletes the object (through its virtual destructor where it has one) and leaves the pointer
// null, so that a second call, or a call on a null pointer, does nothing.
template <typename T>
void SafeDelete(T*& pPtr)
{
    delete pPtr;
    pPtr = nullptr;
}

} // namespace Yarv
