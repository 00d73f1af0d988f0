/*
 * Builds and maintains the table of player seats behind a skirmish, a loaded or recorded game and
 * a hosted lobby, and holds the tuning values of the computer players by difficulty. A set-up call
 * resets or copies the seats and sets the type afterwards; for a skirmish it then opens the seats
 * the scenario allows, and in single player seats the local player before computers take what is
 * still open. Joins, departures and slot commands change the seats later. They move colours by
 * swapping them between seats, so colours that start out distinct stay distinct. Random choices
 * draw from the lobby stream passed in, so the order of the draws matters.
 */
#include "Kt/Player/PlayerSetup.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Kt/Command/CommandPayload.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Types/Player.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerPicturesDef.h"
#include "Kt/Player/PlayerThemesDef.h"

#include <cstdio>

namespace Yarv
{

namespace
{

// Both pointers refer to string literals, so a text handed out from a table stays valid for the
// whole run.
struct NameAndID
{
    const wchar_t* name;
    const wchar_t* stringID;
};

// Indexed directly by the enumeration, so the rows must keep its order. A value added to the
// enumeration without a row here would leave null pointers in its place.
constexpr NameAndID DIFFICULTY_NAMES[PlayerAIDifficulty::Count] = {
    {L"Easy", L"IDS_PLAYERAIDIFFICULTY_EASY"},           {L"Medium", L"IDS_PLAYERAIDIFFICULTY_MEDIUM"},
    {L"Hard", L"IDS_PLAYERAIDIFFICULTY_HARD"},           {L"Unfair", L"IDS_PLAYERAIDIFFICULTY_UNFAIR"},
    {L"Nightmare", L"IDS_PLAYERAIDIFFICULTY_NIGHTMARE"}, {L"Impossible", L"IDS_PLAYERAIDIFFICULTY_IMPOSSIBLE"},
};

// The names of the styles are the computer players' own; these are their texts.
constexpr NameAndID AI_STYLE_NAMES[PlayerAIStyle::Count] = {
    {L"Random", L"IDS_PLAYERAISTYLE_RANDOM"},       {L"Aggressive", L"IDS_PLAYERAISTYLE_AGGRESSIVE"},
    {L"Defensive", L"IDS_PLAYERAISTYLE_DEFENSIVE"}, {L"Research", L"IDS_PLAYERAISTYLE_RESEARCH"},
    {L"Economic", L"IDS_PLAYERAISTYLE_ECONOMIC"},
};

// The table's length is deduced from the argument, so the range check follows the table it is
// given. A value outside it, such as the -1 that a slot read without the key holds, yields null,
// which the callers pass on.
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

