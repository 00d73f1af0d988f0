#include "Kt/Player/PlayerSetup.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"

namespace Yarv
{

namespace
{

struct NameAndID
{
    const wchar_t* name;
    const wchar_t* stringID;
};

constexpr NameAndID DIFFICULTY_NAMES[PlayerAIDifficulty::Count] = {
    {L"Easy", L"IDS_PLAYERAIDIFFICULTY_EASY"},           {L"Medium", L"IDS_PLAYERAIDIFFICULTY_MEDIUM"},
    {L"Hard", L"IDS_PLAYERAIDIFFICULTY_HARD"},           {L"Unfair", L"IDS_PLAYERAIDIFFICULTY_UNFAIR"},
    {L"Nightmare", L"IDS_PLAYERAIDIFFICULTY_NIGHTMARE"}, {L"Impossible", L"IDS_PLAYERAIDIFFICULTY_IMPOSSIBLE"},
};

// The names of the styles are the computer players' own; these are their texts.
constexpr NameAndID STYLE_NAMES[PlayerAIStyle::Count] = {
    {L"Random", L"IDS_PLAYERAISTYLE_RANDOM"},       {L"Aggressive", L"IDS_PLAYERAISTYLE_AGGRESSIVE"},
    {L"Defensive", L"IDS_PLAYERAISTYLE_DEFENSIVE"}, {L"Research", L"IDS_PLAYERAISTYLE_RESEARCH"},
    {L"Economic", L"IDS_PLAYERAISTYLE_ECONOMIC"},
};

template <int N>
const NameAndID* FindName(const NameAndID (&names)[N], int value)
{
    if (value < 0 || value >= N)
    {
        ASSERT(false);
        return nullptr;
    }
    return &names[value];
}

// One row of the difficulty tuning: Easy to Impossible, then the value outside the range.
struct DifficultyRow
{
    float values[PlayerAIDifficulty::Count];
    float outOfRange;

