/*
 * Builds a random map from a parameter set and a random stream. Randomize places the stars, gives
 * each its ring planets and player homes, links the bodies of each star through a short-lived
 * connection map, then pairs the wormholes of the whole galaxy and shifts everything into positive
 * coordinates. All random choices come from one stream, so the number and order of draws decide
 * the map: adding, dropping or moving one changes everything drawn after it. Clamp is a separate
 * step that brings the parameters into range before they are used.
 */
#include "Kt/Galaxy/GalaxyScenarioRandomizer.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Kt/Galaxy/GalaxyScenario.h"
#include "Kt/Galaxy/GalaxyScenarioArchive_local.h"

#include <algorithm>
#include <cstdint>

namespace Yarv
{

using GalaxyScenarioArchive::ReadList;
using GalaxyScenarioArchive::ReadText;
using GalaxyScenarioArchive::WriteList;
using GalaxyScenarioArchive::WriteText;

namespace
{

constexpr float PI_SINGLE = 3.1415927f;
const wchar_t* const WORMHOLE_TYPE = L"Wormhole";

// Counts and logs the values brought into range.
class Clamper
{
public:
    // Expects low <= high. With a range of 0 to 10, -3 becomes 0, 12 becomes 10 and 7 is left
    // alone without a log line or a count.
    void Int(const wchar_t* name, int& value, int low, int high)
    {
        const int clamped = value < low ? low : (value > high ? high : value);
        if (clamped != value)
        {
            LOG(L"Random scenario parameter %s was %d; %d is used.\n", name, value, clamped);
            value = clamped;
            ++m_Count;
        }
    }

    // NaN becomes the low end.
    void Float(const wchar_t* name, float& value, float low, float high)
    {
        // Written as !(value >= low) rather than value < low because every comparison with NaN is
        // false; the plain form would let NaN through.
        const float clamped = !(value >= low) ? low : (value > high ? high : value);
        if (clamped != value || value != value)
        {
            LOG(L"Random scenario parameter %s was %f; %f is used.\n", name, static_cast<double>(value),
                static_cast<double>(clamped));
            value = clamped;
            ++m_Count;
        }
    }

    void Range(const wchar_t* name, GalaxyScenarioRandomizer::RadiusRange& range)
    {
        Float(name, range.minPercentage, 0.0f, GalaxyScenarioRandomizer::MAX_FACTOR);
        // The minimum is clamped first and then serves as the lower bound of the maximum, so the
        // range cannot end up reversed: 0.8 to 0.5 becomes 0.8 to 0.8.
        Float(name, range.maxPercentage, range.minPercentage, GalaxyScenarioRandomizer::MAX_FACTOR);
    }

    template <typename T>
    void Size(const wchar_t* name, DynamicVector<T, 1>& list, int maxCount)
    {
        if (list.Size() > maxCount)
        {
            LOG(L"Random scenario parameter %s lists %d entries; the first %d are used.\n", name, list.Size(),
                maxCount);
            // Entries are dropped from the end, so the first maxCount keep their order. The whole
            // cut counts as one change, however many entries go.
            while (list.Size() > maxCount)
            {
                list.Erase(list.End() - 1);
            }
            ++m_Count;
        }
    }

    void Groups(const wchar_t* name, DynamicVector<GalaxyScenarioRandomizer::PlanetGroup, 1>& groups)
    {
        Size(name, groups, GalaxyScenarioRandomizer::MAX_GROUPS);
        // Runs after the list has been cut, so dropped groups are neither checked nor logged. As
        // in Range, the clamped minCount is the lower bound of maxCount.
        for (GalaxyScenarioRandomizer::PlanetGroup* pGroup = groups.Begin(); pGroup != groups.End(); ++pGroup)
        {
            Int(L"minCount", pGroup->minCount, 0, GalaxyScenarioRandomizer::MAX_GROUP_COUNT);
            Int(L"maxCount", pGroup->maxCount, pGroup->minCount, GalaxyScenarioRandomizer::MAX_GROUP_COUNT);
            Size(L"planetType", pGroup->planetTypeNames, GalaxyScenarioRandomizer::MAX_TYPE_NAMES);
        }
    }

