#pragma once

#include "Engine/Archive/Archivable.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Support/PlanetBonusType.h"
#include "Kt/Galaxy/Galaxy.h"

#include <cstdint>

namespace Yarv
{

class PlanetModules;

// The bonus entities hidden at one planet. A bonus counts once the planet's ArtifactLevel stage
// reaches the stage chosen for it; the sums here are over the bonuses that count. The record owns
// its bonuses: they are released with it.
class PlanetBonuses : public Archivable
{
public:
    PlanetBonuses(Entity* pPlanet, const PlanetModules& modules) : m_pPlanet(pPlanet), m_Modules(modules) {}
    ~PlanetBonuses();
    PlanetBonuses(const PlanetBonuses&) = delete;
    PlanetBonuses& operator=(const PlanetBonuses&) = delete;

    // An entity that is no planet bonus is reported and kept all the same.
    void AddBonus(Entity* pBonus);
    const EntityList& GetBonuses() const { return m_Bonuses; }

    float GetFloatBonusSum(PlanetBonusFloatType::Enum type) const;
    // The sum as a factor: 1 + x for a gain, 1 / (1 - x) for a loss.
    float GetMultiplier(PlanetBonusFloatType::Enum type) const;
    int GetIntBonusSum(PlanetBonusIntType::Enum type) const;
    // A stage of the ArtifactLevel path was completed: true when it uncovered a bonus. Each one
    // found is announced to the planet's owner when that is the local player.
    bool OnArtifactLevelReached(int level);

    uint32_t GetCheckSum() const;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    bool IsActive(const Entity& bonus) const;

    Entity* m_pPlanet;
    const PlanetModules& m_Modules;
    EntityList m_Bonuses;
};

// The one artifact a planet may hide: a research subject that a player uncovers by raising the
// planet's ArtifactLevel path to its level, and holds for research while owning the planet. The
// record keeps which player holds it through this planet, so that every way of finding it (a stage
// reached, a colonisation, the start of the game) and every change of owner counts it once.
class PlanetArtifacts : public Archivable
{
public:
    PlanetArtifacts(Entity* pPlanet, const PlanetModules& modules) : m_pPlanet(pPlanet), m_Modules(modules) {}
    PlanetArtifacts(const PlanetArtifacts&) = delete;
    PlanetArtifacts& operator=(const PlanetArtifacts&) = delete;

    // A second artifact is logged and ignored: the first stays.
    void SetArtifact(const EntityDefName& name, int level);
    bool HasArtifact() const { return m_ArtifactDefName.IsValid(); }
    bool HasArtifactBeenDiscoveredByAnyPlayer() const { return m_HasArtifactBeenDiscoveredByAnyPlayer; }
    bool HasPlayerDiscoveredArtifact(int playerIndex) const;
    const EntityDefName& GetArtifactDefName() const;
    int GetArtifactLevel() const { return m_ArtifactLevel; }
    // The player whose research counts this planet's artifact now; -1 for none.
    int GetHolderIndex() const { return m_HolderIndex; }
    // The player reached a stage (or, forced, owns the planet from the start): true when this
    // uncovered the artifact for it.
    bool TryDiscover(int playerIndex, bool force);
    void OnPlanetOwnerChanged(int previousOwnerIndex, int newOwnerIndex);

    uint32_t GetCheckSum() const;
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

private:
    // The player's subject of the artifact counts one more (or one fewer) held copy. Only the owner
    // takes it, once it has explored deep enough; a player who holds it through this planet
    // already, or does not hold it, is left as it is.
    void SetArtifactOwned(int playerIndex, bool isOwned);
    void RebuildResearchModifiers(int playerIndex) const;

    Entity* m_pPlanet;
    const PlanetModules& m_Modules;
    EntityDefName m_ArtifactDefName;
    int32_t m_ArtifactLevel = -1;
    bool m_HasArtifactBeenDiscoveredByAnyPlayer = false;
    int32_t m_HolderIndex = -1;
};

} // namespace Yarv
