/*
 * Finds a position for a new module around a planet in two stages. First a preferred spot is
 * chosen from the module's role: toward a neighbouring well, beside an existing module, or at
 * random in the well's ring. Then the free-placement search starts from that spot and the planet's
 * own module rules accept or refuse what it finds. Random choices come from the stream the caller
 * passes, and the number of draws depends on which steps succeed, so reordering the steps changes
 * later results too. The output position is written only on success.
 */
#include "Kt/AI/BuildPlanetModulesAI.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetConnection.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IWeaponOwner.h"
#include "Kt/Entity/Support/IsPlanetValid.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Support/PlanetModuleRoleType.h"
#include "Kt/Entity/Types/Ability.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

#include <array>

namespace Yarv
{

namespace
{

// Gives a pointer into the planet itself, valid as long as the planet is. A null entity or one
// that is not a planet is reported and gives null, so callers must test the result.
const PlanetModules* GetModules(const Entity* pPlanet)
{
    const IPlanet* const pIPlanet = pPlanet != nullptr ? pPlanet->GetIPlanetPtr() : nullptr;
    ASSERT_TEXT(pIPlanet != nullptr, L"orbitBody->GetIPlanetPtr() != NULL");
    return pIPlanet != nullptr ? &pIPlanet->modules : nullptr;
}

// The definition of a module type that stands at a position of its own around the planet, with
// the planet's modules; null for one that needs no position (reported) or no planet.
const IPlanetModuleDefinition* GetPlacedDefinition(const Entity* pPlanet, const EntityDefName& moduleType,
                                                   const PlanetModules*& pModules)
{
    // The modules are handed back even when the definition comes out null; callers go by the
    // definition, which is non-null only if the planet and its modules are too.
    pModules = GetModules(pPlanet);
    if (pModules == nullptr)
    {
        return nullptr;
    }
    const bool needsPosition = pModules->DoesModuleNeedPos(moduleType);
    ASSERT_TEXT(needsPosition, L"orbitBody->GetIPlanetPtr()->modules.DoesModuleNeedPos(moduleType)");
    return needsPosition ? pModules->GetModuleDefinition(moduleType) : nullptr;
}

// A direction in the planet's plane at the angle.
Vector3 GetPlaneDirection(const Matrix33& rotation, float angle)
{
    // Angle 0 points along the cross axis and a quarter turn along the forward axis, so the result
    // has no part along the up axis.
    return rotation.GetCross() * Math::Cos(angle) + rotation.GetForward() * Math::Sin(angle);
}

using Role = PlanetModuleRoleType::Enum;

// A module type's reach: the range of the weapon its definition measures attacks by, 0 for a type
// that does not attack. Read from the definition, so that it holds before the weapons exist.
float GetPreferredAttackRange(const Entity* pModule)
{
    const IWeaponOwner* const pWeapons = pModule != nullptr ? pModule->GetIWeaponOwnerPtr() : nullptr;
    const IWeaponOwnerDefinition* const pDefinition =
        pWeapons != nullptr ? pWeapons->GetWeaponOwnerDefinition() : nullptr;
    if (pDefinition == nullptr)
    {
        return 0.0f;
    }
    const int index = pDefinition->m_weaponIndexForRange;
    // An index outside the weapon list counts as having no range, the same as a module without
    // weapons.
    return index >= 0 && index < pDefinition->m_weaponDefs.Size() ? pDefinition->m_weaponDefs[index].m_Range : 0.0f;
}

// The range at level 0 of the module type's first ability; 0 when it has none or no range.
float GetPreferredFirstAbilityRange(const Entity* pReference)
{
    const IAbilityContainer* const pAbilities = pReference != nullptr ? pReference->GetIAbilityContainerPtr() : nullptr;
    const IAbilityContainerDef* const pList =
        pAbilities != nullptr ? pAbilities->GetAbilityContainerDefinition() : nullptr;
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    // Only the first ability slot is looked at; an empty first slot gives 0 even if later ones are
    // filled.
    if (pList == nullptr || pEntitySystem == nullptr || !pList->abilities[0].IsValid())
    {
        return 0.0f;
    }
    const EntityDef* const pDef = pEntitySystem->GetEntityDef(pList->abilities[0]);
    // The type test must come before the cast below, which does no checking of its own.
    if (pDef == nullptr || pDef->GetEntityType() != EntityType::Ability)
    {
        return 0.0f;
    }
    BuffLevelFloatTable range;
    return IAbility::GetAbilityRangeByLevel(static_cast<const AbilityDef*>(pDef)->abilityDef, range)
               ? range.GetValueAtLevel(0)
               : 0.0f;
}

// The wells a player sees as threatened: it last saw enemies there that it may attack.
bool HasPreferredThreats(const Entity& well, int playerIndex)
{
    return PlanetContext::GetPlayerView(well, playerIndex).attackableEnemyChildren > 0;
}

// The search for one structure's preferred spot around one planet. Each step gives a spot or
// fails; the caller tries them in its role's order.
class PreferredSpotSearch
{
public:
    // The planet must really be a planet, because its interface is used here without a test;
    // ChoosePreferredPosition checks this first. The search keeps references to the planet and the
    // stream, so it must not outlive either.
    PreferredSpotSearch(Entity& planet, const IPlayer& player, float nearDistance, float farDistance,
                        RandomStream& stream)
        : m_Planet(planet), m_Modules(planet.GetIPlanetPtr()->modules), m_PlayerIndex(player.GetIndex()),
          m_pPlayer(&player), m_Near(nearDistance), m_Far(farDistance), m_Stream(stream)
    {
        // The centre and rotation are read once and used for each direction the search computes.
        const PlanetModuleSite& site = m_Modules.GetSite();
        m_Center = site.GetPosition(planet);
        m_Rotation = site.GetRotation(planet);
    }

