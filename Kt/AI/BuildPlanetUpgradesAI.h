#pragma once

#include "Engine/DataStructures/FixedVector.h"
#include "Kt/AI/BuildAIUpdater.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"

#include <cstdint>
#include <string>

namespace Yarv
{

class Entity;

// The planner that queues planet upgrade stages for a computer player. Its lists hold upgrade
// paths, each at most once; the planet for a path is chosen when it buys. It takes the turn at once
// when the player has lost its home planet, and raises the slot paths of planets on which the
// module planners could not place a module.
class BuildPlanetUpgradesAI : public BuildAIUpdater
{
public:
    static constexpr int MAX_PATHS = 6;
    using PathList = FixedVector<PlanetUpgradePathType::Enum, MAX_PATHS>;

    explicit BuildPlanetUpgradesAI(BuildAI& buildAI) : BuildAIUpdater(buildAI) {}

    void Update() override;
    bool HasPriorityRequest() const override { return m_PriorityBuildList.Size() > 0 && !m_IsStateSkipped; }
    bool ProcessTurn() override;
    void OnTurnStart() override;
    uint32_t GetCheckSum() const override;
    std::wstring GetDebugText() const override;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    void BuildList(bool isPriority);
    // The owned planet whose path should take its next stage; null when none should.
    Entity* ChoosePlanetForPath(PlanetUpgradePathType::Enum path, bool isPriority) const;
    const PathList& GetPriorityBuildList() const { return m_PriorityBuildList; }
    const PathList& GetExtraBuildList() const { return m_ExtraBuildList; }

private:
    static void Append(PathList& list, PlanetUpgradePathType::Enum path);
    // Buys from the head of the list; true passes the turn on.
    bool BuyFromList(PathList& list, bool isPriority);

    PathList m_PriorityBuildList;
    PathList m_ExtraBuildList;
};

} // namespace Yarv