    // A difficulty outside the enumeration asserts and then takes the row's own fallback, so the
    // array is never read out of bounds.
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

// Hard reads 1.5 and Impossible 6.0; a value out of range reads 1.0, the same as Easy.
constexpr DifficultyRow PLANET_INCOME_SCALAR = {{1.0f, 1.0f, 1.5f, 2.0f, 4.0f, 6.0f}, 1.0f};
constexpr DifficultyRow RESOURCE_INCOME_SCALAR = {{1.0f, 1.0f, 1.5f, 2.0f, 4.0f, 6.0f}, 1.0f};
// Falls as the difficulty rises, from 1.5 down to 1.0, and the fallback equals the Impossible
// value.
constexpr DifficultyRow TREATY_STRENGTH_RATIO = {{1.5f, 1.4f, 1.3f, 1.15f, 1.1f, 1.0f}, 1.0f};
constexpr DifficultyRow PLAYER_SCALE = {{1.0f, 1.0f, 1.0f, 1.0f, 2.0f, 3.0f}, 1.0f};
constexpr DifficultyRow QUEST_CREDIT_SHARE = {{0.0f, 0.0f, 0.1f, 0.2f, 0.3f, 0.3f}, 0.0f};
// Whole numbers kept as floats so that they fit the common row type.
constexpr DifficultyRow CAPITAL_SHIP_LEVEL_BONUS = {{0.0f, 0.0f, 0.0f, 0.0f, 2.0f, 3.0f}, 0.0f};
constexpr DifficultyRow STAR_BASE_UPGRADE_POINT_BONUS = {{0.0f, 0.0f, 0.0f, 1.0f, 3.0f, 6.0f}, 0.0f};
// A yes or no stored as 0 or 1 to share the row type. The getter compares it with 0, so it is true
// for Nightmare and Impossible alone.
constexpr DifficultyRow PLANET_MODULE_FLAG = {{0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f}, 0.0f};
// Stays at 40 up to Hard, halves to 20 for Unfair and is 0 for the two highest; the fallback is
// the longest wait.
constexpr DifficultyRow MARKET_WAIT_SECONDS = {{40.0f, 40.0f, 40.0f, 20.0f, 0.0f, 0.0f}, 40.0f};
// Here and in the next row the fallback is the Impossible value, not the Easy one as in the income
// rows.
constexpr DifficultyRow RELATIONSHIP_SCALE = {{0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}, 1.0f};
constexpr DifficultyRow BONUS_SHARE = {{0.0f, 0.0f, 0.0f, 0.5f, 0.75f, 1.0f}, 1.0f};

// An enumeration stored as an integer: a missing key reads as -1, and a value beyond the
// enumeration (only a damaged file or a peer's forged slot holds one) fails the archive.
template <typename Enum>
void ReadEnumValue(Archive& archive, const wchar_t* label, int32_t count, Enum& value)
{
    int32_t stored = -1;
    archive.ReadInt(label, stored);
    // -1 is let through as the unset value. With a count of 6, stored values -1 to 5 pass and 6
    // fails.
    if (stored < -1 || stored >= count)
    {
        LOG(L"%s holds %d, beyond its %d values.\n", label, stored, count);
        archive.SetFailed();
        // Even on failure the field receives -1 and not the stored number, so code that still
        // looks at the slot meets a value the range checks know.
        stored = -1;
    }
    value = static_cast<Enum>(stored);
}

} // namespace

// Null for a difficulty out of range, so the result needs a check before it is printed.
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
    const NameAndID* pName = FindName(AI_STYLE_NAMES, style);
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

// Restores the default of each field, then uses the seat's index as its team, so that every seat
// starts on a team of its own until a scenario or a player says otherwise.
void PlayerSetupSlot::Reset(int slotIndex)
{
    *this = PlayerSetupSlot();
    teamIndex = slotIndex;
}

// Keeps both the requested race and the one to be played. They differ only when the race is random
// and there are selectable races to draw from; without an active entity system, or with an empty
// list, the requested race is played.
void PlayerSetupSlot::SetRace(const EntityDefName& race, bool isRandom, RandomStream& lobbyStream)
{
    isRaceRandom = isRandom;
    raceIfNotRandom = race;
    actualRace = race;
    const EntitySystem* pEntitySystem = EntitySystem::GetActive();
    if (isRandom && pEntitySystem != nullptr)
    {
        const EntityDefNameDynamicVector& races = pEntitySystem->GetSelectablePlayerEntityDefNames();
        if (races.Size() > 0)
        {
            // Takes a draw from the lobby stream only for a random race, so switching a seat
            // between random and fixed shifts the draws that come after it.
            actualRace = races[lobbyStream.GetIndex(races.Size())];
        }
    }
}

void PlayerSetupSlot::SetHuman(int32_t playerNetworkID)
{
    status = PlayerSetupSlotStatus::Human;
    networkPlayerID = playerNetworkID;
}

void PlayerSetupSlot::SetHumanLocal(const wchar_t* localName, int32_t localThemeIndex, int32_t localPictureIndex)
{
    // The local seat carries network id 0. OnPlayerLeft ignores that id, so this seat cannot be
    // vacated as if a remote player had gone.
    SetHuman(0);
    name.AssignTruncated(localName != nullptr ? localName : L"");
    themeIndex = localThemeIndex;
    pictureIndex = localPictureIndex;
}

void PlayerSetupSlot::SetTeamIndex(int32_t team)
{
    ASSERT_TEXT(team >= 0, L"_teamIndex >= 0");
    teamIndex = team;
}

FixedString<128> PlayerSetupSlot::ToString() const
{
    static const wchar_t* const STATUS_NAMES[PlayerSetupSlotStatus::Count] = {L"Available", L"AvailableForFriend",
                                                                              L"Human", L"AI", L"Closed"};
    // The status may be -1 after a load without the key, so it is checked before it indexes the
    // names.
    const bool isKnown = status >= 0 && status < PlayerSetupSlotStatus::Count;
    FixedString<128> text;
    String::Format(text.GetStringBuffer(), L"%s Status:%s PlayerId:%d", name.GetText(),
                   isKnown ? STATUS_NAMES[status] : L"Invalid", networkPlayerID);
    return text;
}

// Works in one direction: taking the seat away also closes it, but giving it back leaves the
// status alone. Whoever opens a seat must set its status too, as ApplyGalaxySetup does.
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
    ReadEnumValue(archive, L"status", PlayerSetupSlotStatus::Count, status);
    ReadEnumValue(archive, L"defaultAvailableStatus", PlayerSetupSlotStatus::Count, defaultAvailableStatus);
    // Set beforehand so that a missing key cannot leave the id of whoever held this object before.
    // It is -1 because 0 is an id that seats really carry.
    networkPlayerID = -1;
    archive.ReadInt(L"networkPlayerID", networkPlayerID);
    // A slot also comes from peers: a text too long for its field fails rather than being cut.
    CommandPayload::ReadText(archive, L"name", name);
    CommandPayload::ReadDefName(archive, L"actualRace", actualRace);
    CommandPayload::ReadDefName(archive, L"raceIfNotRandom", raceIfNotRandom);
    archive.ReadBool(L"isRaceRandom", isRaceRandom);
    archive.ReadBool(L"isReadyToStart", isReadyToStart);
    // The pointers and the labels are matched by position, so the two arrays have to be changed
    // together.
    int32_t* const integers[] = {&colorIndex, &themeIndex, &pictureIndex, &teamIndex};
    const wchar_t* const integerLabels[] = {L"colorIndex", L"themeIndex", L"pictureIndex", L"teamIndex"};
    for (int i = 0; i < 4; ++i)
    {
        *integers[i] = -1;
        archive.ReadInt(integerLabels[i], *integers[i]);
    }
    ReadEnumValue(archive, L"aiDifficulty", PlayerAIDifficulty::Count, aiDifficulty);
    ReadEnumValue(archive, L"aiStyle", PlayerAIStyle::Count, aiStyle);
}

// The labels must stay the ones Load asks for. The enumerations are written as plain numbers, so
// reordering one changes the meaning of the slots already stored.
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

