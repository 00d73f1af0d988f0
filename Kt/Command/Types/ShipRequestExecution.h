#pragma once

#include "Kt/Command/CommandEntities.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"

namespace Yarv
{

class Command;
class Galaxy;

// Queuing and cancelling a ship request at a builder, the same for capital ships and frigates but
// for the builder's calls of each kind.
namespace ShipRequestExecution
{

struct BuilderCalls
{
    CanRequestShipStatus::Enum (IShipBuilder::*getCanRequestStatus)(const EntityDefName&, int, bool, bool, bool,
                                                                    UISimulationContext) const;
    void (IShipBuilder::*addRequest)(const EntityDefName&, int);
    int (IShipBuilder::*getNumRequests)(const EntityDefName&, int, UISimulationContext) const;
    void (IShipBuilder::*removeRequest)(const EntityDefName&, int);
    // Whether the requester's race builds ships of the type.
    CommandEntities::RaceBuildableTest isBuildableByRace;
};

extern const BuilderCalls capitalShipCalls;
extern const BuilderCalls frigateCalls;

// Queues (isAdd) or cancels one request for the sender at the builder. A payload naming another
// player as the requester is dropped, and so is a request for a type the sender's race does not
// build, a request the builder refuses (no factory, research, slots or resources) or a cancel of a
// request that is not queued.
void Execute(Galaxy* galaxy, const Command& command, int shipBuilderID, int requestingPlayerIndex,
             const EntityDefName& shipType, bool isAdd, const BuilderCalls& calls);

// On the machine that sends the request: the builder counts it at once (a fake request), and the
// local player's stocks, supply and capital ship slots show what it will take or give back. Every
// prediction appends its entries even without a builder, so that its revert takes the oldest ones.
void Predict(Galaxy* galaxy, int shipBuilderID, int requestingPlayerIndex, const EntityDefName& shipType, bool isAdd,
             bool isCapitalShip);
// Just before the request executes there: the entries of its prediction go.
void RevertPrediction(Galaxy* galaxy, int shipBuilderID, int requestingPlayerIndex, const EntityDefName& shipType,
                      bool isAdd, bool isCapitalShip);

} // namespace ShipRequestExecution

} // namespace Yarv
