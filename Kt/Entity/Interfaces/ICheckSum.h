#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

#include <cstdint>

namespace Yarv
{

class File;

// An entity's share of the galaxy checksum: the wrap-around sum of what its parts hold that the
// simulation depends on. It reads fields only: the checksum runs over every entity on every
// checksum tick.
class ICheckSum : public EntityInterface
{
public:
    explicit ICheckSum(Entity* pOwner) : EntityInterface(pOwner) {}

    virtual uint32_t GetCheckSum() const = 0;
    // The entity's line of the sync log; types without one write nothing.
    virtual void PrintCheckSum(File& file) const = 0;

protected:
    virtual ~ICheckSum() = default;
};

} // namespace Yarv