// The plain reset uses no random numbers and leaves the type invalid, so each set-up call has to
// set the type after it.
void PlayerSetup::Reset()
{
    type = PlayerSetupType::Invalid;
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        slots[i].Reset(i);
        // Every seat its own colour, so that the colours are a permutation of the ten.
        slots[i].colorIndex = i;
    }
    gameType = -1;
    scenarioFileChecksum = 0;
}

// Starts from the plain reset and then gives each seat a random race, theme, picture and colour.
// The draws run seat by seat in that order, so the same stream yields the same table; adding or
// moving a draw changes all the results after it.
void PlayerSetup::Reset(RandomStream& lobbyStream, PlayerSetupSlotStatus::Enum defaultAvailableStatus)
{
    ASSERT_TEXT(PlayerSetupSlotStatus::IsAvailable(defaultAvailableStatus),
                L"PlayerSetupSlotStatus::IsAvailable(defaultAvailableSlotStatus)");
    Reset();
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        slots[i].defaultAvailableStatus = defaultAvailableStatus;
    }
    // Colours are drawn from a shrinking list, which makes the result a permutation. If position 3
    // is drawn first, colour 3 is taken and erased; drawing position 3 again then gives colour 4.
    FixedVector<int32_t, SLOT_COUNT> colors;
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        colors.PushBack(i);
    }
    ASSERT_TEXT(colors.Size() >= SLOT_COUNT, L"colorIndexLookup.Size() >= MaxNormalPlayerCount");
    const EntitySystem* pEntitySystem = EntitySystem::GetActive();
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        PlayerSetupSlot& slot = slots[i];
        if (pEntitySystem != nullptr && pEntitySystem->GetSelectablePlayerEntityDefNames().Size() > 0)
        {
            // The first selectable race is only the one kept for the case that random is switched
            // off; the race to be played is drawn.
            slot.SetRace(pEntitySystem->GetSelectablePlayerEntityDefNames()[0], true, lobbyStream);
        }
        // Not an index into a particular group: the group's size is applied later, so 57 in a
        // group of 10 shows entry 7.
        slot.themeIndex = lobbyStream.GetInt(0, 99);
        slot.pictureIndex = lobbyStream.GetInt(0, 99);
        const int colorSlot = lobbyStream.GetIndex(colors.Size());
        slot.colorIndex = colors[colorSlot];
        colors.Erase(colors.Begin() + colorSlot);
    }
}

// Closes all the seats and then opens as many from the front as the scenario has players. Seats
// past that number stay closed and cannot be made available.
void PlayerSetup::ApplyGalaxySetup(const GalaxySetup& galaxySetup, PlayerSetupSlotStatus::Enum status)
{
    GalaxyScenario scenario;
    const bool hasScenario = galaxySetup.GetScenario(scenario);
    scenarioFileChecksum = hasScenario ? scenario.GetFileCheckSum() : 0;
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        slots[i].SetCanBeAvailable(false);
    }
    int playerCount = hasScenario ? scenario.GetPlayerCount() : 0;
    // Only a fixed map brings its own teams. With a generated one, or without a scenario, the
    // seats keep the teams they had.
    if (hasScenario && !scenario.useRandomGenerator)
    {
        const FixedVector<GalaxyScenarioPlayer, GalaxyScenarioLimits::MAX_NORMAL_PLAYERS> players =
            scenario.GetNormalPlayers();
        for (int j = 0; j < players.Size() && j < SLOT_COUNT; ++j)
        {
            const int team = players[j].teamIndex;
            if (team < -1 || team >= SLOT_COUNT)
            {
                Report::Error(L"Scenario teamIndex is out of range. Must be between -1 and %d.\n", SLOT_COUNT - 1);
            }
            else if (team >= 0)
            {
                // A team of -1 is within the range but assigns nothing, so the seat keeps its
                // present team.
                slots[j].teamIndex = team;
            }
        }
    }
    // Clamped to between 1 and the number of seats. A missing scenario gives 0 and therefore opens
    // one seat, which leaves the local player a place; 12 would open 10.
    playerCount = playerCount < 1 ? 1 : (playerCount > SLOT_COUNT ? SLOT_COUNT : playerCount);
    for (int i = 0; i < playerCount; ++i)
    {
        // Set directly, since SetCanBeAvailable would not undo the closed status given above.
        slots[i].canBeAvailable = true;
        slots[i].status = status;
    }
}

void PlayerSetup::SetUpSinglePlayerSkirmish(const GalaxySetup& galaxySetup, const wchar_t* localName,
                                            int32_t themeIndex, int32_t pictureIndex, int32_t colorIndex,
                                            RandomStream& lobbyStream)
{
    // The order of the steps matters: the reset clears the type, the galaxy setup opens the seats,
    // and the seating only fills seats that are open.
    Reset(lobbyStream);
    type = PlayerSetupType::SinglePlayerSkirmish;
    ApplyGalaxySetup(galaxySetup, PlayerSetupSlotStatus::Available);
    SeatLocalPlayerAndComputers(localName, themeIndex, pictureIndex, colorIndex, lobbyStream);
}

// No galaxy setup is applied here, so the seats keep the status and the teams that the reset gave
// them.
void PlayerSetup::SetUpGalaxyTest(const wchar_t* localName, int32_t themeIndex, int32_t pictureIndex,
                                  int32_t colorIndex, RandomStream& lobbyStream)
{
    Reset(lobbyStream);
    type = PlayerSetupType::SinglePlayerGalaxyTest;
    SeatLocalPlayerAndComputers(localName, themeIndex, pictureIndex, colorIndex, lobbyStream);
}

