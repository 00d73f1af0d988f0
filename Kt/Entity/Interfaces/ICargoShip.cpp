/*
 * Runs a cargo ship's round trip between a pickup module and its home, the dropoff module.
 * UpdateCargoShip moves the run on by at most one state per call: search for a pickup, fly there,
 * turn back, fly home, then search again. The steps share the state, the two module pointers and
 * the time of the last search, and these four are also what gets saved and checksummed.
 * OnEntityReleased must hear of entities that go away, since the module pointers are plain
 * pointers. No cargo is credited on arrival here; capacity is paid out only to the killer of a
 * ship.
 */
#include "Kt/Entity/Interfaces/ICargoShip.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRefinery.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ITradePort.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Research/ResearchModifierTypes.h"

namespace Yarv
{

namespace
{

// Indexed by the enumeration value, so the order must match the enumeration. These names are also
// the text that definitions are loaded and saved with, so renaming one breaks existing data.
const wchar_t* const CARGO_TYPE_NAMES[CargoType::Count] = {L"TradeCredits", L"RefineryResources", L"Diplomacy"};
const wchar_t* const CARGO_SHIP_STATE_NAMES[CargoShipState::Count] = {L"FindPickupModule", L"Pickup",
                                                                      L"FindDropoffModule", L"Dropoff"};

// The player entity of an owner index, or null.
IPlayer* GetCargoOwnerPlayer(const Entity& entity, int playerIndex)
{
    return playerIndex != -1 ? PlanetContext::GetPlayer(entity, playerIndex) : nullptr;
}

// One of n drawn from a unit float, as the trade runs draw their ports.
int DrawCargoIndex(int count)
{
    // The stream is the simulation's deterministic one, so adding, dropping or reordering a draw
    // changes the later results of everything that shares it.
    const float unit = g_Core.GetDeterministicRandomStream().GetUnitFloat();
    const int index = static_cast<int>(unit * static_cast<float>(count));
    // Guards the top end: with 3 entries a unit of 0.5 gives 1, while 1.0 would give 3 and is held
    // to 2.
    return index < count - 1 ? index : count - 1;
}

// Walks the list from its start; an index past the end, or an empty list, gives null.
Entity* GetCargoListEntry(const EntityList& list, int index)
{
    EntityList::ConstIterator i = list.Begin();
    for (int n = 0; n < index && i != list.End(); ++n)
    {
        ++i;
    }
    return i != list.End() ? *i : nullptr;
}

// The controller of a refinery or trade port that launched cargo ships, or null.
CargoShipController* GetHomeController(Entity* pHome)
{
    if (pHome == nullptr)
    {
        return nullptr;
    }
    // The refinery is asked first, so an entity with both parts answers with its refinery's
    // controller.
    if (IRefinery* const pRefinery = pHome->GetIRefineryPtr())
    {
        return &pRefinery->GetCargoShipController();
    }
    if (ITradePort* const pPort = pHome->GetITradePortPtr())
    {
        return &pPort->GetCargoShipController();
    }
    return nullptr;
}

} // namespace

namespace
{

// The name of an enumeration value of the table, "Invalid" for -1.
template <typename E, int COUNT>
const wchar_t* GetCargoEnumName(E value, const wchar_t* const (&names)[COUNT])
{
    if (value == -1)
    {
        return L"Invalid";
    }
    ASSERT(value >= 0 && value < COUNT);
    // An out-of-range value asserts, and where asserts do not stop the program it gives null,
    // which callers must expect.
    return value >= 0 && value < COUNT ? names[value] : nullptr;
}

} // namespace

const wchar_t* CargoType::ToString(Enum value)
{
    return GetCargoEnumName(value, CARGO_TYPE_NAMES);
}

const wchar_t* CargoShipState::ToString(Enum value)
{
    return GetCargoEnumName(value, CARGO_SHIP_STATE_NAMES);
}

void ICargoShipDef::Load(Archive& archive)
{
    ArchiveEnum::Read(archive, L"cargoType", cargoType, CargoType::Count, &CargoType::ToString);
    // Reset first, so a value from an earlier load cannot remain if the read stores nothing.
    maxCargoCapacity = 0.0f;
    archive.ReadFloat(L"maxCargoCapacity", maxCargoCapacity);
}

void ICargoShipDef::Save(Archive& archive) const
{
    ArchiveEnum::Write(archive, L"cargoType", cargoType, &CargoType::ToString);
    archive.WriteFloat(L"maxCargoCapacity", maxCargoCapacity);
}

ICargoShip::~ICargoShip() = default;

// Having the cargo part is not enough: an entity whose definition holds no valid cargo type does
// not count.
bool ICargoShip::IsEntityCargoShip(const Entity* pEntity)
{
    const ICargoShip* const pCargo = pEntity != nullptr ? pEntity->GetICargoShipPtr() : nullptr;
    return pCargo != nullptr && pCargo->GetCargoShipDefinition().cargoType != CargoType::Invalid;
}

// Starts from the definition's capacity and applies the owner's research; trade ships get a second
// multiplier on top. For example, 100 with multipliers 1.2 and 1.1 gives 132 for trade credits and
// 120 for other cargo. A ship without an owner keeps the plain 100.
float ICargoShip::GetCapacity() const
{
    float capacity = m_pDef->maxCargoCapacity;
    const Entity& ship = *GetOwner();
    if (const IPlayer* pOwner = GetCargoOwnerPlayer(ship, IPlayerOwned::GetEntityPlayerOwnerIndex(&ship)))
    {
        capacity *= pOwner->GetResearchFloatModifierMultiplier(ResearchFloatModifierType::CargoShipCapacityAdjustment);
        if (m_pDef->cargoType == CargoType::TradeCredits)
        {
            capacity *=
                pOwner->GetResearchFloatModifierMultiplier(ResearchFloatModifierType::TradeGoodsValueAdjustment);
        }
    }
    return capacity;
}

void ICargoShip::UpdateCargoShip()
{
    const Entity* const pShip = GetOwner();
    // The state is left as it is, so a ship in locked hyperspace picks up its run where it
    // stopped.
    if (IDamage::IsEntityDead(pShip) || IHyperspace::IsInLockedHyperspaceState(pShip))
    {
        return;
    }
    switch (m_State)
    {
        case CargoShipState::FindPickupModule:
            m_pPickupModule = FindPickupModule();
            if (m_pPickupModule != nullptr)
            {
                SendTo(m_pPickupModule);
                m_State = CargoShipState::Pickup;
            }
            else
            {
                // Also reached on updates where the search is still waiting for its interval, so a
                // ship with nowhere to go drops its orders.
                ClearOrders();
            }
            break;
        case CargoShipState::Pickup:
            // Checked on each update of the flight, because the module may change owner, stop
            // being active or be released on the way. Validity comes before arrival, so reaching a
            // module that no longer qualifies does not count as a pickup.
            if (!IsPickupValid())
            {
                m_State = CargoShipState::FindPickupModule;
                m_pPickupModule = nullptr;
                ClearOrders();
            }
            else if (HasArrivedAt(m_pPickupModule))
            {
                m_State = CargoShipState::FindDropoffModule;
                // Forgotten on arrival: the next search asserts that no pickup is held, and a
                // later release of this module must not clear the orders of a ship already heading
                // home.
                m_pPickupModule = nullptr;
            }
            break;
        case CargoShipState::FindDropoffModule:
            // Without a home the ship stays in this state.
            if (m_pDropoffModule != nullptr)
            {
                SendTo(m_pDropoffModule);
                m_State = CargoShipState::Dropoff;
            }
            break;
        case CargoShipState::Dropoff:
            if (HasArrivedAt(m_pDropoffModule))
            {
                m_State = CargoShipState::FindPickupModule;
            }
            break;
        default:
            // No place in the run (a save that holds none, or one no state names): the ship starts
            // its run again from its home rather than idling for good.
            m_State = CargoShipState::FindPickupModule;
            m_pPickupModule = nullptr;
            ClearOrders();
            break;
    }
}

// Picks a random module to collect from, or null when none can be had or the last search was too
// recent. Callers must have cleared the old pickup first.
Entity* ICargoShip::FindPickupModule()
{
    ASSERT_TEXT(m_pPickupModule == nullptr, L"pickupModule == NULL");
    const float now = PlanetContext::GetNow();
    if (now - m_LastFindPickupModuleTime <= FIND_PICKUP_INTERVAL)
    {
        return nullptr;
    }
    // Stamped before the outcome is known, so a failed search also has to wait out the interval.
    m_LastFindPickupModuleTime = now;
    const Entity& ship = *GetOwner();
    switch (m_pDef->cargoType)
    {
        case CargoType::RefineryResources:
        {
            const IRefinery* const pRefinery =
                m_pDropoffModule != nullptr ? m_pDropoffModule->GetIRefineryPtr() : nullptr;
            ASSERT_TEXT(m_pDropoffModule == nullptr || pRefinery != nullptr,
                        L"dropoffModule->GetIRefineryPtr() != NULL");
            // Turning away an empty list here keeps the upper bound of the draw below from
            // becoming -1, and no random number is used up.
            if (pRefinery == nullptr || pRefinery->GetResourceExtractors().Size() == 0)
            {
                return nullptr;
            }
            const EntityList& extractors = pRefinery->GetResourceExtractors();
            return GetCargoListEntry(extractors,
                                     g_Core.GetDeterministicRandomStream().GetInt(0, extractors.Size() - 1));
        }
        case CargoType::TradeCredits:
        {
            IPlayer* const pOwner = GetCargoOwnerPlayer(ship, IPlayerOwned::GetEntityPlayerOwnerIndex(&ship));
            if (pOwner == nullptr)
            {
                return nullptr;
            }
            EntityList candidates;
            // The owner is a candidate even without trade ports, unlike the partners below. If the
            // draw lands on an owner with none, this search yields nothing and the ship waits for
            // the next one.
            candidates.PushBack(pOwner->GetOwner());
            const EntityList& partners = pOwner->GetTradePartnerPlayers();
            for (EntityList::ConstIterator i = partners.Begin(); i != partners.End(); ++i)
            {
                const IPlayer* const pPartner = (*i)->GetIPlayerPtr();
                if (pPartner != nullptr && pPartner->GetOwnedTradePorts().Size() > 0)
                {
                    candidates.PushBack(*i);
                }
            }
            // The player is drawn first and the port second, so ports do not share one pool. With
            // one port of its own and a partner holding three, an even draw gives the own port 1/2
            // and each partner port 1/6.
            const Entity* const pChosen = GetCargoListEntry(candidates, DrawCargoIndex(candidates.Size()));
            const IPlayer* const pChosenPlayer = pChosen != nullptr ? pChosen->GetIPlayerPtr() : nullptr;
            if (pChosenPlayer == nullptr || pChosenPlayer->GetOwnedTradePorts().Size() == 0)
            {
                return nullptr;
            }
            const EntityList& ports = pChosenPlayer->GetOwnedTradePorts();
            return GetCargoListEntry(ports, DrawCargoIndex(ports.Size()));
        }
        default:
            return nullptr;
    }
}

// A refinery ship needs an active module of its own player; a trade ship needs an active port of
// its own player or of one in a mutual trade alliance. Other cargo types have no valid pickup.
bool ICargoShip::IsPickupValid() const
{
    const Entity* const pShip = GetOwner();
    const int shipOwner = IPlayerOwned::GetEntityPlayerOwnerIndex(pShip);
    const int pickupOwner = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPickupModule);
    if (m_pPickupModule == nullptr || shipOwner == -1 || pickupOwner == -1)
    {
        return false;
    }
    switch (m_pDef->cargoType)
    {
        case CargoType::RefineryResources:
        {
            const IBuildOverTime* const pBuild = m_pPickupModule->GetIBuildOverTimePtr();
            return shipOwner == pickupOwner && pBuild != nullptr && pBuild->IsActive();
        }
        case CargoType::TradeCredits:
        {
            const IPlayer* const pOwner = GetCargoOwnerPlayer(*pShip, shipOwner);
            const bool isPartner =
                shipOwner == pickupOwner ||
                (pOwner != nullptr && pOwner->HasMutualAllianceType(pickupOwner, AllianceType::Trade));
            const ITradePort* const pPort = m_pPickupModule->GetITradePortPtr();
            return isPartner && pPort != nullptr && pPort->IsTradeActive();
        }
        default:
            return false;
    }
}

