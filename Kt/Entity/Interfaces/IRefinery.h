#pragma once

#include "Engine/Archive/Archivable.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/CargoShipController.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerEconomyTypes.h"

#include <cstdint>

namespace Yarv
{

// How a refinery keeps its cargo ships.
class IRefineryDef : public Archivable
{
public:
    void Load(Archive& archive) override { cargoShipController.Load(archive); }
    void Save(Archive& archive) const override { cargoShipController.Save(archive); }

    CargoShipControllerDef cargoShipController;
};

// A structure that draws extra metal and crystal from the asteroids under its owner's extractors
// nearby, through the cargo ships it keeps: the more of its fleet is alive, the more it draws. The
// owner's economy tells it which extractors it serves.
class IRefinery : public EntityInterface
{
public:
    IRefinery(Entity* pOwner, const IRefineryDef& definition);

    // Each extractor once; every one belongs to the refinery's owner and stands on an asteroid.
    void AddResourceExtractor(Entity* pExtractor);
    void ClearResourceExtractors() { m_ResourceExtractors.Clear(); }
    const EntityList& GetResourceExtractors() const { return m_ResourceExtractors; }
    void UpdateCargoShips(Entity* pGravityWell);
    // What the asteroids of the resource give the refinery per second, and what reaches the owner.
    float GetRefinedAmount(ResourceType::Enum resource) const;
    float GetRefineryIncome(ResourceType::Enum resource) const;
    CargoShipController& GetCargoShipController() { return m_CargoShips; }
    const CargoShipController& GetCargoShipController() const { return m_CargoShips; }
    // An entity that leaves the galaxy leaves the extractor list.
    void ForgetEntity(const Entity* pEntity) { m_ResourceExtractors.TryRemove(const_cast<Entity*>(pEntity)); }

    void LoadRefinery(Archive& archive);
    void SaveRefinery(Archive& archive) const;
    uint32_t GetRefineryCheckSum() const;

protected:
    virtual ~IRefinery() = default;

private:
    CargoShipController m_CargoShips;
    EntityList m_ResourceExtractors;
};

} // namespace Yarv