void PlayerSetup::SeatLocalPlayerAndComputers(const wchar_t* localName, int32_t themeIndex, int32_t pictureIndex,
                                              int32_t colorIndex, RandomStream& lobbyStream)
{
    // With no name there is nothing to match, so this picks an open seat on the team with the most
    // open seats. Seats reserved for friends count as open too.
    const int localSlot = FindSlotForJoiningPlayer(nullptr, true);
    if (localSlot != -1)
    {
        slots[localSlot].SetHumanLocal(localName, themeIndex, pictureIndex);
        // Exchanges colours with the seat that holds the wanted one. A colour that no seat holds
        // leaves the drawn one in place.
        SwapColor(localSlot, colorIndex);
    }
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        if (PlayerSetupSlotStatus::IsAvailable(slots[i].status))
        {
            slots[i].SetAI();
            // Drawn after the seat is taken and one seat at a time, so each computer avoids the
            // looks of the local player and of the computers seated before it, as long as the
            // group has entries left.
            slots[i].themeIndex = PickRandomThemeIndex(i, lobbyStream);
            slots[i].pictureIndex = PickRandomPictureIndex(i, lobbyStream);
        }
    }
}

void PlayerSetup::SetUpLoadSavedGame(const PlayerSetup& savedSetup, const wchar_t* localName)
{
    *this = savedSetup;
    // Set after the copy, which brings the saved game's type with it.
    type = PlayerSetupType::SinglePlayerLoadSavedGame;
    int localSlot = -1;
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        if (slots[i].status != PlayerSetupSlotStatus::Human)
        {
            continue;
        }
        // The first human seat with the local name stays human. Any further human seat becomes a
        // computer, even one with the same name, so that one human is left.
        if (localSlot == -1 && String::IsEqual(slots[i].name.GetText(), localName != nullptr ? localName : L""))
        {
            localSlot = i;
        }
        else
        {
            slots[i].status = PlayerSetupSlotStatus::AI;
        }
    }
    if (localSlot == -1)
    {
        // The name is in none of the saved human seats, so the local player takes the first seat
        // whatever its status was.
        slots[0].status = PlayerSetupSlotStatus::Human;
    }
}

// Only the type changes: the seats must stay as they were recorded, humans included.
void PlayerSetup::SetUpLoadRecordedGame(const PlayerSetup& recordedSetup)
{
    *this = recordedSetup;
    type = PlayerSetupType::SinglePlayerLoadRecordedGame;
}

// Opens the seats but fills none, not even for the host. Players are seated through
// OnPlayerJoined.
void PlayerSetup::SetUpHostSkirmish(PlayerSetupType::Enum hostType, const GalaxySetup& galaxySetup,
                                    PlayerSetupSlotStatus::Enum defaultAvailableStatus, RandomStream& lobbyStream)
{
    Reset(lobbyStream, defaultAvailableStatus);
    // Must follow the reset, which sets the type to invalid.
    type = hostType;
    ASSERT_TEXT(type == PlayerSetupType::MultiPlayerLANHostSkirmish ||
                    type == PlayerSetupType::MultiPlayerQelHostSkirmish,
                L"playerSetupType == PlayerSetupType::MultiPlayerLANHostSkirmish || playerSetupType == "
                L"PlayerSetupType::MultiPlayerQelHostSkirmish");
    ApplyGalaxySetup(galaxySetup, defaultAvailableStatus);
}

void PlayerSetup::SetUpHostLoadSavedGame(PlayerSetupType::Enum hostType, const PlayerSetup& savedSetup,
                                         PlayerSetupSlotStatus::Enum defaultAvailableStatus, RandomStream& lobbyStream)
{
    Reset(lobbyStream, defaultAvailableStatus);
    ASSERT_TEXT(hostType == PlayerSetupType::MultiPlayerLANHostLoadSavedGame ||
                    hostType == PlayerSetupType::MultiPlayerQelHostLoadSavedGame,
                L"playerSetupType == PlayerSetupType::MultiPlayerLANHostLoadSavedGame || playerSetupType == "
                L"PlayerSetupType::MultiPlayerQelHostLoadSavedGame");
    // Replaces all the seats that the reset prepared, including the random races and colours, so
    // the saved players keep their looks.
    slots = savedSetup.slots;
    gameType = savedSetup.gameType;
    type = hostType;
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        PlayerSetupSlot& slot = slots[i];
        // The ids and ready flags belong to the session that was saved and say nothing about the
        // players connected now.
        slot.networkPlayerID = 0;
        slot.isReadyToStart = false;
        if (slot.status == PlayerSetupSlotStatus::Human)
        {
            // The seat opens but keeps its name, by which FindSlotForJoiningPlayer gives a
            // returning player the same seat again.
            slot.status = defaultAvailableStatus;
        }
    }
}