bool ICargoShip::HasArrivedAt(const Entity* pTarget) const
{
    const Entity* const pShip = GetOwner();
    // A ship with no order left counts as arrived wherever it is, so a move that has ended cannot
    // leave the run stuck. A null target counts as arrived too.
    if (IOrder::GetCurrentOrderType(pShip) == OrderType::NONE || pTarget == nullptr)
    {
        return true;
    }
    const IShipPhysics* const pPhysics = pShip->GetIShipPhysicsPtr();
    const float reached = pPhysics != nullptr ? pPhysics->GetDestinationReachedDistance() : 0.0f;
    return ISpatial::GetDistance(pShip, pTarget, true) <= reached;
}

void ICargoShip::SendTo(Entity* pTarget)
{
    IOrder* const pOrder = GetOwner()->GetIOrderPtr();
    if (pOrder != nullptr)
    {
        // Both radii are added so that the ship stops at the target's edge: radii of 50 and 200
        // give 250 between centres.
        const float tolerance = ISpatial::GetEntityRadius(GetOwner()) + ISpatial::GetEntityRadius(pTarget);
        pOrder->PushMoveToleranceOrder(pTarget, tolerance, IOrder::Clear);
    }
}

void ICargoShip::ClearOrders()
{
    if (IOrder* const pOrder = GetOwner()->GetIOrderPtr())
    {
        pOrder->ClearOrders();
    }
}

