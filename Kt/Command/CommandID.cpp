/*
 * Maps a command id to its log name, its category and a function that creates an empty command of
 * that kind. One constant table holds all three, and the lookups index it directly by id after a
 * range check. The command system asks for the category to decide how a command travels and what
 * its receiver does, then creates the object and loads the payload into it. A new kind therefore
 * needs its id, a larger COUNT and a row at the matching place in the table.
 */
#include "Kt/Command/CommandID.h"

#include "Engine/Debug/Report.h"
#include "Kt/Command/Types/AddCapitalShipRequestCommand.h"
#include "Kt/Command/Types/AddFrigateRequestCommand.h"
#include "Kt/Command/Types/AddRemovePlanetModuleCommand.h"
#include "Kt/Command/Types/AddResearchUpgradeCommand.h"
#include "Kt/Command/Types/ChangeAutoAttackRangeCommand.h"
#include "Kt/Command/Types/ChangeCapitalShipQueuedPurchasedLevelCommand.h"
#include "Kt/Command/Types/ChangeClientPlayerSetupTypeCommand.h"
#include "Kt/Command/Types/ChangeCohesionRangeCommand.h"
#include "Kt/Command/Types/ChangeMarketCommand.h"
#include "Kt/Command/Types/ChangePlanetUpgradeQueuedLevelCommand.h"
#include "Kt/Command/Types/ChangePlayerBountyCommand.h"
#include "Kt/Command/Types/ChangePlayerSetupSlotCommand.h"
#include "Kt/Command/Types/ChangeSquadRequestCommand.h"
#include "Kt/Command/Types/ChangeStarBaseUpgradeQueueCommand.h"
#include "Kt/Command/Types/CreateFleetCommand.h"
#include "Kt/Command/Types/DisbandFleetCommand.h"
#include "Kt/Command/Types/InGameChatMessageCommand.h"
#include "Kt/Command/Types/InGamePlayerDisconnectedCommand.h"
#include "Kt/Command/Types/IncreaseCapitalAbilityLevelCommand.h"
#include "Kt/Command/Types/LaunchOrDockSquadCommand.h"
#include "Kt/Command/Types/LobbyChatMessageCommand.h"
#include "Kt/Command/Types/MoveToRallyPointCommand.h"
#include "Kt/Command/Types/PingAllyRequestCommand.h"
#include "Kt/Command/Types/PingCommand.h"
#include "Kt/Command/Types/PlayerChangeResourceCommand.h"
#include "Kt/Command/Types/RemoveCapitalShipRequestCommand.h"
#include "Kt/Command/Types/RemoveFrigateRequestCommand.h"
#include "Kt/Command/Types/RemoveResearchUpgradeCommand.h"
#include "Kt/Command/Types/RenameEntityCommand.h"
#include "Kt/Command/Types/RequestAllianceChangeCommand.h"
#include "Kt/Command/Types/RequestChangePlayerSetupSlotCommand.h"
#include "Kt/Command/Types/RespondToMissionCommand.h"
#include "Kt/Command/Types/SaveGameCommand.h"
#include "Kt/Command/Types/SendQuestCommand.h"
#include "Kt/Command/Types/SetAbilityAutoCastCommand.h"
#include "Kt/Command/Types/SetCapitalShipUseAbilityCommand.h"
#include "Kt/Command/Types/SetCapitalShipsAttackTargetCommand.h"
#include "Kt/Command/Types/SetCapitalShipsMoveToTargetCommand.h"
#include "Kt/Command/Types/SetCapitalShipsStopCommand.h"
#include "Kt/Command/Types/SetGalaxyCreationInfoCommand.h"
#include "Kt/Command/Types/SetGroupHyperspaceStateCommand.h"
#include "Kt/Command/Types/SetShipsRetreatCommand.h"
#include "Kt/Command/Types/SimulationUpdatedCommand.h"
#include "Kt/Command/Types/StartGameCommand.h"
#include "Kt/Command/Types/SyncErrorDetectedCommand.h"
#include "Kt/Command/Types/ToggleAutoAttackCommand.h"
#include "Kt/Command/Types/ToggleAutoJoinFleetCommand.h"
#include "Kt/Command/Types/ToggleCapitalShipItemCommand.h"
#include "Kt/Command/Types/TogglePausedCommand.h"
#include "Kt/Command/Types/TogglePausedMessageCommand.h"
#include "Kt/Command/Types/ToggleScuttleCapitalShipCommand.h"
#include "Kt/Command/Types/TradeResourceCommand.h"
#include "Kt/Command/Types/UpdateGameServerMigrationCommand.h"
#include "Kt/Command/Types/UpdatePlayerClientInfoCommand.h"
#include "Kt/Command/Types/UpdateSimulationCommand.h"