namespace
{

// The group size of a seat's race: its theme group or its picture group; 0 without one.
int GetRaceGroupSize(const PlayerSetupSlot& slot, bool isTheme)
{
    // Goes by the race actually played, so a random seat uses the group of the race that was drawn
    // for it.
    const EntitySystem* pEntitySystem = EntitySystem::GetActive();
    const EntityDef* pDef =
        pEntitySystem != nullptr && slot.actualRace.IsValid() ? pEntitySystem->GetEntityDef(slot.actualRace) : nullptr;
    ASSERT_TEXT(pDef != nullptr, L"raceRef != 0");
    // The cast below is valid only for a definition of the player type. For anything else 0 tells
    // the caller that there is no group to choose from.
    if (pDef == nullptr || pDef->GetEntityType() != EntityType::Player)
    {
        return 0;
    }
    const IPlayerDef& race = static_cast<const PlayerDef*>(pDef)->GetIPlayerDef();
    if (isTheme)
    {
        const PlayerThemesDef* pThemes = PlayerThemesDef::GetActive();
        // -1 stands both for missing theme definitions and for an unknown group name, so the
        // pointer is used only once a group was found.
        const int groupIndex = pThemes != nullptr ? pThemes->FindGroupIndex(race.playerThemeGroupName.c_str()) : -1;
        ASSERT_TEXT(groupIndex != -1, L"themeGroupIndex != -1");
        return groupIndex != -1 ? pThemes->GetGroup(groupIndex)->GetThemeCount() : 0;
    }
    const PlayerPicturesDef* pPictures = PlayerPicturesDef::GetActive();
    const int groupIndex = pPictures != nullptr ? pPictures->FindGroupIndex(race.playerPictureGroupName.c_str()) : -1;
    ASSERT_TEXT(groupIndex != -1, L"pictureGroupIndex != -1");
    return groupIndex != -1 ? pPictures->GetGroup(groupIndex)->GetPictureCount() : 0;
}

// An index of the group that no other seat in use shows (modulo the group's size), at random.
int PickRandomGroupIndex(const PlayerSetup& setup, int slotIndex, RandomStream& lobbyStream, bool isTheme)
{
    // Drawn first, even if it turns out not to be needed, so this step uses the stream in the same
    // way whatever the group holds.
    const int drawn = static_cast<int>(lobbyStream.GetUnitFloat() * 101.0f);
    // The product covers 0 to 100: a draw of 0.5 gives 50. The cap matters if the stream returns
    // exactly 1.0, which would give 101.
    const int fallback = drawn < 100 ? drawn : 100;
    const int size = GetRaceGroupSize(setup.GetSlot(slotIndex), isTheme);
    if (size <= 0)
    {
        return fallback;
    }
    DynamicVector<int32_t, 1> candidates;
    for (int index = 0; index < size; ++index)
    {
        bool isTaken = false;
        for (int other = 0; other < PlayerSetup::SLOT_COUNT && !isTaken; ++other)
        {
            const PlayerSetupSlot& otherSlot = setup.GetSlot(other);
            const int otherIndex = isTheme ? otherSlot.themeIndex : otherSlot.pictureIndex;
            // Compared after wrapping to the size of this seat's group, since stored indices may
            // exceed it: with 10 entries, a seat holding 57 takes entry 7. The seat itself is left
            // out, so its present entry may be drawn again.
            isTaken =
                other != slotIndex && otherSlot.IsInUse() && PlayerBrushFiles::WrapIndex(otherIndex, size) == index;
        }
        if (!isTaken)
        {
            candidates.PushBack(index);
        }
    }
    // When the other seats show every entry, such as three seats on a group of three, the fallback
    // is used and a look is repeated.
    return candidates.Size() > 0 ? candidates[lobbyStream.GetIndex(candidates.Size())] : fallback;
}

} // namespace

int PlayerSetup::PickRandomThemeIndex(int slotIndex, RandomStream& lobbyStream) const
{
    return PickRandomGroupIndex(*this, slotIndex, lobbyStream, true);
}

int PlayerSetup::PickRandomPictureIndex(int slotIndex, RandomStream& lobbyStream) const
{
    return PickRandomGroupIndex(*this, slotIndex, lobbyStream, false);
}

// Single-player skirmishes and saved games count as hosted by this machine. Recordings, the
// tutorial and the galaxy test do not.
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

// A recording counts as a loaded game. The answer decides whether a joining player's own looks are
// applied and whether open seats end up as computers or closed.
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

