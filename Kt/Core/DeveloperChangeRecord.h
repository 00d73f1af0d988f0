#pragma once

#include "Engine/Archive/Archivable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Yarv
{

// What a change of the developer menu did to a running game.
namespace DeveloperChangeKind
{
enum Enum
{
    Invalid = -1,
    // A developer switch by its menu name set to value (1 on, 0 off).
    Switch = 0,
    // A switch of the running galaxy (value: the switch, name unused) set to the state in flag.
    SimulationSwitch,
    // "All Entities Detected" set to value, every well marked detected when it turns on.
    AllEntitiesDetected,
    SetupQuickPlay,
    // Every other player's regard of the player changes by amount.
    Relationship,
    // The envoy regard between the player and every other grows (value 1) or shrinks (0).
    EnvoyBonus,
    GiveQuest,
    // A pace of the game (value: GalaxyPaceOption) steps forward (flag 1) or back (0).
    Pace,
    // Every seat in use is given something (value: which gift).
    GiftAllPlayers,
    ActivePlayerIsAI,
    ChangeRace,
    // The player's look (value) steps forward (flag 1) or back (0).
    PlayerLook,
    // An action (value) on each entity of the list.
    SelectedEntities,
    KillAllPirates,
    SpawnPirateRaid,
    // A ship of the definition in name for the player at the well first in the list (value: its
    // kind).
    SpawnShip,
    Count,
};
} // namespace DeveloperChangeKind

// One change of the developer menu, as a record keeps it: everything it read of the machine that
// made it (the local player, the selection, a random pick) is written down, so that playing it
// back does the same on any machine.
struct DeveloperChangeEntry
{
    static constexpr int MAX_NAME_SIZE = 80;
    static constexpr int MAX_ENTITIES = 1000;

    // The tick before which it was made.
    int32_t tick = 0;
    int32_t kind = DeveloperChangeKind::Invalid;
    int32_t value = 0;
    int32_t flag = 0;
    float amount = 0.0f;
    // The player it was made for: the local player then, or the one chosen.
    int32_t playerIndex = -1;
    std::wstring name;
    std::vector<int32_t> entityIds;
};

// The developer switches on at a record's start and the changes of the developer menu made while it
// was recorded, in the order made. A record keeps them after its commands; a record made before
// they were kept has none and plays back with the machine's own switches.
class DeveloperChangeRecord : public Archivable
{
public:
    static constexpr int MAX_SWITCHES = 64;
    static constexpr int MAX_CHANGES = 100000;

    void Clear();
    // The switches' names, as the developer menu names them.
    std::vector<std::wstring> switchesOnAtStart;
    std::vector<DeveloperChangeEntry> changes;

    // A record with a count beyond its bounds, a kind it does not know or a name too long marks the
    // archive failed.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

} // namespace Yarv