namespace Yarv
{

namespace
{

// One row of the table. It holds no id of its own: the row's position is the id, so nothing in a
// row can reveal that it stands in the wrong place.
struct CommandKind
{
    // A string literal that lives as long as the program, so callers may keep the pointer and
    // never free it.
    const wchar_t* name;
    // Decides the route in CommandSystem::SendCommand and the action in
    // CommandSystem::GetReceiveAction. Changing it changes both ends at once, so machines that
    // play together must agree on it.
    CommandCategory category;
    // A plain function pointer, because C++ cannot take the address of a constructor. Each row
    // points to its own instance of the Create template.
    Command* (*create)();
};

// Gives every command type a creator with one common signature, so that they fit in the same table
// column. T must derive from Command and have a constructor that needs no arguments, or its row
// does not compile.
template <typename T>
Command* Create()
{
    // Allocated with new because the command outlives this call: the receiver deletes it after
    // executing it, or hands it on to the queue of pending commands.
    return new T();
}

// Rows stand in the order of the ids in CommandID.h: STARTGAME is row 0, SIMULATIONUPDATED row 8,
// LOBBYCHATMESSAGE row 11 and RespondToMission row 54. Swapping two rows still compiles, but a
// message would then be loaded as the wrong type. One row too many does not compile. One too few
// does: the last entry is filled with zeros, which means a null name, the category HostToAll (its
// value is 0) and a null creator that would crash when called.
const CommandKind KINDS[CommandID::COUNT] = {
    {L"STARTGAME", CommandCategory::HostToAll, &Create<StartGameCommand>},
    {L"UPDATESIMULATION", CommandCategory::HostToAll, &Create<UpdateSimulationCommand>},
    {L"ChangePlayerSetupSlot", CommandCategory::HostToAll, &Create<ChangePlayerSetupSlotCommand>},
    {L"ChangeClientPlayerSetupType", CommandCategory::HostToAll, &Create<ChangeClientPlayerSetupTypeCommand>},
    {L"SetGalaxyCreationInfo", CommandCategory::HostToAll, &Create<SetGalaxyCreationInfoCommand>},
    {L"UpdateGameServerMigration", CommandCategory::HostToAll, &Create<UpdateGameServerMigrationCommand>},
    {L"UpdatePlayerClientInfo", CommandCategory::HostToAll, &Create<UpdatePlayerClientInfoCommand>},
    {L"TogglePausedMessage", CommandCategory::HostToAll, &Create<TogglePausedMessageCommand>},
    {L"SIMULATIONUPDATED", CommandCategory::ClientToHost, &Create<SimulationUpdatedCommand>},
    {L"RequestChangePlayerSetupSlot", CommandCategory::ClientToHost, &Create<RequestChangePlayerSetupSlotCommand>},
    {L"TogglePaused", CommandCategory::ClientToHost, &Create<TogglePausedCommand>},
    {L"LOBBYCHATMESSAGE", CommandCategory::Relayed, &Create<LobbyChatMessageCommand>},
    {L"InGamePlayerDisconnected", CommandCategory::Simulation, &Create<InGamePlayerDisconnectedCommand>},
    {L"SAVEGAME", CommandCategory::Simulation, &Create<SaveGameCommand>},
    {L"INGAMECHATMESSAGE", CommandCategory::Simulation, &Create<InGameChatMessageCommand>},
    {L"REQUESTALLIANCECHANGE", CommandCategory::Simulation, &Create<RequestAllianceChangeCommand>},
    {L"ADDREMOVEPLANETMODULE", CommandCategory::Simulation, &Create<AddRemovePlanetModuleCommand>},
    {L"RENAMEENTITY", CommandCategory::Simulation, &Create<RenameEntityCommand>},
    {L"ADDRESEARCHUPGRADE", CommandCategory::Simulation, &Create<AddResearchUpgradeCommand>},
    {L"REMOVERESEARCHUPGRADE", CommandCategory::Simulation, &Create<RemoveResearchUpgradeCommand>},
    {L"ADDCAPITALSHIPREQUEST", CommandCategory::Simulation, &Create<AddCapitalShipRequestCommand>},
    {L"REMOVECAPITALSHIPREQUEST", CommandCategory::Simulation, &Create<RemoveCapitalShipRequestCommand>},
    {L"ADDFRIGATEREQUEST", CommandCategory::Simulation, &Create<AddFrigateRequestCommand>},
    {L"REMOVEFRIGATEREQUEST", CommandCategory::Simulation, &Create<RemoveFrigateRequestCommand>},
    {L"INCREASECAPITALABILITYLEVEL", CommandCategory::Simulation, &Create<IncreaseCapitalAbilityLevelCommand>},
    {L"SETCAPITALSHIPUSEABILITY", CommandCategory::Simulation, &Create<SetCapitalShipUseAbilityCommand>},
    {L"SETCAPITALSHIPSATTACKTARGET", CommandCategory::Simulation, &Create<SetCapitalShipsAttackTargetCommand>},
    {L"SETCAPITALSHIPSMOVETOTARGET", CommandCategory::Simulation, &Create<SetCapitalShipsMoveToTargetCommand>},
    {L"SETCAPITALSHIPSSTOP", CommandCategory::Simulation, &Create<SetCapitalShipsStopCommand>},
    {L"SetAbilityAutoCast", CommandCategory::Simulation, &Create<SetAbilityAutoCastCommand>},
    {L"TOGGLECAPITALSHIPITEM", CommandCategory::Simulation, &Create<ToggleCapitalShipItemCommand>},
    {L"TOGGLESCUTTLECAPITALSHIP", CommandCategory::Simulation, &Create<ToggleScuttleCapitalShipCommand>},
    {L"TRADERESOURCE", CommandCategory::Simulation, &Create<TradeResourceCommand>},
    {L"ChangeCapitalShipQueuedPurchasedLevel", CommandCategory::Simulation,
     &Create<ChangeCapitalShipQueuedPurchasedLevelCommand>},
    {L"ChangePlayerBounty", CommandCategory::Simulation, &Create<ChangePlayerBountyCommand>},
    {L"ChangeSquadRequest", CommandCategory::Simulation, &Create<ChangeSquadRequestCommand>},
    {L"ChangePlanetUpgradeQueuedLevel", CommandCategory::Simulation, &Create<ChangePlanetUpgradeQueuedLevelCommand>},
    {L"ChangeMarket", CommandCategory::Simulation, &Create<ChangeMarketCommand>},
    {L"LaunchOrDockSquad", CommandCategory::Simulation, &Create<LaunchOrDockSquadCommand>},
    {L"MoveToRallyPoint", CommandCategory::Simulation, &Create<MoveToRallyPointCommand>},
    {L"Ping", CommandCategory::Simulation, &Create<PingCommand>},
    {L"PingAllyRequest", CommandCategory::Simulation, &Create<PingAllyRequestCommand>},
    {L"ChangeAutoAttackRange", CommandCategory::Simulation, &Create<ChangeAutoAttackRangeCommand>},
    {L"ChangeCohesionRange", CommandCategory::Simulation, &Create<ChangeCohesionRangeCommand>},
    {L"ToggleAutoAttack", CommandCategory::Simulation, &Create<ToggleAutoAttackCommand>},
    {L"ToggleAutoJoinFleet", CommandCategory::Simulation, &Create<ToggleAutoJoinFleetCommand>},
    {L"SetGroupHyperspaceState", CommandCategory::Simulation, &Create<SetGroupHyperspaceStateCommand>},
    {L"SyncErrorDetected", CommandCategory::Simulation, &Create<SyncErrorDetectedCommand>},
    {L"SetShipsRetreat", CommandCategory::Simulation, &Create<SetShipsRetreatCommand>},
    {L"CreateFleet", CommandCategory::Simulation, &Create<CreateFleetCommand>},
    {L"DisbandFleet", CommandCategory::Simulation, &Create<DisbandFleetCommand>},
    {L"ChangeStarBaseUpgradeQueue", CommandCategory::Simulation, &Create<ChangeStarBaseUpgradeQueueCommand>},
    {L"SendQuest", CommandCategory::Simulation, &Create<SendQuestCommand>},
    {L"PlayerChangeResource", CommandCategory::Simulation, &Create<PlayerChangeResourceCommand>},
    {L"RespondToMission", CommandCategory::Simulation, &Create<RespondToMissionCommand>},
};

} // namespace

namespace CommandID
{

// Callers that print the name with %s must pass a valid id, since an unknown one gives null.
// ReceiveCommand checks the id from a message before it asks for the name.
const wchar_t* GetName(int32_t id)
{
    // The range check has to come before the index: the id is signed, so -1 would read in front of
    // the table and 55 just behind it.
    if (!IsValid(id))
    {
        // An unknown id here is a mistake of the calling code, not of a peer, so it is reported as
        // an assertion. Ids from the wire are tested with IsValid first.
        ASSERT(false);
        return nullptr;
    }
    return KINDS[id].name;
}

// SendCommand and ReceiveCommand both start from this answer, so sender and receiver derive the
// route and the action from the same row.
CommandCategory GetCategory(int32_t id)
{
    if (!IsValid(id))
    {
        ASSERT(false);
        // Invalid is -1 and matches no row. SendCommand sends nothing for it, and GetReceiveAction
        // turns it into an invalid action.
        return CommandCategory::Invalid;
    }
    return KINDS[id].category;
}

// The object holds only its defaults until the caller loads the payload into it; the sender is set
// separately, from the message header or the connection.
Command* CreateCommand(int32_t id)
{
    if (!IsValid(id))
    {
        ASSERT(false);
        // Returned before the creator is reached, so the caller has nothing to delete.
        return nullptr;
    }
    // Calls through the row's function pointer. Id 40, for example, runs Create<PingCommand> and
    // returns the new object as a Command pointer.
    return KINDS[id].create();
}

} // namespace CommandID

} // namespace Yarv
