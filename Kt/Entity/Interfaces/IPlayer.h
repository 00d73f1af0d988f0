#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Player/PlayerAlliance.h"
#include "Kt/Player/PlayerConst.h"
#include "Kt/Player/PlayerDataDef.h"
#include "Kt/Player/PlayerDefEntities.h"
#include "Kt/Player/PlayerEconomy.h"
#include "Kt/Player/PlayerEconomyRates.h"
#include "Kt/Player/PlayerEntities.h"
#include "Kt/Player/PlayerPicturesDef.h"
#include "Kt/Player/PlayerRanking.h"
#include "Kt/Player/PlayerResearch.h"
#include "Kt/Player/PlayerShipResurrection.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerThemesDef.h"
#include "Kt/Player/PlayerTradeNetwork.h"

#include <cstdint>
#include <string>

namespace Yarv
{

class PlayerSystem;

// A race: what every player created from it shares. Its keys are exactly those of a race's
// definition file.
class IPlayerDef : public Archivable
{
public:
    static constexpr int STRING_SIZE = 256;
    static constexpr int RESEARCH_FIELD_STRING_COUNT = 7;

    class RaceRelationsModifier : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        std::wstring race;
        float modifier = 0.0f;
    };

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // How the race regards another race: its own entry for that race, else 1 towards itself and -1
    // towards every other.
    float GetRaceRelationsModifier(const wchar_t* raceNameStringID) const;

    std::wstring raceNameStringID;
    bool canColonize = false;
    bool isPsi = false;
    bool isSelectable = false;
    int32_t selectablePriority = 0;
    std::wstring randomCapitalShipNamePrefix;
    std::wstring randomStarBaseNamePrefix;
    PlayerDefEntities entities;
    // The race's look, sounds and race-wide constants.
    PlayerDataDef data;
    PlayerDiplomacyDef diplomacy;
    FixedVector<std::wstring, RESEARCH_FIELD_STRING_COUNT> researchFields;
    std::wstring playerThemeGroupName;
    std::wstring playerPictureGroupName;
    DynamicVector<RaceRelationsModifier, 1> raceRelationsModifiers;
};