// Finds the controller through the dropoff module, so it must run before that pointer is cleared;
// with no home it does nothing.
void ICargoShip::LeaveHome()
{
    if (CargoShipController* const pController = GetHomeController(m_pDropoffModule))
    {
        pController->RemoveCargoShip(GetOwner());
    }
}

// Drops whatever the ship still holds of the released entity. Losing the home kills the ship,
// while losing the pickup only stops it, and its next update then finds the pickup invalid and
// searches again.
void ICargoShip::OnEntityReleased(const Entity* pEntity)
{
    if (pEntity == nullptr)
    {
        return;
    }
    if (pEntity == GetOwner())
    {
        // The ship itself goes: its home forgets it.
        LeaveHome();
        m_pDropoffModule = nullptr;
        m_pPickupModule = nullptr;
        return;
    }
    if (pEntity == m_pDropoffModule)
    {
        LeaveHome();
        // Cleared before the kill, so if the ship's own release follows, LeaveHome finds no home
        // and does not touch the module that is going away.
        m_pDropoffModule = nullptr;
        Entity* const pShip = GetOwner();
        const Galaxy* const pGalaxy = pShip->GetGalaxy();
        IDamage* const pDamage = pShip->GetIDamagePtr();
        // A ship already dead or released is not killed a second time; without a galaxy it counts
        // as not released.
        if (pDamage != nullptr && !IDamage::IsEntityDead(pShip) &&
            (pGalaxy == nullptr || !pGalaxy->IsEntityReleased(pShip)))
        {
            pDamage->Kill();
        }
    }
    // Tested separately from the home, since one trade port can be both.
    if (pEntity == m_pPickupModule)
    {
        m_pPickupModule = nullptr;
        ClearOrders();
    }
}