    // Toward the first phase-lane neighbour that passes the test.
    bool Toward(const IsPlanetValid& test, GalaxyPosition& spot)
    {
        const IOrbitBody* const pWell = m_Planet.GetIOrbitBodyPtr();
        if (pWell == nullptr)
        {
            return false;
        }
        // Neighbours are tried in the order of the lane list, so the first match wins, not the
        // nearest one.
        const EntityList& lanes = pWell->GetPhaseLaneConnections();
        for (EntityList::ConstIterator i = lanes.Begin(); i != lanes.End(); ++i)
        {
            const IPlanetConnection* const pLane = (*i)->GetIPlanetConnectionPtr();
            const Entity* const pOther = pLane != nullptr ? pLane->GetOtherEndPoint(&m_Planet) : nullptr;
            if (pOther != nullptr && test(*pOther))
            {
                // The first match settles the result: if no direction to it can be formed, the
                // step fails without trying the remaining lanes.
                return TowardWell(*pOther, spot);
            }
        }
        return false;
    }

    // Toward a neighbour that holds a planet the player may attack, or whose owner is not at peace
    // with it and that is threatened; only while the planet's own well is threatened.
    bool TowardThreat(GalaxyPosition& spot)
    {
        if (!HasPreferredThreats(m_Planet, m_PlayerIndex))
        {
            return false;
        }
        // The stock tests know only the player's index; this one also carries the player, since
        // the peace check needs it. Without a player, only the attackable test can succeed.
        class ThreatTest : public IsPlanetValid
        {
        public:
            ThreatTest(int playerIndex, const IPlayer* pPlayer) : IsPlanetValid(playerIndex), m_pPlayer(pPlayer) {}
            bool operator()(const Entity& well) const override
            {
                if (IsPlanetAttackable(GetPlayerIndex())(well))
                {
                    return true;
                }
                const int owner = PlanetContext::GetOwnerIndex(well);
                return m_pPlayer != nullptr && !m_pPlayer->IsAtPeaceWith(owner) &&
                       HasPreferredThreats(well, GetPlayerIndex());
            }

        private:
            const IPlayer* m_pPlayer;
        };
        return Toward(ThreatTest(m_PlayerIndex, m_pPlayer), spot);
    }

    // At the first module of the role at the planet; any module for an invalid role.
    bool Beside(int role, GalaxyPosition& spot) const
    {
        const Entity* const pModule = FindFirstOfRole(role);
        if (pModule == nullptr)
        {
            return false;
        }
        // This is the module's exact position, which is occupied. It serves as a starting point,
        // and the free-placement search later has to find a clear place near it.
        spot = ISpatial::GetEntityPosition(pModule);
        return true;
    }

