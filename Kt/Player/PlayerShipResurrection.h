#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Kt/Entity/EntityDefName.h"

#include <cstdint>

namespace Yarv
{

class Archive;
class Entity;
class IPlayer;

// The highest experience level that a capital ship of each type reached before it died, for the
// resurrection that lifts a new ship of the type back up to it.
class PlayerShipResurrection
{
public:
    // At most this many ship types are ever remembered.
    static constexpr int MAX_SHIP_TYPES = 9;

    class DeadShipLevelInfo : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        EntityDefName shipType;
        int32_t level = 0;
    };

    explicit PlayerShipResurrection(IPlayer& owner) : m_Owner(owner) {}

    // Acts only for this player's capital ships detached because they died (isReleased clear).
    void OnEntityRemoved(Entity& entity, bool isReleased);
    // Remembers a death of a ship of the type at the level; a tenth type is not remembered.
    void RecordDeath(const EntityDefName& shipType, int level);
    int GetDeadShipLevel(const EntityDefName& shipType) const;
    void ClearDeadShipLevel(const EntityDefName& shipType);

    uint32_t GetCheckSum() const;
    void Load(Archive& archive);
    void Save(Archive& archive) const;

protected:
    ~PlayerShipResurrection() = default;

private:
    DeadShipLevelInfo* Find(const EntityDefName& shipType);

    IPlayer& m_Owner;
    FixedVector<DeadShipLevelInfo, MAX_SHIP_TYPES> m_DeadShipLevelInfo;
};

} // namespace Yarv