    int GetCount() const { return m_Count; }

private:
    int m_Count = 0;
};

} // namespace

// Takes one draw. The range holds factors, not lengths: 0.5 to 0.8 with a base length of 1000
// gives a distance between 500 and 800.
float GalaxyScenarioRandomizer::RadiusRange::GetRandomValue(RandomStream& stream, float baseLength) const
{
    const float factor = stream.GetFloat(minPercentage, maxPercentage);
    return factor * baseLength;
}

// Load and Save use the same names in the same order, here and in the parameter types below; a new
// value has to be added to both at the same place.
void GalaxyScenarioRandomizer::RadiusRange::Load(Archive& archive)
{
    archive.ReadFloat(L"minPercentage", minPercentage);
    archive.ReadFloat(L"maxPercentage", maxPercentage);
}

void GalaxyScenarioRandomizer::RadiusRange::Save(Archive& archive) const
{
    archive.WriteFloat(L"minPercentage", minPercentage);
    archive.WriteFloat(L"maxPercentage", maxPercentage);
}

void GalaxyScenarioRandomizer::PlanetGroup::Load(Archive& archive)
{
    archive.ReadInt(L"minCount", minCount);
    archive.ReadInt(L"maxCount", maxCount);
    // The limit passed here is the one Clamp applies to the same list, so the two have to stay in
    // step.
    ReadList(archive, L"planetTypeCount", L"planetType", planetTypeNames, MAX_TYPE_NAMES);
}

void GalaxyScenarioRandomizer::PlanetGroup::Save(Archive& archive) const
{
    archive.WriteInt(L"minCount", minCount);
    archive.WriteInt(L"maxCount", maxCount);
    WriteList(archive, L"planetTypeCount", L"planetType", planetTypeNames);
}

void GalaxyScenarioRandomizer::StarRingParams::Load(Archive& archive)
{
    archive.ReadBlock(L"starRadiusRange", starRadiusRange);
    archive.ReadFloat(L"militiaColonizationPerc", militiaColonizationPerc);
    ReadList(archive, L"planetGroupCount", L"planetGroup", planetGroups, MAX_GROUPS);
}

void GalaxyScenarioRandomizer::StarRingParams::Save(Archive& archive) const
{
    archive.WriteBlock(L"starRadiusRange", starRadiusRange);
    archive.WriteFloat(L"militiaColonizationPerc", militiaColonizationPerc);
    WriteList(archive, L"planetGroupCount", L"planetGroup", planetGroups);
}

void GalaxyScenarioRandomizer::StarParams::Load(Archive& archive)
{
    ReadText(archive, L"type", type);
    archive.ReadFloat(L"radius", radius);
    archive.ReadFloat(L"connectionStarRadiusRange", connectionStarRadiusRange);
    archive.ReadFloat(L"connectionChance", connectionChance);
    archive.ReadInt(L"maxPlayerCount", maxPlayerCount);
    ReadList(archive, L"ringCount", L"ring", rings, MAX_RINGS);
}

void GalaxyScenarioRandomizer::StarParams::Save(Archive& archive) const
{
    WriteText(archive, L"type", type);
    archive.WriteFloat(L"radius", radius);
    archive.WriteFloat(L"connectionStarRadiusRange", connectionStarRadiusRange);
    archive.WriteFloat(L"connectionChance", connectionChance);
    archive.WriteInt(L"maxPlayerCount", maxPlayerCount);
    WriteList(archive, L"ringCount", L"ring", rings);
}

void GalaxyScenarioRandomizer::PlayerParams::Load(Archive& archive)
{
    archive.ReadInt(L"startingCredits", startingCredits);
    archive.ReadInt(L"startingMetal", startingMetal);
    archive.ReadInt(L"startingCrystal", startingCrystal);
    ReadText(archive, L"homePlanetType", homePlanetType);
    archive.ReadBlock(L"homePlanetStarRadiusRange", homePlanetStarRadiusRange);
    archive.ReadBool(L"areExtraPlanetsColonized", areExtraPlanetsColonized);
    archive.ReadFloat(L"extraPlanetsMaxRadius", extraPlanetsMaxRadius);
    archive.ReadBlock(L"extraPlanetsRadiusRange", extraPlanetsRadiusRange);
    ReadList(archive, L"extraPlanetGroupCount", L"extraPlanetGroup", extraPlanetGroups, MAX_GROUPS);
}

void GalaxyScenarioRandomizer::PlayerParams::Save(Archive& archive) const
{
    archive.WriteInt(L"startingCredits", startingCredits);
    archive.WriteInt(L"startingMetal", startingMetal);
    archive.WriteInt(L"startingCrystal", startingCrystal);
    WriteText(archive, L"homePlanetType", homePlanetType);
    archive.WriteBlock(L"homePlanetStarRadiusRange", homePlanetStarRadiusRange);
    archive.WriteBool(L"areExtraPlanetsColonized", areExtraPlanetsColonized);
    archive.WriteFloat(L"extraPlanetsMaxRadius", extraPlanetsMaxRadius);
    archive.WriteBlock(L"extraPlanetsRadiusRange", extraPlanetsRadiusRange);
    WriteList(archive, L"extraPlanetGroupCount", L"extraPlanetGroup", extraPlanetGroups);
}

void GalaxyScenarioRandomizer::Params::Load(Archive& archive)
{
    archive.ReadBlock(L"starPosOffsetRange", starPosOffsetRange);
    archive.ReadBlock(L"playerParams", playerParams);
    ReadList(archive, L"starCount", L"star", stars, MAX_STARS);
}

void GalaxyScenarioRandomizer::Params::Save(Archive& archive) const
{
    archive.WriteBlock(L"starPosOffsetRange", starPosOffsetRange);
    archive.WriteBlock(L"playerParams", playerParams);
    WriteList(archive, L"starCount", L"star", stars);
}

// Adds up the places of all stars. These are the places that DistributePlayers has to give out, so
// a larger player count leaves some players without a home planet.
int GalaxyScenarioRandomizer::Params::GetMaxPlayerCount() const
{
    int count = 0;
    for (const StarParams* pStar = stars.ConstBegin(); pStar != stars.ConstEnd(); ++pStar)
    {
        count += pStar->maxPlayerCount;
    }
    return count;
}

int GalaxyScenarioRandomizer::Params::GetMaxPlanetCount() const
{
    const int playerCount = GetMaxPlayerCount();
    // Starts with one home planet for each player.
    int count = playerCount;
    for (const PlanetGroup* pGroup = playerParams.extraPlanetGroups.ConstBegin();
         pGroup != playerParams.extraPlanetGroups.ConstEnd(); ++pGroup)
    {
        // Each player gets a full set of extra planets, so the group's maximum is multiplied: 4
        // players with a maximum of 2 add 8.
        count += playerCount * pGroup->maxCount;
    }
    for (const StarParams* pStar = stars.ConstBegin(); pStar != stars.ConstEnd(); ++pStar)
    {
        for (const StarRingParams* pRing = pStar->rings.ConstBegin(); pRing != pStar->rings.ConstEnd(); ++pRing)
        {
            for (const PlanetGroup* pGroup = pRing->planetGroups.ConstBegin(); pGroup != pRing->planetGroups.ConstEnd();
                 ++pGroup)
            {
                count += pGroup->maxCount;
            }
        }
    }
    return count;
}

// Changes the parameters in place and returns how many corrections were made; 0 means that
// everything was already in range.
int GalaxyScenarioRandomizer::Params::Clamp()
{
    Clamper clamper;
    clamper.Range(L"starPosOffsetRange", starPosOffsetRange);
    clamper.Int(L"startingCredits", playerParams.startingCredits, 0, MAX_STARTING_RESOURCE);
    clamper.Int(L"startingMetal", playerParams.startingMetal, 0, MAX_STARTING_RESOURCE);
    clamper.Int(L"startingCrystal", playerParams.startingCrystal, 0, MAX_STARTING_RESOURCE);
    clamper.Range(L"homePlanetStarRadiusRange", playerParams.homePlanetStarRadiusRange);
    clamper.Float(L"extraPlanetsMaxRadius", playerParams.extraPlanetsMaxRadius, 0.0f, MAX_RADIUS);
    clamper.Range(L"extraPlanetsRadiusRange", playerParams.extraPlanetsRadiusRange);
    clamper.Groups(L"extraPlanetGroup", playerParams.extraPlanetGroups);
    // The star list is cut before the loop, and each ring list before its own loop, so the work
    // below is bounded and nothing is logged for entries that are dropped.
    clamper.Size(L"star", stars, MAX_STARS);
    for (StarParams* pStar = stars.Begin(); pStar != stars.End(); ++pStar)
    {
        clamper.Float(L"radius", pStar->radius, 0.0f, MAX_RADIUS);
        clamper.Float(L"connectionStarRadiusRange", pStar->connectionStarRadiusRange, 0.0f, MAX_FACTOR);
        clamper.Float(L"connectionChance", pStar->connectionChance, 0.0f, 1.0f);
        clamper.Int(L"maxPlayerCount", pStar->maxPlayerCount, 0, MAX_PLAYERS_PER_STAR);
        clamper.Size(L"ring", pStar->rings, MAX_RINGS);
        for (StarRingParams* pRing = pStar->rings.Begin(); pRing != pStar->rings.End(); ++pRing)
        {
            clamper.Range(L"starRadiusRange", pRing->starRadiusRange);
            clamper.Float(L"militiaColonizationPerc", pRing->militiaColonizationPerc, 0.0f, 1.0f);
            clamper.Groups(L"planetGroup", pRing->planetGroups);
        }
    }
    return clamper.GetCount();
}

// The lanes of one star system: random lanes between near bodies that cross no other, then lanes
// that bring every body within reach of the star, then no two lanes leaving a body too close in
// angle.
class GalaxyScenarioRandomizerStarConnectionMap
{
public:
    // What one body knows about another. Each pair of bodies has two such records, one on either
    // side, with the same distance but opposite directions.
    struct OtherPlanetInfo
    {
        // An index into the star's planets, or -1 for the star itself. The same convention holds
        // for lane ends throughout this class.
        int32_t otherPlanetIndex = -1;
        // Direction to the other body in radians, as ATan2 gives it.
        float angle = 0.0f;
        float distance = 0.0f;
        // Set on both sides once AddRandomLanes has dealt with the pair, so that a pair gets one
        // chance and not two.
        bool isConsidered = false;
    };

