/*
 * Puts a scenario's contents onto planets that already exist: modules, ships, bonuses and
 * artifacts. ApplyPlanetTemplates matches scenario planets to entities and hands their templates
 * to AddTemplate, which unfolds nested ones into groups; AddGroup tests condition and owner, and
 * AddScenarioPlanetItem picks the routine that builds an item. AddBonusesAndArtifacts is a
 * separate pass that scatters random extras over colonizable planets that are not homes. Both
 * passes write to m_Record as well as to the entities, and both draw from m_Stream, so changing
 * the order or number of draws changes what later draws return.
 */
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Kt/AI/BuildPlanetModulesAI.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetBonus.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/GalaxyGenerator.h"
#include "Kt/Galaxy/GalaxyGeneratorRecord.h"
#include "Kt/Galaxy/GalaxyScenarioDef.h"
#include "Kt/Galaxy/OrbitSystem.h"
#include "Kt/Player/PlayerSystem.h"

#include <climits>
#include <cwchar>

namespace Yarv
{

namespace
{

// Index into Body::upgradeLevels, read only when a planet has no Home upgrade path to ask.
constexpr int HOME_LEVEL_PATH = 3;
// Rolled in AddPlanetBonus, so it applies to required, random and scenario bonuses alike.
constexpr float SPACE_PONY_CHANCE = 0.004f;
// A planet without upgrade paths holds artifacts up to this level.
constexpr int ARTIFACT_PATH_LAST_STAGE = 4;

// Linear search in which the first of several equal names wins. The result points into the list
// itself, so it holds only while the list is left unchanged.
const GalaxyScenarioPlanetItemsTemplate*
FindPlanetItemsTemplate(const DynamicVector<GalaxyScenarioPlanetItemsTemplate, 1>& list, const wchar_t* name)
{
    for (const GalaxyScenarioPlanetItemsTemplate* pTemplate = list.ConstBegin(); pTemplate != list.ConstEnd();
         ++pTemplate)
    {
        if (String::IsEqual(pTemplate->templateName.GetText(), name))
        {
            return pTemplate;
        }
    }
    return nullptr;
}

EntitySystem* GetGeneratorEntitySystem()
{
    return EntitySystem::GetActive();
}

// True also guarantees that an entity system is active, which is why callers use
// GetGeneratorEntitySystem() without another null check after it. Null and empty names are turned
// away before the manifest is searched.
bool IsKnownItemDef(const wchar_t* name)
{
    return GetGeneratorEntitySystem() != nullptr && name != nullptr && name[0] != L'\0' &&
           GetGeneratorEntitySystem()->FindManifestIndex(name) >= 0;
}

// The lowest artifact level a planet must be able to reach to hold the artifact, from its research
// subject definition. A subject that is no artifact (-1) counts as level 0; a name without a
// reference entity can be held by no planet.
int GetArtifactMinimumPlanetLevel(const EntityDefName& artifact)
{
    const Entity* const pRef =
        IsKnownItemDef(artifact.GetText()) ? GetGeneratorEntitySystem()->GetEntityRef(artifact) : nullptr;
    const IResearchSubject* const pSubject = pRef != nullptr ? pRef->GetIResearchSubjectPtr() : nullptr;
    if (pSubject == nullptr)
    {
        // Larger than any path's last stage in practice, so the comparisons in AddArtifact and
        // AddBonusesAndArtifacts both reject the artifact without a special case.
        return INT_MAX;
    }
    const int minimum = pSubject->GetDefinition().minimumArtifactLevel;
    return minimum > 0 ? minimum : 0;
}

// An entity without a planet interface passes as colonizable, so a true result does not mean that
// GetIPlanetPtr() is non-null; callers test that themselves.
bool IsColonizablePlanet(const Entity& planet)
{
    const IPlanet* const pPlanet = planet.GetIPlanetPtr();
    return pPlanet == nullptr || pPlanet->GetDefinition().isColonizable;
}

// The highest stage of the planet's artifact path.
int GetArtifactPathLastStage(const Entity& planet)
{
    const IPlanet* const pPlanet = planet.GetIPlanetPtr();
    const PlanetUpgradePath* const pPath =
        pPlanet != nullptr ? pPlanet->GetPlanetUpgrade().GetPath(PlanetUpgradePathType::ArtifactLevel) : nullptr;
    return pPath != nullptr ? pPath->GetMaxLevel() : ARTIFACT_PATH_LAST_STAGE;
}

} // namespace

// Needs the planets' entities and their design names in m_Record beforehand, since that name is
// the only link between a scenario planet and its entity. For each planet the default template
// comes first, then the named templates, then the planet's own groups.
void GalaxyGenerator::ApplyPlanetTemplates(const GalaxyScenarioStar& scenarioStar)
{
    const EntityList& planets = m_Galaxy.GetEntityListOfType(EntityType::Planet);
    for (const GalaxyScenarioPlanet* pScenarioPlanet = scenarioStar.planets.ConstBegin();
         pScenarioPlanet != scenarioStar.planets.ConstEnd(); ++pScenarioPlanet)
    {
        Entity* pPlanet = nullptr;
        // Looks through all planets of the galaxy, not just those of this star, and stops at the
        // first match, so a design name used twice leads to the same entity both times.
        for (EntityList::ConstIterator it = planets.ConstBegin(); it != planets.ConstEnd() && pPlanet == nullptr; ++it)
        {
            const GalaxyGeneratorRecord::Body* const pBody = m_Record.Find((*it)->GetEntityID());
            if (pBody != nullptr && pBody->scenarioDesignName == pScenarioPlanet->nameInfo.designName.GetText())
            {
                pPlanet = *it;
            }
        }
        // A scenario planet that got no entity is passed over silently.
        if (pPlanet == nullptr)
        {
            continue;
        }
        // Names of the templates being applied at the moment, outermost first. It is empty again
        // after each top-level AddTemplate call, so one list serves the whole planet.
        DynamicVector<const wchar_t*, 1> path;
        if (pScenarioPlanet->useDefaultTemplate)
        {
            const wchar_t* const defaultName = m_Def.GetDefaultTemplateName(pPlanet->GetEntityDef()->GetName());
            if (defaultName != nullptr && defaultName[0] != L'\0')
            {
                AddTemplate(defaultName, *pPlanet, path);
            }
        }
        for (const GalaxyScenarioText* pName = pScenarioPlanet->planetItems.subTemplates.ConstBegin();
             pName != pScenarioPlanet->planetItems.subTemplates.ConstEnd(); ++pName)
        {
            AddTemplate(pName->GetText(), *pPlanet, path);
        }
        for (const GalaxyScenarioPlanetItemsGroup* pGroup = pScenarioPlanet->planetItems.groups.ConstBegin();
             pGroup != pScenarioPlanet->planetItems.groups.ConstEnd(); ++pGroup)
        {
            AddGroup(*pPlanet, *pGroup);
        }
    }
}

// Applies the nested templates depth first, then the template's own groups. The path guards
// against cycles only: if A names B and B names A, the path is A, B when the inner A is met; that
// A is skipped, while the groups of B and then of A are still added. A template named twice side
// by side is applied twice.
void GalaxyGenerator::AddTemplate(const wchar_t* templateName, Entity& planet, DynamicVector<const wchar_t*, 1>& path)
{
    const GalaxyScenarioPlanetItemsTemplate* pTemplate = nullptr;
    if (templateName != nullptr && templateName[0] != L'\0')
    {
        // The scenario's own templates take precedence, so a map can replace a template of the
        // definition by reusing its name.
        pTemplate = FindPlanetItemsTemplate(m_pScenario->templates, templateName);
        pTemplate = pTemplate != nullptr ? pTemplate : m_Def.FindTemplate(templateName);
    }
    if (pTemplate == nullptr)
    {
        Report::ErrorBox(L"GalaxyGenerator AddTemplate Error: No Template '%s'found.\n",
                         templateName != nullptr ? templateName : L"");
        return;
    }
    // Templates of the map and of the definition may name each other: one already being applied
    // to this planet is not applied again inside itself.
    for (const wchar_t* const* pOpen = path.ConstBegin(); pOpen != path.ConstEnd(); ++pOpen)
    {
        if (String::IsEqual(*pOpen, templateName))
        {
            LOG(L"GalaxyGenerator: template '%s' includes itself; the inner use is skipped.\n", templateName);
            // Nothing has been pushed for this call yet, so returning here leaves the path
            // balanced.
            return;
        }
    }
    // Stores a pointer to the template's own text, not a copy; the template lists must stay
    // unchanged while templates are being applied.
    path.PushBack(pTemplate->templateName.GetText());
    for (const GalaxyScenarioText* pName = pTemplate->subTemplates.ConstBegin();
         pName != pTemplate->subTemplates.ConstEnd(); ++pName)
    {
        AddTemplate(pName->GetText(), planet, path);
    }
    for (const GalaxyScenarioPlanetItemsGroup* pGroup = pTemplate->groups.ConstBegin();
         pGroup != pTemplate->groups.ConstEnd(); ++pGroup)
    {
        AddGroup(planet, *pGroup);
    }
    // Takes off this call's own name. Without it, a later sibling use of the same template would
    // be mistaken for a cycle.
    path.Erase(path.End() - 1);
}

// Adds all items of a group for one owner, or none of them if the condition fails or the owner
// can't be resolved.
void GalaxyGenerator::AddGroup(Entity& planet, const GalaxyScenarioPlanetItemsGroup& group)
{
    if (!IsSpawnConditionMet(planet, group.condition))
    {
        return;
    }
    // Index -1 stands for no owner. AddScenarioPlanetItem then accepts only bonuses and artifacts,
    // as modules and ships need a player.
    if (String::IsEqual(group.owner.GetText(), L"NoOwner"))
    {
        for (const GalaxyScenarioText* pItem = group.items.ConstBegin(); pItem != group.items.ConstEnd(); ++pItem)
        {
            AddScenarioPlanetItem(planet, pItem->GetText(), -1);
        }
        return;
    }
    const int ownerIndex = ResolveOwnerIndex(planet, group.owner.GetText());
    if (ownerIndex == -1)
    {
        return;
    }
    // The tests run left to right, so m_Stream is drawn from only for a colonizable planet that
    // the owner does not hold yet. A failed roll skips the colonizing alone; the items below are
    // still added for ownerIndex.
    if (IsColonizablePlanet(planet) && ownerIndex != GetPlanetOwner(planet) &&
        RollChance(m_Stream, group.colonizeChance) && planet.GetIPlanetPtr() != nullptr)
    {
        planet.GetIPlanetPtr()->StartColonizing(ownerIndex, 0.0f, true, false);
    }
    for (const GalaxyScenarioText* pItem = group.items.ConstBegin(); pItem != group.items.ConstEnd(); ++pItem)
    {
        AddScenarioPlanetItem(planet, pItem->GetText(), ownerIndex);
    }
}

// Decides whether a group is used, from the planet's owner at the time of the call. The parameter
// text has two meanings: a player type for the race conditions and a number for the chance
// conditions.
bool GalaxyGenerator::IsSpawnConditionMet(Entity& planet, const GalaxyScenarioItemSpawnCondition& condition)
{
    const int ownerIndex = GetPlanetOwner(planet);
    const auto ownerScenarioPlayer = [&]() -> const GalaxyScenarioPlayer*
    {
        if (ownerIndex == -1)
        {
            return nullptr;
        }
        const GalaxyScenarioPlayer* const pScenarioPlayer =
            FindScenarioPlayer(m_Record.GetPlayerDesignName(ownerIndex));
        // An owner is expected to have a scenario player. Should it be missing, the null result
        // makes the race and militia conditions count as not met.
        ASSERT_TEXT(pScenarioPlayer != nullptr, L"scenarioPlayer != 0");
        return pScenarioPlayer;
    };
    const auto isOwnerOfRace = [&](bool isQuickStart)
    {
        // Normal start and quick start exclude each other: whichever does not match
        // m_UseQuickStart fails here, before any player is looked up.
        if (m_UseQuickStart != isQuickStart || ownerIndex == -1)
        {
            return false;
        }
        const GalaxyScenarioPlayer* const pScenarioPlayer = ownerScenarioPlayer();
        EntityDefName race;
        // Militia never satisfies a race condition, whatever its entity is. FindPlayerType fills
        // in race, so it has to stand before the IsValid() test.
        if (pScenarioPlayer == nullptr || pScenarioPlayer->IsMilitia() ||
            !m_Def.FindPlayerType(condition.param.GetText(), &race) || !race.IsValid())
        {
            return false;
        }
        const Entity* const pOwner = m_Galaxy.GetPlayerSystem().GetAnyPlayer(ownerIndex);
        // The race is compared by entity definition name: the owner's player entity must be made
        // from the definition that the player type maps to.
        return pOwner != nullptr && pOwner->GetEntityDef()->GetName() == race;
    };
    const auto isOwnerMilitia = [&]()
    {
        const GalaxyScenarioPlayer* const pScenarioPlayer = ownerScenarioPlayer();
        return pScenarioPlayer != nullptr && pScenarioPlayer->IsMilitia();
    };
    // Text that does not start with a number gives 0, as wcstod does; "0.25" gives 0.25.
    const auto chance = [&]() { return static_cast<float>(std::wcstod(condition.param.GetText(), nullptr)); };

    switch (condition.type)
    {
        case GalaxyScenarioSpawnConditionType::PlanetOwnerIsRaceNormalStart:
            return isOwnerOfRace(false);
        case GalaxyScenarioSpawnConditionType::PlanetOwnerIsRaceQuickStart:
            return isOwnerOfRace(true);
        case GalaxyScenarioSpawnConditionType::PlanetOwnerIsMilitia:
            return isOwnerMilitia();
        case GalaxyScenarioSpawnConditionType::PlanetOwnerIsMilitiaWithChance:
            // The owner test comes first, so planets that fail it take no draw from m_Stream. The
            // same holds for NoPlanetOwnerWithChance.
            return isOwnerMilitia() && RollChance(m_Stream, chance());
        case GalaxyScenarioSpawnConditionType::NoPlanetOwner:
            return ownerIndex == -1;
        case GalaxyScenarioSpawnConditionType::NoPlanetOwnerWithChance:
            return ownerIndex == -1 && RollChance(m_Stream, chance());
        case GalaxyScenarioSpawnConditionType::Always:
            return true;
        default:
            ASSERT(false);
            return false;
    }
}

// Translates the scenario's item name into an entity definition name, then chooses the builder by
// the interfaces of that definition's reference entity rather than by the name. Unknown names are
// reported and skipped, so the rest of the group still gets placed.
void GalaxyGenerator::AddScenarioPlanetItem(Entity& planet, const wchar_t* itemDesignName, int ownerIndex)
{
    const wchar_t* const defName = m_Def.FindPlanetItemType(itemDesignName);
    if (defName == nullptr)
    {
        Report::ErrorBox(L"GalaxyGenerator-AddScenarioPlanetItem Error - Undefined entity type: %s\n", itemDesignName);
        return;
    }
    const Entity* const pRef =
        IsKnownItemDef(defName) ? GetGeneratorEntitySystem()->GetEntityRef(EntityDefName(defName)) : nullptr;
    if (pRef == nullptr)
    {
        Report::ErrorBox(L"GalaxyGenerator-AddScenarioPlanetItem Error: No EntityRef found for '%s'.\n", defName);
        return;
    }
    const EntityDefName name(defName);
    // Modules and ships are tried only with an owner. Listed under NoOwner, they match none of the
    // tests and end in the unsupported error at the bottom.
    if (ownerIndex != -1)
    {
        if (pRef->GetIPlanetModulePtr() != nullptr)
        {
            AddPlanetModule(name, planet, ownerIndex);
            return;
        }
        if (pRef->GetIFrigatePtr() != nullptr)
        {
            AddShip(name, planet, ownerIndex, false);
            return;
        }
        if (pRef->GetICapitalShipPtr() != nullptr)
        {
            AddShip(name, planet, ownerIndex, true);
            return;
        }
    }
    // Bonuses and artifacts belong to the planet, so they are placed with or without an owner and
    // ownerIndex is not passed on.
    if (pRef->GetIPlanetBonusPtr() != nullptr)
    {
        AddPlanetBonus(name, planet);
        return;
    }
    if (pRef->GetIResearchSubjectPtr() != nullptr)
    {
        AddArtifact(name, planet);
        return;
    }
    Report::ErrorBox(L"GalaxyGenerator-AddScenarioPlanetItem Error: Unsupported EntityRef found for '%s'.\n", defName);
}

// Creates an entity, gives it to the player if it can be owned, and links it to its parent in the
// record. It does not flush the created entities; that is left to the caller.
Entity* GalaxyGenerator::AddChild(const EntityDefName& defName, Entity& parent, int ownerIndex)
{
    Entity* const pChild = m_Galaxy.CreateEntity(defName);
    if (pChild->GetIPlayerOwnedPtr() != nullptr)
    {
        pChild->GetIPlayerOwnedPtr()->SetPlayerIndex(ownerIndex, true);
    }
    RecordChild(*pChild, parent);
    return pChild;
}

// Links child and parent in the record only; the entities themselves are not touched. The child
// takes the parent's recorded position, so that must be set first. Each call appends the child's
// ID, so a second call for the same pair would list it twice.
void GalaxyGenerator::RecordChild(Entity& child, Entity& parent)
{
    GalaxyGeneratorRecord::Body& body = m_Record.Add(child);
    // This second Add may lengthen the record's list, yet body stays valid: bodies are allocated
    // one by one and the list holds only pointers to them.
    GalaxyGeneratorRecord::Body& parentBody = m_Record.Add(parent);
    body.parentID = parent.GetEntityID();
    body.position = parentBody.position;
    parentBody.childIDs.PushBack(child.GetEntityID());
}

// Places a module either at a position searched for it or on a resource asteroid, depending on
// whether its definition needs a position. Returns null if no place is found, which is not
// reported as an error.
Entity* GalaxyGenerator::AddPlanetModule(const EntityDefName& defName, Entity& planet, int ownerIndex)
{
    IPlanet* const pIPlanet = planet.GetIPlanetPtr();
    if (pIPlanet == nullptr)
    {
        Report::ErrorBox(L"AddPlanetModule Failed - PlanetID does not exist: %d\n", planet.GetEntityID());
        return nullptr;
    }
    Entity* pModule = nullptr;
    if (pIPlanet->modules.DoesModuleNeedPos(defName))
    {
        GalaxyPosition position;
        // The search draws from m_Stream and fills in position only for use on success; on failure
        // the module is left out.
        if (BuildPlanetModulesAI::FindModulePosition(&planet, defName, m_Stream, position))
        {
            pModule = pIPlanet->modules.AddModule(position, nullptr, defName, true, true);
        }
    }
    else
    {
        // A module without a place of its own stands on a resource asteroid: the planet's first free
        // one of the resource it extracts (module definitions name no fixed slot); with none free,
        // nothing is built.
        const IPlanetModuleDefinition* const pDefinition = pIPlanet->modules.GetModuleDefinition(defName);
        Entity* const pAsteroid =
            pDefinition != nullptr && pDefinition->IsExtractor()
                ? pIPlanet->GetPlanetResources().FindFreeAsteroid(pDefinition->resourceExtractionType)
                : nullptr;
        if (pAsteroid != nullptr && pAsteroid->GetISpatialPtr() != nullptr)
        {
            pModule = pIPlanet->modules.AddModule(pAsteroid->GetISpatialPtr()->GetSpatialPosition(), pAsteroid, defName,
                                                  true, true);
        }
    }
    // Only a module that was really built enters the record. Its recorded position is the
    // planet's, not the spot on which it stands.
    if (pModule != nullptr)
    {
        GalaxyGeneratorRecord::Body& body = m_Record.Add(*pModule);
        GalaxyGeneratorRecord::Body& parentBody = m_Record.Add(planet);
        body.parentID = planet.GetEntityID();
        body.position = parentBody.position;
        parentBody.childIDs.PushBack(pModule->GetEntityID());
    }
    static_cast<void>(ownerIndex);
    // Reached with or without a module, so the flush happens on both outcomes.
    m_Galaxy.FlushCreatedEntities();
    return pModule;
}

// The type of ship is read from the created entity's interfaces; isCapitalShip only selects the
// wording of the error.
void GalaxyGenerator::AddShip(const EntityDefName& defName, Entity& planet, int ownerIndex, bool isCapitalShip)
{
    if (planet.GetIPlanetPtr() == nullptr)
    {
        Report::ErrorBox(isCapitalShip ? L"AddCapitalShip Failed - PlanetID does not exist: %d\n"
                                       : L"AddFrigate Failed - PlanetID does not exist: %d\n",
                         planet.GetEntityID());
    }
    else
    {
        // The ship is made for its player as a ship builder makes one (a capital ship takes its
        // race's next name); it joins the planet's well and the orbit system places it on the
        // planet's forward axis, halfway out to where jumps start, facing the planet.
        Entity* const pShip = IShipBuilder::CreateShip(defName, ownerIndex, m_Galaxy);
        if (pShip == nullptr)
        {
            m_Galaxy.FlushCreatedEntities();
            return;
        }
        // A starting capital ship is set up as one leaving a factory: level 0, its antimatter full
        // and one ability point to learn its first ability with.
        if (ICapitalShip* const pCapitalShip = pShip->GetICapitalShipPtr())
        {
            pCapitalShip->InitializeBuiltShip(ownerIndex);
        }
        // The record gets the planet's position, while PlaceShips below sets where the ship really
        // is.
        RecordChild(*pShip, planet);
        if (IChild* const pChild = pShip->GetIChildPtr())
        {
            pChild->SetParent(&planet);
        }
        const float planetRadius = ISpatial::GetEntityRadius(&planet);
        // Midway between the planet's surface and the exit radius, both measured from the centre:
        // radius 100 and exit radius 900 give 0.5 * (100 + 900) = 500, with 400 to either side.
        const float distance = 0.5f * (planetRadius + PlanetContext::GetHyperspaceExitRadius(planet));
        // PlaceShips works on a list, so the single ship is wrapped in one.
        DynamicVector<Entity*, 1> ships;
        ships.PushBack(pShip);
        OrbitSystem::PlaceShips(ships, &planet, PlanetContext::GetBasis(planet).rotation.GetForward() * distance);
    }
    m_Galaxy.FlushCreatedEntities();
}

// Creates the bonus entity, settles its upgrade level, and attaches it to the planet both in the
// game data and in the record. It does not ask CanAddPlanetBonus; a caller that wants that limit
// must check first.
void GalaxyGenerator::AddPlanetBonus(const EntityDefName& defName, Entity& planet)
{
    IPlanet* const pIPlanet = planet.GetIPlanetPtr();
    if (pIPlanet == nullptr)
    {
        Report::ErrorBox(L"AddPlanetBonus Failed - PlanetID does not exist: %d\n", planet.GetEntityID());
        return;
    }
    EntityDefName bonusName = defName;
    // The roll is made for each bonus, before the entity exists, so a hit replaces the requested
    // bonus instead of adding to it. If no valid replacement is defined, the requested one is
    // kept.
    if (RollChance(m_Stream, SPACE_PONY_CHANCE))
    {
        const EntityDefName& pony = GetGeneratorEntitySystem()->GetPlanetBonusSpacePonyDefName();
        bonusName = pony.IsValid() ? pony : bonusName;
    }
    Entity* const pBonus = m_Galaxy.CreateEntity(bonusName);
    GalaxyGeneratorRecord::Body& bonus = m_Record.Add(*pBonus);
    if (IPlanetBonus* const pIBonus = pBonus->GetIPlanetBonusPtr())
    {
        // The level is drawn first and then copied, so that the record shows the same value as the
        // entity.
        pIBonus->ChooseUpgradeLevelNeeded(m_Stream);
        bonus.upgradeLevelNeeded = pIBonus->GetUpgradeLevelNeeded();
    }
    bonus.parentID = planet.GetEntityID();
    pIPlanet->bonuses.AddBonus(pBonus);
    // Bonuses are listed in bonusIDs of the planet's body, not in childIDs like modules and ships.
    m_Record.Add(planet).bonusIDs.PushBack(pBonus->GetEntityID());
    m_Galaxy.FlushCreatedEntities();
}

// Gives the planet an artifact at a random level that it can reach. The record holds one artifact
// per planet, so a later call replaces the earlier entry. No entity is created, hence no flush.
void GalaxyGenerator::AddArtifact(const EntityDefName& defName, Entity& planet)
{
    ASSERT_TEXT(defName.IsValid(), L"artifact.IsValid()");
    if (!defName.IsValid())
    {
        return;
    }
    const int minimum = GetArtifactMinimumPlanetLevel(defName);
    const int maximum = GetArtifactPathLastStage(planet);
    // A planet whose path ends too low gets nothing, silently. This also catches the INT_MAX of an
    // artifact without a reference entity.
    if (minimum > maximum)
    {
        return;
    }
    GalaxyGeneratorRecord::Body& body = m_Record.Add(planet);
    // Both ends are included: a minimum of 2 on a path ending at 4 gives 2, 3 or 4.
    body.artifactLevel = m_Stream.GetInt(minimum, maximum);
    body.artifact = defName;
    if (IPlanet* const pIPlanet = planet.GetIPlanetPtr())
    {
        pIPlanet->artifacts.SetArtifact(defName, body.artifactLevel);
    }
}

// Enforces just the gravity well limit. Whatever that limit can't be judged for, such as an
// unknown name or a definition that is no bonus, is allowed.
bool GalaxyGenerator::CanAddPlanetBonus(Entity& planet, const EntityDefName& bonusDefName) const
{
    if (!IsKnownItemDef(bonusDefName.GetText()))
    {
        return true;
    }
    const Entity* const pRef = GetGeneratorEntitySystem()->GetEntityRef(bonusDefName);
    const IPlanet* const pIPlanet = planet.GetIPlanetPtr();
    if (pRef == nullptr || pRef->GetIPlanetBonusPtr() == nullptr || pIPlanet == nullptr)
    {
        return true;
    }
    // A planet carries at most one visible bonus that changes its gravity well's radius.
    if (pIPlanet->bonuses.GetFloatBonusSum(PlanetBonusFloatType::GravityWellRadiusPerc) == 0.0f)
    {
        return true;
    }
    // The planet already has a radius bonus, so only one that leaves the radius alone may join it.
    return pRef->GetIPlanetBonusPtr()->GetFloatBonus(PlanetBonusFloatType::GravityWellRadiusPerc) == 0.0f;
}

// Works in three steps: required bonuses for every candidate planet, random bonuses for some, then
// artifacts for some. The densities set only how many planets are picked in the last two steps.
// Required bonuses go first so that CanAddPlanetBonus takes them into account.
void GalaxyGenerator::AddBonusesAndArtifacts(float artifactDensity, float bonusDensity)
{
    EntityVector candidates;
    const EntityList& planets = m_Galaxy.GetEntityListOfType(EntityType::Planet);
    for (EntityList::ConstIterator it = planets.ConstBegin(); it != planets.ConstEnd(); ++it)
    {
        const GalaxyGeneratorRecord::Body* const pBody = m_Record.Find((*it)->GetEntityID());
        // A planet that was a home only until another became its owner's home is a candidate again.
        const IPlanet* const pIPlanet = (*it)->GetIPlanetPtr();
        const PlanetUpgradePath* const pHomePath =
            pIPlanet != nullptr ? pIPlanet->GetPlanetUpgrade().GetPath(PlanetUpgradePathType::Home) : nullptr;
        // The planet's current Home stage counts before the recorded level, which is used only if
        // the planet has no such path.
        const int homeStage = pHomePath != nullptr ? pHomePath->GetCurrentStage()
                                                   : (pBody != nullptr ? pBody->upgradeLevels[HOME_LEVEL_PATH] : 0);
        // Planets the generator has no record of are left out, as are uncolonizable ones and those
        // with a home level above 0.
        if (pBody != nullptr && IsColonizablePlanet(**it) && homeStage == 0)
        {
            candidates.PushBack(*it);
        }
    }
    for (int c = 0; c < candidates.Size(); ++c)
    {
        const IPlanet* const pIPlanet = candidates[c]->GetIPlanetPtr();
        if (pIPlanet == nullptr)
        {
            continue;
        }
        const DynamicVector<EntityDefName, 1>& required = pIPlanet->GetDefinition().requiredPlanetBonuses;
        for (int b = 0; b < required.Size(); ++b)
        {
            AddPlanetBonus(required[b], *candidates[c]);
        }
    }

    // A named empty list, so that the reference below can bind to either list without copying one.
    const DynamicVector<EntityDefName, 1> noBonuses;
    // A copy, because picked planets are removed from it. Artifacts later start from the full
    // candidates again, so one planet can get both.
    EntityVector bonusCandidates = candidates;
    const int bonusPicks = GetPickCount(candidates.Size(), bonusDensity);
    // Each pick uses up one planet, so the loop relies on GetPickCount returning no more than the
    // number of candidates; otherwise the index range below would be empty.
    for (int pick = 0; pick < bonusPicks; ++pick)
    {
        const int index = m_Stream.GetInt(0, bonusCandidates.Size() - 1);
        Entity& planet = *bonusCandidates[index];
        const DynamicVector<EntityDefName, 1>& possibleBonuses =
            planet.GetIPlanetPtr() != nullptr ? planet.GetIPlanetPtr()->GetDefinition().possibleRandomPlanetBonuses
                                              : noBonuses;
        const int bonusCount = possibleBonuses.Size();
        if (bonusCount > 0)
        {
            const float u = m_Stream.GetFloat(0.0f, 1.0f);
            // About one planet in four gets two draws, the rest one. The next line lowers this for
            // a planet with a single possible bonus.
            int draws = u < 0.25f ? 2 : 1;
            draws = draws > bonusCount ? bonusCount : draws;
            int previous = -1;
            for (int d = 0; d < draws; ++d)
            {
                int bonusIndex = m_Stream.GetInt(0, bonusCount - 1);
                // With at most two draws, comparing against the previous index is enough to keep
                // them different. A repeat moves to the next entry and wraps at the end: with 3
                // bonuses, drawing 2 twice turns the second into 0.
                if (bonusIndex == previous)
                {
                    ASSERT_TEXT(bonusCount > 1, L"potentialPlanetBonuses.Size() > 1");
                    bonusIndex = Math::Wrap(bonusIndex + 1, 0, bonusCount - 1);
                }
                previous = bonusIndex;
                // A refused bonus is not drawn again, so the planet may end up with fewer than it
                // was due.
                if (CanAddPlanetBonus(planet, possibleBonuses[bonusIndex]))
                {
                    AddPlanetBonus(possibleBonuses[bonusIndex], planet);
                }
            }
        }
        // Removed even if it received nothing, so no planet is picked twice and a pick can be
        // spent without effect.
        bonusCandidates.Erase(bonusCandidates.Begin() + index);
    }

    const EntitySystem* const pEntitySystem = GetGeneratorEntitySystem();
    if (pEntitySystem == nullptr)
    {
        return;
    }
    const EntityDefNameDynamicVector& allArtifacts = pEntitySystem->GetArtifactResearchSubjectEntityDefNames();
    // Artifacts still to be handed out in this round. Taking each from this list keeps an entry
    // from being repeated until the list has been used up.
    DynamicVector<EntityDefName, 1> available;
    for (int i = 0; i < allArtifacts.Size(); ++i)
    {
        available.PushBack(allArtifacts[i]);
    }
    EntityVector artifactCandidates = candidates;
    const int artifactPicks = GetPickCount(candidates.Size(), artifactDensity);
    for (int pick = 0; pick < artifactPicks; ++pick)
    {
        const int index = m_Stream.GetInt(0, artifactCandidates.Size() - 1);
        Entity& planet = *artifactCandidates[index];
        // Holds positions in available, not names. They go stale once an entry is erased, so the
        // list is built anew for each pick.
        DynamicVector<int, 1> eligible;
        const int highestLevel = GetArtifactPathLastStage(planet);
        for (int a = 0; a < available.Size(); ++a)
        {
            if (GetArtifactMinimumPlanetLevel(available[a]) <= highestLevel)
            {
                eligible.PushBack(a);
            }
        }
        if (eligible.Size() > 0)
        {
            const int chosen = eligible[m_Stream.GetInt(0, eligible.Size() - 1)];
            AddArtifact(available[chosen], planet);
            // Must follow AddArtifact, which is given a reference to this very element.
            available.Erase(available.Begin() + chosen);
            // Once every artifact has been handed out, a new round starts with the full list.
            if (available.Size() == 0)
            {
                for (int i = 0; i < allArtifacts.Size(); ++i)
                {
                    available.PushBack(allArtifacts[i]);
                }
            }
        }
        artifactCandidates.Erase(artifactCandidates.Begin() + index);
    }
}

} // namespace Yarv
