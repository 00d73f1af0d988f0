#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/String/FixedString.h"
#include "Kt/AI/PlayerAISharedDef.h"
#include "Kt/Entity/EntityDefName.h"

#include <cstdint>

namespace Yarv
{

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
class PlayerSetupSlot : public Archivable
{
public:
    static constexpr int MAX_NAME_LENGTH = 50;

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

// The lobby configuration of one game: how it is started and the ten seats.
class PlayerSetup : public Archivable
{
public:
    static constexpr int SLOT_COUNT = 10;

    PlayerSetup() { Reset(); }
    void Reset();

    bool IsHost() const;
    bool IsLoadSavedGameType() const;

    PlayerSetupSlot& GetSlot(int index) { return slots[index]; }
    const PlayerSetupSlot& GetSlot(int index) const { return slots[index]; }

    // A stored slot count other than ten breaks the setup: the archive fails.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    PlayerSetupType::Enum type = PlayerSetupType::Invalid;
    FixedArray<PlayerSetupSlot, SLOT_COUNT> slots;
    int32_t gameType = -1;
    int32_t scenarioFileChecksum = 0;
};

} // namespace Yarv
