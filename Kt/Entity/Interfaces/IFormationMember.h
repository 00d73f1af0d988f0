#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Math/Vector3.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Interfaces/IOrder.h"

namespace Yarv
{

class Archive;
class GalaxyPosition;

// Where a ship stands in the formations it is put into: 0 front, then further back to 3.
class IFormationMemberDefinition : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    int formationRank = 0;
};

// The formation member part of an entity: the formation it flies in, its slot beside the leader (x
// right, y up, z forward of the formation) and whether it waits for its formation before it jumps
// (group hyperspace).
class IFormationMember : public EntityInterface
{
public:
    // Types without a definition block stand in the front rank.
    explicit IFormationMember(Entity* pOwner, const IFormationMemberDefinition* pDefinition = nullptr)
        : EntityInterface(pOwner), m_pFormationMemberDefinition(pDefinition)
    {
    }

    int GetFormationRank() const;

    Entity* GetFormation() const { return m_pFormation; }
    // Null without a formation.
    Entity* GetFormationLeader() const;
    // Leaves the old formation first (released when emptied); null only leaves.
    void SetFormation(Entity* pFormation);
    void LeaveFormation() { SetFormation(nullptr); }

    // Set only by the formation.
    void SetFormationLink(Entity* pFormation) { m_pFormation = pFormation; }
    const Vector3& GetOffset() const { return m_Offset; }
    void SetOffset(const Vector3& offset) { m_Offset = offset; }

    bool IsMovingWithFormation() const { return m_MoveWithFormation; }
    void SetMoveWithFormation(bool isEnabled);

    // The direction the formation faces for the segment: its formation direction, else the
    // member's own forward axis.
    Vector3 GetFormationDirection(const IOrder::OrderSegment* pSegment) const;
    // The slot turned into the galaxy by the formation's orientation for the segment.
    Vector3 GetSlotWorldOffset(const IOrder::OrderSegment* pSegment) const;
    // For the leader's first order with a target.
    Vector3 GetSlotWorldOffset() const;
    // The leader's position plus the slot; the member's own position without a formation.
    GalaxyPosition GetSlotPosition() const;

    // Null for an entity that is in no formation or cannot be.
    static Entity* GetEntityFormation(const Entity* pEntity);
    static Entity* GetEntityFormationLeader(const Entity* pEntity);
    // In a formation that another entity leads.
    static bool IsEntityFormationFollower(const Entity* pEntity);

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

private:
    Vector3 m_Offset = Vector3(0.0f, 0.0f, 0.0f);
    const IFormationMemberDefinition* m_pFormationMemberDefinition = nullptr;
    Entity* m_pFormation = nullptr;
    bool m_MoveWithFormation = false;
};

} // namespace Yarv
