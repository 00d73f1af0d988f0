/*
 * Runs the ship queue of an entity that builds ships, separately for each player. A request is
 * checked, priced and paid for, then waits in m_Requests; UpdateShipBuilder advances it through a
 * factory and, once its fraction reaches 1, launches the ship and gives it its first orders.
 * Cancelling erases the request and refunds it. The slots that queued ships take are stored per
 * player and have to be recounted with UpdateSlotsUsed after the queue changes. A rally point per
 * player decides where finished ships go, and a marker shows it to the local player.
 */
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IBuildEffectHolder.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/ICargoShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IFormation.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IModuleConstructor.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipBuilderFactory.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/BuffPresentation.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Research/ResearchModifierTypes.h"

#include "Kt/Entity/Interfaces/IUnitSound.h"
#include <algorithm>
#include <vector>

namespace Yarv
{

namespace
{

// The player who plays on this machine: the rally marker and its sound are for it alone.
bool IsRallyMarkerPlayer(const Entity* pOwner, int playerIndex)
{
    const Galaxy* pGalaxy = pOwner != nullptr ? pOwner->GetGalaxy() : nullptr;
    // An index of -1 stands for no player, so it is refused before the comparison; otherwise it
    // could match an active index that is also -1.
    return pGalaxy != nullptr && playerIndex >= 0 && playerIndex == pGalaxy->GetPlayerSystem().GetActivePlayerIndex();
}

// Indexed by the status value itself, so an entry must sit at the position of its enumerator. The
// assertion below compares the lengths alone and does not notice two entries swapped.
const wchar_t* const CAN_REQUEST_SHIP_STATUS_IDS[] = {
    L"IDS_CANREQUESTSHIPSTATUS_CANREQUEST",
    L"IDS_CANREQUESTSHIPSTATUS_NOFRIGATEFACTORIES",
    L"IDS_CANREQUESTSHIPSTATUS_NOCAPITALSHIPFACTORIES",
    L"IDS_CANREQUESTSHIPSTATUS_RESEARCHNEEDED",
    L"IDS_CANREQUESTSHIPSTATUS_NOTENOUGHCREDITS",
    L"IDS_CANREQUESTSHIPSTATUS_NOTENOUGHMETAL",
    L"IDS_CANREQUESTSHIPSTATUS_NOTENOUGHCRYSTAL",
    L"IDS_CANREQUESTSHIPSTATUS_NOTENOUGHSHIPSLOTS",
    L"IDS_CANREQUESTSHIPSTATUS_NOTENOUGHCAPITALSHIPSLOTS",
    L"IDS_CANREQUESTSHIPSTATUS_NOPLAYEROWNER",
};
static_assert(sizeof(CAN_REQUEST_SHIP_STATUS_IDS) / sizeof(CAN_REQUEST_SHIP_STATUS_IDS[0]) ==
              CanRequestShipStatus::Count);

// What the builder needs of a ship definition, capital ship or frigate alike.
struct ShipBuilderShipTerms
{
    Price basePrice;
    float slotCount = 0.0f;
    float buildTime = 0.0f;
    // Points into the ship's definition and is not owned. It stays null when the lookup fails, so
    // it may be dereferenced only after GetShipBuilderShipTerms has returned true.
    const ResearchPrerequisites* pPrerequisites = nullptr;
};

// Reads the terms from the entity that the entity system hands out for the type. Returns false and
// leaves the terms alone when no entity system is active, the type is invalid, or it is not a ship
// of the wanted kind: a frigate's name asked for as a capital ship fails here.
bool GetShipBuilderShipTerms(const EntityDefName& type, int playerIndex, bool isCapitalShip,
                             ShipBuilderShipTerms& terms)
{
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    const Entity* const pRef =
        pEntitySystem != nullptr && type.IsValid() ? pEntitySystem->GetEntityRef(type, playerIndex) : nullptr;
    if (pRef == nullptr)
    {
        return false;
    }
    if (isCapitalShip)
    {
        const ICapitalShip* const pShip = pRef->GetICapitalShipPtr();
        if (pShip == nullptr)
        {
            return false;
        }
        const ICapitalShipDefinition& def = pShip->GetDefinition();
        terms = {def.basePrice, def.slotCount, def.buildTime, &def.prerequisites};
        return true;
    }
    const IFrigate* const pFrigate = pRef->GetIFrigatePtr();
    if (pFrigate == nullptr)
    {
        return false;
    }
    const IFrigateDefinition& def = pFrigate->GetDefinition();
    terms = {def.basePrice, def.slotCount, def.buildTime, &def.prerequisites};
    return true;
}

// A module counts when it has the factory role of the wanted kind, is alive and carries the
// factory interface. Being active is asked for only when isUnfinishedIncluded is false: taking a
// new order and keeping the queue accept an unfinished factory, production does not.
bool IsShipBuilderFactoryModule(const Entity& module, bool isFrigate, bool isUnfinishedIncluded)
{
    const int role = isFrigate ? PlanetModuleRoleType::FRIGATEFACTORY : PlanetModuleRoleType::CAPITALSHIPFACTORY;
    if (!IPlanetModule::IsEntityOfRoleType(&module, role) || IDamage::IsEntityDead(&module) ||
        module.GetIShipBuilderFactoryPtr() == nullptr)
    {
        return false;
    }
    return isUnfinishedIncluded || IBuildOverTime::IsEntityActive(&module);
}

// Each factory of the list that is not among those building stops its build effects.
void StopShipBuilderFactoryEffects(const EntityList& factories, const std::vector<const Entity*>& building)
{
    for (EntityList::ConstIterator i = factories.Begin(); i != factories.End(); ++i)
    {
        IBuildEffectHolder* const pHolder = (*i)->GetIBuildEffectHolderPtr();
        if (pHolder != nullptr && std::find(building.begin(), building.end(), *i) == building.end())
        {
            pHolder->StopBuildEffects();
        }
    }
}

} // namespace

const wchar_t* CanRequestShipStatus::ToStringID(Enum status)
{
    // Count is one past the last status and has no text, so it is refused along with negative
    // values.
    if (status < 0 || status >= Count)
    {
        ASSERT_TEXT(false, L"false");
        return L"";
    }
    return CAN_REQUEST_SHIP_STATUS_IDS[status];
}

// The serial is not archived; LoadShipBuilder hands out a new one for each request it reads.
void IShipBuilder::ShipRequest::Load(Archive& archive)
{
    capitalShipType.Read(L"capitalShipType", archive);
    frigateType.Read(L"frigateType", archive);
    archive.ReadInt(L"requestingPlayerIndex", requestingPlayerIndex);
    // A fraction despite its name: 0.25 is a quarter built, and UpdateKind finishes the ship at 1.
    archive.ReadFloat(L"ConstructionPercentage", constructionPercentage);
}

void IShipBuilder::ShipRequest::Save(Archive& archive) const
{
    capitalShipType.Write(L"capitalShipType", archive);
    frigateType.Write(L"frigateType", archive);
    archive.WriteInt(L"requestingPlayerIndex", requestingPlayerIndex);
    archive.WriteFloat(L"ConstructionPercentage", constructionPercentage);
}

void IShipBuilder::RallyPointInfo::Load(Archive& archive)
{
    archive.ReadBool(L"useRallyOffset", useRallyOffset);
    ArchivableEntityPtr(&rallyTarget).Read(L"rallyTarget", archive);
    archive.ReadVector3(L"rallyOffset", rallyOffset);
}

void IShipBuilder::RallyPointInfo::Save(Archive& archive) const
{
    archive.WriteBool(L"useRallyOffset", useRallyOffset);
    ArchivableEntityPtr(&rallyTarget).Write(L"rallyTarget", archive);
    archive.WriteVector3(L"rallyOffset", rallyOffset);
}

IShipBuilder::IShipBuilder(Entity* pOwner) : EntityInterface(pOwner)
{
    // The getters and the checksum may read both tables before the first UpdateSlotsUsed, so they
    // start at zero.
    for (int i = 0; i < PLAYER_COUNT; ++i)
    {
        m_SlotsUsedByCapitalShips[i] = 0.0f;
        m_SlotsUsedByFrigates[i] = 0.0f;
    }
}

// Appends to the list without clearing it, so a caller that reuses a list has to empty it first.
// Star bases come before modules, and since UpdateKind hands out requests in list order, a star
// base gets the first frigate that can go on. With a playerIndex of -1 nothing is added.
void IShipBuilder::GetFactories(EntityList& factories, int playerIndex, bool isFrigate, bool isUnfinishedIncluded) const
{
    const Entity* const pOwner = GetOwner();
    // A star base builds frigates for its owner at any well, ahead of the modules.
    const IParent* const pWell = pOwner->GetIParentPtr();
    if (isFrigate && pWell != nullptr && playerIndex != -1)
    {
        const EntityList& starBases = pWell->GetStarBases();
        for (EntityList::ConstIterator i = starBases.Begin(); i != starBases.End(); ++i)
        {
            // A frigate build rate of 0 means that this star base builds no frigates, so it is
            // left out.
            const IStarBase* const pStarBase = (*i)->GetIStarBasePtr();
            if (pStarBase != nullptr && IPlayerOwned::GetEntityPlayerOwnerIndex(*i) == playerIndex &&
                pStarBase->GetUpgradePropertyValue(StarBaseUpgradePropertyType::FrigateBuildRate,
                                                   isUnfinishedIncluded) > 0.0f)
            {
                factories.PushBack(*i);
            }
        }
    }
    const IPlanet* const pPlanet = pOwner->GetIPlanetPtr();
    // Modules serve the planet's owner alone. At another player's planet the list therefore holds
    // at most the asking player's star bases, and for capital ships it stays empty.
    if (pPlanet == nullptr || playerIndex == -1 || IPlayerOwned::GetEntityPlayerOwnerIndex(pOwner) != playerIndex)
    {
        return;
    }
    const EntityList& modules = pPlanet->modules.GetAllModules();
    for (EntityList::ConstIterator i = modules.Begin(); i != modules.End(); ++i)
    {
        if (IsShipBuilderFactoryModule(**i, isFrigate, isUnfinishedIncluded))
        {
            factories.PushBack(*i);
        }
    }
}

// The requesting player's first capital ship is free; anything else costs the base price divided
// by the cost research of the builder's owner. Base prices of 3000 credits and 400 metal with both
// multipliers at 1.25 give 2400 and 320. A type that cannot be looked up costs nothing, and a
// builder without an owner charges the base price.
Price IShipBuilder::GetShipPrice(const EntityDefName& capitalShipType, const EntityDefName& frigateType,
                                 int playerIndex, bool isForRefund) const
{
    // A valid capital ship type decides the kind, and the frigate type is then ignored.
    const bool isCapitalShip = capitalShipType.IsValid();
    ShipBuilderShipTerms terms;
    if (!GetShipBuilderShipTerms(isCapitalShip ? capitalShipType : frigateType, playerIndex, isCapitalShip, terms))
    {
        return Price();
    }
    if (isCapitalShip && playerIndex != -1)
    {
        // When buying, the free ship is the one asked for while no other capital ship is queued, a
        // count of 0. For a refund the request itself is still in the queue, so the free one shows
        // as a count of 1. With two queued, whichever is cancelled first is priced in full and the
        // last one at nothing, which matches the single payment made.
        const IPlayer* const pPlayer = PlanetContext::GetPlayer(*GetOwner(), playerIndex);
        if (pPlayer != nullptr && !pPlayer->GetHasBuiltFirstCapitalShip() &&
            GetNumCapitalShipRequestsOfPlayer(playerIndex) == (isForRefund ? 1 : 0))
        {
            return Price();
        }
    }
    // The discount comes from the owner of the builder, not from the player who asks. GetBuildTime
    // differs here: it uses the research of the asking player.
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(GetOwner());
    const IPlayer* const pOwner = ownerIndex != -1 ? PlanetContext::GetPlayer(*GetOwner(), ownerIndex) : nullptr;
    if (pOwner == nullptr)
    {
        return terms.basePrice;
    }
    const float creditFactor =
        pOwner->GetResearchFloatModifierMultiplier(ResearchFloatModifierType::CreditCostAdjustment);
    const float resourceFactor =
        pOwner->GetResearchFloatModifierMultiplier(ResearchFloatModifierType::ResourceCostAdjustment);
    return Price(terms.basePrice.credits / creditFactor, terms.basePrice.metal / resourceFactor,
                 terms.basePrice.crystal / resourceFactor);
}

// Gives the build time before the factory's own scalar, which UpdateKind multiplies in. Game speed
// and research divide the time, a buff on the builder multiplies it: a base of 60 with 1.5 for
// game speed, 0.8 from buffs and 1.25 from research becomes 40, then 32, then 25.6, and
// GetBuildTimeFactor is applied last.
float IShipBuilder::GetBuildTime(const EntityDefName& capitalShipType, const EntityDefName& frigateType,
                                 int playerIndex) const
{
    const bool isCapitalShip = capitalShipType.IsValid();
    ShipBuilderShipTerms terms;
    if (!GetShipBuilderShipTerms(isCapitalShip ? capitalShipType : frigateType, playerIndex, isCapitalShip, terms))
    {
        return 0.0f;
    }
    float time = terms.buildTime;
    const Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    if (pGalaxy != nullptr)
    {
        const GameOptions& options = pGalaxy->GetPlayerSystem().GetGameOptions();
        time /= ModifierToMultiplier(g_GameplayConstantsSystem.GetBuildSpeedData(options).shipBuildRateGameSpeedScalar);
    }
    if (const IBuffContainer* const pBuffs = GetOwner()->GetIBuffContainerPtr())
    {
        time *= pBuffs->GetFloatModifierMultiplier(BuffEntityModifierType::ShipBuildTime);
    }
    if (const IPlayer* const pPlayer = PlanetContext::GetPlayer(*GetOwner(), playerIndex))
    {
        time /= pPlayer->GetResearchFloatModifierMultiplier(ResearchFloatModifierType::ShipBuildRateAdjustment);
    }
    return time * GetBuildTimeFactor();
}

CanRequestShipStatus::Enum IShipBuilder::GetCanRequestShipStatusForCapitalShip(const EntityDefName& type,
                                                                               int playerIndex, bool isRecheck,
                                                                               bool isMessageShown,
                                                                               bool isSupplyIgnored,
                                                                               UISimulationContext context) const
{
    return GetCanRequestShipStatus(type, playerIndex, true, isRecheck, isMessageShown, isSupplyIgnored, context);
}

CanRequestShipStatus::Enum IShipBuilder::GetCanRequestShipStatusForFrigate(const EntityDefName& type, int playerIndex,
                                                                           bool isRecheck, bool isMessageShown,
                                                                           bool isSupplyIgnored,
                                                                           UISimulationContext context) const
{
    return GetCanRequestShipStatus(type, playerIndex, false, isRecheck, isMessageShown, isSupplyIgnored, context);
}

// The checks run in a fixed order and the first that fails gives the answer: factory, ownership,
// research, supply, capital ship slots, price. isRecheck asks about a request that is already
// queued and paid for, so it leaves out the price, eases the capital ship limit and is stricter
// about the factory.
CanRequestShipStatus::Enum IShipBuilder::GetCanRequestShipStatus(const EntityDefName& type, int playerIndex,
                                                                 bool isCapitalShip, bool isRecheck,
                                                                 bool isMessageShown, bool isSupplyIgnored,
                                                                 UISimulationContext context) const
{
    const Entity& owner = *GetOwner();
    IPlayer* const pPlayer = PlanetContext::GetPlayer(owner, playerIndex);
    ShipBuilderShipTerms terms;
    // A type that names no ship of the kind cannot be built here: no factory makes it.
    if (pPlayer == nullptr || !GetShipBuilderShipTerms(type, playerIndex, isCapitalShip, terms))
    {
        return isCapitalShip ? CanRequestShipStatus::NoCapitalShipFactories : CanRequestShipStatus::NoFrigateFactories;
    }
    const Price price = isCapitalShip ? GetShipPrice(type, EntityDefName(), playerIndex, false)
                                      : GetShipPrice(EntityDefName(), type, playerIndex, false);
    EntityList factories;
    // A new request may count on a factory that is still unfinished and will wait for it. A
    // recheck decides whether work can go on now, so only active factories will do.
    GetFactories(factories, playerIndex, !isCapitalShip, !isRecheck);
    if ((factories.Size() == 0))
    {
        if (isMessageShown)
        {
            PlanetContext::RaiseGameEvent(
                owner, playerIndex,
                isCapitalShip ? GameEventType::BuyNoCapitalShipFactory : GameEventType::BuyNoFrigateFactory,
                isCapitalShip ? L"IDS_GAMEMESSAGE_NOCAPITALSHIPFACTORY" : L"IDS_GAMEMESSAGE_NOFRIGATEFACTORY");
        }
        return isCapitalShip ? CanRequestShipStatus::NoCapitalShipFactories : CanRequestShipStatus::NoFrigateFactories;
    }
    // Someone else's builder serves the player only if at least one of the factories found does
    // not require owning the builder. A factory without the factory interface does not help.
    if (IPlayerOwned::GetEntityPlayerOwnerIndex(&owner) != playerIndex)
    {
        bool isServed = false;
        for (EntityList::ConstIterator i = factories.Begin(); i != factories.End(); ++i)
        {
            const IShipBuilderFactory* const pFactory = (*i)->GetIShipBuilderFactoryPtr();
            isServed = isServed || (pFactory != nullptr && !pFactory->RequiresBuilderOwnership());
        }
        if (!isServed)
        {
            return CanRequestShipStatus::NoPlayerOwner;
        }
    }
    // The prerequisites pointer is set by now, because a failed lookup has already returned above.
    if (!pPlayer->ArePrerequisitesMet(*terms.pPrerequisites, isMessageShown && !isRecheck, false))
    {
        return CanRequestShipStatus::ResearchNeeded;
    }
    // This developer toggle lifts both the supply limit and the capital ship limit, but not the
    // need for a factory, research or the price.
    const bool isUnrestricted = PlanetContext::IsDeveloperToggleOn(L"No Slot Restrictions");
    // Ignoring supply lowers the need to 0 instead of skipping the test, so a player whose
    // available supply is negative is still refused. An exact fit passes: 5 free slots are enough
    // for a ship of 5.
    const float supplyNeeded = isSupplyIgnored ? 0.0f : terms.slotCount;
    if (!isUnrestricted && pPlayer->GetAvailableSupplySlots(!isRecheck, context) < supplyNeeded)
    {
        if (isMessageShown)
        {
            PlanetContext::RaiseGameEvent(owner, playerIndex, GameEventType::BuyNoAvailableShipSlots,
                                          L"IDS_GAMEMESSAGE_NOAVAILABLESHIPSLOTS");
        }
        return CanRequestShipStatus::NotEnoughShipSlots;
    }
    // A new capital ship needs at least 1 free slot. On a recheck 0 free slots will do, and only a
    // negative number refuses it.
    if (isCapitalShip && !isUnrestricted &&
        pPlayer->GetAvailableCapitalShipSlots(!isRecheck, context) < (isRecheck ? 0 : 1))
    {
        if (isMessageShown)
        {
            PlanetContext::RaiseGameEvent(owner, playerIndex, GameEventType::BuyNoAvailableCapitalShipSlots,
                                          L"IDS_GAMEMESSAGE_NOAVAILABLECAPITALSHIPSLOTS");
        }
        return CanRequestShipStatus::NotEnoughCapitalShipSlots;
    }
    // The price was taken when the request was added, so a recheck must not ask for it again. When
    // the purchase is refused, the resources are compared one by one to name the first that falls
    // short: credits, then metal, then crystal.
    if (!isRecheck && !pPlayer->CanMakePurchase(price, false, context))
    {
        if (pPlayer->GetResourceAmount(ResourceType::Credits, context) < price.credits)
        {
            return CanRequestShipStatus::NotEnoughCredits;
        }
        if (pPlayer->GetResourceAmount(ResourceType::Metal, context) < price.metal)
        {
            return CanRequestShipStatus::NotEnoughMetal;
        }
        if (pPlayer->GetResourceAmount(ResourceType::Crystal, context) < price.crystal)
        {
            return CanRequestShipStatus::NotEnoughCrystal;
        }
        ASSERT_TEXT(false, L"false");
    }
    return CanRequestShipStatus::Ok;
}

// Callers are expected to have asked for the status and got Ok, with the same arguments as in the
// assertion. Paying and queueing are the same for both kinds and lie in AddRequest.
void IShipBuilder::AddCapitalShipRequest(const EntityDefName& type, int playerIndex)
{
    ASSERT_TEXT(GetCanRequestShipStatusForCapitalShip(type, playerIndex, false, false, false,
                                                      UISimulationContext::Simulation) == CanRequestShipStatus::Ok,
                L"GetCanRequestShipStatusForCapitalShip(capitalShipType, requestingPlayerIndex, false, false, false, "
                L"UISimulationContext::Simulation) == CanRequestShipStatus::Ok");
    AddRequest(type, playerIndex, true);
}

void IShipBuilder::AddFrigateRequest(const EntityDefName& type, int playerIndex)
{
    ASSERT_TEXT(GetCanRequestShipStatusForFrigate(type, playerIndex, false, false, false,
                                                  UISimulationContext::Simulation) == CanRequestShipStatus::Ok,
                L"GetCanRequestShipStatusForFrigate(frigateType, requestingPlayerIndex, false, false, false, "
                L"UISimulationContext::Simulation) == CanRequestShipStatus::Ok");
    AddRequest(type, playerIndex, false);
}

// Takes the payment, puts the request at the end of the queue and recounts the slots. It does not
// look at the status itself, so it relies on the two methods above being called only when a
// request is allowed.
void IShipBuilder::AddRequest(const EntityDefName& type, int playerIndex, bool isCapitalShip)
{
    IPlayer* const pPlayer = PlanetContext::GetPlayer(*GetOwner(), playerIndex);
    if (pPlayer == nullptr)
    {
        return;
    }
    // Priced before the request joins the queue: the rule for the free first capital ship counts
    // the capital ships already queued, and with this one among them the player would be charged
    // for it.
    const Price price = isCapitalShip ? GetShipPrice(type, EntityDefName(), playerIndex, false)
                                      : GetShipPrice(EntityDefName(), type, playerIndex, false);
    pPlayer->MakePurchase(price, ResourceChangeContext::LostToShipPurchase);
    ShipRequest request;
    (isCapitalShip ? request.capitalShipType : request.frigateType) = type;
    request.requestingPlayerIndex = playerIndex;
    // Serials number the requests of this builder in the order they were made, so two requests for
    // the same type can be told apart.
    request.serial = m_NextRequestSerial++;
    m_Requests.push_back(request);
    UpdateSlotsUsed(playerIndex);
}

// Takes one request out of the queue, stops the effects that show it and refunds it. The index
// must be valid. The used slots are not recounted here: the caller does that after its last
// removal, which saves a recount for each request.
void IShipBuilder::CancelRequest(size_t index)
{
    // A copy, because the erase below destroys or overwrites the element while its fields are
    // still needed for the refund.
    const ShipRequest request = m_Requests[index];
    ASSERT_TEXT(request.requestingPlayerIndex != -1, L"requestingPlayerIndex != -1");
    StopBuildEffectsShowing(request);
    // The refund is priced before the request leaves, so that a free first capital ship refunds
    // nothing.
    const Price refund =
        GetShipPrice(request.capitalShipType, request.frigateType, request.requestingPlayerIndex, true);
    m_Requests.erase(m_Requests.begin() + static_cast<std::ptrdiff_t>(index));
    // Without a player to pay, the request is still dropped and only the refund falls away.
    if (IPlayer* const pPlayer = PlanetContext::GetPlayer(*GetOwner(), request.requestingPlayerIndex))
    {
        if (refund.IsSpendable())
        {
            pPlayer->RefundPrice(nullptr, refund, request.constructionPercentage);
        }
    }
}

void IShipBuilder::StopBuildEffectsShowing(const ShipRequest& request)
{
    // Unfinished factories count too: one disabled while it built still shows the request.
    EntityList factories;
    GetFactories(factories, request.requestingPlayerIndex, !request.IsCapitalShip(), true);
    for (EntityList::ConstIterator i = factories.Begin(); i != factories.End(); ++i)
    {
        IBuildEffectHolder* const pHolder = (*i)->GetIBuildEffectHolderPtr();
        if (pHolder != nullptr && pHolder->IsShowingRequest(*this, request))
        {
            pHolder->StopBuildEffects();
        }
    }
}

// Cancels one request, the newest of this type by this player, so that older ones, which come
// first in the queue, keep their place and progress. When there is none, nothing happens and no
// slots are recounted.
void IShipBuilder::RemoveCapitalShipRequest(const EntityDefName& type, int playerIndex)
{
    // The index is tested before it is lowered, so an empty queue ends the loop at once and the
    // unsigned index does not wrap around inside the body.
    for (size_t i = m_Requests.size(); i-- > 0;)
    {
        if (m_Requests[i].capitalShipType == type && !m_Requests[i].frigateType.IsValid() &&
            m_Requests[i].requestingPlayerIndex == playerIndex)
        {
            CancelRequest(i);
            UpdateSlotsUsed(playerIndex);
            return;
        }
    }
}

// The same search from the back as for capital ships. A request names a ship of one kind, so the
// field of the other kind has to be invalid for a match.
void IShipBuilder::RemoveFrigateRequest(const EntityDefName& type, int playerIndex)
{
    for (size_t i = m_Requests.size(); i-- > 0;)
    {
        if (m_Requests[i].frigateType == type && !m_Requests[i].capitalShipType.IsValid() &&
            m_Requests[i].requestingPlayerIndex == playerIndex)
        {
            CancelRequest(i);
            UpdateSlotsUsed(playerIndex);
            return;
        }
    }
}

// Leaves the slots for the caller to recount, and the result tells whether that is needed. This
// lets RecheckFactories clear both kinds and recount once.
bool IShipBuilder::RemoveAllRequests(int playerIndex, bool isCapitalShip)
{
    bool isRemoved = false;
    // Walking from the back keeps the indices still to be visited valid, as each CancelRequest
    // erases an element and shifts only those behind it.
    for (size_t i = m_Requests.size(); i-- > 0;)
    {
        if (m_Requests[i].requestingPlayerIndex == playerIndex && m_Requests[i].IsCapitalShip() == isCapitalShip)
        {
            CancelRequest(i);
            isRemoved = true;
        }
    }
    return isRemoved;
}

void IShipBuilder::RemoveAllCapitalShipRequests(int playerIndex)
{
    if (RemoveAllRequests(playerIndex, true))
    {
        UpdateSlotsUsed(playerIndex);
    }
}

void IShipBuilder::RemoveAllFrigateRequests(int playerIndex)
{
    if (RemoveAllRequests(playerIndex, false))
    {
        UpdateSlotsUsed(playerIndex);
    }
}

// For the UI the fake requests are added to the queued ones: two queued and one fake addition show
// as 3, while the simulation still counts 2.
int IShipBuilder::GetNumCapitalShipRequests(const EntityDefName& type, int playerIndex,
                                            UISimulationContext context) const
{
    int count = context == UISimulationContext::UI ? GetFakeRequestChange(type, playerIndex, true) : 0;
    for (const ShipRequest& request : m_Requests)
    {
        count += request.requestingPlayerIndex == playerIndex && request.capitalShipType == type ? 1 : 0;
    }
    return count;
}

int IShipBuilder::GetNumFrigateRequests(const EntityDefName& type, int playerIndex, UISimulationContext context) const
{
    int count = context == UISimulationContext::UI ? GetFakeRequestChange(type, playerIndex, false) : 0;
    for (const ShipRequest& request : m_Requests)
    {
        count += request.requestingPlayerIndex == playerIndex && request.frigateType == type ? 1 : 0;
    }
    return count;
}

// The net change from the fakes is +1 for an addition and -1 for a removal, so one of each for the
// same type cancel out.
int IShipBuilder::GetFakeRequestChange(const EntityDefName& type, int playerIndex, bool isCapitalShip) const
{
    int change = 0;
    for (const FakeRequest& fake : m_FakeRequests)
    {
        if (fake.isCapitalShip == isCapitalShip && fake.playerIndex == playerIndex && fake.type == type)
        {
            change += fake.isAdd ? 1 : -1;
        }
    }
    return change;
}

// Changes the UI counts alone: the queue, the player's resources and the used slots stay as they
// are. Each entry has to be taken back through RemoveFakeRequest with the same four values.
void IShipBuilder::AddFakeRequest(const EntityDefName& type, int playerIndex, bool isAdd, bool isCapitalShip)
{
    m_FakeRequests.push_back({type, playerIndex, isAdd, isCapitalShip});
}

// Takes back one matching entry, so a type added twice needs two calls. Calling it without a
// matching entry is a mistake of the caller.
void IShipBuilder::RemoveFakeRequest(const EntityDefName& type, int playerIndex, bool isAdd, bool isCapitalShip)
{
    for (auto i = m_FakeRequests.begin(); i != m_FakeRequests.end(); ++i)
    {
        if (i->type == type && i->playerIndex == playerIndex && i->isAdd == isAdd && i->isCapitalShip == isCapitalShip)
        {
            // The erase invalidates the iterator, so the method returns instead of going on with
            // the loop.
            m_FakeRequests.erase(i);
            return;
        }
    }
    ASSERT_TEXT(false, L"found != m_fakeBuildRequests.End()");
}

// Gives 0 for a type that is unknown or of the other kind, so the result alone does not tell such
// a type from a ship that needs no supply.
float IShipBuilder::GetShipSupplyCost(const EntityDefName& type, int playerIndex, bool isCapitalShip)
{
    ShipBuilderShipTerms terms;
    return GetShipBuilderShipTerms(type, playerIndex, isCapitalShip, terms) ? terms.slotCount : 0.0f;
}

// Counts the real queue alone, over all capital ship types. GetShipPrice relies on this version
// for the free first capital ship, so fake requests must not enter it: the price would then depend
// on what the UI shows.
int IShipBuilder::GetNumCapitalShipRequestsOfPlayer(int playerIndex) const
{
    int count = 0;
    for (const ShipRequest& request : m_Requests)
    {
        count += request.requestingPlayerIndex == playerIndex && request.IsCapitalShip() ? 1 : 0;
    }
    return count;
}

int IShipBuilder::GetNumFrigateRequestsOfPlayer(int playerIndex) const
{
    int count = 0;
    for (const ShipRequest& request : m_Requests)
    {
        count += request.requestingPlayerIndex == playerIndex && !request.IsCapitalShip() ? 1 : 0;
    }
    return count;
}

// Starts from the real count and, for the UI, adds the fakes of all capital ship types together,
// where GetNumCapitalShipRequests looks at a single type.
int IShipBuilder::GetNumCapitalShipRequestsOfPlayer(int playerIndex, UISimulationContext context) const
{
    int count = GetNumCapitalShipRequestsOfPlayer(playerIndex);
    if (context == UISimulationContext::UI)
    {
        for (const FakeRequest& fake : m_FakeRequests)
        {
            count += fake.isCapitalShip && fake.playerIndex == playerIndex ? (fake.isAdd ? 1 : -1) : 0;
        }
    }
    return count;
}

int IShipBuilder::GetNumFrigateRequestsOfPlayer(int playerIndex, UISimulationContext context) const
{
    int count = GetNumFrigateRequestsOfPlayer(playerIndex);
    if (context == UISimulationContext::UI)
    {
        for (const FakeRequest& fake : m_FakeRequests)
        {
            count += !fake.isCapitalShip && fake.playerIndex == playerIndex ? (fake.isAdd ? 1 : -1) : 0;
        }
    }
    return count;
}

// Returns the sum stored by the last UpdateSlotsUsed or load, not a fresh count. An index out of
// range, -1 included, gives 0.
float IShipBuilder::GetSlotsUsedByCapitalShips(int playerIndex) const
{
    return playerIndex >= 0 && playerIndex < PLAYER_COUNT ? m_SlotsUsedByCapitalShips[playerIndex] : 0.0f;
}

float IShipBuilder::GetSlotsUsedByFrigates(int playerIndex) const
{
    return playerIndex >= 0 && playerIndex < PLAYER_COUNT ? m_SlotsUsedByFrigates[playerIndex] : 0.0f;
}

// Recounts one player's slots from the queue instead of adding and subtracting, so the sums cannot
// drift from the requests. Two frigates of 5 slots and one of 4 give 14. A request whose type
// cannot be looked up adds nothing. Adding, removing and completing requests all have to end here.
void IShipBuilder::UpdateSlotsUsed(int playerIndex)
{
    ASSERT_TEXT(playerIndex != -1, L"playerIndex != -1");
    if (playerIndex < 0 || playerIndex >= PLAYER_COUNT)
    {
        return;
    }
    m_SlotsUsedByCapitalShips[playerIndex] = 0.0f;
    m_SlotsUsedByFrigates[playerIndex] = 0.0f;
    for (const ShipRequest& request : m_Requests)
    {
        ShipBuilderShipTerms terms;
        if (request.requestingPlayerIndex == playerIndex &&
            GetShipBuilderShipTerms(request.GetType(), playerIndex, request.IsCapitalShip(), terms))
        {
            (request.IsCapitalShip() ? m_SlotsUsedByCapitalShips : m_SlotsUsedByFrigates)[playerIndex] +=
                terms.slotCount;
        }
    }
    // The player recounts last, when the new sums are in place for it to read.
    if (IPlayer* const pPlayer = PlanetContext::GetPlayer(*GetOwner(), playerIndex))
    {
        pPlayer->RecalculateShipSlots();
    }
}

// Also picks out the wanted kind, since a request of the other kind has an invalid type here. Work
// once begun goes on even if research or slots would now forbid it. A request still at 0 has to
// pass the recheck, with its own supply left out; if it fails, it stays queued and is asked again
// at the next step.
bool IShipBuilder::CanRequestContinue(const ShipRequest& request, bool isCapitalShip) const
{
    const EntityDefName& type = isCapitalShip ? request.capitalShipType : request.frigateType;
    if (!type.IsValid())
    {
        return false;
    }
    return request.constructionPercentage > 0.0f ||
           GetCanRequestShipStatus(type, request.requestingPlayerIndex, isCapitalShip, true, false, true,
                                   UISimulationContext::Simulation) == CanRequestShipStatus::Ok;
}

// Each kind gets its own pass because it has its own factories, so a capital ship and a frigate
// can advance in the same step without competing.
void IShipBuilder::UpdateShipBuilder(float elapsed)
{
    UpdateKind(elapsed, true);
    UpdateKind(elapsed, false);
}

// Walks the queue and the working factories side by side for each player. The first request that
// can go on gets the first factory, the next one the second, so with two factories and five
// requests ready two advance and three wait. Progress is stored in the request and not in the
// factory, so a request can continue in another one.
void IShipBuilder::UpdateKind(float elapsed, bool isCapitalShip)
{
    // Every builder asks this for every player at every production step: the two lists are made
    // once and emptied for each player rather than made anew.
    EntityList factories;
    // Factories that cannot build now (unfinished, or disabled since they began) show nothing.
    EntityList allFactories;
    for (int player = 0; player < PLAYER_COUNT; ++player)
    {
        factories.Clear();
        GetFactories(factories, player, !isCapitalShip, false);
        allFactories.Clear();
        GetFactories(allFactories, player, !isCapitalShip, true);
        // Nothing can be built now. While an unfinished or disabled factory is left, the queue is
        // kept with its progress; only when there is none at all are the requests cancelled and
        // refunded.
        if ((factories.Size() == 0))
        {
            if ((allFactories.Size() == 0))
            {
                isCapitalShip ? RemoveAllCapitalShipRequests(player) : RemoveAllFrigateRequests(player);
            }
            StopShipBuilderFactoryEffects(allFactories, {});
            continue;
        }
        bool isCompleted = false;
        EntityList::ConstIterator factory = factories.Begin();
        size_t i = 0;
        // The factories that took a request in this step, whether or not it was finished. The
        // cleanup at the end leaves their effects alone.
        std::vector<const Entity*> building;
        while (i < m_Requests.size() && factory != factories.End())
        {
            ShipRequest& request = m_Requests[i];
            // The factory is not moved on here, so a request that is held up does not block those
            // behind it.
            if (request.requestingPlayerIndex != player || !CanRequestContinue(request, isCapitalShip))
            {
                ++i;
                continue;
            }
            const IShipBuilderFactory* const pFactory = (*factory)->GetIShipBuilderFactoryPtr();
            const float scalar = pFactory != nullptr ? pFactory->GetBuildTimeScalar() : 1.0f;
            // Worked out afresh at each step, so a change in research, buffs or game speed affects
            // only the part still to be built.
            const float time = GetBuildTime(request.capitalShipType, request.frigateType, player) * scalar;
            // The share of the whole that this step adds: 0.5 elapsed out of a time of 40 gives
            // 0.0125, so the ship takes 80 such steps. A time of 0 finishes it at once and is kept
            // out of the division.
            float increment = time > 0.0f ? elapsed / time : 1.0f;
            if (PlanetContext::IsDeveloperToggleOn(L"Instant Build Times"))
            {
                increment = 1.0f;
            }
            request.constructionPercentage += increment;
            IBuildEffectHolder* const pHolder = (*factory)->GetIBuildEffectHolderPtr();
            // Progress beyond 1 is dropped and not handed on to the next request.
            if (request.constructionPercentage >= 1.0f)
            {
                if (pHolder != nullptr)
                {
                    pHolder->StopBuildEffects();
                }
                // Copied because the erase ends the use of the reference. The request leaves the
                // queue before CompleteRequest, which looks there to see whether this was the last
                // frigate. The index stays as it is, since the next request has moved into its
                // place.
                const ShipRequest done = request;
                m_Requests.erase(m_Requests.begin() + static_cast<std::ptrdiff_t>(i));
                CompleteRequest(done, *factory);
                isCompleted = true;
            }
            else
            {
                if (pHolder != nullptr)
                {
                    pHolder->SetBuildingRequest(this, &request);
                }
                ++i;
            }
            building.push_back(*factory);
            // The factory is used up for this step even when its ship is finished, so it completes
            // at most one ship per step, however long the step is.
            ++factory;
        }
        // One recount covers all the ships this player finished in the step.
        if (isCompleted)
        {
            UpdateSlotsUsed(player);
        }
        // The factories left over after the walk, and those that could not take part, stop showing.
        StopShipBuilderFactoryEffects(allFactories, building);
    }
}

// Launches the ship for whichever player asked and then, only if that player is the active one
// here, plays the creation sound and raises a message. The launch therefore has to stay ahead of
// that check. The request must already have left the queue.
void IShipBuilder::CompleteRequest(const ShipRequest& request, Entity* pFactory)
{
    IPlayer* const pPlayer = PlanetContext::GetPlayer(*GetOwner(), request.requestingPlayerIndex);
    ASSERT_TEXT(pPlayer != nullptr, L"playerOwner != 0");
    if (pPlayer == nullptr)
    {
        return;
    }
    if (request.IsCapitalShip())
    {
        // The record keeps the first types built and drops the rest once full.
        pPlayer->GetPlayerStats().AddShipBuilt(request.capitalShipType.GetIndex());
    }
    // The last argument makes the ship fly to its place in a formation instead of being set down
    // there.
    Entity* const pShip = LaunchShip(request.GetType(), request.requestingPlayerIndex, pFactory, false);
    const PlayerSystem* const pPlayers =
        GetOwner()->GetGalaxy() != nullptr ? &GetOwner()->GetGalaxy()->GetPlayerSystem() : nullptr;
    if (pShip == nullptr || pPlayers == nullptr || pPlayers->GetActivePlayerIndex() != request.requestingPlayerIndex)
    {
        return;
    }
    IUnitSound::PlayForLocalPlayer(pShip, UnitSoundType::ONCREATION);
    if (request.IsCapitalShip())
    {
        const ICapitalShip* const pCapitalShip = pShip->GetICapitalShipPtr();
        const wchar_t* const typeName =
            pCapitalShip != nullptr ? GameEventText::Show(pCapitalShip->GetDefinition().nameStringID.GetText()) : L"";
        PlanetContext::RaiseGameEvent(
            *GetOwner(), request.requestingPlayerIndex,
            GameEvent(GameEventType::PlayerCapitalShipCreated,
                      GameEventText::Format(L"IDS_GAMEMESSAGE_PLAYERCAPITALSHIPCREATED", typeName).GetText(), pShip,
                      GetOwner()));
    }
    else if (GetNumFrigateRequestsOfPlayer(request.requestingPlayerIndex) == 0)
    {
        // The last frigate of a batch is announced, once: the batch is every frigate the player asked
        // of this builder, whatever its type.
        PlanetContext::RaiseGameEvent(*GetOwner(), request.requestingPlayerIndex,
                                      GameEvent(GameEventType::PlayerFrigateCreated,
                                                GameEventText::Format(L"IDS_GAMEMESSAGE_PLAYERFRIGATECREATED",
                                                                      GameEventText::EntityName(GetOwner()))
                                                    .GetText(),
                                                pShip, GetOwner()));
    }
}

// Brings the queue, the effects and the rally points back in line with the factories that exist,
// for every player. Unfinished factories count, so requests are cancelled and refunded only when
// no factory of their kind remains, finished or not.
void IShipBuilder::RecheckFactories()
{
    for (int player = 0; player < PLAYER_COUNT; ++player)
    {
        EntityList capitalFactories;
        EntityList frigateFactories;
        GetFactories(capitalFactories, player, false, true);
        GetFactories(frigateFactories, player, true, true);
        bool isRemoved = false;
        if ((capitalFactories.Size() == 0))
        {
            isRemoved = RemoveAllRequests(player, true) || isRemoved;
        }
        if ((frigateFactories.Size() == 0))
        {
            // The call stands to the left of the ||: the other way round, capital ships removed
            // above would keep it from running and the frigate requests would stay queued.
            isRemoved = RemoveAllRequests(player, false) || isRemoved;
        }
        // The planet's factories, finished or not, start showing again with the next production step
        // that finds them building.
        if (const IPlanet* const pPlanet = GetOwner()->GetIPlanetPtr())
        {
            const EntityList& modules = pPlanet->modules.GetAllModules();
            for (EntityList::ConstIterator i = modules.Begin(); i != modules.End(); ++i)
            {
                IBuildEffectHolder* const pHolder = (*i)->GetIBuildEffectHolderPtr();
                // Testing for both factory roles leaves the effects of the planet's other modules
                // alone.
                if (pHolder != nullptr &&
                    (IsShipBuilderFactoryModule(**i, false, true) || IsShipBuilderFactoryModule(**i, true, true)))
                {
                    pHolder->StopBuildEffects();
                }
            }
        }
        // Removing does not recount by itself, so one recount follows for both kinds.
        if (isRemoved)
        {
            UpdateSlotsUsed(player);
        }
        // Both kinds share the rally point, so it is kept while a factory of either kind remains.
        if ((capitalFactories.Size() == 0) && (frigateFactories.Size() == 0))
        {
            m_RallyPoints[player] = RallyPointInfo();
        }
    }
}

// Creates the ship, names a capital ship and sets the owner. Parent, position and orders are left
// to LaunchShip. Returns null when the galaxy creates nothing for the type.
Entity* IShipBuilder::CreateShip(const EntityDefName& type, int playerIndex, Galaxy& galaxy)
{
    Entity* const pShip = galaxy.CreateEntity(type);
    if (pShip == nullptr)
    {
        return nullptr;
    }
    // The name is the string's id, shown in each machine's own language, so that machines of
    // different languages keep one game.
    Entity* const pPlayerEntity = galaxy.GetPlayerSystem().GetAnyPlayer(playerIndex);
    IPlayer* const pPlayer = pPlayerEntity != nullptr ? pPlayerEntity->GetIPlayerPtr() : nullptr;
    if (pShip->GetICapitalShipPtr() != nullptr && pPlayer != nullptr && pShip->GetINamePtr() != nullptr)
    {
        const int nameIndex = pPlayer->GetNextCapitalShipNameIndex();
        // An index of -1 means that the player has no name to give, and no name is set.
        if (nameIndex != -1)
        {
            pShip->GetINamePtr()->SetName(g_StringSystem.GetIDByIndex(nameIndex));
        }
    }
    if (IPlayerOwned* const pOwned = pShip->GetIPlayerOwnedPtr())
    {
        pOwned->SetPlayerIndex(playerIndex, true);
    }
    return pShip;
}

// Creates a ship and brings it into play: owner, hull and parent first, then the position, then
// the orders. The orders need both of the former, as they compare the ship's well with that of the
// rally target and measure from where the ship stands. pFactory may be null, and a factory is then
// chosen here. Returns null without a galaxy or when no ship is created.
Entity* IShipBuilder::LaunchShip(const EntityDefName& type, int playerIndex, Entity* pFactory, bool isPlacedInFormation)
{
    Galaxy* const pGalaxy = GetOwner()->GetGalaxy();
    if (pGalaxy == nullptr)
    {
        return nullptr;
    }
    Entity* const pShip = CreateShip(type, playerIndex, *pGalaxy);
    if (pShip == nullptr)
    {
        return nullptr;
    }
    // Placeholder: a frigate tells the tutorial it was built here, with the tutorials.
    if (IDamage* const pDamage = pShip->GetIDamagePtr())
    {
        pDamage->RestoreHullAndShields();
    }
    // A capital ship leaves the factory at level 0, its antimatter full and one ability point to
    // learn its first ability with.
    if (ICapitalShip* const pCapitalShip = pShip->GetICapitalShipPtr())
    {
        pCapitalShip->InitializeBuiltShip(playerIndex);
    }
    OnShipLaunched(*pShip);
    // A builder that orbits a body launches into that body's well, while a builder that is no
    // child is taken as the well itself.
    Entity* const pWell =
        GetOwner()->GetIChildPtr() != nullptr ? GetOwner()->GetIChildPtr()->GetOrbitBody() : GetOwner();
    if (IChild* const pChild = pShip->GetIChildPtr())
    {
        // The builder may have no orbit body at the moment; it then becomes the parent itself.
        pChild->SetParent(pWell != nullptr ? pWell : GetOwner());
    }
    IPlayer* const pPlayer = PlanetContext::GetPlayer(*GetOwner(), playerIndex);
    if (pShip->GetICapitalShipPtr() != nullptr && pPlayer != nullptr)
    {
        // Read before the flag is set below, as otherwise no ship would become king. Setting the
        // flag also ends the free price in GetShipPrice.
        if (!pPlayer->GetHasBuiltFirstCapitalShip())
        {
            pShip->GetICapitalShipPtr()->SetIsKing(true);
        }
        pPlayer->SetHasBuiltFirstCapitalShip(true);
    }
    // Without a given factory, one of the ship's own kind is chosen, or failing that one of the
    // other kind, unfinished ones included. If there is neither, the source stays null and the
    // ship is placed at random around the builder.
    Entity* pSpawnSource = pFactory;
    if (pSpawnSource == nullptr)
    {
        EntityList factories;
        GetFactories(factories, playerIndex, pShip->GetICapitalShipPtr() == nullptr, true);
        if ((factories.Size() == 0))
        {
            GetFactories(factories, playerIndex, pShip->GetICapitalShipPtr() != nullptr, true);
        }
        if (factories.Size() != 0)
        {
            // Drawn from the deterministic stream, because the choice changes the course of the
            // game. The upper bound is the last index: three factories give 0, 1 or 2.
            const int pick = g_Core.GetDeterministicRandomStream().GetInt(0, factories.Size() - 1);
            EntityList::ConstIterator i = factories.Begin();
            for (int n = 0; n < pick; ++n)
            {
                ++i;
            }
            pSpawnSource = *i;
        }
    }
    GalaxyBasis basis;
    if (pSpawnSource != nullptr)
    {
        // In front of the factory, clear of both bodies.
        const GalaxyBasis& source = ISpatial::GetEntityBasis(pSpawnSource);
        basis.rotation = source.rotation;
        // Measured between the centres: a ship of radius 10 and a factory of radius 50 come to 2 *
        // 10 + 50 = 70, which leaves a gap of 10 between the two.
        basis.position = source.position + source.rotation.GetForward() * (2.0f * ISpatial::GetEntityRadius(pShip) +
                                                                           ISpatial::GetEntityRadius(pSpawnSource));
    }
    else
    {
        const GalaxyBasis& source = ISpatial::GetEntityBasis(GetOwner());
        const IOrbitBody* const pOrbitBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
        const float nearest = ISpatial::GetEntityRadius(GetOwner());
        const float farthest = pOrbitBody != nullptr ? pOrbitBody->GetHyperspaceExitRadius() : nearest;
        // Two numbers are drawn, the distance before the angle. Swapping them would give other
        // positions from the same state of the stream.
        RandomStream& stream = g_Core.GetDeterministicRandomStream();
        // The ring runs from the builder's radius out to the hyperspace exit radius of the well.
        // When that is smaller, or there is no orbit body, both bounds are equal and the ship
        // stands at the builder's radius.
        const float distance = stream.GetFloat(nearest, farthest > nearest ? farthest : nearest);
        const float angle = stream.GetFloat(0.0f, MathConst::TwoPi());
        const Vector3 forward = source.rotation.GetForward();
        const Vector3 cross = source.rotation.GetRow(0);
        // The angle turns in the plane of the builder's forward axis and its row 0 axis: 0 points
        // forward, and a quarter turn points along row 0.
        const Vector3 direction = forward * Math::Cos(angle) + cross * Math::Sin(angle);
        basis.rotation = source.rotation;
        basis.position = source.position + direction * distance;
    }
    if (ISpatialModification* const pPlace = pShip->GetISpatialModificationPtr())
    {
        pPlace->SetSpatialBasis(basis);
    }
    GiveLaunchOrders(*pShip, pSpawnSource, isPlacedInFormation);
    // The ship has its owner by now, so the player's slots are counted again with it in the game.
    if (pPlayer != nullptr)
    {
        pPlayer->RecalculateShipSlots();
    }
    return pShip;
}

// Tries the possible starts in a fixed sequence, and the first that applies ends the method: an
// automatic fleet, the rally point, staying put when there is no companion to join, and last a
// formation with the spawn source. Outside the fleet case the position to hold before automatic
// actions is set as well, relative to a target, well or leader. A ship that cannot move or take
// orders is left alone.
void IShipBuilder::GiveLaunchOrders(Entity& ship, Entity* pSpawnSource, bool isPlacedInFormation)
{
    const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&ship);
    // The rally point is that of the ship's owner, who need not be the builder's owner. An owner
    // out of range has none.
    const RallyPointInfo* const pRally = owner >= 0 && owner < PLAYER_COUNT ? &m_RallyPoints[owner] : nullptr;
    IOrder* const pOrder = ship.GetIOrderPtr();
    if (pOrder == nullptr || ship.GetIMovePtr() == nullptr)
    {
        return;
    }
    const bool hasRally = pRally != nullptr && pRally->rallyTarget != nullptr;
    const IChild* const pTargetChild = hasRally ? pRally->rallyTarget->GetIChildPtr() : nullptr;
    // A target that is a child lies in the well of its orbit body; any other target is taken to be
    // the well itself.
    const Entity* const pTargetWell =
        pTargetChild != nullptr ? pTargetChild->GetOrbitBody() : (hasRally ? pRally->rallyTarget : nullptr);
    const IChild* const pShipChild = ship.GetIChildPtr();
    const bool isRallyHere = hasRally && pShipChild != nullptr && pTargetWell == pShipChild->GetOrbitBody();
    // A fleet may take the ship only if no rally point calls it to another well. Otherwise the
    // ship would join a fleet here instead of leaving for its target.
    if ((!hasRally || isRallyHere) && IFleetMember::TryAutoJoinFleet(&ship))
    {
        return;
    }
    // Module constructors and cargo ships go their own ways: to the modules their planet builds, and
    // on their trade runs.
    const bool isOnDuty = IModuleConstructor::IsEntityModuleConstructor(&ship) || ICargoShip::IsEntityCargoShip(&ship);
    // Ships on duty pass over the rally point and go on to the formation steps below.
    if (hasRally && !isOnDuty)
    {
        Entity* const pTarget = pRally->rallyTarget;
        if (pRally->useRallyOffset)
        {
            pOrder->PushMoveArbitraryOrder(pRally->rallyOffset, pTarget, IOrder::ClearAndLeaveFormation);
            pOrder->SetPreAutoActionPosition(pTarget, GalaxyPositionOffset(GALAXY_SPACE_ABSOLUTE, pRally->rallyOffset));
        }
        else
        {
            const float reach = IMove::GetReachDistance(&ship, pTarget);
            pOrder->PushMoveToleranceOrder(pTarget, reach, IOrder::ClearAndLeaveFormation);
            // The place recorded lies at the reach distance on the side the ship comes from: for a
            // ship 1000 away and a reach of 200, it is 200 from the target, towards the ship.
            const Vector3 side = ISpatial::GetVectorBetween(pTarget, &ship).GetNormalized() * reach;
            pOrder->SetPreAutoActionPosition(pTarget, GalaxyPositionOffset(GALAXY_SPACE_ABSOLUTE, side));
        }
        return;
    }
    // A ship that is already in a formation keeps it, and one that cannot be in a formation needs
    // no place there.
    if (IFormationMember::GetEntityFormation(&ship) != nullptr || ship.GetIFormationMemberPtr() == nullptr)
    {
        return;
    }
    if (pSpawnSource == nullptr || pSpawnSource == GetOwner() || pSpawnSource->GetIFormationMemberPtr() == nullptr)
    {
        // Placed beside the builder itself: the ship idles where it was put in the well.
        if (Entity* const pWell = IChild::GetEntityOrbitBody(&ship))
        {
            pOrder->SetPreAutoActionPosition(
                pWell, GalaxyPositionOffset(GALAXY_SPACE_ABSOLUTE, ISpatial::GetVectorBetween(pWell, &ship)));
        }
        return;
    }
    Entity* const pFormation = IFormation::JoinCompanion(&ship, pSpawnSource);
    ASSERT_TEXT(pFormation != nullptr, L"formation != 0");
    if (pFormation == nullptr)
    {
        return;
    }
    const IFormation& formation = *pFormation->GetIFormationPtr();
    Entity* const pLeader = formation.GetLeader();
    // The loop covers every ship of the formation and not the new one alone, so ships already
    // standing there take up their slots as well.
    for (EntityList::ConstIterator i = formation.GetShips().Begin(); i != formation.GetShips().End(); ++i)
    {
        Entity* const pMember = *i;
        IOrder* const pMemberOrder = pMember->GetIOrderPtr();
        // The leader is its own place.
        if (pMember == pLeader || pMember->GetIMovePtr() == nullptr || pMemberOrder == nullptr ||
            pMember->GetISpatialPtr() == nullptr)
        {
            continue;
        }
        const IFormationMember& member = *pMember->GetIFormationMemberPtr();
        ISpatialModification* const pPlace = pMember->GetISpatialModificationPtr();
        if (isPlacedInFormation && pPlace != nullptr)
        {
            // Starts from the member's present basis so that its rotation is kept and only the
            // position changes.
            GalaxyBasis basis = ISpatial::GetEntityBasis(pMember);
            basis.position = member.GetSlotPosition();
            pPlace->SetSpatialBasis(basis);
        }
        else
        {
            // The order adds the member's slot to the offset.
            pMemberOrder->PushMoveArbitraryOrder(Vector3(0.0f, 0.0f, 0.0f), pLeader, IOrder::Clear);
        }
        // After the order, which records where the unit stood as its place.
        pMemberOrder->SetPreAutoActionPosition(pLeader,
                                               GalaxyPositionOffset(GALAXY_SPACE_RELATIVE, member.GetOffset()));
    }
}

