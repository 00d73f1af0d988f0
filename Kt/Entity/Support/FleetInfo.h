#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Kt/Entity/Support/ArmorType.h"
#include "Kt/Entity/Support/AttackType.h"
#include "Kt/Entity/Support/FrigateRoleType.h"
#include "Kt/Galaxy/Galaxy.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Yarv
{

class Entity;
class ISquadOwner;

// The role under which an entity's strength value counts in a fleet summary. Written by name in
// saves; -1 is none.
namespace FleetRoleType
{

enum Enum
{
    Invalid = -1,
    Light,
    Lrm,
    AntiFighter,
    Carrier,
    FighterSquad,
    BomberSquad,
    Support,
    Heavy,
    Siege,
    CapitalShip,
    Mine,
    Turret,
    StarBase,
    Structure,
    Count
};

// The name of the value, "Invalid" for -1; null, reported, for anything else.
const wchar_t* ToString(Enum value);

} // namespace FleetRoleType

// The strength of a group of entities: what they deal per second by attack type, what they take
// by armour type (apart for those that fight and those that do not), and their worth per fleet
// role and per frigate role. Computer players and the players' views of the wells weigh forces
// against each other with it.
class FleetInfo : public Archivable
{
public:
    using HitPoints = FixedArray<float, ArmorType::Count>;

    // What an entity as it is now adds to any summary, whichever player sums it.
    struct EntityFacts
    {
        bool isUnfinished = false;
        bool isDead = false;
        bool isCombat = false;
        bool canHaveSquads = false;
        ArmorType::Enum armorType = ArmorType::Invalid;
        // Invalid unless a fighting attacker's main attack type is a valid one.
        AttackType::Enum attackType = AttackType::Invalid;
        float hitPoints = 0.0f;
        float damagePerSecond = 0.0f;
        // GetStrengthValue for any player, for the kinds whose worth does not hang on the player
        // (all but squads and mines): a summary then adds it without asking again.
        bool hasStrengthValue = false;
        float strengthValue = 0.0f;
    };

    // The facts of entities as they are now, gathered once for several summaries. Hold one only
    // within a step where no entity's state can change, such as one sensor pass over one well that
    // refreshes every player's view of it; an entity added to a summary through it is then read once
    // however many views count it.
    //
    // Open addressing on the entity's address with linear probing, over a power-of-two table kept
    // at most half full: a well's few hundred entities cost no allocation each. The table is only
    // looked up, never walked, so where an address lands decides nothing.
    class EntityFactsCache
    {
    public:
        EntityFacts Get(const Entity* pEntity);

    private:
        struct Slot
        {
            const Entity* pEntity = nullptr;
            EntityFacts facts;
        };
        size_t GetHomeSlot(const Entity* pEntity) const;
        // The entity's first visit: gathers its facts into a free slot, the table grown first when
        // it would be more than half full.
        EntityFacts Insert(const Entity* pEntity);
        void Grow();

        std::vector<Slot> m_Slots;
        int m_Count = 0;
        int m_Shift = 64;
    };

    FleetInfo() { Clear(); }

    void Clear();
    // Adds one entity. With useMaximumValues its full hit points and a full hangar count, else what
    // it has now; with onlyFinished a structure still being built adds nothing. The player's race
    // and prices give the entity its worth. A cache, when given, serves what the entity has now.
    void AddEntity(const Entity* pEntity, const Galaxy* pGalaxy, bool useMaximumValues, const Entity* pPlayer,
                   bool onlyFinished, EntityFactsCache* pCache = nullptr);
    // Each entity as it is now, finished or not.
    void AddEntities(const EntityList& entities, const Entity* pPlayer);
    void Add(const FleetInfo& other);

    bool HasAnyStrength() const;
    float GetTotalStrength() const;
    float GetDamagePerSecond(AttackType::Enum type) const { return m_Dps[type]; }
    float GetRoleValue(FleetRoleType::Enum role) const { return m_RoleValues[role]; }
    float GetFrigateRoleValue(FrigateRoleType::Enum role) const { return m_FrigateRoleValues[role]; }
    bool HasMines() const { return m_RoleValues[FleetRoleType::Mine] > 0.0f; }
    bool HasStarBase() const { return m_RoleValues[FleetRoleType::StarBase] > 0.0f; }
    const HitPoints& GetCombatHitPoints() const { return m_CombatHitPoints; }
    const HitPoints& GetNonCombatHitPoints() const { return m_NonCombatHitPoints; }

    // Seconds the attacker's damage needs to wear the hit points down, each armour class hit by what
    // hurts it; the largest float when some class with hit points cannot be hurt at all.
    static float GetTimeToDestroy(const FleetInfo& attacker, const HitPoints& hitPoints);
    // How long second needs against first's fighters over how long first needs against second's: a
    // small ratio means first wins quickly; the largest float when second destroys first at once.
    static float GetStrengthRatio(const FleetInfo& first, const FleetInfo& second);
    static bool IsStrengthRatioAbove(const FleetInfo& first, const FleetInfo& second, float threshold)
    {
        return threshold < GetStrengthRatio(first, second);
    }

    // What one entity is worth to the player, in credits of what it costs or would cost.
    static float GetStrengthValue(const Entity* pEntity, const Entity* pPlayer);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // Summed once after each change and kept: every player's view of every well holds three
    // summaries, and the galaxy's checksum asks each of them on every summed tick, while a view
    // changes only when it is refreshed.
    CheckSum GetCheckSum() const;

private:
    // Every change of an entry calls this first.
    void NoteChange() { m_IsCheckSumStale = true; }

    static EntityFacts GatherEntityFacts(const Entity* pEntity, const Galaxy* pGalaxy, bool useMaximumValues);
    // GetStrengthValue, from the facts where they hold it.
    static float GetStrengthValue(const EntityFacts& facts, const Entity* pEntity, const Entity* pPlayer);
    void AddCarrierFighters(const ISquadOwner& hangar, const Galaxy* pGalaxy, bool useMaximumValues,
                            const Entity* pPlayer, bool onlyFinished, EntityFactsCache* pCache);

    // Every entry with its archive key, in the order saved and summed.
    template <typename Self, typename Visit>
    static void ForEachEntry(Self& self, Visit visit);
    // The entries' archive keys, in that order, joined once: every player's view of every well
    // saves and loads the same keys.
    static const std::vector<std::wstring>& GetEntryKeys();

    FixedArray<float, AttackType::Count> m_Dps;
    HitPoints m_CombatHitPoints;
    HitPoints m_NonCombatHitPoints;
    FixedArray<float, FleetRoleType::Count> m_RoleValues;
    FixedArray<float, FrigateRoleType::Count> m_FrigateRoleValues;
    mutable CheckSum m_CheckSum;
    mutable bool m_IsCheckSumStale = true;
};

} // namespace Yarv
