#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Kt/AI/PlayerAISharedDef.h"
#include "Kt/Entity/EntityDefName.h"

#include <cstdint>

namespace Yarv
{

class GalaxySetup;
class RandomStream;

namespace PlayerSetupSlotStatus
{

enum Enum : int32_t
{
    Available = 0,
    AvailableForFriend = 1,
    Human = 2,
    AI = 3,
    Closed = 4,
    Count
};

inline bool IsAvailable(Enum status)
{
    return status == Available || status == AvailableForFriend;
}

} // namespace PlayerSetupSlotStatus

namespace PlayerAIDifficulty
{

enum Enum : int32_t
{
    Easy,
    Medium,
    Hard,
    Unfair,
    Nightmare,
    Impossible,
    Count
};

// Null, after the assertion, outside the range.
const wchar_t* ToString(Enum difficulty);
const wchar_t* GetStringID(Enum difficulty);

} // namespace PlayerAIDifficulty

namespace PlayerAIStyle
{

const wchar_t* GetStringID(Enum style);

} // namespace PlayerAIStyle

namespace PlayerSetupType
{

enum Enum : int32_t
{
    Invalid = -1,
    SinglePlayerTutorial,
    SinglePlayerSkirmish,
    SinglePlayerGalaxyTest,
    SinglePlayerLoadSavedGame,
    SinglePlayerLoadRecordedGame,
    MultiPlayerLANHostSkirmish,
    MultiPlayerLANClientSkirmish,
    MultiPlayerLANHostLoadSavedGame,
    MultiPlayerLANClientLoadSavedGame,
    MultiPlayerQelHostSkirmish,
    MultiPlayerQelClientSkirmish,
    MultiPlayerQelHostLoadSavedGame,
    MultiPlayerQelClientLoadSavedGame,
    MultiPlayerQelHostMatchedGame,
    MultiPlayerQelClientMatchedGame,
    Count
};

} // namespace PlayerSetupType

// Computer-player tuning by difficulty; a value outside the range is asserted and reads the
// neutral value.
float GetAIPlanetIncomeScalar(PlayerAIDifficulty::Enum difficulty);
float GetAIResourceIncomeScalar(PlayerAIDifficulty::Enum difficulty);
float GetAITreatyStrengthRatio(PlayerAIDifficulty::Enum difficulty);
float GetAIPlayerScale(PlayerAIDifficulty::Enum difficulty);
float GetAIQuestCreditShare(PlayerAIDifficulty::Enum difficulty);
float GetAICapitalShipLevelBonus(PlayerAIDifficulty::Enum difficulty);
float GetAIStarBaseUpgradePointBonus(PlayerAIDifficulty::Enum difficulty);
bool GetAIPlanetModuleFlag(PlayerAIDifficulty::Enum difficulty);
float GetAIMarketWaitSeconds(PlayerAIDifficulty::Enum difficulty);
float GetAIRelationshipScale(PlayerAIDifficulty::Enum difficulty);
float GetAIBonusShare(PlayerAIDifficulty::Enum difficulty);

// One lobby seat: who plays normal player index i, with which race, team and looks.
class PlayerSetupSlot final : public Archivable
{
public:
    static constexpr int MAX_NAME_LENGTH = 50;
    // Theme and picture indices run from 0 to this; the groups take them modulo their size.
    static constexpr int32_t MAX_LOOK_INDEX = 100;

    // A theme or picture index from a peer or a file, brought into 0 ... MAX_LOOK_INDEX.
    static int32_t BoundLookIndex(int32_t index)
    {
        return index < 0 ? 0 : (index > MAX_LOOK_INDEX ? MAX_LOOK_INDEX : index);
    }

    PlayerSetupSlot() = default;
    // Every field to its initial value, the team to the slot's own index.
    void Reset(int slotIndex);

