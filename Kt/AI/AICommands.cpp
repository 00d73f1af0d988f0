#include "Kt/AI/AICommands.h"

#include "Kt/Command/Types/CreateFleetCommand.h"
#include "Kt/Command/Types/SetCapitalShipUseAbilityCommand.h"
#include "Kt/Command/Types/SetCapitalShipsAttackTargetCommand.h"
#include "Kt/Command/Types/SetCapitalShipsMoveToTargetCommand.h"
#include "Kt/Command/Types/SetCapitalShipsStopCommand.h"
#include "Kt/Command/Types/SetShipsRetreatCommand.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv::AICommands
{

namespace
{

void Execute(Command& command, int playerIndex, Entity* pShip)
{
    command.SetSenderPlayerIndex(playerIndex);
    command.Execute(pShip->GetGalaxy());
}

} // namespace

void MoveTo(int playerIndex, Entity* pShip, Entity* pTarget)
{
    SetCapitalShipsMoveToTargetCommand command;
    command.moverIDs.PushBack(pShip->GetEntityID());
    command.targetID = pTarget->GetEntityID();
    command.stopAllOrders = true;
    Execute(command, playerIndex, pShip);
}

void UseAbility(int playerIndex, Entity* pShip, const EntityDefName& ability, Entity* pTarget, const Vector3& offset)
{
    SetCapitalShipUseAbilityCommand command;
    command.targetterID = pShip->GetEntityID();
    command.targetID = pTarget != nullptr ? pTarget->GetEntityID() : -1;
    command.abilityType = ability;
    command.m_stopAllOrders = true;
    command.m_offset = offset;
    Execute(command, playerIndex, pShip);
}

void Attack(int playerIndex, Entity* pShip, Entity* pTarget)
{
    SetCapitalShipsAttackTargetCommand command;
    command.attackerIDs.PushBack(pShip->GetEntityID());
    command.targetIDs.PushBack(pTarget->GetEntityID());
    command.m_stopAllOrders = true;
    Execute(command, playerIndex, pShip);
}

void Stop(int playerIndex, Entity* pShip)
{
    SetCapitalShipsStopCommand command;
    command.moverIDs.PushBack(pShip->GetEntityID());
    Execute(command, playerIndex, pShip);
}

void Retreat(int playerIndex, Entity* pShip)
{
    SetShipsRetreatCommand command;
    command.moverIDs.PushBack(pShip->GetEntityID());
    Execute(command, playerIndex, pShip);
}

void FormFleet(int playerIndex, const std::vector<Entity*>& ships)
{
    if (ships.empty())
    {
        return;
    }
    // The fleet is led by its best leader (capital ships first, then the frigates that deal the most
    // damage), as a fleet chooses one itself. The members keep within the cohesion range of their
    // leader: led by a bomber, they would stay beside the planet it bombs while the defences that
    // keep it from falling stand out of their reach.
    CreateFleetCommand command;
    command.leaderID = IFleet::GetBestLeader(ships)->GetEntityID();
    for (const Entity* const pShip : ships)
    {
        command.shipIDs.PushBack(pShip->GetEntityID());
    }
    Execute(command, playerIndex, ships.front());
}

} // namespace Yarv::AICommands