    // Goes by the order of the planet's module list, so with several modules of one role the same
    // one is found until the list changes.
    const Entity* FindFirstOfRole(int role) const
    {
        const EntityList& modules = m_Modules.GetAllModules();
        for (EntityList::ConstIterator i = modules.Begin(); i != modules.End(); ++i)
        {
            if (role == Role::Invalid || IPlanetModule::GetEntityRoleType(*i) == role)
            {
                return *i;
            }
        }
        return nullptr;
    }

    // The first module of the role that fewer than two weapon defences reach.
    const Entity* FindUncovered(int role) const
    {
        EntityList defences;
        m_Modules.GetAllModulesOfRole(defences, Role::WEAPONDEFENSE, false);
        const EntityList& modules = m_Modules.GetAllModules();
        for (EntityList::ConstIterator i = modules.Begin(); i != modules.End(); ++i)
        {
            if (IPlanetModule::GetEntityRoleType(*i) != role)
            {
                continue;
            }
            int covering = 0;
            for (EntityList::ConstIterator d = defences.Begin(); d != defences.End(); ++d)
            {
                const float distance =
                    GalaxyPosition::Difference(ISpatial::GetEntityPosition(*i), ISpatial::GetEntityPosition(*d))
                        .GetLength();
                if (distance <= GetPreferredAttackRange(*d))
                {
                    ++covering;
                }
            }
            if (covering < 2)
            {
                return *i;
            }
        }
        return nullptr;
    }

    // A random point of the well's ring, no nearer than the smallest distance.
    GalaxyPosition InRing(float smallest = 0.0f)
    {
        // The smallest distance is capped at the far edge so that the ring can't turn inside out.
        // With a ring from 1000 to 4000, a smallest distance of 5000 becomes 4000, and one of 500
        // leaves the near edge at 1000.
        const float nearDistance = Math::Max(m_Near, Math::Min(smallest, m_Far));
        return IOrbitBody::GetRandomPointInRing(&m_Planet, m_Stream, nearDistance, m_Far);
    }

    // The spot moved in the plane by a drawn direction, by the reach times a factor in [0.25, 1.25].
    GalaxyPosition MovedBy(const GalaxyPosition& spot, float reach)
    {
        // The two draws stand in separate statements because their order matters: inside one
        // expression the language could evaluate them either way round, and the same stream would
        // give different spots. A reach of 2000 moves the spot by 500 to 2500.
        const float angle = m_Stream.GetFloat(0.0f, MathConst::TwoPi());
        const float factor = m_Stream.GetFloat(0.25f, 1.25f);
        return spot + GetPlaneDirection(m_Rotation, angle) * (reach * factor);
    }

    RandomStream& GetStream() { return m_Stream; }

private:
    // Puts the spot on the outer edge of the ring, on the side of the given well, turned by a
    // random angle of up to the jump angle either way.
    bool TowardWell(const Entity& well, GalaxyPosition& spot)
    {
        const Vector3 up = m_Rotation.GetUp();
        Vector3 direction = GalaxyPosition::Difference(m_Center, ISpatial::GetEntityPosition(&well));
        // Removing the part along the up axis flattens the direction into the planet's plane, so a
        // neighbour higher or lower doesn't lift the module out of it.
        direction = direction - up * Vector3::GetDot(direction, up);
        const float length = direction.GetLength();
        // A neighbour straight above or below leaves no direction in the plane, and normalising it
        // would divide by zero.
        if (length <= 0.0f)
        {
            return false;
        }
        // Without loaded constants the angle is 0, and the spot lies exactly in line with the
        // neighbour.
        const float jumpAngle =
            g_GameplayConstantsSystem.IsStartedUp() ? g_GameplayConstantsSystem.GetJumpAngle() : 0.0f;
        const float angle = m_Stream.GetFloat(-jumpAngle, jumpAngle);
        direction = (direction * (1.0f / length)) * Matrix33::CreateRotationAboutAxis(up, angle);
        spot = m_Center + direction * m_Far;
        return true;
    }