    struct PlanetInfo
    {
        // Build sets this for planets only. The record of the star keeps -1, which is its proper
        // index.
        int32_t thisPlanetIndex = -1;
        // True when a chain of lanes leads to the star. It is set by AddLane and SpreadConnected
        // and not cleared when a lane is removed.
        bool isConnectedToStar = false;
        // Every other body, nearest first once Build is done; both lane passes rely on that order.
        DynamicVector<OtherPlanetInfo, 1> otherPlanetInfos;
        // The other ends of this body's lanes. Every lane is held on both sides and also in the
        // star's own connection list; AddLane and RemoveLane keep the three in step.
        DynamicVector<int32_t, 1> connections;

        bool HasConnection(int otherPlanetIndex) const { return connections.Contains(otherPlanetIndex); }
        // A linear search. Build lists every body except the owner itself, so a miss means a wrong
        // index; it asserts and returns null.
        OtherPlanetInfo* FindOther(int otherPlanetIndex)
        {
            for (OtherPlanetInfo* pOther = otherPlanetInfos.Begin(); pOther != otherPlanetInfos.End(); ++pOther)
            {
                if (pOther->otherPlanetIndex == otherPlanetIndex)
                {
                    return pOther;
                }
            }
            ASSERT_TEXT(false, L"otherPlanetInfo != NULL");
            return nullptr;
        }
    };

    // Reads the planets once, so all of them have to be in place by now; planets added later would
    // be unknown to the map.
    explicit GalaxyScenarioRandomizerStarConnectionMap(GalaxyScenarioStar& star) : m_pStar(&star) { Build(); }

    // Link sets the pointer to null, so this catches a map that was built and never linked.
    ~GalaxyScenarioRandomizerStarConnectionMap() { ASSERT_TEXT(m_pStar == NULL, L"star == NULL"); }

    GalaxyScenarioRandomizerStarConnectionMap(const GalaxyScenarioRandomizerStarConnectionMap&) = delete;
    GalaxyScenarioRandomizerStarConnectionMap& operator=(const GalaxyScenarioRandomizerStarConnectionMap&) = delete;

    // Works once per map. The order matters: the random lanes come first, the second pass fills
    // the gaps they leave, and the last one thins out lanes without cutting any body off.
    void Link(RandomStream& stream, float maxLength, float chance, float minAngle)
    {
        AddRandomLanes(stream, maxLength, chance);
        ConnectAllToStar();
        EnforceMinimumAngle(minAngle);
        m_Planets.Clear();
        m_pStar = nullptr;
    }

private:
    // Lets star and planets be handled alike. The reference stays good during Link, because
    // m_Planets does not grow after Build.
    PlanetInfo& Info(int index) { return index == -1 ? m_StarInfo : m_Planets[index]; }

    Point Pos(int index) const { return index == -1 ? m_pStar->pos : m_pStar->planets[index].pos; }

    void AddOther(PlanetInfo& info, int otherIndex)
    {
        const Point from = Pos(info.thisPlanetIndex);
        const Point to = Pos(otherIndex);
        // The coordinates are subtracted as doubles, so bodies far apart cannot overflow an int.
        const double dx = static_cast<double>(to.x) - from.x;
        const double dy = static_cast<double>(to.y) - from.y;
        OtherPlanetInfo* const pOther = info.otherPlanetInfos.PushBackDefault();
        pOther->otherPlanetIndex = otherIndex;
        // From (0, 0) to (0, 100) this gives an angle of half pi and a distance of 100.
        pOther->angle = static_cast<float>(Math::ATan2(dy, dx));
        pOther->distance = static_cast<float>(Math::Sqrt(dx * dx + dy * dy));
    }

    static void SortByDistance(PlanetInfo& info)
    {
        // Stable, so bodies at equal distance stay in index order. An unstable sort could order
        // them differently between library implementations and so change the lanes.
        std::stable_sort(info.otherPlanetInfos.Begin(), info.otherPlanetInfos.End(),
                         [](const OtherPlanetInfo& a, const OtherPlanetInfo& b) { return a.distance < b.distance; });
    }

