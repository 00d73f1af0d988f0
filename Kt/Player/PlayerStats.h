#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Kt/Player/PlayerEconomyTypes.h"

#include <cstdint>
#include <string>

namespace Yarv
{

class Entity;
class Galaxy;
class IPlayer;
class PlayerSystem;

// Why a stock changed. The names are a file vocabulary.
namespace ResourceChangeContext
{

enum Enum : int32_t
{
    Invalid = -1,
    GainedFromDebug,
    GainedFromPlayerTransfer,
    GainedFromPlanetIncome,
    GainedFromBuff,
    GainedFromStealing,
    GainedFromBountyRewarded,
    GainedFromRefund,
    GainedFromCargoShip,
    GainedFromCargoShipKilling,
    GainedFromSalvage,
    GainedFromResourceAsteroid,
    GainedFromCreditTransferDerivatives,
    GainedFromStockMarketPurchase,
    GainedFromStockMarketBucketPurchase,
    GainedFromGameSetup,
    GainedFromTutorial,
    GainedFromQuest,
    GainedFromFailedQuestRefund,
    LostToPlanetIncome,
    LostToPlayerTransfer,
    LostToBountyIncrease,
    LostToStealing,
    LostToStockMarketPurchase,
    LostToStockMarketBucket,
    LostToCapitalShipLevelPurchase,
    LostToResearchSubjectPurchase,
    LostToShipPurchase,
    LostToModulePurchase,
    LostToPlanetUpgradePurchase,
    LostToStarBaseUpgradePurchase,
    LostToPayForQuestReward,
    Count
};

const wchar_t* ToString(Enum context);

} // namespace ResourceChangeContext

namespace PlayerEntityCountType
{

enum Enum : int32_t
{
    Invalid = -1,
    AllSquads,
    AllFighters,
    AllFrigates,
    AllCapitalShips,
    AllModules,
    AllTacticalModules,
    AllCivilianModules,
    AllStarbases,
    AllMines,
    SquadCombat,
    SquadBomber,
    SquadMineLayer,
    FighterCombat,
    FighterBomber,
    FighterMineLayer,
    FrigateConstructor,
    FrigateSpawnedByAbility,
    FrigateStarBaseConstructor,
    FrigateColony,
    FrigateAntiFighter,
    FrigateAntiModule,
    FrigateCarrier,
    FrigateHeavy,
    FrigateLight,
    FrigateLongRange,
    FrigateTradeShip,
    FrigateRefineryShip,
    FrigateScout,
    FrigateSiege,
    FrigateUtility0,
    FrigateUtility1,
    FrigateMineLayer,
    FrigateEnvoy,
    CapitalShipBattleship,
    CapitalShipCarrier,
    CapitalShipUtility0,
    CapitalShipUtility1,
    CapitalShipUtility2,
    ModuleCannon,
    ModuleCapitalShipFactory,
    ModuleFrigateFactory,
    ModuleCombatLab,
    ModuleNonCombatLab,
    ModuleCultureCenter,
    ModuleCrystalExtractor,
    ModuleMetalExtractor,
    ModuleHangarDefense,
    ModulePointDefense,
    ModuleRepair,
    ModuleJumpBlocker,
    ModuleTradePort,
    ModuleRefinery,
    ModuleUtility,
    StarBase,
    Count
};

const wchar_t* ToString(Enum type);

} // namespace PlayerEntityCountType

// Which count of entities: alive now, built, lost, and killed of other players.
namespace PlayerEntityCountKind
{

enum Enum : int32_t
{
    Current,
    Built,
    Lost,
    Killed,
    Count
};

} // namespace PlayerEntityCountKind

// Every gain and loss of each resource by its cause, as absolute amounts.
class ResourceChangeTotals : public Archivable
{
public:
    void AddChange(ResourceType::Enum type, ResourceChangeContext::Enum context, float amount);
    void Add(const ResourceChangeTotals& other);

    float GetContextTotal(ResourceType::Enum type, ResourceChangeContext::Enum context) const;
    float GetTotal(ResourceType::Enum type, bool isGained) const;
    // The context's part of all gains (a context that gained) or of all losses; 0 with no total.
    float GetContextShare(ResourceType::Enum type, ResourceChangeContext::Enum context) const;

    using ContextList = FixedVector<ResourceChangeContext::Enum, ResourceChangeContext::Count>;
    // The contexts, in their order, under which any resource changed.
    ContextList GetContextsWithGains() const;
    // One cell of the economy readout: "-" for a context that never changed the resource, else
    // its total and its share in percent, "1200       (40%)".
    void FormatContextLine(ResourceType::Enum type, ResourceChangeContext::Enum context, std::wstring& out) const;

