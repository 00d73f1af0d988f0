#pragma once

#include "Engine/Archive/Archivable.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

#include <cstdint>

namespace Yarv
{

class Archive;

// What a cargo ship carries, by name in the frigate definitions; a frigate of Invalid is no cargo
// ship.
namespace CargoType
{
enum Enum
{
    Invalid = -1,
    TradeCredits = 0,
    RefineryResources,
    Diplomacy,
    Count
};
const wchar_t* ToString(Enum value);
} // namespace CargoType

// Where in its run a cargo ship is.
namespace CargoShipState
{
enum Enum
{
    Invalid = -1,
    FindPickupModule = 0,
    Pickup,
    FindDropoffModule,
    Dropoff,
    Count
};
const wchar_t* ToString(Enum value);
} // namespace CargoShipState

// The cargo block of a frigate definition.
class ICargoShipDef : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    CargoType::Enum cargoType = CargoType::Invalid;
    float maxCargoCapacity = 0.0f;
};

// The part of a frigate that shuttles between structures: a refinery's ships fly from its owner's
// extractors back to the refinery, a trade port's from the trade ports of its owner and its trade
// partners back to their home port. The trips move nothing themselves: the home's income follows
// the number of its ships alive, and a ship destroyed pays its capacity to the killer.
class ICargoShip : public EntityInterface
{
public:
    // How often a ship without a pickup looks for one, in game seconds.
    static constexpr float FIND_PICKUP_INTERVAL = 15.0f;

    ICargoShip(Entity* pOwner, const ICargoShipDef& definition) : EntityInterface(pOwner), m_pDef(&definition) {}

    // The entity has the part and carries something.
    static bool IsEntityCargoShip(const Entity* pEntity);

    const ICargoShipDef& GetCargoShipDefinition() const { return *m_pDef; }
    CargoShipState::Enum GetCargoShipState() const { return m_State; }
    Entity* GetPickupModule() const { return m_pPickupModule; }
    Entity* GetDropoffModule() const { return m_pDropoffModule; }
    // The home: the refinery or trade port whose controller launched the ship.
    void SetDropoffModule(Entity* pStructure) { m_pDropoffModule = pStructure; }
    // The capacity with the owner's research.
    float GetCapacity() const;

    // One step of the run; the cargo step calls it for every cargo ship.
    void UpdateCargoShip();
    // An entity leaves the galaxy: a home lost kills the ship, a pickup lost starts a new search.
    void OnEntityReleased(const Entity* pEntity);
    // The ship died: its killer's owner gains its capacity in credits.
    void OnCargoShipKilled(const Entity* pDealer) const;

    void ReadCargoShip(Archive& archive);
    void WriteCargoShip(Archive& archive) const;
    uint32_t GetCargoShipCheckSum() const;

protected:
    // The home forgets the ship.
    virtual ~ICargoShip();

private:
    Entity* FindPickupModule();
    bool IsPickupValid() const;
    bool HasArrivedAt(const Entity* pTarget) const;
    void SendTo(Entity* pTarget);
    void ClearOrders();
    void LeaveHome();

    const ICargoShipDef* m_pDef;
    CargoShipState::Enum m_State = CargoShipState::FindPickupModule;
    // Both weak links, cleared when the other entity leaves the galaxy.
    Entity* m_pPickupModule = nullptr;
    Entity* m_pDropoffModule = nullptr;
    float m_LastFindPickupModuleTime = 0.0f;
};

} // namespace Yarv