    float Get(PlayerAIDifficulty::Enum difficulty) const
    {
        if (difficulty < 0 || difficulty >= PlayerAIDifficulty::Count)
        {
            ASSERT(false);
            return outOfRange;
        }
        return values[difficulty];
    }
};

constexpr DifficultyRow PLANET_INCOME_SCALAR = {{1.0f, 1.0f, 1.5f, 2.0f, 4.0f, 6.0f}, 1.0f};
constexpr DifficultyRow RESOURCE_INCOME_SCALAR = {{1.0f, 1.0f, 1.5f, 2.0f, 4.0f, 6.0f}, 1.0f};
constexpr DifficultyRow TREATY_STRENGTH_RATIO = {{1.5f, 1.4f, 1.3f, 1.15f, 1.1f, 1.0f}, 1.0f};
constexpr DifficultyRow PLAYER_SCALE = {{1.0f, 1.0f, 1.0f, 1.0f, 2.0f, 3.0f}, 1.0f};
constexpr DifficultyRow QUEST_CREDIT_SHARE = {{0.0f, 0.0f, 0.1f, 0.2f, 0.3f, 0.3f}, 0.0f};
constexpr DifficultyRow CAPITAL_SHIP_LEVEL_BONUS = {{0.0f, 0.0f, 0.0f, 0.0f, 2.0f, 3.0f}, 0.0f};
constexpr DifficultyRow STAR_BASE_UPGRADE_POINT_BONUS = {{0.0f, 0.0f, 0.0f, 1.0f, 3.0f, 6.0f}, 0.0f};
constexpr DifficultyRow PLANET_MODULE_FLAG = {{0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f}, 0.0f};
constexpr DifficultyRow MARKET_WAIT_SECONDS = {{40.0f, 40.0f, 40.0f, 20.0f, 0.0f, 0.0f}, 40.0f};
constexpr DifficultyRow RELATIONSHIP_SCALE = {{0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}, 1.0f};
constexpr DifficultyRow BONUS_SHARE = {{0.0f, 0.0f, 0.0f, 0.5f, 0.75f, 1.0f}, 1.0f};

void ReadStatus(Archive& archive, const wchar_t* label, PlayerSetupSlotStatus::Enum& status)
{
    int value = -1;
    archive.ReadInt(label, value);
    status = static_cast<PlayerSetupSlotStatus::Enum>(value);
}

} // namespace

const wchar_t* PlayerAIDifficulty::ToString(Enum difficulty)
{
    const NameAndID* pName = FindName(DIFFICULTY_NAMES, difficulty);
    return pName != nullptr ? pName->name : nullptr;
}

const wchar_t* PlayerAIDifficulty::GetStringID(Enum difficulty)
{
    const NameAndID* pName = FindName(DIFFICULTY_NAMES, difficulty);
    return pName != nullptr ? pName->stringID : nullptr;
}

const wchar_t* PlayerAIStyle::GetStringID(Enum style)
{
    const NameAndID* pName = FindName(STYLE_NAMES, style);
    return pName != nullptr ? pName->stringID : nullptr;
}

float GetAIPlanetIncomeScalar(PlayerAIDifficulty::Enum difficulty)
{
    return PLANET_INCOME_SCALAR.Get(difficulty);
}

float GetAIResourceIncomeScalar(PlayerAIDifficulty::Enum difficulty)
{
    return RESOURCE_INCOME_SCALAR.Get(difficulty);
}

float GetAITreatyStrengthRatio(PlayerAIDifficulty::Enum difficulty)
{
    return TREATY_STRENGTH_RATIO.Get(difficulty);
}

float GetAIPlayerScale(PlayerAIDifficulty::Enum difficulty)
{
    return PLAYER_SCALE.Get(difficulty);
}

float GetAIQuestCreditShare(PlayerAIDifficulty::Enum difficulty)
{
    return QUEST_CREDIT_SHARE.Get(difficulty);
}

float GetAICapitalShipLevelBonus(PlayerAIDifficulty::Enum difficulty)
{
    return CAPITAL_SHIP_LEVEL_BONUS.Get(difficulty);
}

float GetAIStarBaseUpgradePointBonus(PlayerAIDifficulty::Enum difficulty)
{
    return STAR_BASE_UPGRADE_POINT_BONUS.Get(difficulty);
}

bool GetAIPlanetModuleFlag(PlayerAIDifficulty::Enum difficulty)
{
    return PLANET_MODULE_FLAG.Get(difficulty) != 0.0f;
}

float GetAIMarketWaitSeconds(PlayerAIDifficulty::Enum difficulty)
{
    return MARKET_WAIT_SECONDS.Get(difficulty);
}

float GetAIRelationshipScale(PlayerAIDifficulty::Enum difficulty)
{
    return RELATIONSHIP_SCALE.Get(difficulty);
}

float GetAIBonusShare(PlayerAIDifficulty::Enum difficulty)
{
    return BONUS_SHARE.Get(difficulty);
}

void PlayerSetupSlot::Reset(int slotIndex)
{
    *this = PlayerSetupSlot();
    teamIndex = slotIndex;
}

void PlayerSetupSlot::SetCanBeAvailable(bool isAvailable)
{
    canBeAvailable = isAvailable;
    if (!isAvailable)
    {
        status = PlayerSetupSlotStatus::Closed;
    }
}

void PlayerSetupSlot::Load(Archive& archive)
{
    archive.ReadBool(L"canBeAvailable", canBeAvailable);
    ReadStatus(archive, L"status", status);
    ReadStatus(archive, L"defaultAvailableStatus", defaultAvailableStatus);
    networkPlayerID = -1;
    archive.ReadInt(L"networkPlayerID", networkPlayerID);
    archive.ReadString(L"name", name.GetText(), MAX_NAME_LENGTH + 1);
    archive.ReadSingleLine(L"actualRace", actualRace);
    archive.ReadSingleLine(L"raceIfNotRandom", raceIfNotRandom);
    archive.ReadBool(L"isRaceRandom", isRaceRandom);
    archive.ReadBool(L"isReadyToStart", isReadyToStart);
    int32_t* const integers[] = {&colorIndex, &themeIndex, &pictureIndex, &teamIndex};
    const wchar_t* const integerLabels[] = {L"colorIndex", L"themeIndex", L"pictureIndex", L"teamIndex"};
    for (int i = 0; i < 4; ++i)
    {
        *integers[i] = -1;
        archive.ReadInt(integerLabels[i], *integers[i]);
    }
    int difficulty = -1;
    archive.ReadInt(L"aiDifficulty", difficulty);
    aiDifficulty = static_cast<PlayerAIDifficulty::Enum>(difficulty);
    int style = -1;
    archive.ReadInt(L"aiStyle", style);
    aiStyle = static_cast<PlayerAIStyle::Enum>(style);
}

void PlayerSetupSlot::Save(Archive& archive) const
{
    archive.WriteBool(L"canBeAvailable", canBeAvailable);
    archive.WriteInt(L"status", static_cast<int>(status));
    archive.WriteInt(L"defaultAvailableStatus", static_cast<int>(defaultAvailableStatus));
    archive.WriteInt(L"networkPlayerID", networkPlayerID);
    archive.WriteString(L"name", name.GetText(), MAX_NAME_LENGTH + 1);
    archive.WriteSingleLine(L"actualRace", actualRace);
    archive.WriteSingleLine(L"raceIfNotRandom", raceIfNotRandom);
    archive.WriteBool(L"isRaceRandom", isRaceRandom);
    archive.WriteBool(L"isReadyToStart", isReadyToStart);
    archive.WriteInt(L"colorIndex", colorIndex);
    archive.WriteInt(L"themeIndex", themeIndex);
    archive.WriteInt(L"pictureIndex", pictureIndex);
    archive.WriteInt(L"teamIndex", teamIndex);
    archive.WriteInt(L"aiDifficulty", static_cast<int>(aiDifficulty));
    archive.WriteInt(L"aiStyle", static_cast<int>(aiStyle));
}

void PlayerSetup::Reset()
{
    type = PlayerSetupType::Invalid;
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        slots[i].Reset(i);
    }
    gameType = -1;
    scenarioFileChecksum = 0;
}

