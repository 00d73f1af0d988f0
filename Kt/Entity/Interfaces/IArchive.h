#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

class Archive;

// The saved state of an entity. The galaxy writes the entity's type, definition name and id around
// it; Load and Save handle the keys of the entity itself, without a block of their own, and read
// exactly what the other wrote.
class IArchive : public EntityInterface
{
public:
    explicit IArchive(Entity* pOwner) : EntityInterface(pOwner) {}

    virtual void Load(Archive& archive) = 0;
    virtual void Save(Archive& archive) const = 0;

protected:
    virtual ~IArchive() = default;
};

} // namespace Yarv
