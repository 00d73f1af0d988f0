#pragma once

#include "Engine/Archive/Archivable.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/CargoShipController.h"

#include <cstdint>

namespace Yarv
{

// How a trade port keeps its cargo ships.
class ITradePortDefinition : public Archivable
{
public:
    void Load(Archive& archive) override { cargoShipController.Load(archive); }
    void Save(Archive& archive) const override { cargoShipController.Save(archive); }

    CargoShipControllerDef cargoShipController;
};

// A structure that earns its owner credits through the cargo ships it keeps: the more of its fleet
// is alive, the more it earns. Trade port modules and star bases carry it.
class ITradePort : public EntityInterface
{
public:
    explicit ITradePort(Entity* pOwner);
    ITradePort(Entity* pOwner, const ITradePortDefinition& definition);

    // The type's hooks: credits per second before the place, the fleet and research; whether it
    // trades now.
    virtual float GetBaseTradeIncomeRate() const { return 0.0f; }
    virtual bool IsTradeActive() const { return false; }

    // Launches cargo ships at the gravity well while the port trades.
    void UpdateCargoShips(Entity* pGravityWell);
    // Credits per second.
    float GetTradeIncome() const;
    CargoShipController& GetCargoShipController() { return m_CargoShips; }
    const CargoShipController& GetCargoShipController() const { return m_CargoShips; }

    void LoadTradePort(Archive& archive);
    void SaveTradePort(Archive& archive) const;
    uint32_t GetTradePortCheckSum() const;

protected:
    virtual ~ITradePort() = default;

private:
    CargoShipController m_CargoShips;
};

} // namespace Yarv