// Sets a target without an offset; null takes the rally point away, and an index out of range is
// ignored. The old marker has to go before ShowRallyEffect, which does nothing while one is shown.
// For a player who is not the local one the marker stays, since it belongs to the local player's
// point.
void IShipBuilder::SetRallyTarget(int playerIndex, Entity* pTarget)
{
    if (playerIndex < 0 || playerIndex >= PLAYER_COUNT)
    {
        return;
    }
    RallyPointInfo& rally = m_RallyPoints[playerIndex];
    rally.useRallyOffset = false;
    rally.rallyTarget = pTarget;
    rally.rallyOffset = Vector3(0.0f, 0.0f, 0.0f);
    if (IsRallyMarkerPlayer(GetOwner(), playerIndex))
    {
        RemoveRallyMarker();
    }
    ShowRallyEffect(playerIndex);
}

// Works like SetRallyTarget but keeps a point relative to the target. GiveLaunchOrders then sends
// ships to that offset instead of stopping them within reach of the target.
void IShipBuilder::SetRallyTargetWithOffset(int playerIndex, Entity* pTarget, const Vector3& offset)
{
    if (playerIndex < 0 || playerIndex >= PLAYER_COUNT)
    {
        return;
    }
    RallyPointInfo& rally = m_RallyPoints[playerIndex];
    rally.useRallyOffset = true;
    rally.rallyTarget = pTarget;
    rally.rallyOffset = offset;
    if (IsRallyMarkerPlayer(GetOwner(), playerIndex))
    {
        RemoveRallyMarker();
    }
    ShowRallyEffect(playerIndex);
}

