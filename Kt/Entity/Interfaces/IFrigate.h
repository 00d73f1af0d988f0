#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/FrigateRoleType.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Research/ResearchModifierTypes.h"

namespace Yarv
{

// What a frigate type is: its roles, how it is shown, what it costs in credits, supply and time,
// its hull and shields per frigate level, and the research it needs.
class IFrigateDefinition : public Archivable
{
public:
    static constexpr int TEXT_SIZE = 256;
    static constexpr int LEVEL_COUNT = 3;
    static constexpr int MAX_ROLE_TYPES = FrigateRoleType::Count;

    // A value per frigate level. In a file it is a "Level:%d" table when the definition has levels,
    // else one number for all three.
    struct LevelValue
    {
        float values[LEVEL_COUNT] = {};
    };

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // A per-level value under the label: a "Level:%d" table when hasLevels, else one number for all
    // three levels.
    static void ReadLevelValue(Archive& archive, const wchar_t* label, bool hasLevels, LevelValue& value);
    static void WriteLevelValue(Archive& archive, const wchar_t* label, bool hasLevels, const LevelValue& value);

    FixedVector<FrigateRoleType::Enum, MAX_ROLE_TYPES> roleTypes;
    PlayerEntityCountType::Enum statCountType = PlayerEntityCountType::Invalid;
    FixedString<TEXT_SIZE> mainViewIcon;
    FixedString<TEXT_SIZE> picture;
    FixedString<TEXT_SIZE> nameStringID;
    FixedString<TEXT_SIZE> descriptionStringID;
    FixedString<TEXT_SIZE> counterDescriptionStringID;
    Price basePrice;
    // The fleet supply the frigate takes.
    float slotCount = 0.0f;
    float buildTime = -1.0f;
    bool hasLevels = false;
    LevelValue experiencePointsForDestroying;
    LevelValue maxHullPoints;
    LevelValue maxShieldPoints;
    LevelValue hullPointRestoreRate;
    LevelValue shieldPointRestoreRate;
    LevelValue baseArmorPoints;
    LevelValue maxMitigation;
    ResearchPrerequisites prerequisites;
};

// The frigate part of an entity: its definition, the role questions the whole game asks of
// frigates, and the frigate's slow periodic step.
class IFrigate : public EntityInterface
{
public:
    IFrigate(Entity* pOwner, const IFrigateDefinition& definition) : EntityInterface(pOwner), m_Definition(definition)
    {
    }

    // A definition has a role when its role list holds it; an unknown role (-1) never matches.
    static bool HasFrigateRole(const IFrigateDefinition& definition, FrigateRoleType::Enum role);
    static bool HasAnyFrigateRole(const IFrigateDefinition& definition, const FrigateRoleType::Enum* pRoles,
                                  int roleCount);
    // How many of the listed roles the definition has.
    static int CountFrigateRoles(const IFrigateDefinition& definition, const FrigateRoleType::Enum* pRoles,
                                 int roleCount);
    // False for a null entity and for anything that is not a frigate.
    static bool IsFrigateWithRole(const Entity* pEntity, FrigateRoleType::Enum role);
    static bool IsScout(const Entity* pEntity) { return IsFrigateWithRole(pEntity, FrigateRoleType::Scout); }
    static bool IsAntiModule(const Entity* pEntity) { return IsFrigateWithRole(pEntity, FrigateRoleType::AntiModule); }
    static bool IsAntiMine(const Entity* pEntity) { return IsFrigateWithRole(pEntity, FrigateRoleType::AntiMine); }
    static bool IsEnvoy(const Entity* pEntity) { return IsFrigateWithRole(pEntity, FrigateRoleType::Envoy); }
    // A frigate that can bomb planets.
    static bool IsFrigateThatCanBomb(const Entity* pEntity);
    // A cargo ship; module constructors and every other ship are not.
    static bool IsCargoFrigate(const Entity* pEntity);

    const IFrigateDefinition& GetDefinition() const { return m_Definition; }
    // The galaxy's frigate step: a scuttle whose time is up ends, and the mesh follows the owner's
    // research.
    void PeriodicUpdate();

private:
    const IFrigateDefinition& m_Definition;
};

} // namespace Yarv