    bool IsInUse() const { return status == PlayerSetupSlotStatus::Human || status == PlayerSetupSlotStatus::AI; }
    // The seat of this machine's user: with a connected client, the client's network player id
    // (never 0); without one, any human seat.
    bool IsLocalPlayer(int32_t connectedNetworkPlayerID) const
    {
        return connectedNetworkPlayerID != 0 ? networkPlayerID == connectedNetworkPlayerID
                                             : status == PlayerSetupSlotStatus::Human;
    }
    void SetCanBeAvailable(bool isAvailable);
    bool IsHuman() const { return status == PlayerSetupSlotStatus::Human; }
    bool IsHumanOrAI() const { return IsInUse(); }
    // A network player takes the seat.
    void SetHuman(int32_t playerNetworkID);
    void SetAI() { status = PlayerSetupSlotStatus::AI; }
    // This machine's user takes the seat, with its name and look.
    void SetHumanLocal(const wchar_t* localName, int32_t localThemeIndex, int32_t localPictureIndex);
    void ClearNetworkPlayerID() { networkPlayerID = 0; }
    // A team is 0 or more.
    void SetTeamIndex(int32_t team);
    // "<name> Status:<status> PlayerId:<network id>", for log lines.
    FixedString<128> ToString() const;
    // The race the seat asks for; a random race is drawn from the selectable races with the
    // lobby's stream.
    void SetRace(const EntityDefName& race, bool isRandom, RandomStream& lobbyStream);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    bool canBeAvailable = true;
    PlayerSetupSlotStatus::Enum status = PlayerSetupSlotStatus::Available;
    PlayerSetupSlotStatus::Enum defaultAvailableStatus = PlayerSetupSlotStatus::Available;
    int32_t networkPlayerID = 0;
    FixedString<MAX_NAME_LENGTH + 1> name;
    EntityDefName actualRace;
    EntityDefName raceIfNotRandom;
    bool isRaceRandom = true;
    bool isReadyToStart = false;
    int32_t colorIndex = 0;
    int32_t themeIndex = 0;
    int32_t pictureIndex = 0;
    int32_t teamIndex = -1;
    PlayerAIDifficulty::Enum aiDifficulty = PlayerAIDifficulty::Medium;
    PlayerAIStyle::Enum aiStyle = PlayerAIStyle::Random;
};

// Which fields of one seat the local user may change in the lobby, and what the status and colour
// controls may offer.
struct PlayerSetupSlotEditRules
{
    bool isAvailable = false;
    bool isUsed = false;
    bool canChangeRace = false;
    bool canChangeStatus = false;
    bool canChangeReady = false;
    bool isHuman = false;
    bool canChangeTeam = false;
    bool canChangeTheme = false;
    bool showAIDifficulty = false;
    bool canChangeAIDifficulty = false;
    bool showAIStyle = false;
    bool canChangeAIStyle = false;
    bool isOnlineHuman = false;
    FixedVector<PlayerSetupSlotStatus::Enum, PlayerSetupSlotStatus::Count> allowedStatuses;
    FixedVector<int32_t, 10> freeColors;
};

// The lobby configuration of one game: how it is started and the ten seats.
//
// Who is local: with a connected client, the seat of its network player id (never 0); without
// one, any human seat. Callers pass the connected id, 0 when not connected.
class PlayerSetup final : public Archivable
{
public:
    static constexpr int SLOT_COUNT = 10;
    static constexpr int MAX_UNIQUE_NAME_LENGTH = 20;

    // Seats in a fixed order, so that a setup built in code is the same everywhere.
    PlayerSetup() { Reset(); }
    void Reset();
    // The lobby's reset: every seat available and falling back to defaultAvailableStatus when its
    // player leaves, the colours shuffled, random theme and picture indices and a random selectable
    // race in every seat, all from the lobby's own stream (never the simulation's).
    void Reset(RandomStream& lobbyStream,
               PlayerSetupSlotStatus::Enum defaultAvailableStatus = PlayerSetupSlotStatus::Available);