// Works by granting: each setup type sets what is allowed for the seat, and whatever it does not
// mention keeps the default of the rules object. The rights to race, team and theme are gathered
// in one flag and handed out together after the switch.
PlayerSetupSlotEditRules PlayerSetup::GetSlotEditRules(int slotIndex, int32_t connectedNetworkPlayerID) const
{
    PlayerSetupSlotEditRules rules;
    if (slotIndex < 0 || slotIndex >= SLOT_COUNT)
    {
        ASSERT(slotIndex >= 0 && slotIndex < SLOT_COUNT);
        return rules;
    }
    const PlayerSetupSlot& slot = slots[slotIndex];
    rules.isAvailable = slot.canBeAvailable;
    // A seat the scenario does not offer gets no further rights, whatever the setup type.
    if (!rules.isAvailable)
    {
        return rules;
    }
    const bool isLocal = slot.IsLocalPlayer(connectedNetworkPlayerID);
    const bool isClosed = slot.status == PlayerSetupSlotStatus::Closed;
    const bool isHuman = slot.status == PlayerSetupSlotStatus::Human;
    const bool isAI = slot.status == PlayerSetupSlotStatus::AI;
    bool canChangeLooks = false;
    switch (type)
    {
        case PlayerSetupType::SinglePlayerSkirmish:
            rules.isUsed = slot.IsInUse();
            canChangeLooks = true;
            rules.canChangeStatus = !isLocal;
            rules.allowedStatuses.PushBack(PlayerSetupSlotStatus::Closed);
            rules.allowedStatuses.PushBack(PlayerSetupSlotStatus::AI);
            break;
        case PlayerSetupType::SinglePlayerLoadSavedGame:
            rules.isUsed = slot.IsInUse();
            // A closed seat of a saved game stays closed. The local seat is excluded as well,
            // since the local player moves by making another seat human.
            rules.canChangeStatus = !isLocal && !isClosed;
            // Choosing this for another seat is how the local player takes it over;
            // OnChangePlayerSetupSlotCommand then hands the other seats to the computer.
            rules.allowedStatuses.PushBack(PlayerSetupSlotStatus::Human);
            rules.allowedStatuses.PushBack(PlayerSetupSlotStatus::AI);
            break;
        case PlayerSetupType::MultiPlayerLANHostSkirmish:
        case PlayerSetupType::MultiPlayerQelHostSkirmish:
            rules.isUsed = slot.IsInUse();
            rules.isHuman = isHuman;
            rules.canChangeReady = isLocal;
            // The host edits its own seat and the computers' seats. Being ready locks the looks
            // until it is withdrawn.
            canChangeLooks = !slot.isReadyToStart && (isLocal || isAI);
            rules.canChangeStatus = !isLocal;
            rules.allowedStatuses.PushBack(PlayerSetupSlotStatus::AI);
            rules.allowedStatuses.PushBack(PlayerSetupSlotStatus::Closed);
            rules.allowedStatuses.PushBack(PlayerSetupSlotStatus::Available);
            if (type == PlayerSetupType::MultiPlayerQelHostSkirmish)
            {
                rules.allowedStatuses.PushBack(PlayerSetupSlotStatus::AvailableForFriend);
            }
            break;
        case PlayerSetupType::MultiPlayerLANHostLoadSavedGame:
        case PlayerSetupType::MultiPlayerQelHostLoadSavedGame:
            // Open seats count as used here, unlike in a skirmish, because they belong to players
            // of the saved game who have not returned yet.
            rules.isUsed = !isClosed;
            rules.isHuman = isHuman;
            rules.canChangeReady = isLocal;
            rules.canChangeStatus = !isLocal && !isClosed;
            rules.allowedStatuses.PushBack(PlayerSetupSlotStatus::AI);
            rules.allowedStatuses.PushBack(PlayerSetupSlotStatus::Available);
            if (type == PlayerSetupType::MultiPlayerQelHostLoadSavedGame)
            {
                rules.allowedStatuses.PushBack(PlayerSetupSlotStatus::AvailableForFriend);
            }
            break;
        case PlayerSetupType::MultiPlayerLANClientSkirmish:
        case PlayerSetupType::MultiPlayerQelClientSkirmish:
            rules.isUsed = slot.IsInUse();
            rules.isHuman = isHuman;
            rules.canChangeReady = isLocal;
            // A client may change only its own looks, and gets no list of statuses.
            canChangeLooks = !slot.isReadyToStart && isLocal;
            break;
        case PlayerSetupType::MultiPlayerLANClientLoadSavedGame:
        case PlayerSetupType::MultiPlayerQelClientLoadSavedGame:
            rules.isUsed = !isClosed;
            rules.isHuman = isHuman;
            rules.canChangeReady = isLocal;
            break;
        default:
            break;
    }
    rules.canChangeRace = canChangeLooks;
    rules.canChangeTeam = canChangeLooks;
    rules.canChangeTheme = canChangeLooks;
    if (rules.canChangeTheme)
    {
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            // These are the colours SwapColor is willing to take: those of computers, open seats
            // and closed seats. A computer's own colour is therefore in its own list.
            if (slots[i].status != PlayerSetupSlotStatus::Human)
            {
                rules.freeColors.PushBack(slots[i].colorIndex);
            }
        }
        // With humans in all ten seats no colour can be swapped, and the right to change the theme
        // is dropped.
        rules.canChangeTheme = rules.freeColors.Size() > 0;
    }
    if (isAI)
    {
        rules.showAIDifficulty = true;
        rules.showAIStyle = true;
        // Whoever may change the status of a computer's seat may tune the computer as well; for
        // others the settings are visible but fixed.
        rules.canChangeAIDifficulty = rules.canChangeStatus;
        rules.canChangeAIStyle = rules.canChangeStatus;
    }
    // Placeholder: a human seat is an online human while the online-service client is connected.
    return rules;
}

// Gives a seat a colour by trading with its holder. If seat 2 has colour 5 and asks for 7, held by
// a computer in seat 4, seat 4 ends with 5 and seat 2 with 7. A colour that no seat holds changes
// nothing.
void PlayerSetup::SwapColor(int slotIndex, int32_t colorIndex)
{
    if (slotIndex < 0 || slotIndex >= SLOT_COUNT)
    {
        ASSERT(slotIndex >= 0 && slotIndex < SLOT_COUNT);
        return;
    }
    for (int k = 0; k < SLOT_COUNT; ++k)
    {
        if (slots[k].colorIndex != colorIndex)
        {
            continue;
        }
        // A colour held by a human is refused without a message, and the asking seat keeps its
        // own.
        if (slots[k].status != PlayerSetupSlotStatus::Human)
        {
            // The holder must receive the old colour before the next line overwrites it, otherwise
            // the colour would vanish from the table.
            slots[k].colorIndex = slots[slotIndex].colorIndex;
            slots[slotIndex].colorIndex = colorIndex;
        }
        return;
    }
}

