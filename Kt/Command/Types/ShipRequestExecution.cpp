/*
 * Carries out ship requests and cancels at a builder, and shows their effect early on the machine
 * that sent them. Execute makes the real change in the simulation context, through a table of
 * member pointers that lets one body serve both kinds of ship. Predict reads the UI context and
 * books pending entries with the active player and a fake request with the builder.
 * RevertPrediction takes the oldest entry off the same lists, so predictions have to be reverted
 * in the order they were made.
 */
#include "Kt/Command/Types/ShipRequestExecution.h"

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandEntities.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerDefEntities.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace ShipRequestExecution
{

// The entries are matched to the fields of BuilderCalls by position. The add and remove calls have
// the same signature, so swapping them would still compile.
const BuilderCalls capitalShipCalls{&IShipBuilder::GetCanRequestShipStatusForCapitalShip,
                                    &IShipBuilder::AddCapitalShipRequest, &IShipBuilder::GetNumCapitalShipRequests,
                                    &IShipBuilder::RemoveCapitalShipRequest,
                                    &PlayerDefEntities::IsCapitalShipBuildable};
// The signatures are the same as in the capital ship table, so the compiler would not notice a
// capital ship call placed here.
const BuilderCalls frigateCalls{&IShipBuilder::GetCanRequestShipStatusForFrigate, &IShipBuilder::AddFrigateRequest,
                                &IShipBuilder::GetNumFrigateRequests, &IShipBuilder::RemoveFrigateRequest,
                                &PlayerDefEntities::IsFrigateBuildable};

void Execute(Galaxy* galaxy, const Command& command, int shipBuilderID, int requestingPlayerIndex,
             const EntityDefName& shipType, bool isAdd, const BuilderCalls& calls)
{
    // A null galaxy gives a null sender, so past the check below the galaxy can be used without
    // another test.
    const IPlayer* const pSender =
        galaxy != nullptr ? CommandEntities::GetSenderPlayer(*galaxy, command, requestingPlayerIndex) : nullptr;
    // Only a request can name a type of another race: a cancel finds no request of it.
    if (pSender == nullptr ||
        (isAdd && !CommandEntities::IsBuildableBySenderRace(*pSender, command, calls.isBuildableByRace, shipType)))
    {
        return;
    }
    Entity* const pBuilderEntity = galaxy->GetEntityByID(shipBuilderID);
    IShipBuilder* const pBuilder = pBuilderEntity != nullptr ? pBuilderEntity->GetIShipBuilderPtr() : nullptr;
    if (pBuilder == nullptr)
    {
        return;
    }
    // The state is checked again in the simulation context, since it can have changed between the
    // sending of the command and its execution. A request or cancel that no longer fits is dropped
    // without a message.
    if (isAdd)
    {
        if ((pBuilder->*calls.getCanRequestStatus)(shipType, requestingPlayerIndex, false, false, false,
                                                   UISimulationContext::Simulation) == CanRequestShipStatus::Ok)
        {
            (pBuilder->*calls.addRequest)(shipType, requestingPlayerIndex);
        }
    }
    else if ((pBuilder->*calls.getNumRequests)(shipType, requestingPlayerIndex, UISimulationContext::Simulation) > 0)
    {
        (pBuilder->*calls.removeRequest)(shipType, requestingPlayerIndex);
    }
}

namespace
{

IShipBuilder* FindBuilder(Galaxy& galaxy, int shipBuilderID)
{
    // An unknown ID and an entity that builds no ships both give null, and the callers treat the
    // two alike.
    Entity* const pBuilderEntity = galaxy.GetEntityByID(shipBuilderID);
    return pBuilderEntity != nullptr ? pBuilderEntity->GetIShipBuilderPtr() : nullptr;
}

// Pending entries are booked with the active player of this machine, whereas the builder is asked
// about the requesting player index from the command.
IPlayer* GetActivePlayer(Galaxy& galaxy)
{
    Entity* const pPlayer = galaxy.GetPlayerSystem().GetActivePlayer();
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

// What the sent request will take (an add) or give back (a cancel), as the local player sees it now.
Price GetPredictedPrice(const IShipBuilder& builder, int requestingPlayerIndex, const EntityDefName& shipType,
                        bool isAdd, bool isCapitalShip, const IPlayer& player)
{
    const EntityDefName none;
    // GetShipPrice takes a name for each kind of ship, so the kind that is not meant gets the
    // default name.
    const EntityDefName& capitalShipType = isCapitalShip ? shipType : none;
    const EntityDefName& frigateType = isCapitalShip ? none : shipType;
    if (isAdd)
    {
        const CanRequestShipStatus::Enum status =
            isCapitalShip ? builder.GetCanRequestShipStatusForCapitalShip(shipType, requestingPlayerIndex, false, false,
                                                                          false, UISimulationContext::UI)
                          : builder.GetCanRequestShipStatusForFrigate(shipType, requestingPlayerIndex, false, false,
                                                                      false, UISimulationContext::UI);
        return status == CanRequestShipStatus::Ok
                   ? builder.GetShipPrice(capitalShipType, frigateType, requestingPlayerIndex, false)
                   : Price();
    }
    if (isCapitalShip)
    {
        // The first capital ship is free: cancelling the only request before it is built gives nothing back.
        const bool isRefunded =
            player.GetHasBuiltFirstCapitalShip() ||
            builder.GetNumCapitalShipRequests(shipType, requestingPlayerIndex, UISimulationContext::UI) > 1;
        // With no capital ship built yet, cancelling one of two queued requests shows a refund,
        // while cancelling a single one shows a default price.
        return isRefunded ? builder.GetShipPrice(capitalShipType, frigateType, requestingPlayerIndex, true) : Price();
    }
    return builder.GetNumFrigateRequests(shipType, requestingPlayerIndex, UISimulationContext::UI) > 0
               ? builder.GetShipPrice(capitalShipType, frigateType, requestingPlayerIndex, true)
               : Price();
}

} // namespace

void Predict(Galaxy* galaxy, int shipBuilderID, int requestingPlayerIndex, const EntityDefName& shipType, bool isAdd,
             bool isCapitalShip)
{
    // Without an active player nothing is booked. RevertPrediction makes the same test first, so
    // it then removes nothing either.
    IPlayer* const pPlayer = galaxy != nullptr ? GetActivePlayer(*galaxy) : nullptr;
    if (pPlayer == nullptr)
    {
        return;
    }
    IShipBuilder* const pBuilder = FindBuilder(*galaxy, shipBuilderID);
    Price price;
    float supply = 0.0f;
    if (pBuilder != nullptr)
    {
        // The price has to be read before the fake request is added, so that the status and the
        // counts it rests on do not yet include this request.
        price = GetPredictedPrice(*pBuilder, requestingPlayerIndex, shipType, isAdd, isCapitalShip, *pPlayer);
        pBuilder->AddFakeRequest(shipType, requestingPlayerIndex, isAdd, isCapitalShip);
    }
    // A cancel frees the type's supply whether or not the builder still stands.
    if (pBuilder != nullptr || !isAdd)
    {
        // An add without a builder skips this and books a supply of zero, which still leaves an
        // entry for the revert to remove.
        supply = IShipBuilder::GetShipSupplyCost(shipType, requestingPlayerIndex, isCapitalShip);
    }
    // Stocks and used supply move in opposite directions, hence the minus sign in the supply
    // entries below. An add costing 400 credits and 50 supply books -400 credits and +50 used
    // supply; its cancel books +400 and -50.
    const float sign = isAdd ? -1.0f : 1.0f;
    pPlayer->GetPendingResourceEntries(ResourceType::Credits)->AddPending(sign * price.credits);
    pPlayer->GetPendingResourceEntries(ResourceType::Metal)->AddPending(sign * price.metal);
    pPlayer->GetPendingResourceEntries(ResourceType::Crystal)->AddPending(sign * price.crystal);
    PlayerEconomyShipSlots& slots = pPlayer->GetShipSlots();
    if (isCapitalShip)
    {
        slots.pendingSupplySlotsUsedByCapitalShips.AddPending(-sign * supply);
        // Only capital ships have a slot count of their own besides supply, so they book one more
        // entry than frigates do.
        slots.pendingUsedCapitalShipSlots.AddPending(isAdd ? 1 : -1);
    }
    else
    {
        slots.pendingSupplySlotsUsedByFrigates.AddPending(-sign * supply);
    }
}

void RevertPrediction(Galaxy* galaxy, int shipBuilderID, int requestingPlayerIndex, const EntityDefName& shipType,
                      bool isAdd, bool isCapitalShip)
{
    IPlayer* const pPlayer = galaxy != nullptr ? GetActivePlayer(*galaxy) : nullptr;
    if (pPlayer == nullptr)
    {
        return;
    }
    // The builder may be gone by now. Its fake request is then skipped, but the entries below
    // belong to the player and are removed all the same.
    if (IShipBuilder* const pBuilder = FindBuilder(*galaxy, shipBuilderID))
    {
        pBuilder->RemoveFakeRequest(shipType, requestingPlayerIndex, isAdd, isCapitalShip);
    }
    pPlayer->GetPendingResourceEntries(ResourceType::Credits)->RemoveOldest();
    pPlayer->GetPendingResourceEntries(ResourceType::Metal)->RemoveOldest();
    pPlayer->GetPendingResourceEntries(ResourceType::Crystal)->RemoveOldest();
    PlayerEconomyShipSlots& slots = pPlayer->GetShipSlots();
    // The flag has to match the one given to Predict. Otherwise the entries would come off the
    // lists of the other kind of ship and leave this prediction's own behind.
    if (isCapitalShip)
    {
        slots.pendingSupplySlotsUsedByCapitalShips.RemoveOldest();
        slots.pendingUsedCapitalShipSlots.RemoveOldest();
    }
    else
    {
        slots.pendingSupplySlotsUsedByFrigates.RemoveOldest();
    }
}

} // namespace ShipRequestExecution

} // namespace Yarv