    // One set-up per way of starting a game. Each resets the lobby first.
    // A new single-player game: the local player takes a free seat with its look, and a computer
    // player every other seat the map holds.
    void SetUpSinglePlayerSkirmish(const GalaxySetup& galaxySetup, const wchar_t* localName, int32_t themeIndex,
                                   int32_t pictureIndex, int32_t colorIndex, RandomStream& lobbyStream);
    // The same on the randomizer's test map, whatever number of seats it holds.
    void SetUpGalaxyTest(const wchar_t* localName, int32_t themeIndex, int32_t pictureIndex, int32_t colorIndex,
                         RandomStream& lobbyStream);
    // A saved single-player game: the saved seats; the human of the local name stays human and
    // every other human seat becomes a computer player (seat 0 is the local human when no saved
    // human has the name).
    void SetUpLoadSavedGame(const PlayerSetup& savedSetup, const wchar_t* localName);
    void SetUpLoadRecordedGame(const PlayerSetup& recordedSetup);
    // A hosted network game (LAN or online): the map's seats wait with defaultAvailableStatus.
    void SetUpHostSkirmish(PlayerSetupType::Enum hostType, const GalaxySetup& galaxySetup,
                           PlayerSetupSlotStatus::Enum defaultAvailableStatus, RandomStream& lobbyStream);
    // A hosted saved network game: the saved seats, each saved human's seat waiting for its player.
    void SetUpHostLoadSavedGame(PlayerSetupType::Enum hostType, const PlayerSetup& savedSetup,
                                PlayerSetupSlotStatus::Enum defaultAvailableStatus, RandomStream& lobbyStream);
    // The map decides the seats: as many open with the status as it holds players (at least one),
    // the others closed, and the teams it gives its players.
    void ApplyGalaxySetup(const GalaxySetup& galaxySetup, PlayerSetupSlotStatus::Enum status);
    // A theme (picture) index of the seat's race's group that no other seat in use shows; a random
    // value 0 ... 100 when the race has no such group or every index is taken.
    int PickRandomThemeIndex(int slotIndex, RandomStream& lobbyStream) const;
    int PickRandomPictureIndex(int slotIndex, RandomStream& lobbyStream) const;

    bool IsHost() const;
    bool IsLoadSavedGameType() const;

    PlayerSetupSlot& GetSlot(int index) { return slots[index]; }
    const PlayerSetupSlot& GetSlot(int index) const { return slots[index]; }

    PlayerSetupSlotEditRules GetSlotEditRules(int slotIndex, int32_t connectedNetworkPlayerID) const;
    // Gives the slot the wanted colour: the slot holding it takes the slot's own colour in exchange,
    // unless it is a human's, in which case nothing changes. The colours stay a permutation.
    void SwapColor(int slotIndex, int32_t colorIndex);
    // The seat a joining player takes: by exact name when given, else the first open seat of the
    // team with the most open seats (the lowest team on a tie); -1 when none is open.
    int FindSlotForJoiningPlayer(const wchar_t* name, bool isFriendAllowed) const;
    // The name as given (a seat's name holds up to 50 characters) when no human seat holds it in any
    // case; else the name cut to make room for an appended counter, at most 20 characters in all.
    FixedString<PlayerSetupSlot::MAX_NAME_LENGTH + 1> MakeUniqueName(const wchar_t* name) const;
    int FindSlotByNetworkPlayerID(int32_t networkPlayerID) const;
    int FindSlotOfLocalPlayer(int32_t connectedNetworkPlayerID) const;
    bool CanStartGame() const;
    // At the start nobody waits for a seat: open seats are closed, or in a loaded game given to the
    // computer, whose player the save holds.
    void CloseAvailableSlots();
    // The host's side of a player joining and leaving; the commands that tell the clients are sent
    // by the caller.
    int OnPlayerJoined(const wchar_t* name, bool isFriendAllowed, int32_t networkPlayerID, int32_t themeIndex,
                       int32_t pictureIndex, int32_t colorIndex);
    int OnPlayerLeft(int32_t networkPlayerID);
    // Every machine: the seat takes the host's slot; its colour by swap.
    void OnChangePlayerSetupSlotCommand(int slotIndex, const PlayerSetupSlot& slot);

    // A stored slot count other than ten breaks the setup: the archive fails.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    void SeatLocalPlayerAndComputers(const wchar_t* localName, int32_t themeIndex, int32_t pictureIndex,
                                     int32_t colorIndex, RandomStream& lobbyStream);

public:
    PlayerSetupType::Enum type = PlayerSetupType::Invalid;
    FixedArray<PlayerSetupSlot, SLOT_COUNT> slots;
    int32_t gameType = -1;
    int32_t scenarioFileChecksum = 0;
};

} // namespace Yarv
