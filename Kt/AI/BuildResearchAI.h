#pragma once

#include "Kt/AI/BuildAIUpdater.h"
#include "Kt/Entity/EntityDefName.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Yarv
{

class Entity;

// The planner that buys research levels for a computer player. Its priority list holds what is
// needed now (the research of the next ship and modules, fleet supply, capital ship slots, travel
// between stars and through wormholes, star base abilities); its extra list adds subjects drawn at
// random, weighted by their priority. The race's subjects are sorted into interest groups when a
// game starts or is loaded.
class BuildResearchAI : public BuildAIUpdater
{
public:
    enum Group
    {
        FLEET_SUPPLY,
        CAPITAL_SHIP_SLOTS,
        GALAXY_TRAVEL,
        WORMHOLE_TRAVEL,
        POPULATION,
        STAR_BASE_ABILITIES,
        MINE_ABILITIES,
        CANNONS,
        ENVOYS,
        PACTS,
        GROUP_COUNT
    };
    using SubjectList = std::vector<Entity*>;

    explicit BuildResearchAI(BuildAI& buildAI) : BuildAIUpdater(buildAI) {}

    void Update() override;
    bool HasPriorityRequest() const override { return !m_PriorityBuildList.empty() && !m_IsStateSkipped; }
    bool ProcessTurn() override;
    void OnTurnStart() override;
    uint32_t GetCheckSum() const override;
    std::wstring GetDebugText() const override;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Sorts the player's research subjects into the interest groups; after a load, also finds the
    // subjects the saved lists name.
    void OnNewGame();
    void OnEntityRemoved(const Entity& entity);
    void BuildList(bool isPriority);
    // The research field whose labs are too few for the head of the list's tier; -1 when none is.
    int GetHeadLabShortage(bool isPriority) const;
    bool AreEnvoyResearchesComplete() const { return AreAllAtMaxLevel(m_Groups[ENVOYS]); }
    bool AreStarBaseResearchesComplete() const { return AreAllAtMaxLevel(m_Groups[STAR_BASE_ABILITIES]); }
    bool IsAnyMineResearchComplete() const;
    const SubjectList& GetGroup(Group group) const { return m_Groups[group]; }
    const SubjectList& GetPriorityBuildList() const { return m_PriorityBuildList; }
    const SubjectList& GetExtraBuildList() const { return m_ExtraBuildList; }
    // A weighted random subject for the extra list, or null.
    Entity* PickRandomSubject() const;
    // A subject's weight in the random pick: its priority times its working level plus 2, at least 5
    // for a population subject that raises the cap of a planet type the player owns.
    static float GetPickWeight(float priority, int workingLevel, bool raisesOwnedPopulationCap);
    // The index of the first weight whose running sum exceeds r (drawn in [0, the sum]); the last
    // for r at the sum.
    static int PickWeighted(const std::vector<float>& weights, float r);
    // The share of the home planet's star's colonisable planets held by the player or its peace
    // partners; 1 without colonisable planets there, 0 without a home planet.
    float GetHomeSystemShare() const;

private:
    static bool AreAllAtMaxLevel(const SubjectList& subjects);
    bool IsWanted(const Entity* pSubject) const;
    void Add(Entity* pSubject, SubjectList& list) const;
    void AddLowestTier(const SubjectList& group, SubjectList& list) const;
    void AddUnmetResearchOf(const Entity* pRef, SubjectList& list) const;
    void AddColonizationResearch(SubjectList& list) const;
    // Buys from the head of the list; true passes the turn on.
    bool BuyFromList(SubjectList& list);
    // The groups hold the subjects of the research list they were built from.
    void RebuildGroupsIfStale();

    SubjectList m_Groups[GROUP_COUNT];
    SubjectList m_PriorityBuildList;
    SubjectList m_ExtraBuildList;
    // The lists as a save names them, until the player's subjects are loaded too.
    std::vector<EntityDefName> m_LoadedPriorityNames;
    std::vector<EntityDefName> m_LoadedExtraNames;
    bool m_IsWormholeSeen = false;
    int m_GroupsSubjectCount = -1;
    const Entity* m_pGroupsFirstSubject = nullptr;
};

} // namespace Yarv