// Pays the dealer's player the full capacity whatever leg the ship was on. The amount follows the
// research of the ship's owner, not the killer's; a dealer that is null or has no player earns
// nothing.
void ICargoShip::OnCargoShipKilled(const Entity* pDealer) const
{
    const int dealerOwner = IPlayerOwned::GetEntityPlayerOwnerIndex(pDealer);
    if (IPlayer* const pKiller = pDealer != nullptr ? GetCargoOwnerPlayer(*pDealer, dealerOwner) : nullptr)
    {
        pKiller->AddResource(ResourceType::Credits, GetCapacity(), ResourceChangeContext::GainedFromCargoShipKilling);
    }
}

void ICargoShip::ReadCargoShip(Archive& archive)
{
    int state = -1;
    archive.ReadInt(L"state", state);
    // Any number outside the enumeration becomes Invalid, which the next update turns into a fresh
    // search for a pickup.
    m_State = state >= CargoShipState::Invalid && state < CargoShipState::Count
                  ? static_cast<CargoShipState::Enum>(state)
                  : CargoShipState::Invalid;
    ArchivableEntityPtr pickup(&m_pPickupModule);
    archive.ReadSingleLine(L"pickupModule", pickup);
    ArchivableEntityPtr dropoff(&m_pDropoffModule);
    archive.ReadSingleLine(L"dropoffModule", dropoff);
    archive.ReadFloat(L"lastFindPickupModuleTime", m_LastFindPickupModuleTime);
}

void ICargoShip::WriteCargoShip(Archive& archive) const
{
    // Saved as a number, unlike the cargo type, so renumbering the states changes the meaning of
    // existing saves.
    archive.WriteInt(L"state", static_cast<int>(m_State));
    archive.WriteSingleLine(L"pickupModule", ArchivableEntityPtr(static_cast<Entity* const*>(&m_pPickupModule)));
    archive.WriteSingleLine(L"dropoffModule", ArchivableEntityPtr(static_cast<Entity* const*>(&m_pDropoffModule)));
    archive.WriteFloat(L"lastFindPickupModuleTime", m_LastFindPickupModuleTime);
}

// Covers the same four fields as the save; a new field that steers the run belongs in both.
uint32_t ICargoShip::GetCargoShipCheckSum() const
{
    return (CheckSum(static_cast<int>(m_State)) + CheckSum::FromEntity(m_pPickupModule) +
            CheckSum::FromEntity(m_pDropoffModule) + CheckSum::FromFloat(m_LastFindPickupModuleTime))
        .GetBits();
}

} // namespace Yarv