// Looks first for an open seat that already bears the name, then for the first open seat of the
// team with the most open seats. Returns -1 when neither is found.
int PlayerSetup::FindSlotForJoiningPlayer(const wchar_t* name, bool isFriendAllowed) const
{
    bool isOpen[SLOT_COUNT];
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        isOpen[i] = slots[i].status == PlayerSetupSlotStatus::Available ||
                    (isFriendAllowed && slots[i].status == PlayerSetupSlotStatus::AvailableForFriend);
    }
    // Matters mostly for loaded games, where an open seat still bears the name of the player who
    // left it. An empty name is skipped, as it would match any unnamed seat.
    if (name != nullptr && name[0] != 0)
    {
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            if (isOpen[i] && String::IsEqual(slots[i].name.GetText(), name))
            {
                return i;
            }
        }
    }
    // Team indices are 0 to 9 once a setup is reset; other values are counted apart, never chosen.
    int openPerTeam[SLOT_COUNT] = {};
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        if (isOpen[i] && slots[i].teamIndex >= 0 && slots[i].teamIndex < SLOT_COUNT)
        {
            ++openPerTeam[slots[i].teamIndex];
        }
    }
    int bestTeam = -1;
    for (int team = 0; team < SLOT_COUNT; ++team)
    {
        // Strictly greater, so the lowest team wins a tie: with 1, 3 and 3 open seats in teams 0,
        // 1 and 2, team 1 is chosen.
        if (openPerTeam[team] > 0 && (bestTeam == -1 || openPerTeam[team] > openPerTeam[bestTeam]))
        {
            bestTeam = team;
        }
    }
    for (int i = 0; i < SLOT_COUNT && bestTeam != -1; ++i)
    {
        if (isOpen[i] && slots[i].teamIndex == bestTeam)
        {
            return i;
        }
    }
    return -1;
}

// Appends a number until no human seat has the name, ignoring case. If Bob is taken the result is
// Bob0, and if that is taken too, Bob1. Names in seats that are not human do not count, which lets
// a returning player keep the name of the seat being reclaimed.
FixedString<PlayerSetupSlot::MAX_NAME_LENGTH + 1> PlayerSetup::MakeUniqueName(const wchar_t* name) const
{
    FixedString<PlayerSetupSlot::MAX_NAME_LENGTH + 1> result;
    result.AssignTruncated(name != nullptr ? name : L"");
    const int nameLength = String::GetLength(name != nullptr ? name : L"");
    int counter = 0;
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        if (slots[i].status != PlayerSetupSlotStatus::Human || !String::IsEqualNoCase(slots[i].name.GetText(), result))
        {
            continue;
        }
        wchar_t digits[16];
        std::swprintf(digits, 16, L"%d", counter);
        const int digitCount = String::GetLength(digits);
        // The digits must fit within the limit, so a long name loses characters at its end to make
        // room for them.
        const int room = MAX_UNIQUE_NAME_LENGTH - digitCount;
        const int copyNameLength = room < nameLength ? room : nameLength;
        ASSERT_TEXT(copyNameLength > 0, L"copyNameLength > 0");
        // Built from the original name each time, not from the previous attempt; otherwise the
        // second try would be Bob01.
        result = FixedString<PlayerSetupSlot::MAX_NAME_LENGTH + 1>(name, 0, copyNameLength > 0 ? copyNameLength : 0);
        result.Append(digits);
        ++counter;
        // The new name may clash with a seat already passed, so the scan starts over. Each round
        // has a new number and there are only ten seats to clash with, so it ends.
        i = -1;
    }
    return result;
}

// Returns the first match. Seats without a remote player can share id 0, so a caller looking for a
// remote player has to rule that out first, as OnPlayerLeft does.
int PlayerSetup::FindSlotByNetworkPlayerID(int32_t networkPlayerID) const
{
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        if (slots[i].networkPlayerID == networkPlayerID)
        {
            return i;
        }
    }
    return -1;
}

int PlayerSetup::FindSlotOfLocalPlayer(int32_t connectedNetworkPlayerID) const
{
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        if (slots[i].IsLocalPlayer(connectedNetworkPlayerID))
        {
            return i;
        }
    }
    return -1;
}

bool PlayerSetup::CanStartGame() const
{
    int inUse = 0;
    bool areHumansReady = true;
    int humans = 0;
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        inUse += slots[i].IsInUse() ? 1 : 0;
        if (slots[i].status == PlayerSetupSlotStatus::Human)
        {
            ++humans;
            // Stays true until a human who is not ready is found. Computers have no part in it.
            areHumansReady = areHumansReady && slots[i].isReadyToStart;
        }
    }
    switch (type)
    {
        case PlayerSetupType::SinglePlayerTutorial:
        case PlayerSetupType::SinglePlayerGalaxyTest:
            return true;
        case PlayerSetupType::SinglePlayerSkirmish:
        case PlayerSetupType::SinglePlayerLoadSavedGame:
        case PlayerSetupType::SinglePlayerLoadRecordedGame:
            // Readiness is not asked for in single player; one seat in use is enough.
            return inUse >= 1;
        case PlayerSetupType::MultiPlayerLANHostSkirmish:
        case PlayerSetupType::MultiPlayerLANHostLoadSavedGame:
        case PlayerSetupType::MultiPlayerQelHostSkirmish:
        case PlayerSetupType::MultiPlayerQelHostLoadSavedGame:
            // Computers count towards the two seats, so one ready human and one computer can
            // start.
            return areHumansReady && inUse >= 2;
        case PlayerSetupType::MultiPlayerQelHostMatchedGame:
            // Placeholder: the player count of the matched game type comes from the online service.
            (void)humans;
            return false;
        default:
            // Network clients end up here: starting is left to the host.
            return false;
    }
}

