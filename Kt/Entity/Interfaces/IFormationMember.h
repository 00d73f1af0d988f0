#pragma once

#include "Engine/Archive/CheckSum.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

class Archive;

// The formation member part of an entity. So far it keeps whether the member waits for its
// formation before it jumps (group hyperspace); its formation and slot come with the formation
// member behaviour.
class IFormationMember : public EntityInterface
{
public:
    explicit IFormationMember(Entity* pOwner) : EntityInterface(pOwner) {}

    bool IsMovingWithFormation() const { return m_MoveWithFormation; }
    void SetMoveWithFormation(bool isEnabled);

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

private:
    bool m_MoveWithFormation = false;
};

} // namespace Yarv
