#pragma once

#include <cstdint>

namespace Yarv
{

class Command;

// How a sent command travels, by its kind.
enum class CommandCategory : int32_t
{
    Invalid = -1,
    // Sent by the host's game server to every joined machine; executes on arrival.
    HostToAll = 0,
    // Sent to the host; executes on the host on arrival.
    ClientToHost = 1,
    // Sent to the host, which sends it on to every machine, its sender's included.
    Relayed = 2,
    // Sent to the host, queued for its next turn, executed by every machine at the turn's tick.
    Simulation = 3,
};

// What the receiver of a command does with it.
enum class ReceiveAction : int32_t
{
    Invalid = -1,
    ExecuteNow = 0,
    ResendToAll = 1,
    Queue = 2,
};

// The 55 kinds of command. The ids are on the wire and in records: never renumber them.
namespace CommandID
{

constexpr int32_t START_GAME = 0;
constexpr int32_t UPDATE_SIMULATION = 1;
constexpr int32_t CHANGE_PLAYER_SETUP_SLOT = 2;
constexpr int32_t CHANGE_CLIENT_PLAYER_SETUP_TYPE = 3;
constexpr int32_t SET_GALAXY_CREATION_INFO = 4;
constexpr int32_t UPDATE_GAME_SERVER_MIGRATION = 5;
constexpr int32_t UPDATE_PLAYER_CLIENT_INFO = 6;
constexpr int32_t TOGGLE_PAUSED_MESSAGE = 7;
constexpr int32_t SIMULATION_UPDATED = 8;
constexpr int32_t REQUEST_CHANGE_PLAYER_SETUP_SLOT = 9;
constexpr int32_t TOGGLE_PAUSED = 10;
constexpr int32_t LOBBY_CHAT_MESSAGE = 11;
constexpr int32_t IN_GAME_PLAYER_DISCONNECTED = 12;
constexpr int32_t SAVE_GAME = 13;
constexpr int32_t IN_GAME_CHAT_MESSAGE = 14;
constexpr int32_t REQUEST_ALLIANCE_CHANGE = 15;
constexpr int32_t ADD_REMOVE_PLANET_MODULE = 16;
constexpr int32_t RENAME_ENTITY = 17;
constexpr int32_t ADD_RESEARCH_UPGRADE = 18;
constexpr int32_t REMOVE_RESEARCH_UPGRADE = 19;
constexpr int32_t ADD_CAPITAL_SHIP_REQUEST = 20;
constexpr int32_t REMOVE_CAPITAL_SHIP_REQUEST = 21;
constexpr int32_t ADD_FRIGATE_REQUEST = 22;
constexpr int32_t REMOVE_FRIGATE_REQUEST = 23;
constexpr int32_t INCREASE_CAPITAL_ABILITY_LEVEL = 24;
constexpr int32_t SET_CAPITAL_SHIP_USE_ABILITY = 25;
constexpr int32_t SET_CAPITAL_SHIPS_ATTACK_TARGET = 26;
constexpr int32_t SET_CAPITAL_SHIPS_MOVE_TO_TARGET = 27;
constexpr int32_t SET_CAPITAL_SHIPS_STOP = 28;
constexpr int32_t SET_ABILITY_AUTO_CAST = 29;
constexpr int32_t TOGGLE_CAPITAL_SHIP_ITEM = 30;
constexpr int32_t TOGGLE_SCUTTLE_CAPITAL_SHIP = 31;
constexpr int32_t TRADE_RESOURCE = 32;
constexpr int32_t CHANGE_CAPITAL_SHIP_QUEUED_PURCHASED_LEVEL = 33;
constexpr int32_t CHANGE_PLAYER_BOUNTY = 34;
constexpr int32_t CHANGE_SQUAD_REQUEST = 35;
constexpr int32_t CHANGE_PLANET_UPGRADE_QUEUED_LEVEL = 36;
constexpr int32_t CHANGE_MARKET = 37;
constexpr int32_t LAUNCH_OR_DOCK_SQUAD = 38;
constexpr int32_t MOVE_TO_RALLY_POINT = 39;
constexpr int32_t PING = 40;
constexpr int32_t PING_ALLY_REQUEST = 41;
constexpr int32_t CHANGE_AUTO_ATTACK_RANGE = 42;
constexpr int32_t CHANGE_COHESION_RANGE = 43;
constexpr int32_t TOGGLE_AUTO_ATTACK = 44;
constexpr int32_t TOGGLE_AUTO_JOIN_FLEET = 45;
constexpr int32_t SET_GROUP_HYPERSPACE_STATE = 46;
constexpr int32_t SYNC_ERROR_DETECTED = 47;
constexpr int32_t SET_SHIPS_RETREAT = 48;
constexpr int32_t CREATE_FLEET = 49;
constexpr int32_t DISBAND_FLEET = 50;
constexpr int32_t CHANGE_STAR_BASE_UPGRADE_QUEUE = 51;
constexpr int32_t SEND_QUEST = 52;
constexpr int32_t PLAYER_CHANGE_RESOURCE = 53;
constexpr int32_t RESPOND_TO_MISSION = 54;

constexpr int32_t COUNT = 55;

inline bool IsValid(int32_t id)
{
    return id >= 0 && id < COUNT;
}

// The kind's name, for logs and the network overlay; an unknown id is reported and gives null.
const wchar_t* GetName(int32_t id);
// An unknown id is reported and gives Invalid.
CommandCategory GetCategory(int32_t id);
// A new command of the kind with its defaults, owned by the caller; an unknown id is reported and
// gives null.
Command* CreateCommand(int32_t id);

} // namespace CommandID

} // namespace Yarv
