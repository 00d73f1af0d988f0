#pragma once

#include "Kt/AI/BuildAIUpdater.h"
#include "Kt/Entity/Support/CanBuildPlanetModuleStatus.h"

#include <cstdint>
#include <string>

namespace Yarv
{

class Entity;
class EntityDefName;
class GalaxyPosition;
class RandomStream;

// The three kinds of module a computer player's module planners order.
namespace PlanetModuleBuildType
{
enum Enum : int32_t
{
    Invalid = -1,
    Research,
    Civilian,
    Defense,
    Count
};
// The name; null, reported, for any other value.
const wchar_t* ToString(int type);
// The value of a name; Invalid for an unknown one.
Enum FromString(const wchar_t* name);
} // namespace PlanetModuleBuildType

// A computer player's planner of planet modules of one build type: laboratories, civilian
// structures (factories, extractors, trade ports, refineries, culture centres, phase gates) or
// defences. Its priority list is rebuilt at every planning pass from what the player lacks now;
// its extra list, when it takes the turn with nothing pressing, from the style's weights. It also
// chooses on which planet and where around it a module stands, which module placement inside the
// simulation shares with it.
class BuildPlanetModulesAI : public BuildAIUpdater
{
public:
    BuildPlanetModulesAI(BuildAI& buildAI, PlanetModuleBuildType::Enum buildType)
        : BuildAIUpdater(buildAI), m_BuildType(buildType)
    {
    }

    void Update() override;
    bool HasPriorityRequest() const override { return !m_PriorityBuildList.empty() && !m_IsStateSkipped; }
    bool ProcessTurn() override;
    void OnTurnStart() override;
    uint32_t GetCheckSum() const override;
    std::wstring GetDebugText() const override;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    void BuildList(bool isPriority);
    // The head of the list of the form; null when it is empty.
    const Entity* GetHead(bool isPriority) const;
    // The planet on which the last order was refused for want of a slot or of space; null for none.
    Entity* GetPlanetToUpgrade() const;
    // The turn names the planet when an order is refused there; null forgets it.
    void SetPlanetToUpgrade(const Entity* pPlanet);
    PlanetModuleBuildType::Enum GetBuildType() const { return m_BuildType; }
    const BuildRefList& GetPriorityBuildList() const { return m_PriorityBuildList; }
    const BuildRefList& GetExtraBuildList() const { return m_ExtraBuildList; }
    // A module type of the role for the player, drawn uniformly; in the extra form only one whose
    // research is within reach. Null when the race has none.
    const Entity* ChooseModuleOfRole(int role, bool isPriority) const;
    // The owned planet the module type should go to, first without then with slot upgrades; null
    // when none qualifies.
    Entity* ChoosePlanetForModule(const Entity& moduleRef) const;
    // Some owned planet has a free slot of the module type's kind; while an order waits for the
    // planet to upgrade, only that planet counts. The planet upgrade planner asks the same, so that
    // it raises the slots this planner waits for.
    bool HasFreeSlotSomewhere(const Entity& moduleRef) const;
    // Another frigate factory is wanted while the player has none, or while its owned planets
    // divided by seven thirds (in single precision) exceed the factories it owns or builds.
    static bool WantsFrigateFactory(int ownedPlanets, int frigateFactories);
    // The well's last detected forces of the player are more than the factor times as strong as the
    // enemy's there (an enemy never seen counts as weaker).
    static bool AreForcesStronger(const Entity& well, int playerIndex, float factor);
    // Enemies the player may attack stand at the well.
    static bool IsWellThreatened(const Entity& well, int playerIndex);

    // A free spot for the module type around the planet: the preferred spot of the module's role
    // for the planet's owner, turned into a free spot of the module's size by the well's search.
    // The same as the search below without a preferred position.
    static bool ChooseModulePosition(Entity* pPlanet, const EntityDefName& moduleType, RandomStream& stream,
                                     GalaxyPosition& position);
    // Where a structure of the role would best stand around the planet between the near and far
    // distances for the player: toward a threatened, neutral, unexplored or friendly neighbour,
    // beside a module it goes with, or else at a random point of the ring. The module type, when
    // given, moves a defence or a mine out by its reach.
    static GalaxyPosition ChoosePreferredPosition(int role, Entity* pPlanet, const Entity* pPlayer, float nearDistance,
                                                  float farDistance, const EntityDefName* pModuleType,
                                                  RandomStream& stream);

    // A free spot for the module type in its ring around the planet, drawn from the stream by the
    // gravity well's placement search from the preferred position (steps of two to eight times the
    // module's placement radius, keeping that radius clear of the well's ships, structures and
    // asteroids), and one the planet's modules accept. False when none is found.
    static bool FindModulePosition(Entity* pPlanet, const EntityDefName& moduleType, RandomStream& stream,
                                   const GalaxyPosition& preferred, GalaxyPosition& position);
    // The same from the owner's preferred spot for the module's role, or from a spot drawn in the
    // ring at a planet that nobody owns.
    static bool FindModulePosition(Entity* pPlanet, const EntityDefName& moduleType, RandomStream& stream,
                                   GalaxyPosition& position);

private:
    void AddModuleOfRole(int role, bool isPriority, BuildRefList& list) const;
    bool IsTradePortWanted(bool isPriority) const;
    bool IsRefineryWanted(bool isPriority) const;
    bool IsCultureCenterWanted(bool isPriority) const;
    bool IsLabWanted(int field, bool isPriority) const;
    bool IsDefenseWanted(bool isPriority) const;
    const Entity* ChooseDefenseModule(bool isPriority) const;
    Entity* ChoosePlanet(const Entity& moduleRef, bool withSlotUpgrades) const;
    // Orders from the head of the list; true passes the turn on.
    bool OrderFromList(BuildRefList& list);
    CanBuildPlanetModuleStatus::Enum OrderModule(Entity& planet, const Entity& moduleRef);

    BuildRefList m_PriorityBuildList;
    BuildRefList m_ExtraBuildList;
    int32_t m_PlanetToUpgradeID = -1;
    PlanetModuleBuildType::Enum m_BuildType;
};

} // namespace Yarv