// Links handle and effect both ways, so that an effect released elsewhere can tell the handle,
// which then forgets its pointer before it goes stale. An effect held earlier is let go first;
// passing null does nothing more than that.
void IShipBuilder::ReferenceToRallyEffect::Hold(EffectWithReference* pEffect)
{
    Release();
    if (pEffect != nullptr)
    {
        pEffect->SetReference(this);
        m_pEffect = pEffect;
    }
}

void IShipBuilder::ReferenceToRallyEffect::Release()
{
    if (m_pEffect != nullptr)
    {
        // Tells this handle back, which forgets the effect.
        m_pEffect->ClearReference(this);
    }
    m_pEffect = nullptr;
}

void IShipBuilder::ReferenceToRallyEffect::OnEffectReleased(EffectWithReference* pEffect)
{
    // Compared first, so that word from an effect no longer held does not drop the one held now.
    if (pEffect == m_pEffect)
    {
        m_pEffect = nullptr;
    }
}

// Stops the marker and then lets go of it. The order matters, as the presenter is handed the
// effect that the handle refers to. Without a presenter only the link is cut. If stopping has
// already released the effect, Release finds nothing left to do.
void IShipBuilder::RemoveRallyMarker()
{
    EffectWithReference* const pEffect = m_RallyEffect.GetEffect();
    if (pEffect == nullptr)
    {
        return;
    }
    if (BuffPresenter* const pPresenter = BuffPresentation::GetPresenter())
    {
        pPresenter->StopHeldEntityEffect(*pEffect);
    }
    m_RallyEffect.Release();
}