    Entity& m_Planet;
    // Refers to the modules inside m_Planet, so it must be declared after it and shares its
    // lifetime.
    const PlanetModules& m_Modules;
    int m_PlayerIndex;
    const IPlayer* m_pPlayer;
    // The near and far edges of the ring around the centre in which this module type may stand.
    float m_Near;
    float m_Far;
    RandomStream& m_Stream;
    GalaxyPosition m_Center;
    Matrix33 m_Rotation;
};

// First looks for a valuable module that fewer than two defences reach. If there is none, one draw
// decides between a jump blocker, a weighted pick among the other modules and the open ring. A
// chosen module's position is shifted by the new defence's reach, or used as it is when the reach
// is 0.
GalaxyPosition ChooseWeaponDefenseSpot(PreferredSpotSearch& search, float reach)
{
    // The order is the priority: an uncovered frigate factory is served before any uncovered trade
    // port.
    static constexpr std::array<Role, 8> GUARDED = {
        Role::FRIGATEFACTORY, Role::CAPITALSHIPFACTORY, Role::RESEARCHCOMBAT, Role::RESEARCHNONCOMBAT,
        Role::CULTURE,        Role::JUMPBLOCKER,        Role::REFINERY,       Role::TRADEPORT};
    for (const Role role : GUARDED)
    {
        if (const Entity* const pModule = search.FindUncovered(role))
        {
            const GalaxyPosition spot = ISpatial::GetEntityPosition(pModule);
            return reach > 0.0f ? search.MovedBy(spot, reach) : spot;
        }
    }
    GalaxyPosition spot;
    bool found = false;
    // One draw serves both tests, so a failed first choice falls through to the second. At 0.2
    // without a jump blocker the weighted list is tried, at 0.5 it is tried directly, and at 0.8
    // the spot goes straight to the ring.
    const float r = search.GetStream().GetUnitFloat();
    if (r <= 0.33f)
    {
        found = search.Beside(Role::JUMPBLOCKER, spot);
    }
    if (!found && r <= 0.66f)
    {
        // Factories most often, labs next, the rest once each.
        static constexpr std::array<Role, 15> WEIGHTED = {
            Role::FRIGATEFACTORY, Role::FRIGATEFACTORY, Role::FRIGATEFACTORY,     Role::FRIGATEFACTORY,
            Role::FRIGATEFACTORY, Role::FRIGATEFACTORY, Role::CAPITALSHIPFACTORY, Role::CAPITALSHIPFACTORY,
            Role::RESEARCHCOMBAT, Role::RESEARCHCOMBAT, Role::RESEARCHNONCOMBAT,  Role::RESEARCHNONCOMBAT,
            Role::CULTURE,        Role::REFINERY,       Role::TRADEPORT};
        std::array<int, WEIGHTED.size()> order{};
        // Shuffles the indices of the weighted list, and the first entry whose role is present
        // wins. Frigate factories hold 6 of the 15 entries, so they win 6 times in 15 when all
        // roles are present, and 6 times in 7 when only a culture module stands beside them.
        search.GetStream().GetRandomOrder(order.data(), static_cast<int>(order.size()));
        for (const int index : order)
        {
            if (search.Beside(WEIGHTED[index], spot))
            {
                found = true;
                break;
            }
        }
    }
    if (found)
    {
        return reach > 0.0f ? search.MovedBy(spot, reach) : spot;
    }
    // Keeps the defence at least half its reach from the centre, as far as the ring allows: a
    // reach of 3000 asks for 1500 or more.
    return reach > 0.0f ? search.InRing(0.5f * reach) : search.InRing();
}

// Each role has a chain of steps joined by "||", so their order is the order of preference and
// later steps neither run nor draw once one succeeds. A failing step leaves the spot unset, which
// is why each chain ends in a random ring point.
GalaxyPosition ChooseRoleSpot(PreferredSpotSearch& search, int role, int playerIndex, float reach)
{
    GalaxyPosition spot;
    switch (role)
    {
        case Role::JUMPBLOCKER:
            // The side facing a threat comes first, then neutral, unexplored and friendly
            // neighbours in that order. With no such neighbour it goes beside the first module of
            // the planet.
            if (search.TowardThreat(spot) || search.Toward(IsPlanetNeutral(playerIndex), spot) ||
                search.Toward(IsPlanetUnexplored(playerIndex), spot) ||
                search.Toward(IsPlanetFriendly(playerIndex), spot) || search.Beside(Role::Invalid, spot))
            {
                return spot;
            }
            return search.InRing();
        case Role::FRIGATEFACTORY:
        case Role::CAPITALSHIPFACTORY:
        {
            // Factories gather together: beside one of the same kind, else beside one of the other
            // kind. Neighbouring wells count only for the planet's first factory.
            const Role other = role == Role::FRIGATEFACTORY ? Role::CAPITALSHIPFACTORY : Role::FRIGATEFACTORY;
            if (search.Beside(role, spot) || search.Beside(other, spot) || search.TowardThreat(spot) ||
                search.Toward(IsPlanetNeutral(playerIndex), spot) ||
                search.Toward(IsPlanetFriendly(playerIndex), spot) ||
                search.Toward(IsPlanetUnexplored(playerIndex), spot) || search.Beside(Role::Invalid, spot))
            {
                return spot;
            }
            return search.InRing();
        }
        case Role::TRADEPORT:
        case Role::REFINERY:
            // These look for a friendly neighbour first and, unlike the other roles, don't fall
            // back to standing beside a module.
            if (search.Toward(IsPlanetFriendly(playerIndex), spot) ||
                search.Toward(IsPlanetUnexplored(playerIndex), spot))
            {
                return spot;
            }
            return search.InRing();
        case Role::WEAPONDEFENSE:
            return ChooseWeaponDefenseSpot(search, reach);
        // The spot chosen here is not final for mines: ChoosePreferredPosition may still shift it
        // by the range of their ability.
        case Role::SPACEMINE:
            if (search.TowardThreat(spot) || search.Toward(IsPlanetNeutral(playerIndex), spot) ||
                search.Toward(IsPlanetUnexplored(playerIndex), spot) || search.Beside(Role::WEAPONDEFENSE, spot) ||
                search.Beside(Role::HANGARDEFENSE, spot) || search.Beside(Role::Invalid, spot))
            {
                return spot;
            }
            return search.InRing();
        default:
            // Roles without a case of their own, such as hangar defences, labs and culture
            // modules, gather at weapon defences and then at repair platforms. A repair platform
            // skips the step that would look for its own kind, though the last step may still pick
            // one if it is the first module.
            if (search.Beside(Role::WEAPONDEFENSE, spot) ||
                (role != Role::REPAIRPLATFORM && search.Beside(Role::REPAIRPLATFORM, spot)) ||
                search.Beside(Role::Invalid, spot))
            {
                return spot;
            }
            return search.InRing();
    }
}

} // namespace

// Gives a wish, not a valid placement: the spot may be occupied or, after a shift, lie outside the
// ring. FindModulePosition turns it into a position that can be used.
GalaxyPosition BuildPlanetModulesAI::ChoosePreferredPosition(int role, Entity* pPlanet, const Entity* pPlayer,
                                                             float nearDistance, float farDistance,
                                                             const EntityDefName* pModuleType, RandomStream& stream)
{
    ASSERT_TEXT(pPlayer != nullptr, L"player != NULL");
    const PlanetModules* const pModules = GetModules(pPlanet);
    const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    if (pModules == nullptr || pIPlayer == nullptr)
    {
        // With no usable player or planet the fallback is the entity's own position, or a default
        // position when there is no entity at all.
        return pPlanet != nullptr ? ISpatial::GetEntityPosition(pPlanet) : GalaxyPosition();
    }
    const EntitySystem* const pEntitySystem = EntitySystem::GetActive();
    // The reference entity carries the type's weapon and ability data before any module is built.
    // Without a type or an active entity system it is null, and both ranges read as 0.
    const Entity* const pReference = pModuleType != nullptr && pEntitySystem != nullptr
                                         ? pEntitySystem->GetEntityRef(*pModuleType, pIPlayer->GetIndex())
                                         : nullptr;
    PreferredSpotSearch search(*pPlanet, *pIPlayer, nearDistance, farDistance, stream);
    const GalaxyPosition spot = ChooseRoleSpot(search, role, pIPlayer->GetIndex(), GetPreferredAttackRange(pReference));
    if (role == Role::SPACEMINE)
    {
        const float abilityRange = GetPreferredFirstAbilityRange(pReference);
        // Scatters mines around the spot, by a quarter to one and a quarter of the ability's
        // range, so that they don't all crowd the same point.
        if (abilityRange > 0.0f)
        {
            return search.MovedBy(spot, abilityRange);
        }
    }
    return spot;
}

bool BuildPlanetModulesAI::ChooseModulePosition(Entity* pPlanet, const EntityDefName& moduleType, RandomStream& stream,
                                                GalaxyPosition& position)
{
    // Passes straight on to the overload that works out the preferred spot itself.
    return FindModulePosition(pPlanet, moduleType, stream, position);
}

bool BuildPlanetModulesAI::FindModulePosition(Entity* pPlanet, const EntityDefName& moduleType, RandomStream& stream,
                                              const GalaxyPosition& preferred, GalaxyPosition& position)
{
    const PlanetModules* pModules = nullptr;
    const IPlanetModuleDefinition* const pDefinition = GetPlacedDefinition(pPlanet, moduleType, pModules);
    if (pDefinition == nullptr)
    {
        return false;
    }
    // The well's own search keeps the module in its ring and clear of the well's ships, star bases,
    // modules and asteroids by the module's placement radius, stepping two to eight radii at a time
    // (the module's smallest and largest placement step); the planet's module rules have the last
    // word.
    const float minStep = 2.0f * pDefinition->placementRadius;
    // A placement radius of 100 gives steps of 200 to 800.
    const float maxStep = 4.0f * minStep;
    GalaxyPosition spot;
    // The order matters: the planet's rules are asked about the spot only after the search has
    // filled it in. If either refuses, the caller's position stays as it was.
    if (!IOrbitBody::FindFreePlacement(preferred, pPlanet, stream, spot, pDefinition->placementRadius,
                                       pModules->GetNearPlacementDistance(moduleType),
                                       pModules->GetFarPlacementDistance(moduleType), minStep, maxStep) ||
        !pModules->IsSpaceAvailable(moduleType, spot))
    {
        return false;
    }
    position = spot;
    return true;
}

bool BuildPlanetModulesAI::FindModulePosition(Entity* pPlanet, const EntityDefName& moduleType, RandomStream& stream,
                                              GalaxyPosition& position)
{
    const PlanetModules* pModules = nullptr;
    const IPlanetModuleDefinition* const pDefinition = GetPlacedDefinition(pPlanet, moduleType, pModules);
    // Checked before anything is drawn, so a type that can't be placed leaves the stream
    // untouched. A definition also proves that pPlanet is not null, which the lines below rely on.
    if (pDefinition == nullptr)
    {
        return false;
    }
    const float nearDistance = pModules->GetNearPlacementDistance(moduleType);
    const float farDistance = pModules->GetFarPlacementDistance(moduleType);
    const Galaxy* const pGalaxy = pPlanet->GetGalaxy();
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(pPlanet);
    // An owner index of -1 means nobody owns the planet; the player lookup is then skipped and the
    // ring point below is used.
    const Entity* const pOwner =
        pGalaxy != nullptr && ownerIndex != -1 ? pGalaxy->GetPlayerSystem().GetAnyPlayer(ownerIndex) : nullptr;
    // The owner's preferred spot for the module's role; a planet that nobody owns takes its modules
    // around a spot of the ring.
    const GalaxyPosition preferred = pOwner != nullptr
                                         ? ChoosePreferredPosition(pDefinition->planetModuleRoleType, pPlanet, pOwner,
                                                                   nearDistance, farDistance, &moduleType, stream)
                                         : IOrbitBody::GetRandomPointInRing(pPlanet, stream, nearDistance, farDistance);
    // The other overload looks up the definition again and makes further draws from the same
    // stream, after those for the preferred spot.
    return FindModulePosition(pPlanet, moduleType, stream, preferred, position);
}

// Lets other code ask the same question that TowardThreat uses, so both agree on what counts as
// threatened.
bool BuildPlanetModulesAI::IsWellThreatened(const Entity& well, int playerIndex)
{
    return HasPreferredThreats(well, playerIndex);
}

} // namespace Yarv