    void Build()
    {
        const int planetCount = m_pStar->planets.Size();
        // The star counts as connected from the start; every other flag grows out of this one.
        m_StarInfo.isConnectedToStar = true;
        for (int i = 0; i < planetCount; ++i)
        {
            AddOther(m_StarInfo, i);
        }
        SortByDistance(m_StarInfo);
        // Only makes room; the records themselves are appended in the loop.
        m_Planets.Resize(planetCount, false);
        for (int i = 0; i < planetCount; ++i)
        {
            PlanetInfo* const pInfo = m_Planets.PushBackDefault();
            ASSERT_TEXT(pInfo->thisPlanetIndex == -1, L"thisPlanetIndex == -1");
            pInfo->thisPlanetIndex = i;
            for (int j = 0; j < planetCount; ++j)
            {
                // The slot where a planet would meet itself is used for the star. With three
                // planets, planet 1 lists 0, -1 and 2, so no body is its own neighbour and the
                // star is always among them.
                AddOther(*pInfo, j == i ? -1 : j);
            }
            SortByDistance(*pInfo);
        }
    }

    // Follows lanes outward from a body already marked as connected and marks all it can reach. It
    // uses its own stack instead of recursion, so long chains do not deepen the call stack.
    void SpreadConnected(int index)
    {
        DynamicVector<int, 1> pending;
        pending.PushBack(index);
        while (pending.Size() > 0)
        {
            int current = -1;
            pending.PopBack(current);
            const PlanetInfo& info = Info(current);
            for (const int32_t* pOther = info.connections.ConstBegin(); pOther != info.connections.ConstEnd(); ++pOther)
            {
                // A body is marked before it is pushed, so it is pushed at most once and rings of
                // lanes cannot keep the loop going.
                if (*pOther != -1 && !Info(*pOther).isConnectedToStar)
                {
                    Info(*pOther).isConnectedToStar = true;
                    pending.PushBack(*pOther);
                }
            }
        }
    }

    // Either end may be -1 for the star. The two must be different and not joined yet, or the lane
    // would be stored twice.
    void AddLane(int a, int b)
    {
        ASSERT_TEXT(a != b, L"planetIndexA != planetIndexB");
        ASSERT_TEXT(!Info(a).HasConnection(b), L"!HasConnection(otherPlanetIndex)");
        ASSERT_TEXT(!Info(b).HasConnection(a), L"!HasConnection(otherPlanetIndex)");
        Info(a).connections.PushBack(b);
        Info(b).connections.PushBack(a);
        // When neither end reaches the star, no flag changes. A later lane makes up for it: after
        // 0-1, the lane from the star to 0 marks 0 and then spreads to 1.
        if (Info(a).isConnectedToStar || Info(b).isConnectedToStar)
        {
            Info(a).isConnectedToStar = true;
            Info(b).isConnectedToStar = true;
            if (a != -1)
            {
                SpreadConnected(a);
            }
            if (b != -1)
            {
                SpreadConnected(b);
            }
        }
        GalaxyScenarioConnection* const pConnection = m_pStar->connections.PushBackDefault();
        pConnection->planetIndexA = a;
        pConnection->planetIndexB = b;
        pConnection->type = GalaxyScenarioConnectionType::PhaseLane;
    }

    // Leaves the isConnectedToStar flags alone, so the caller has to keep both ends within reach
    // of the star by other lanes, as EnforceMinimumAngle does.
    void RemoveLane(int a, int b)
    {
        ASSERT_TEXT(a != b, L"planetIndexA != planetIndexB");
        ASSERT_TEXT(Info(a).HasConnection(b), L"HasConnection(otherPlanetIndex)");
        ASSERT_TEXT(Info(b).HasConnection(a), L"HasConnection(otherPlanetIndex)");
        Info(a).connections.Remove(b);
        Info(b).connections.Remove(a);
        bool foundConnection = false;
        for (GalaxyScenarioConnection* pConnection = m_pStar->connections.Begin();
             pConnection != m_pStar->connections.End(); ++pConnection)
        {
            // A lane may have been stored with either body as its first end, so both orders are
            // compared.
            const bool joins = (pConnection->planetIndexA == a && pConnection->planetIndexB == b) ||
                               (pConnection->planetIndexA == b && pConnection->planetIndexB == a);
            if (joins && pConnection->type == GalaxyScenarioConnectionType::PhaseLane)
            {
                m_pStar->connections.Erase(pConnection);
                foundConnection = true;
                // Erasing shifts the list under the pointer, so the loop must not go on.
                break;
            }
        }
        ASSERT(foundConnection);
    }

    // Ends included. Products are taken in 64 bits: the same answer as 32 where those do not
    // overflow, and a defined one where they would.
    bool CrossesLane(int a, int b) const
    {
        const Point p1 = Pos(a);
        const Point p2 = Pos(b);
        for (const GalaxyScenarioConnection* pConnection = m_pStar->connections.ConstBegin();
             pConnection != m_pStar->connections.ConstEnd(); ++pConnection)
        {
            // Lanes that share a body always meet there. Without this skip, no body could have a
            // second random lane.
            if (pConnection->planetIndexA == a || pConnection->planetIndexA == b || pConnection->planetIndexB == a ||
                pConnection->planetIndexB == b)
            {
                continue;
            }
            const Point p3 = Pos(pConnection->planetIndexB);
            const Point p4 = Pos(pConnection->planetIndexA);
            const int64_t denom =
                static_cast<int64_t>(p3.y - p4.y) * (p2.x - p1.x) - static_cast<int64_t>(p2.y - p1.y) * (p3.x - p4.x);
            // Parallel lanes, including those on one line, count as not crossing; this also keeps
            // the divisions below from dividing by zero.
            if (denom == 0)
            {
                continue;
            }
            const int64_t numeratorA =
                static_cast<int64_t>(p3.x - p4.x) * (p1.y - p4.y) - static_cast<int64_t>(p3.y - p4.y) * (p1.x - p4.x);
            const int64_t numeratorB =
                static_cast<int64_t>(p2.x - p1.x) * (p1.y - p4.y) - static_cast<int64_t>(p2.y - p1.y) * (p1.x - p4.x);
            // uA is the crossing point as a fraction of the way from p1 to p2, uB from p4 to p3.
            // For (0, 0) to (10, 10) against (0, 10) to (10, 0), denom is -200 and both numerators
            // are -100, so both are 0.5 and the lanes cross.
            const float uA = static_cast<float>(numeratorA) / static_cast<float>(denom);
            const float uB = static_cast<float>(numeratorB) / static_cast<float>(denom);
            if (uA >= 0.0f && uA <= 1.0f && uB >= 0.0f && uB <= 1.0f)
            {
                return true;
            }
        }
        return false;
    }

