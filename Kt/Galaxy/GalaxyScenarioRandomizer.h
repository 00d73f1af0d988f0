#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

class GalaxyScenario;
class GalaxyScenarioPlayer;
class RandomStream;

// Makes a map from a few parameters when a game starts: a central star with the others on a ring
// of equal sectors around it, rings of planets, a home planet per player with its extra planets,
// phase lanes inside each system and wormholes paired up between systems. Every machine of a game
// makes the same map: each random value comes from the simulation stream in one fixed order.
class GalaxyScenarioRandomizer
{
public:
    using Text = FixedString<256>;

    // Factors of a base length.
    class RadiusRange : public Archivable
    {
    public:
        float minPercentage = 0.0f;
        float maxPercentage = 0.0f;

        float GetRandomValue(RandomStream& stream, float baseLength) const;
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
    };

    class PlanetGroup : public Archivable
    {
    public:
        int minCount = 0;
        int maxCount = 0;
        DynamicVector<Text, 1> planetTypeNames;

        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
    };

    class StarRingParams : public Archivable
    {
    public:
        RadiusRange starRadiusRange;
        float militiaColonizationPerc = 0.0f;
        DynamicVector<PlanetGroup, 1> planetGroups;

        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
    };

    class StarParams : public Archivable
    {
    public:
        Text type;
        float radius = 0.0f;
        float connectionStarRadiusRange = 0.0f;
        float connectionChance = 0.0f;
        int maxPlayerCount = 0;
        DynamicVector<StarRingParams, 1> rings;

        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
    };

    class PlayerParams : public Archivable
    {
    public:
        int startingCredits = 0;
        int startingMetal = 0;
        int startingCrystal = 0;
        Text homePlanetType;
        RadiusRange homePlanetStarRadiusRange;
        bool areExtraPlanetsColonized = false;
        float extraPlanetsMaxRadius = 0.0f;
        RadiusRange extraPlanetsRadiusRange;
        DynamicVector<PlanetGroup, 1> extraPlanetGroups;

        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
    };

    class Params : public Archivable
    {
    public:
        RadiusRange starPosOffsetRange;
        PlayerParams playerParams;
        DynamicVector<StarParams, 1> stars;

        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        int GetMaxPlayerCount() const;
        int GetMaxPlanetCount() const;

        // Parameters come with the host's setup: every value is brought into a range that a map
        // can be made of. Logs each change and answers how many values were changed.
        int Clamp();
    };

    // The limits Params::Clamp keeps to.
    static constexpr int MAX_STARS = 64;
    static constexpr int MAX_RINGS = 8;
    static constexpr int MAX_GROUPS = 16;
    static constexpr int MAX_GROUP_COUNT = 16;
    static constexpr int MAX_TYPE_NAMES = 32;
    static constexpr int MAX_PLAYERS_PER_STAR = 10;
    static constexpr float MAX_RADIUS = 100000.0f;
    static constexpr float MAX_FACTOR = 100.0f;
    static constexpr int MAX_STARTING_RESOURCE = 1000000;

    GalaxyScenarioRandomizer(RandomStream& stream, const Params& params);
    ~GalaxyScenarioRandomizer();

    GalaxyScenarioRandomizer(const GalaxyScenarioRandomizer&) = delete;
    GalaxyScenarioRandomizer& operator=(const GalaxyScenarioRandomizer&) = delete;

    void Randomize(GalaxyScenario& scenario, int playerCount);

    // A body in the first half of the sector from a0 to a1 degrees, at the range's distance from
    // the centre.
    Point PlaceInSector(float baseLength, const RadiusRange& range, float a0, float a1, const Point& center);
    void PickPlanetTypes(const DynamicVector<PlanetGroup, 1>& groups, DynamicVector<Text, 1>& types);

private:
    void Shuffle(DynamicVector<Text, 1>& list);
    void CreateStar(GalaxyScenario& scenario, const StarParams& starParams, const Point& pos);
    void CreatePlanet(GalaxyScenario& scenario, int starIndex, const Point& pos, const wchar_t* type, bool isHome,
                      const wchar_t* owner);
    void DistributePlayers(DynamicVector<int, 1>& counts, int playerCount) const;
    void CreateRingPlanets(GalaxyScenario& scenario, int starIndex, const StarRingParams& ring);
    void CreateHomePlanets(GalaxyScenario& scenario, int starIndex, int firstPlayer, int starPlayerCount,
                           const DynamicVector<Text, 1>& extraTypes);
    void LinkWormholes(GalaxyScenario& scenario);
    void FitGalaxyBounds(GalaxyScenario& scenario);

    RandomStream& m_Stream;
    const Params& m_Params;
    int m_StarNameCounter = 0;
    int m_PlanetNameCounter = 0;
    DynamicVector<GalaxyScenarioPlayer, 1>* m_pMilitiaPlayers = nullptr;
    DynamicVector<FixedString<64>, 1> m_PlayerNames;
};

} // namespace Yarv