// Puts up the marker for the local player alone, and only if there is a target and no marker yet,
// so repeated calls add neither a second marker nor a second sound. For a target without an offset
// the stored offset is zero, which puts the marker on the target itself.
void IShipBuilder::ShowRallyEffect(int playerIndex)
{
    if (IsRallyMarkerShown() || !IsRallyMarkerPlayer(GetOwner(), playerIndex) || GetRallyTarget(playerIndex) == nullptr)
    {
        return;
    }
    BuffPresenter* const pPresenter = BuffPresentation::GetPresenter();
    EffectWithReference* const pEffect =
        pPresenter != nullptr
            ? pPresenter->PlayEntityEffectToHold(
                  *GetRallyTarget(playerIndex), g_GameplayConstantsSystem.GetEffectData().rallyPointEffect.GetText(),
                  GalaxyPositionOffset(GALAXY_SPACE_RELATIVE, m_RallyPoints[playerIndex].rallyOffset),
                  GalaxyOrientation())
            : nullptr;
    // No marker could be made (no camera sees the target, a game that draws nothing): none is
    // shown, and the next request tries again.
    if (pEffect == nullptr)
    {
        return;
    }
    m_RallyEffect.Hold(pEffect);
    // Reached only when a marker was really made, so attempts that fail stay silent.
    g_SoundSystem.PlaySoundByName(L"UI_COMMON_SHOWRALLY");
}