    // Offers each pair of bodies one chance, planet by planet and nearest neighbour first. Lanes
    // already laid can block later ones, so short lanes from low-numbered planets have the
    // advantage. Pairs with the star are met from the planet's side.
    void AddRandomLanes(RandomStream& stream, float maxLength, float chance)
    {
        for (int p = 0; p < m_Planets.Size(); ++p)
        {
            for (int e = 0; e < m_Planets[p].otherPlanetInfos.Size(); ++e)
            {
                OtherPlanetInfo& other = m_Planets[p].otherPlanetInfos[e];
                if (other.isConsidered)
                {
                    continue;
                }
                other.isConsidered = true;
                // The star's record lists every planet too, so this also works when the other body
                // is -1.
                OtherPlanetInfo* const pBack = Info(other.otherPlanetIndex).FindOther(p);
                if (pBack != nullptr)
                {
                    pBack->isConsidered = true;
                }
                // Pairs that are too far apart, and all pairs when the chance is 0, take no draw
                // from the stream.
                if (other.distance <= maxLength && chance > 0.0f)
                {
                    const float u = stream.GetFloat(0.0f, 1.0f);
                    // The draw comes before the tests for an existing or crossing lane, so a
                    // blocked lane uses up as many draws as one that is laid.
                    if (u <= chance && !m_Planets[p].HasConnection(other.otherPlanetIndex) &&
                        !CrossesLane(p, other.otherPlanetIndex))
                    {
                        AddLane(p, other.otherPlanetIndex);
                    }
                }
            }
        }
    }

    // Visits the planets from the star outward and gives each one without a way to the star a
    // single lane to its nearest connected body. Crossings are not tested here, and no random
    // numbers are drawn.
    void ConnectAllToStar()
    {
        for (int s = 0; s < m_StarInfo.otherPlanetInfos.Size(); ++s)
        {
            const int planetIndex = m_StarInfo.otherPlanetInfos[s].otherPlanetIndex;
            if (m_Planets[planetIndex].isConnectedToStar)
            {
                continue;
            }
            // A planet 100 from the star and 40 from a connected planet is joined to that planet;
            // with no connected body nearer, it gets a lane to the star.
            for (int e = 0; e < m_Planets[planetIndex].otherPlanetInfos.Size(); ++e)
            {
                const int otherIndex = m_Planets[planetIndex].otherPlanetInfos[e].otherPlanetIndex;
                // The star is in every planet's list, so the search always ends with a lane. The
                // two cannot be joined already: a lane to a connected body would have marked this
                // planet as connected.
                if (otherIndex == -1 || Info(otherIndex).isConnectedToStar)
                {
                    AddLane(planetIndex, otherIndex);
                    break;
                }
            }
            ASSERT_TEXT(m_Planets[planetIndex].isConnectedToStar, L"planetInfo->isConnectedToStar");
        }
    }

    // When two lanes leave a planet closer together than minAngle, in radians, the longer one is
    // led through the nearer body instead. The star's own lanes are not compared with each other.
    void EnforceMinimumAngle(float minAngle)
    {
        for (int p = 0; p < m_Planets.Size(); ++p)
        {
            bool isChanged = true;
            // Each change takes one lane away from planet p and adds none to it, so the loop ends.
            while (isChanged)
            {
                isChanged = false;
                const DynamicVector<int32_t, 1>& connections = m_Planets[p].connections;
                // Both loops stop at the first change, because RemoveLane alters the very list
                // they index; the search then starts afresh.
                for (int i = 0; i < connections.Size() && !isChanged; ++i)
                {
                    for (int j = 0; j < connections.Size() && !isChanged; ++j)
                    {
                        if (i == j)
                        {
                            continue;
                        }
                        const int a = connections[i];
                        const int b = connections[j];
                        const OtherPlanetInfo* const pA = m_Planets[p].FindOther(a);
                        const OtherPlanetInfo* const pB = m_Planets[p].FindOther(b);
                        if (pA == nullptr || pB == nullptr)
                        {
                            continue;
                        }
                        const float difference = pA->angle - pB->angle;
                        if (minAngle > (difference < 0.0f ? -difference : difference))
                        {
                            // On equal distance the body at position i counts as the nearer one,
                            // so the choice is always defined.
                            const int nearIndex = pA->distance <= pB->distance ? a : b;
                            const int farIndex = nearIndex == a ? b : a;
                            // With lanes from p to a at 100 and to b at 300, only 10 degrees
                            // apart, p-b goes and a-b comes. All three still hang together, so
                            // every body keeps its way to the star.
                            RemoveLane(p, farIndex);
                            // The two may be joined already; then removing the long lane is
                            // enough, and adding it again would break the rule of one lane per
                            // pair.
                            if (!Info(nearIndex).HasConnection(farIndex))
                            {
                                AddLane(nearIndex, farIndex);
                            }
                            isChanged = true;
                        }
                    }
                }
            }
        }
    }

