#pragma once

#include "Engine/Archive/Archivable.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Galaxy/Galaxy.h"

#include <cstdint>

namespace Yarv
{

// How a refinery or a trade port keeps its cargo ships: which ship, how many, how often.
class CargoShipControllerDef : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    EntityDefName cargoShipType;
    int32_t maxCargoShipCount = 0;
    float cargoShipRespawnTime = 0.0f;
};

// The cargo ships of one refinery or trade port: it launches a new one whenever the owner allows,
// the fleet is short and the respawn time since the last launch has passed.
class CargoShipController : public Archivable
{
public:
    CargoShipController(const CargoShipControllerDef& def, Entity* pOwner);
    CargoShipController(const CargoShipController&) = delete;
    CargoShipController& operator=(const CargoShipController&) = delete;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const;

    // canSpawn: the owner's own decision; pBuilder: the entity whose ship builder launches.
    void Update(bool canSpawn, Entity* pBuilder);
    void RemoveCargoShip(Entity* pShip);
    int GetMaxCargoShipCount() const { return m_Def.maxCargoShipCount; }
    // The live ships over the most the owner keeps; 0 for an owner that keeps none.
    float GetCargoShare() const;
    const EntityList& GetCargoShips() const { return m_CargoShips; }
    float GetNextSpawnTime() const { return m_NextSpawnTime; }

private:
    const CargoShipControllerDef& m_Def;
    Entity* m_pOwner;
    EntityList m_CargoShips;
    float m_NextSpawnTime;
};

} // namespace Yarv