Entity* IShipBuilder::GetRallyTarget(int playerIndex) const
{
    return playerIndex >= 0 && playerIndex < PLAYER_COUNT ? m_RallyPoints[playerIndex].rallyTarget : nullptr;
}

// Takes the entity out of the rally point of each player who targets it. Going through
// SetRallyTarget also resets the offset and, for the local player, takes down the marker.
void IShipBuilder::ClearRallyTarget(const Entity* pEntity)
{
    for (int i = 0; i < PLAYER_COUNT; ++i)
    {
        if (m_RallyPoints[i].rallyTarget == pEntity)
        {
            SetRallyTarget(i, nullptr);
        }
    }
}

// Reads what SaveShipBuilder wrote, under the same names and in the same order, and replaces the
// queue. The slot sums are taken from the archive and not recounted, so loading a builder does not
// reach out to the players.
void IShipBuilder::LoadShipBuilder(Archive& archive)
{
    m_Requests.clear();
    int count = 0;
    archive.ReadInt(L"shipRequestCount", count);
    // A failed read ends the loop, so a damaged count does not go on filling the queue with empty
    // requests.
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        // A local that is copied into the queue will do here, because a request holds type names
        // and numbers but no entity pointer that would be fixed up at its address.
        ShipRequest request;
        archive.ReadBlock(L"shipRequest", request);
        request.serial = m_NextRequestSerial++;
        m_Requests.push_back(request);
    }
    archive.ReadBlock(L"slotsUsedByCapitalShips", m_SlotsUsedByCapitalShips);
    archive.ReadBlock(L"slotsUsedByFrigates", m_SlotsUsedByFrigates);
    int rallyCount = 0;
    archive.ReadInt(L"rallyPointInfoCount", rallyCount);
    ASSERT_TEXT(rallyCount == PLAYER_COUNT, L"elementCount == data->Size()");
    // The targets are fixed up where they are read, so each point is read in place; a builder with
    // another number of points is a damaged save.
    if (rallyCount != PLAYER_COUNT)
    {
        archive.SetFailed();
        return;
    }
    for (int i = 0; i < PLAYER_COUNT && !archive.HasFailed(); ++i)
    {
        // Reset first, so that nothing of an earlier rally point remains if the read leaves a
        // field alone.
        m_RallyPoints[i] = RallyPointInfo();
        archive.ReadBlock(L"rallyPointInfo", m_RallyPoints[i]);
    }
}