    // Not owned. Lanes are written straight into this star, and the pointer is null once Link is
    // done.
    GalaxyScenarioStar* m_pStar;
    PlanetInfo m_StarInfo;
    DynamicVector<PlanetInfo, 1> m_Planets;
};

GalaxyScenarioRandomizer::GalaxyScenarioRandomizer(RandomStream& stream, const Params& params)
    : m_Stream(stream), m_Params(params)
{
}

// Randomize frees the list itself and leaves null, so this matters only for a run that did not
// reach its end.
GalaxyScenarioRandomizer::~GalaxyScenarioRandomizer()
{
    delete m_pMilitiaPlayers;
}

// Picks a point around center, with angles a0 to a1 in degrees. It takes two draws, first the
// distance and then the angle, and that order has to stay for the same stream to give the same
// map.
Point GalaxyScenarioRandomizer::PlaceInSector(float baseLength, const RadiusRange& range, float a0, float a1,
                                              const Point& center)
{
    const float distance = range.GetRandomValue(m_Stream, baseLength);
    const float half = (a1 - a0) * 0.5f;
    // Only the first half of the sector is used, which keeps neighbours apart: with sectors of 90
    // degrees the angles lie in 0 to 45, 90 to 135 and so on, so at least 45 degrees remain
    // between them.
    const float mid = a1 - half;
    const float high = mid < a0 ? a0 : mid;
    const float angle = m_Stream.GetFloat(a0, high);
    // The order of multiplying and dividing is part of the result. Regrouping can change the last
    // bit of the float, and the cut to whole numbers below can turn that into a different
    // position.
    const float degreesTimesPi = angle * PI_SINGLE;
    const float radians = degreesTimesPi / 180.0f;
    const float x = static_cast<float>(static_cast<double>(distance) * Math::Cos(static_cast<double>(radians)));
    const float y = static_cast<float>(static_cast<double>(distance) * Math::Sin(static_cast<double>(radians)));
    // The cast drops the fraction toward zero, so points are pulled slightly toward the center on
    // both axes.
    return Point{center.x + static_cast<int>(x), center.y + static_cast<int>(y)};
}

// Draws positions out of a shrinking list, one draw per entry, even for the last one, where there
// is no choice left.
void GalaxyScenarioRandomizer::Shuffle(DynamicVector<Text, 1>& list)
{
    DynamicVector<int, 1> positions;
    for (int i = 0; i < list.Size(); ++i)
    {
        positions.PushBack(i);
    }
    DynamicVector<Text, 1> shuffled;
    while (positions.Size() > 0)
    {
        // For A, B, C with draws 1, 1, 0: the first takes B and leaves positions 0 and 2, the
        // second takes C, the third A.
        const int k = m_Stream.GetInt(0, positions.Size() - 1);
        shuffled.PushBack(list[positions[k]]);
        positions.Erase(positions.Begin() + k);
    }
    list = shuffled;
}

// Replaces types with a fresh selection: for each group one draw for the count, then one per
// planet for its type, and finally the draws of the shuffle.
void GalaxyScenarioRandomizer::PickPlanetTypes(const DynamicVector<PlanetGroup, 1>& groups,
                                               DynamicVector<Text, 1>& types)
{
    types.Clear();
    for (const PlanetGroup* pGroup = groups.ConstBegin(); pGroup != groups.ConstEnd(); ++pGroup)
    {
        const int count = m_Stream.GetInt(pGroup->minCount, pGroup->maxCount);
        for (int i = 0; i < count; ++i)
        {
            ASSERT_TEXT(pGroup->planetTypeNames.Size() > 0, L"planetGroup.planetTypeNames.Size() > 0");
            // A group without type names adds nothing and takes no draws beyond the one for its
            // count.
            if (pGroup->planetTypeNames.Size() == 0)
            {
                continue;
            }
            const Text& type = pGroup->planetTypeNames[m_Stream.GetInt(0, pGroup->planetTypeNames.Size() - 1)];
            types.PushBack(type);
            // Wormholes are added in twos because LinkWormholes joins them in pairs. A count of 3
            // with one wormhole among them therefore gives 4 entries.
            if (String::IsEqual(type, WORMHOLE_TYPE))
            {
                types.PushBack(type);
            }
        }
    }
    // Without the shuffle the types would lie around the star in group order, with the two
    // wormholes of a pair side by side.
    Shuffle(types);
}

void GalaxyScenarioRandomizer::CreateStar(GalaxyScenario& scenario, const StarParams& starParams, const Point& pos)
{
    GalaxyScenarioStar* const pStar = scenario.stars.PushBackDefault();
    pStar->type = starParams.type;
    pStar->radius = starParams.radius;
    pStar->pos = pos;
    // The number runs through the whole galaxy and not per type, so no two stars of one run share
    // it.
    String::Format(pStar->nameInfo.designName.GetStringBuffer(), L"%s-%d", starParams.type.GetText(),
                   m_StarNameCounter);
    ++m_StarNameCounter;
}

// Appends to the star's planet list, so pointers to its earlier planets may no longer hold
// afterwards. The owner is a player's design name, or empty for a planet without an owner.
void GalaxyScenarioRandomizer::CreatePlanet(GalaxyScenario& scenario, int starIndex, const Point& pos,
                                            const wchar_t* type, bool isHome, const wchar_t* owner)
{
    GalaxyScenarioPlanet* const pPlanet = scenario.stars[starIndex].planets.PushBackDefault();
    pPlanet->pos = pos;
    pPlanet->type = type;
    pPlanet->isHomePlanet = isHome;
    pPlanet->owner = owner;
    pPlanet->useDefaultTemplate = true;
    String::Format(pPlanet->nameInfo.designName.GetStringBuffer(), L"%s-%d", type, m_PlanetNameCounter);
    ++m_PlanetNameCounter;
}

// Fills counts with one entry per star, in star order. playerCount must not be negative, since the
// total cannot fall below zero and the loop would not end.
void GalaxyScenarioRandomizer::DistributePlayers(DynamicVector<int, 1>& counts, int playerCount) const
{
    counts.Clear();
    int total = 0;
    for (const StarParams* pStar = m_Params.stars.ConstBegin(); pStar != m_Params.stars.ConstEnd(); ++pStar)
    {
        const int count = pStar->maxPlayerCount > 0 ? pStar->maxPlayerCount : 0;
        counts.PushBack(count);
        total += count;
    }
    // Starts from every star's full number and takes one place from each in turn. For limits 4, 2,
    // 2 and five players the counts go 3, 2, 2, then 3, 1, 2, then 3, 1, 1. No draws are taken.
    for (int k = 0; total > playerCount; ++k)
    {
        int& count = counts[k % counts.Size()];
        // Stars already at zero are passed over without lowering the total, so no count becomes
        // negative.
        if (count > 0)
        {
            --count;
            --total;
        }
    }
}

// Needs m_pMilitiaPlayers, which exists only while Randomize runs.
void GalaxyScenarioRandomizer::CreateRingPlanets(GalaxyScenario& scenario, int starIndex, const StarRingParams& ring)
{
    FixedString<64> militiaName;
    // One militia player is drawn for the whole ring, before it is known whether the ring has any
    // planets. Without militia the name stays empty, and colonized planets have no owner.
    if (m_pMilitiaPlayers->Size() > 0)
    {
        militiaName = (*m_pMilitiaPlayers)[m_Stream.GetInt(0, m_pMilitiaPlayers->Size() - 1)].nameInfo.designName;
    }
    DynamicVector<Text, 1> types;
    PickPlanetTypes(ring.planetGroups, types);
    const int count = types.Size();
    if (count == 0)
    {
        return;
    }
    // Each planet gets an equal slice of the circle: with 6 planets a slice is 60 degrees, and the
    // third lies in the one from 120 to 180.
    const float sector = 360.0f / static_cast<float>(count);
    for (int k = 0; k < count; ++k)
    {
        // An empty type name leaves its slice of the ring empty and takes no draws.
        if (types[k].IsEmpty())
        {
            continue;
        }
        const float chance = ring.militiaColonizationPerc;
        // The draw is taken only when the chance is above 0, so rings without colonies leave the
        // stream untouched here.
        const bool isColonized = chance > 0.0f && m_Stream.GetFloat(0.0f, 1.0f) <= chance;
        // The reference holds through CreatePlanet, which adds to this star's planets and not to
        // the list of stars.
        const GalaxyScenarioStar& star = scenario.stars[starIndex];
        const Point pos = PlaceInSector(star.radius, ring.starRadiusRange, sector * static_cast<float>(k),
                                        sector * static_cast<float>(k + 1), star.pos);
        CreatePlanet(scenario, starIndex, pos, types[k], false, isColonized ? militiaName.GetText() : L"");
    }
}

// Gives the players from firstPlayer on their home planets, one slice of the circle each, and then
// the same extra planet types around each home.
void GalaxyScenarioRandomizer::CreateHomePlanets(GalaxyScenario& scenario, int starIndex, int firstPlayer,
                                                 int starPlayerCount, const DynamicVector<Text, 1>& extraTypes)
{
    ASSERT(starPlayerCount > 0);
    if (starPlayerCount <= 0)
    {
        return;
    }
    const PlayerParams& playerParams = m_Params.playerParams;
    const float sector = 360.0f / static_cast<float>(starPlayerCount);
    for (int q = 0; q < starPlayerCount; ++q)
    {
        // Depends on Randomize having stored the names in player order; firstPlayer + q has to
        // stay below the player count.
        const wchar_t* const playerName = m_PlayerNames[firstPlayer + q].GetText();
        const GalaxyScenarioStar& star = scenario.stars[starIndex];
        const Point homePos =
            PlaceInSector(star.radius, playerParams.homePlanetStarRadiusRange, sector * static_cast<float>(q),
                          sector * static_cast<float>(q + 1), star.pos);
        CreatePlanet(scenario, starIndex, homePos, playerParams.homePlanetType, true, playerName);
        if (extraTypes.Size() == 0)
        {
            continue;
        }
        // The extras divide their own full circle, centred on the home planet and not on the star.
        const float extraSector = 360.0f / static_cast<float>(extraTypes.Size());
        for (int k = 0; k < extraTypes.Size(); ++k)
        {
            // The types are the same for every player, but the positions are drawn anew, so the
            // homes are alike in content and not in layout.
            const Point pos =
                PlaceInSector(playerParams.extraPlanetsMaxRadius, playerParams.extraPlanetsRadiusRange,
                              extraSector * static_cast<float>(k), extraSector * static_cast<float>(k + 1), homePos);
            CreatePlanet(scenario, starIndex, pos, extraTypes[k], false,
                         playerParams.areExtraPlanetsColonized ? playerName : L"");
        }
    }
}

// Needs all planets of all stars, so it runs after the last star is filled. Both ends of a link
// may lie at the same star.
void GalaxyScenarioRandomizer::LinkWormholes(GalaxyScenario& scenario)
{
    struct WormholeInfo
    {
        int32_t starIndex = -1;
        int32_t planetIndex = -1;
    };
    DynamicVector<WormholeInfo, 1> wormholes;
    for (int s = 0; s < scenario.stars.Size(); ++s)
    {
        for (int p = 0; p < scenario.stars[s].planets.Size(); ++p)
        {
            if (String::IsEqual(scenario.stars[s].planets[p].type, WORMHOLE_TYPE))
            {
                wormholes.PushBack(WormholeInfo{s, p});
            }
        }
    }
    ASSERT_TEXT(wormholes.Size() % 2 == 0, L"wormholeInfoVector.Size() % 2 == 0");
    // Joins the first wormhole left with a random other one and takes both out, so each is used
    // once; a single one left over stays without a link.
    while (wormholes.Size() >= 2)
    {
        // Starts at 1 so that the first wormhole is not joined to itself. With two left, 1 is the
        // only choice, but the draw is still taken.
        const int k = m_Stream.GetInt(1, wormholes.Size() - 1);
        GalaxyScenarioInterStarConnection* const pConnection = scenario.interStarConnections.PushBackDefault();
        pConnection->starIndexA = wormholes[0].starIndex;
        pConnection->planetIndexA = wormholes[0].planetIndex;
        pConnection->starIndexB = wormholes[k].starIndex;
        pConnection->planetIndexB = wormholes[k].planetIndex;
        pConnection->type = GalaxyScenarioConnectionType::Wormhole;
        // The later entry has to go first; erasing the front one would move entry k down by one.
        wormholes.Erase(wormholes.Begin() + k);
        wormholes.Erase(wormholes.Begin());
    }
}

// Moves all stars and planets by the same amount, so distances and angles stay as they were, and
// lanes, which name bodies by index, need no change.
void GalaxyScenarioRandomizer::FitGalaxyBounds(GalaxyScenario& scenario)
{
    // The box starts at the origin, where Randomize puts the first star, so the minimum is never
    // above 0 and the shift never negative.
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    auto include = [&](int x, int y)
    {
        minX = x < minX ? x : minX;
        maxX = x > maxX ? x : maxX;
        minY = y < minY ? y : minY;
        maxY = y > maxY ? y : maxY;
    };
    for (const GalaxyScenarioStar* pStar = scenario.stars.ConstBegin(); pStar != scenario.stars.ConstEnd(); ++pStar)
    {
        const int r = static_cast<int>(pStar->radius);
        include(pStar->pos.x - r, pStar->pos.y - r);
        for (const GalaxyScenarioPlanet* pPlanet = pStar->planets.ConstBegin(); pPlanet != pStar->planets.ConstEnd();
             ++pPlanet)
        {
            include(pPlanet->pos.x, pPlanet->pos.y);
        }
    }
    const int shiftX = -minX;
    const int shiftY = -minY;
    const int width = maxX - minX;
    const int height = maxY - minY;
    // One margin, a tenth of the width, is added on both axes: a box of 1000 by 600 gives a galaxy
    // of 1100 by 700.
    const float margin = static_cast<float>(width) * 0.1f;
    scenario.galaxyWidth = static_cast<float>(width) + margin;
    scenario.galaxyHeight = static_cast<float>(height) + margin;
    // Half of the margin goes before the bodies, 50 in that example, and the rest remains on the
    // far side.
    const int half = static_cast<int>(margin * 0.5f);
    for (GalaxyScenarioStar* pStar = scenario.stars.Begin(); pStar != scenario.stars.End(); ++pStar)
    {
        pStar->pos.x += shiftX + half;
        pStar->pos.y += shiftY + half;
        for (GalaxyScenarioPlanet* pPlanet = pStar->planets.Begin(); pPlanet != pStar->planets.End(); ++pPlanet)
        {
            pPlanet->pos.x += shiftX + half;
            pPlanet->pos.y += shiftY + half;
        }
    }
}

// Expects a scenario without stars whose player list already holds any militia. The parameters are
// used as they are, so Clamp has to be called beforehand if they may be out of range.
void GalaxyScenarioRandomizer::Randomize(GalaxyScenario& scenario, int playerCount)
{
    m_StarNameCounter = 0;
    m_PlanetNameCounter = 0;
    ASSERT_TEXT(m_pMilitiaPlayers == NULL, L"militiaPlayers == NULL");
    delete m_pMilitiaPlayers;
    m_pMilitiaPlayers = new DynamicVector<GalaxyScenarioPlayer, 1>();
    // Collected before the normal players are appended. The entries are copied, as the pushes
    // below may move the scenario's own list.
    for (const GalaxyScenarioPlayer* pPlayer = scenario.players.ConstBegin(); pPlayer != scenario.players.ConstEnd();
         ++pPlayer)
    {
        if (pPlayer->IsMilitia())
        {
            m_pMilitiaPlayers->PushBack(*pPlayer);
        }
    }

    m_PlayerNames.Clear();
    for (int i = 0; i < playerCount; ++i)
    {
        GalaxyScenarioPlayer* const pPlayer = scenario.players.PushBackDefault();
        pPlayer->isNormalPlayer = true;
        String::Format(pPlayer->nameInfo.designName.GetStringBuffer(), L"Player-%d", i);
        pPlayer->startingCredits = m_Params.playerParams.startingCredits;
        pPlayer->startingMetal = m_Params.playerParams.startingMetal;
        pPlayer->startingCrystal = m_Params.playerParams.startingCrystal;
        // Kept in creation order, since CreateHomePlanets finds the owner of a home by its index
        // in this list.
        m_PlayerNames.PushBack(pPlayer->nameInfo.designName);
    }

    ASSERT_TEXT(scenario.stars.Size() == 0, L"scenario->stars.Size() == 0");
    scenario.stars.Clear();
    const int starCount = m_Params.stars.Size();
    if (starCount > 0)
    {
        // The first star stands at the origin without a draw; the others are placed around it.
        CreateStar(scenario, m_Params.stars[0], Point{0, 0});
    }
    if (starCount > 1)
    {
        // The outer stars share the circle, so the first star does not count: five stars give four
        // slices of 90 degrees.
        const float sector = 360.0f / static_cast<float>(starCount - 1);
        for (int j = 1; j < starCount; ++j)
        {
            // The distance is measured in the sum of both radii: with radii of 100 and 50, a
            // factor of 1.2 puts the star 180 from the centre.
            const float baseLength = m_Params.stars[0].radius + m_Params.stars[j].radius;
            const Point pos = PlaceInSector(baseLength, m_Params.starPosOffsetRange, sector * static_cast<float>(j - 1),
                                            sector * static_cast<float>(j), Point{0, 0});
            CreateStar(scenario, m_Params.stars[j], pos);
        }
    }

    DynamicVector<int, 1> starPlayerCounts;
    // The counts follow the order of m_Params.stars, as scenario.stars does, so the index i below
    // fits both.
    DistributePlayers(starPlayerCounts, playerCount);

    DynamicVector<Text, 1> extraTypes;
    // Drawn once for the whole galaxy and before the stars are filled, so that all players get the
    // same extra planets.
    PickPlanetTypes(m_Params.playerParams.extraPlanetGroups, extraTypes);

    int nextPlayer = 0;
    for (int i = 0; i < starCount; ++i)
    {
        const StarParams& starParams = m_Params.stars[i];
        for (const StarRingParams* pRing = starParams.rings.ConstBegin(); pRing != starParams.rings.ConstEnd(); ++pRing)
        {
            CreateRingPlanets(scenario, i, *pRing);
        }
        // Stars without players are left out here, because CreateHomePlanets asserts on a count of
        // zero.
        if (starPlayerCounts[i] > 0)
        {
            CreateHomePlanets(scenario, i, nextPlayer, starPlayerCounts[i], extraTypes);
            nextPlayer += starPlayerCounts[i];
        }
        // The limit grows with the star: a radius of 1000 and a factor of 0.5 allow random lanes
        // up to 500 long.
        const float maxLength = scenario.stars[i].radius * starParams.connectionStarRadiusRange;
        // 30 degrees in radians, about 0.52, the unit in which the connection map holds its
        // angles.
        const float minAngle = PI_SINGLE / 180.0f * 30.0f;
        // Built only now because it takes in the planets' positions at once; the ring planets and
        // homes of this star are complete.
        GalaxyScenarioRandomizerStarConnectionMap connectionMap(scenario.stars[i]);
        connectionMap.Link(m_Stream, maxLength, starParams.connectionChance, minAngle);
    }

    LinkWormholes(scenario);
    // Comes last because the box has to cover every body; one created later would miss the shift.
    FitGalaxyBounds(scenario);

    delete m_pMilitiaPlayers;
    // Null again, so that the assert at the start of the next run holds and the destructor does
    // not free the list twice.
    m_pMilitiaPlayers = nullptr;
}

} // namespace Yarv