// The player part of an entity: who the player is among the game's players, and its components.
class IPlayer : public EntityInterface,
                public PlayerAlliance,
                public PlayerEconomy,
                public PlayerEconomyRates,
                public PlayerResearch,
                public PlayerAI,
                public PlayerShipResurrection,
                public PlayerEntities,
                public PlayerTradeNetwork
{
public:
    explicit IPlayer(Entity* pOwner);

    int GetIndex() const { return m_Index; }
    // The race, from the player entity's definition.
    const IPlayerDef& GetDef() const;
    // How the race regards another race: its own entry for that race, else 1 towards itself and -1
    // towards every other.
    float GetRaceRelationsModifier(const wchar_t* raceNameStringID) const;
    // The race's research subjects, created for this player in the race's order; nothing when the
    // player has its subjects already.
    void CreateResearchSubjects();
    using PlayerResearch::CreateResearchSubjects;
    bool IsNormalPlayer() const { return m_Index >= 0 && m_Index < 10; }
    // Every faction is in play; a normal player only while its lobby seat holds a human or a
    // computer player.
    bool IsInPlay() const;
    bool IsActivePlayer() const;
    // "index-name" for logs, "???" for a player without an index.
    std::wstring GetDebugName() const;
    PlayerSystem* GetPlayerSystem() const { return m_pPlayerSystem; }
    // Given once, when the player system creates the player.
    void SetIndex(PlayerSystem& playerSystem, int index);
    // A loaded player keeps its saved index and learns its system once the references are checked.
    void AttachLoaded(PlayerSystem& playerSystem) { m_pPlayerSystem = &playerSystem; }

    const std::wstring& GetName() const { return m_Name; }
    void SetName(const wchar_t* name) { m_Name = name != nullptr ? name : L""; }

    // A normal player's names and looks: the theme and the picture come from its race's groups.
    void Setup(const wchar_t* name, const wchar_t* scenarioName, int themeIndex, int pictureIndex);
    // A non-player faction's: the map names the groups, so the theme is not the race's own.
    void SetupWithGroups(const wchar_t* name, const wchar_t* scenarioName, const wchar_t* themeGroupName,
                         int themeIndex, const wchar_t* pictureGroupName, int pictureIndex);
    // The player becomes a player of another race. With isResearchRecreated its research subjects
    // are released and the new race's created. False, with nothing changed, for a name that is not
    // a race.
    bool ChangeRace(const EntityDefName& raceName, bool isResearchRecreated);

    const PlayerThemeRef& GetThemeRef() const { return m_ThemeRef; }
    const PlayerPictureRef& GetPictureRef() const { return m_PictureRef; }
    // The theme came from a group the map named, not from the race.
    bool IsThemeSelfColored() const { return m_IsThemeSelfColored; }
    const PlayerBrushSource* GetThemeBrush(PlayerThemeType::Enum type) const { return m_ThemeRef.GetBrush(type); }
    const PlayerBrushSource* GetPictureBrush(PlayerPictureType::Enum type) const { return m_PictureRef.GetBrush(type); }
    void StepThemeIndex(bool isForward) { m_ThemeRef.Step(isForward); }
    void StepPictureIndex(bool isForward) { m_PictureRef.Step(isForward); }

    // The game's result for this player; a win or a loss carries the kind the victory check gave
    // it (not saved).
    static constexpr int32_t GAME_RESULT_UNDECIDED = 0;
    static constexpr int32_t GAME_RESULT_WON = 1;
    static constexpr int32_t GAME_RESULT_LOST = 2;
    int GetGameResult() const { return m_VictoryStatus; }
    int GetVictoryKind() const { return m_VictoryKind; }
    bool HasWon() const { return m_VictoryStatus == GAME_RESULT_WON; }
    bool HasLost() const { return m_VictoryStatus == GAME_RESULT_LOST; }
    void SetHasWon(int kind);
    void SetHasLost(bool hasLost, int kind = 0);

    // Non-player factions: whom the pirate raids and research rebellions belong to.
    bool IsPirateRaider() const { return m_IsPirateRaider; }
    bool IsRebel() const { return m_IsRebel; }
    void SetNPCFlags(bool isPirateRaider, bool isRebel);

    // Computer-player control of the player's decisions (not its units').
    bool IsPlayerAIControlled() const { return m_IsPlayerAIControlled; }
    void SetPlayerAIControlled(bool isControlled) { m_IsPlayerAIControlled = isControlled; }

    PlayerRanking& GetPlayerRanking() { return m_Ranking; }
    const PlayerRanking& GetPlayerRanking() const { return m_Ranking; }
    PlayerStats& GetPlayerStats() { return m_Stats; }
    const PlayerStats& GetPlayerStats() const { return m_Stats; }

    // The name the galaxy scenario gives the player.
    const std::wstring& GetScenarioName() const { return m_ScenarioName; }
    void SetScenarioName(const wchar_t* name) { m_ScenarioName = name != nullptr ? name : L""; }

    // Fleet icons are handed out in turn, the first one 0.
    int GetNextFleetIconIndex() { return ++m_NextFleetIconIndex; }
    bool HasBeenVictimOfEnvoyEspionage() const { return m_HasBeenVictimOfEnvoyEspionage; }
    void SetHasBeenVictimOfEnvoyEspionage() { m_HasBeenVictimOfEnvoyEspionage = true; }

    // Once the references of a load are resolved: false when the player's research or trade
    // network does not hold together.
    bool ValidateLoaded();

    void LoadPlayer(Archive& archive);
    void SavePlayer(Archive& archive) const;
    uint32_t GetPlayerCheckSum() const;

protected:
    ~IPlayer();

private:
    PlayerSystem* m_pPlayerSystem = nullptr;
    int32_t m_Index = -1;
    std::wstring m_Name;
    std::wstring m_ScenarioName;
    bool m_IsThemeSelfColored = false;
    PlayerThemeRef m_ThemeRef;
    PlayerPictureRef m_PictureRef;
    int32_t m_NextFleetIconIndex = -1;
    bool m_HasBeenVictimOfEnvoyEspionage = false;
    int32_t m_VictoryStatus = GAME_RESULT_UNDECIDED;
    int32_t m_VictoryKind = 0;
    bool m_IsPirateRaider = false;
    bool m_IsRebel = false;
    bool m_IsPlayerAIControlled = false;
    PlayerStats m_Stats;
    PlayerRanking m_Ranking;
};

} // namespace Yarv