// Each count goes ahead of its elements, as the loader needs it to know how many blocks follow.
// The number of rally points is written although it is constant, because the loader compares it
// and refuses an archive with another number. Serials and fake requests are left out.
void IShipBuilder::SaveShipBuilder(Archive& archive) const
{
    archive.WriteInt(L"shipRequestCount", static_cast<int>(m_Requests.size()));
    for (const ShipRequest& request : m_Requests)
    {
        archive.WriteBlock(L"shipRequest", request);
    }
    archive.WriteBlock(L"slotsUsedByCapitalShips", m_SlotsUsedByCapitalShips);
    archive.WriteBlock(L"slotsUsedByFrigates", m_SlotsUsedByFrigates);
    archive.WriteInt(L"rallyPointInfoCount", PLAYER_COUNT);
    for (int i = 0; i < PLAYER_COUNT; ++i)
    {
        archive.WriteBlock(L"rallyPointInfo", m_RallyPoints[i]);
    }
}

// Sums the same state that is saved: the queue with its progress, the slots and the rally points.
// Serials, which are numbered anew on loading, and fake requests, which serve the UI, are left
// out, as they may differ between games that are otherwise the same. A field added to the saved
// state belongs here too.
uint32_t IShipBuilder::GetShipBuilderCheckSum() const
{
    CheckSum sum;
    for (const ShipRequest& request : m_Requests)
    {
        sum = sum + CheckSum::FromEntityDefName(request.capitalShipType) +
              CheckSum::FromEntityDefName(request.frigateType) + CheckSum(request.requestingPlayerIndex) +
              CheckSum::FromFloat(request.constructionPercentage);
    }
    for (int i = 0; i < PLAYER_COUNT; ++i)
    {
        sum = sum + CheckSum::FromFloat(m_SlotsUsedByCapitalShips[i]) + CheckSum::FromFloat(m_SlotsUsedByFrigates[i]) +
              CheckSum::FromBool(m_RallyPoints[i].useRallyOffset) + CheckSum::FromEntity(m_RallyPoints[i].rallyTarget) +
              CheckSum::FromVector3(m_RallyPoints[i].rallyOffset);
    }
    return sum.GetBits();
}

} // namespace Yarv