    uint32_t GetCheckSum() const;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    float m_ContextTotals[ResourceType::Count][ResourceChangeContext::Count] = {};
    float m_TotalGained[ResourceType::Count] = {};
    float m_TotalLost[ResourceType::Count] = {};
};

// What happened to a player during a game: every resource change by its cause, the entities of
// each kind it has, built, lost and killed, and the miscellaneous values the statistics screens show.
// A stored count of contexts, kinds or values other than this game's breaks the save.
class PlayerStats : public Archivable
{
public:
    static constexpr int MISC_STAT_COUNT = 45;
    static constexpr int PIRATES_KILLED_STAT = 12;
    // Raids the pirates launched against the player.
    static constexpr int CHOSEN_AS_PIRATE_TARGET_STAT = 26;
    // The player's share of the culture on all phase lanes, in percent.
    static constexpr int OVERALL_CULTURE_STAT = 27;
    // Research levels completed in a field: this index plus the field (Combat to Fleet).
    static constexpr int RESEARCH_UPGRADES_DONE_STAT = 28;
    static constexpr int ARTIFACT_RESEARCH_UPGRADES_DONE_STAT = 32;
    // The inputs a player acted on: counted on the player's own machine and passed to the others
    // through the tick reports and the host's client information.
    static constexpr int USER_ACTIONS_STAT = 44;

    static constexpr int MAX_SHIPS_BUILT = 15;
    static constexpr int MAX_ABILITIES_LEVELED = 20;
    using ShipsBuiltList = FixedVector<int32_t, MAX_SHIPS_BUILT>;
    using AbilitiesLeveledList = FixedVector<int32_t, MAX_ABILITIES_LEVELED>;

    // The manifest indices of the ships a player built and of the abilities its capital ships
    // raised, for the end-of-game summary; once a list is full, later entries are dropped. They
    // are neither saved nor part of the checksum.
    void AddShipBuilt(int32_t manifestIndex) { m_ShipsBuilt.TryPushBack(manifestIndex); }
    void AddAbilityLeveled(int32_t manifestIndex) { m_AbilitiesLeveled.TryPushBack(manifestIndex); }
    const ShipsBuiltList& GetShipsBuilt() const { return m_ShipsBuilt; }
    const AbilitiesLeveledList& GetAbilitiesLeveled() const { return m_AbilitiesLeveled; }

    int GetEntityCount(PlayerEntityCountKind::Enum kind, PlayerEntityCountType::Enum type) const;
    void AddToEntityCount(PlayerEntityCountKind::Enum kind, PlayerEntityCountType::Enum type, int amount);
    // An entity of a player's came into being, or one was destroyed (by an entity of another
    // player's, or by nothing): the counts of each of its classes, with the players of the game.
    static void CountCreatedEntity(PlayerSystem& players, const Entity& entity);
    static void CountDestroyedEntity(PlayerSystem& players, const Entity& destroyed, const Entity* pDestroyer);
    // The values taken from the player's state when the game statistics take a sample.
    void Sample(const IPlayer& player);

    float GetMiscStat(int index) const;
    void SetMiscStat(int index, float value);
    void AddToMiscStat(int index, float amount);
    // A statistic of a player of the galaxy (none for -1), or of an entity's owner.
    static void AddToPlayerMiscStat(PlayerSystem& players, int playerIndex, int index, float amount);
    static void AddToEntityOwnerMiscStat(PlayerSystem& players, const Entity& entity, int index, float amount);
    // A statistic of a player of the galaxy; 0 for an index outside it.
    static float GetPlayerMiscStat(const PlayerSystem& players, int playerIndex, int index);
    static void SetPlayerMiscStat(PlayerSystem& players, int playerIndex, int index, float value);
    // Every normal player's share of the culture the galaxy's phase lanes hold.
    static void UpdateOverallCulture(Galaxy& galaxy);

    ResourceChangeTotals& GetResourceChangeTotals() { return m_ResourceChangeTotals; }
    const ResourceChangeTotals& GetResourceChangeTotals() const { return m_ResourceChangeTotals; }

    uint32_t GetCheckSum() const;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    class EntityCounts : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        int32_t counts[PlayerEntityCountKind::Count][PlayerEntityCountType::Count] = {};
    };

    class MiscStats : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        float values[MISC_STAT_COUNT] = {};
    };

    ShipsBuiltList m_ShipsBuilt;
    AbilitiesLeveledList m_AbilitiesLeveled;
    ResourceChangeTotals m_ResourceChangeTotals;
    EntityCounts m_EntityCounts;
    MiscStats m_MiscStats;
};

} // namespace Yarv