bool PlayerSetup::IsHost() const
{
    switch (type)
    {
        case PlayerSetupType::SinglePlayerSkirmish:
        case PlayerSetupType::SinglePlayerLoadSavedGame:
        case PlayerSetupType::MultiPlayerLANHostSkirmish:
        case PlayerSetupType::MultiPlayerLANHostLoadSavedGame:
        case PlayerSetupType::MultiPlayerQelHostSkirmish:
        case PlayerSetupType::MultiPlayerQelHostLoadSavedGame:
        case PlayerSetupType::MultiPlayerQelHostMatchedGame:
            return true;
        default:
            return false;
    }
}

bool PlayerSetup::IsLoadSavedGameType() const
{
    switch (type)
    {
        case PlayerSetupType::SinglePlayerLoadSavedGame:
        case PlayerSetupType::SinglePlayerLoadRecordedGame:
        case PlayerSetupType::MultiPlayerLANHostLoadSavedGame:
        case PlayerSetupType::MultiPlayerLANClientLoadSavedGame:
        case PlayerSetupType::MultiPlayerQelHostLoadSavedGame:
        case PlayerSetupType::MultiPlayerQelClientLoadSavedGame:
            return true;
        default:
            return false;
    }
}

void PlayerSetup::Load(Archive& archive)
{
    int typeValue = -1;
    archive.ReadInt(L"type", typeValue);
    type = static_cast<PlayerSetupType::Enum>(typeValue);
    int slotCount = 0;
    archive.ReadInt(L"slotCount", slotCount);
    if (slotCount != SLOT_COUNT)
    {
        // Slots beyond or short of the ten seats cannot be placed: the setup is refused.
        ASSERT_TEXT(false, L"elementCount == data->Size()");
        archive.SetFailed();
        return;
    }
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        archive.ReadBlock(L"slot", slots[i]);
    }
    archive.ReadInt(L"gameType", gameType);
}

void PlayerSetup::Save(Archive& archive) const
{
    archive.WriteInt(L"type", static_cast<int>(type));
    archive.WriteInt(L"slotCount", SLOT_COUNT);
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        archive.WriteBlock(L"slot", slots[i]);
    }
    archive.WriteInt(L"gameType", gameType);
}

} // namespace Yarv
