#pragma once

#include "Engine/Archive/CheckSum.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

class Archive;
class Entity;

// An entity's combat statistics: fighters built and lost, shield and hull damage taken and done,
// kills by kind, and the damage it dealt recently in two windows of 15 seconds. Values are only
// ever added to; they are saved and summed with the entity. Fighters have none and report to
// their squad.
class IStats : public EntityInterface
{
public:
    enum StatType
    {
        NumFightersBuilt,
        NumFightersLost,
        ShieldDamageTaken,
        HullDamageTaken,
        ShieldDamageDone,
        HullDamageDone,
        NumFightersKilled,
        NumFrigatesKilled,
        NumCapitalShipsKilled,
        NumModulesKilled,
        NumStarBasesKilled,
        StatTypeCount
    };

    static constexpr float RECENT_DAMAGE_WINDOW = 15.0f;

    explicit IStats(Entity* pOwner) : EntityInterface(pOwner) {}

    // The name of the statistic; null, reported, for anything else.
    static const wchar_t* GetStatName(int statType);

    // The entity itself when it keeps statistics, a fighter's squad, else null.
    static IStats* GetHolder(Entity* pEntity);
    // 1 more of the statistic for the entity's holder.
    static void AddOne(Entity* pEntity, StatType statType);
    // The amount to the target holder's statistic, and to the dealer holder's, whose recent damage
    // it joins.
    static void AddDamage(Entity* pTarget, Entity* pDealer, float amount, StatType targetStat, StatType dealerStat);

    float GetStat(StatType statType) const { return m_Stats[statType]; }
    void AddToStat(StatType statType, float amount) { m_Stats[statType] += amount; }
    // Damage dealt in the current window, and in the one before it.
    float GetRecentDamageDone() const { return m_RecentDamageDoneBackBuffer; }
    float GetPreviousRecentDamageDone() const { return m_RecentDamageDoneFrontBuffer; }
    float GetRecentDamageTime() const { return m_RecentDamageTime; }
    void RecordRecentDamageDone(float amount);

    void Load(Archive& archive);
    void Save(Archive& archive) const;
    CheckSum GetCheckSum() const;

protected:
    virtual ~IStats() = default;

private:
    float m_RecentDamageDoneBackBuffer = 0.0f;
    float m_RecentDamageDoneFrontBuffer = 0.0f;
    float m_RecentDamageTime = 0.0f;
    FixedArray<float, StatTypeCount> m_Stats{};
};

} // namespace Yarv