void PlayerSetup::CloseAvailableSlots()
{
    // A loaded game's open seats are the seats of its humans that nobody took again: their players
    // live in the save, and the computer plays them on.
    const PlayerSetupSlotStatus::Enum status =
        IsLoadSavedGameType() ? PlayerSetupSlotStatus::AI : PlayerSetupSlotStatus::Closed;
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        // Seats already held by a human or a computer, and closed ones, are left as they are.
        if (PlayerSetupSlotStatus::IsAvailable(slots[i].status))
        {
            slots[i].status = status;
        }
    }
}

int PlayerSetup::OnPlayerJoined(const wchar_t* name, bool isFriendAllowed, int32_t networkPlayerID, int32_t themeIndex,
                                int32_t pictureIndex, int32_t colorIndex)
{
    // Searched with the name as it was sent, before it is made unique, so that a returning player
    // finds the seat stored under that name.
    const int slotIndex = FindSlotForJoiningPlayer(name, isFriendAllowed);
    ASSERT_TEXT(slotIndex != -1, L"slotIndex != -1");
    if (slotIndex == -1)
    {
        return -1;
    }
    PlayerSetupSlot& slot = slots[slotIndex];
    // Must come before the seat turns human. MakeUniqueName looks at human seats only, so
    // afterwards Bob would clash with his own saved seat and become Bob0.
    slot.name = MakeUniqueName(name).GetText();
    slot.SetHuman(networkPlayerID);
    // In a loaded game the seat keeps the looks it was saved with, so those of the joiner are
    // dropped.
    if (!IsLoadSavedGameType())
    {
        // The joiner's own profile: bounded, since it comes over the network.
        slot.pictureIndex = PlayerSetupSlot::BoundLookIndex(pictureIndex);
        slot.themeIndex = PlayerSetupSlot::BoundLookIndex(themeIndex);
        // The colour needs no bounding here, as SwapColor only accepts one that some seat already
        // holds.
        SwapColor(slotIndex, colorIndex);
    }
    ASSERT_TEXT(IsHost(), L"IsHost()");
    return slotIndex;
}

int PlayerSetup::OnPlayerLeft(int32_t networkPlayerID)
{
    // Id 0 is refused because the local seat and vacated seats carry it, and the search would hit
    // the first of them.
    const int slotIndex = networkPlayerID != 0 ? FindSlotByNetworkPlayerID(networkPlayerID) : -1;
    if (slotIndex != -1)
    {
        PlayerSetupSlot& slot = slots[slotIndex];
        slot.networkPlayerID = 0;
        // The seat goes back to the status it was set up with. Its name and looks stay, so the
        // same player can be matched to it on returning.
        slot.status = slot.defaultAvailableStatus;
        slot.isReadyToStart = false;
    }
    return slotIndex;
}

void PlayerSetup::OnChangePlayerSetupSlotCommand(int slotIndex, const PlayerSetupSlot& slot)
{
    if (slotIndex < 0 || slotIndex >= SLOT_COUNT)
    {
        // The index comes from a peer's command.
        return;
    }
    LOG(L"OnChangePlayerSetupSlotCommand: %d = %s Status:%d PlayerId:%d\n", slotIndex, slot.name.GetText(),
        static_cast<int>(slot.status), slot.networkPlayerID);
    // The copy below would bring in the requested colour unchecked and could give two seats the
    // same one. The old colour is put back first, and the request then goes through SwapColor,
    // which trades it or refuses it.
    const int32_t keptColor = slots[slotIndex].colorIndex;
    slots[slotIndex] = slot;
    slots[slotIndex].colorIndex = keptColor;
    slots[slotIndex].themeIndex = PlayerSetupSlot::BoundLookIndex(slot.themeIndex);
    slots[slotIndex].pictureIndex = PlayerSetupSlot::BoundLookIndex(slot.pictureIndex);
    SwapColor(slotIndex, slot.colorIndex);
    // A saved game in single player has one human, so making this seat human turns the other seats
    // into computers, except the closed ones.
    if (type == PlayerSetupType::SinglePlayerLoadSavedGame && slot.status == PlayerSetupSlotStatus::Human)
    {
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            if (i != slotIndex && slots[i].status != PlayerSetupSlotStatus::Closed)
            {
                slots[i].status = PlayerSetupSlotStatus::AI;
            }
        }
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
        // The type has already been replaced at this point but no seat has been touched, so the
        // caller has to look at the archive's state before using the setup.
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
    // Written even though it is constant, because Load compares it with its own number of seats
    // before it reads any of them.
    archive.WriteInt(L"slotCount", SLOT_COUNT);
    for (int i = 0; i < SLOT_COUNT; ++i)
    {
        archive.WriteBlock(L"slot", slots[i]);
    }
    archive.WriteInt(L"gameType", gameType);
}

} // namespace Yarv
