/*
 * Keeps an owner's cargo ships up to a set number, launching at most one per update through
 * another entity's ship builder. A launched ship joins the list, is given the owner as its
 * dropoff, and moves on the time the next one falls due. Listed ships, dead ones included, fill
 * the limit until they are removed. The list and the due time are what is saved and checksummed.
 */
#include "Kt/Entity/Support/CargoShipController.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ICargoShip.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/PlanetContext.h"

namespace Yarv
{

namespace
{

// The gravity well's ship builder launches the ship in front of the structure that keeps it.
Entity* LaunchCargoShip(Entity* pBuilder, Entity* pKeeper, const EntityDefName& type, int playerIndex)
{
    // With no ship builder, or a player index of -1, the answer is null and Update leaves its
    // schedule alone.
    IShipBuilder* const pShipBuilder = pBuilder != nullptr ? pBuilder->GetIShipBuilderPtr() : nullptr;
    return pShipBuilder != nullptr && playerIndex != -1 ? pShipBuilder->LaunchShip(type, playerIndex, pKeeper, false)
                                                        : nullptr;
}

} // namespace

void CargoShipControllerDef::Load(Archive& archive)
{
    archive.ReadSingleLine(L"cargoShipType", cargoShipType);
    archive.ReadInt(L"maxCargoShipCount", maxCargoShipCount);
    archive.ReadFloat(L"cargoShipRespawnTime", cargoShipRespawnTime);
}

void CargoShipControllerDef::Save(Archive& archive) const
{
    archive.WriteSingleLine(L"cargoShipType", cargoShipType);
    archive.WriteInt(L"maxCargoShipCount", maxCargoShipCount);
    archive.WriteFloat(L"cargoShipRespawnTime", cargoShipRespawnTime);
}

// The definition is kept by reference, so it must outlive the controller.
CargoShipController::CargoShipController(const CargoShipControllerDef& def, Entity* pOwner)
    : m_Def(def), m_pOwner(pOwner), m_NextSpawnTime(PlanetContext::GetNow())
{
}

void CargoShipController::Load(Archive& archive)
{
    m_CargoShips.Clear();
    ArchivableEntityPtrList<EntityList> ships(&m_CargoShips);
    archive.ReadBlock(L"cargoShips", ships);
    // The key is the definition's too, but here it holds the time of the next launch, not an
    // interval.
    archive.ReadFloat(L"cargoShipRespawnTime", m_NextSpawnTime);
}

void CargoShipController::Save(Archive& archive) const
{
    const ArchivableEntityPtrList<EntityList> ships(&m_CargoShips);
    archive.WriteBlock(L"cargoShips", ships);
    archive.WriteFloat(L"cargoShipRespawnTime", m_NextSpawnTime);
}

uint32_t CargoShipController::GetCheckSum() const
{
    return (CheckSum::FromEntityList(m_CargoShips) + CheckSum::FromFloat(m_NextSpawnTime)).GetBits();
}

void CargoShipController::Update(bool canSpawn, Entity* pBuilder)
{
    const float now = PlanetContext::GetNow();
    // The toggle waives only the wait: canSpawn and the ship limit still hold.
    const bool isDue = m_NextSpawnTime < now || PlanetContext::IsDeveloperToggleOn(L"Instant Build Times");
    if (!canSpawn || m_CargoShips.Size() >= m_Def.maxCargoShipCount || !isDue || m_pOwner == nullptr)
    {
        return;
    }
    Entity* pShip = LaunchCargoShip(pBuilder, m_pOwner, m_Def.cargoShipType, PlanetContext::GetOwnerIndex(*m_pOwner));
    if (pShip == nullptr)
    {
        // Nothing was launched: the schedule stays, and the next update tries again.
        return;
    }
    m_CargoShips.PushBack(pShip);
    if (ICargoShip* const pCargo = pShip->GetICargoShipPtr())
    {
        pCargo->SetDropoffModule(m_pOwner);
    }
    // Counted from the launch, not from when it fell due: due at 100, launched at 130 with a
    // respawn time of 60, the next waits until past 190.
    m_NextSpawnTime = now + m_Def.cargoShipRespawnTime;
}

float CargoShipController::GetCargoShare() const
{
    if (m_Def.maxCargoShipCount <= 0)
    {
        return 0.0f;
    }
    int liveCount = 0;
    for (EntityList::ConstIterator i = m_CargoShips.Begin(); i != m_CargoShips.End(); ++i)
    {
        // Three ships listed, one of them dead, against a maximum of four give 2 / 4 = 0.5.
        if (!IDamage::IsEntityDead(*i))
        {
            ++liveCount;
        }
    }
    return static_cast<float>(liveCount) / static_cast<float>(m_Def.maxCargoShipCount);
}

void CargoShipController::RemoveCargoShip(Entity* pShip)
{
    // Frees a place under the limit but leaves the due time as it was.
    m_CargoShips.TryRemove(pShip);
}

} // namespace Yarv
