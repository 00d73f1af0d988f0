#pragma once

#include "Engine/Archive/CheckSum.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

class Archive;

// The child end of the entity tree: the one parent an entity hangs under (a planet under its
// star, a ship or a module under its gravity well). The parent's lists are changed only through
// SetParent, so that the link here and the parent's lists agree.
class IChild : public EntityInterface
{
public:
    enum class AncestorKind
    {
        Star = 0,
        Planet = 1,
        OrbitBody = 2,
    };

    // How ApplyParentChange treats the child.
    static constexpr int PARENT_CHANGE_READD = 0;
    static constexpr int PARENT_CHANGE_DETACH = 1;

    explicit IChild(Entity* pOwner) : EntityInterface(pOwner) {}

    Entity* GetParent() const { return m_pParent; }
    // Leaves the current parent and joins the new one (null detaches); nothing when unchanged.
    void SetParent(Entity* pNewParent);
    // PARENT_CHANGE_READD files the child again under its parent (a child that died moves to the
    // dead children); PARENT_CHANGE_DETACH detaches it.
    void ApplyParentChange(int mode);

    // The nearest entity of the kind walking up the tree, the owner itself first when asked.
    Entity* FindAncestor(AncestorKind kind, bool includeSelf) const;
    Entity* GetPlanet() const { return FindAncestor(AncestorKind::Planet, true); }
    // The orbit body kind of FindAncestor, with the test chosen at compile time: the well an entity
    // is in is asked for every steering step and every candidate target. A ship's parent is its
    // well, so most walks end at their first step: that step is taken here, inline.
    Entity* GetOrbitBody() const
    {
        Entity* const pOwner = GetOwner();
        return pOwner->IsOrbitBodyKind() ? pOwner : GetOrbitBodyAbove();
    }
    Entity* GetOrbitBodyAbove() const
    {
        return m_pParent != nullptr && m_pParent->IsOrbitBodyKind() ? m_pParent : WalkUpToOrbitBody();
    }
    Entity* GetStar() const;
    // The gravity well the entity counts as being at for game logic.
    Entity* GetBestOrbitBody() const;

    // Any entity, null or without a parent link included.
    static Entity* GetEntityParent(const Entity* pEntity);
    static Entity* GetEntityStar(const Entity* pEntity);
    static Entity* GetEntityOrbitBody(const Entity* pEntity)
    {
        const IChild* const pChild = pEntity != nullptr ? pEntity->GetNotedIChildPtr() : nullptr;
        return pChild != nullptr ? pChild->GetOrbitBody() : nullptr;
    }

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const { return CheckSum::FromEntity(m_pParent); }

protected:
    virtual ~IChild() = default;

private:
    friend class IParent;

    // The whole walk up the tree from the parent, when the parent is not a well itself.
    Entity* WalkUpToOrbitBody() const;

    Entity* m_pParent = nullptr;
};

} // namespace Yarv
