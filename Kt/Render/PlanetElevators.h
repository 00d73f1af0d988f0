#pragma once

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Texture/TextureAnimation.h"
#include "Engine/String/FixedString.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Yarv
{

class Mesh;
class RandomStream;

// The seven kinds of station a colonized planet raises; each race names one mesh per kind.
namespace ElevatorType
{
enum Enum
{
    Invalid = -1,
    TaxCenter = 0,
    CultureCenter = 1,
    MetalExtractor = 2,
    CrystalExtractor = 3,
    Bunker = 4,
    GoodsFactory = 5,
    ProductionCenter = 6,
    Count = 7,
};

// The type's own name ("TaxCenter" ... "ProductionCenter", "Invalid"); anything else asserts.
const wchar_t* GetText(int type);
} // namespace ElevatorType

// The space elevators of one planet: station meshes standing on its surface, linked to each other,
// with cars running along the links. The planet's drawing hands in how many of each type it shows;
// stations are added at random points of a sphere just above the surface (at least 0.3 of that
// sphere's radius apart) and taken away, with an explosion while the planet is on screen, when a
// count falls. Presentation only: the placement draws from the render-only random stream.
class PlanetElevators
{
public:
    static constexpr int MAX_ELEVATORS = 50;
    static constexpr int MAX_LINKS = 5;
    static constexpr int PLACEMENT_ATTEMPTS = 50;
    // The stations stand on a sphere this much wider than the planet.
    static constexpr float SURFACE_SCALE = 1.03f;
    static constexpr float MIN_SPACING_SCALE = 0.3f;
    static constexpr float LINK_RANGE_SCALE = 10.5f;
    // A planet drawn again within this many seconds shows the explosions of removed stations.
    static constexpr float EFFECT_WINDOW_SECONDS = 1.0f;

    struct Elevator
    {
        // From a counter that grows for every station ever made; it picks the station's car paths.
        int32_t id = -1;
        int32_t type = ElevatorType::Invalid;
        // In the planet's own frame, before its render rotation.
        Vector3 position;
        // Indices of the linked stations.
        FixedVector<int32_t, MAX_LINKS> links;
    };

    // Told of each station removed while the planet is on screen, before it goes.
    using RemovedInSight = std::function<void(const Elevator&)>;

    PlanetElevators() = default;
    ~PlanetElevators();
    PlanetElevators(const PlanetElevators&) = delete;
    PlanetElevators& operator=(const PlanetElevators&) = delete;

    // Brings the stations to the counts, one per type in type order, at the time now (seconds) for a
    // planet of that radius: adds the missing ones, removes the surplus from the first of its type,
    // and links them all again when a count changed.
    void Update(const int (&counts)[ElevatorType::Count], double now, float planetRadius, RandomStream& stream,
                const RemovedInSight& onRemovedInSight);

    int GetElevatorCount() const { return m_Elevators.Size(); }
    const Elevator& GetElevator(int index) const { return m_Elevators[index]; }
    int GetCount(int type) const { return m_Counts[type]; }

    // The station meshes of the owner's race, by type (null where the race names none). The owner is
    // kept so that a planet taken by another race is given that race's stations.
    void LoadMeshes(int32_t ownerID, const FixedArray<std::wstring, ElevatorType::Count>* pMeshNames);
    void ReleaseMeshes();
    const Mesh* GetMesh(int type) const { return type >= 0 && type < ElevatorType::Count ? m_Meshes[type] : nullptr; }
    bool HasMeshesOf(int32_t ownerID) const { return m_IsMeshesLoaded && m_MeshOwnerID == ownerID; }

private:
    void Add(int type, float planetRadius, RandomStream& stream);
    void Remove(int type, bool isShowingEffect, const RemovedInSight& onRemovedInSight);
    void RebuildLinks(float planetRadius);

    FixedVector<Elevator, MAX_ELEVATORS> m_Elevators;
    int m_Counts[ElevatorType::Count] = {};
    double m_LastUpdateTime = 0.0;
    Mesh* m_Meshes[ElevatorType::Count] = {};
    int32_t m_MeshOwnerID = -1;
    bool m_IsMeshesLoaded = false;
};

// What every planet's elevators share: the cars' size and number, their texture animation and a table
// of pre-drawn car paths, read from "PlanetElevators.data" and "planetcars.texanim".
class PlanetElevatorsData
{
public:
    static constexpr const wchar_t* DATA_FOLDER = L"GameInfo";
    static constexpr const wchar_t* DATA_FILE_NAME = L"PlanetElevators.data";
    static constexpr const wchar_t* CAR_ANIMATION_NAME = L"planetcars.texanim";
    static constexpr int CAR_PATH_COUNT = 100;

    // The stretch of a link one car covers (fractions of the link), its direction and how far into
    // the cycle it starts.
    struct CarPath
    {
        float start = 0.0f;
        float end = 0.0f;
        bool forward = true;
        float timeOffset = 0.0f;
    };

    struct Values
    {
        float carWidth = 0.0f;
        float carHeight = 0.0f;
        int32_t numCars = 0;
        float carPathMinTDelta = 0.0f;
        float carPathOffsetDist = 0.0f;
        float carPathMaxTravelTimeOffset = 0.0f;
        FixedString<256> explosionEffectName;
        // Seconds one car takes for a cycle.
        float maxTravelTime = 0.0f;
    };

    PlanetElevatorsData() = default;
    ~PlanetElevatorsData();
    PlanetElevatorsData(const PlanetElevatorsData&) = delete;
    PlanetElevatorsData& operator=(const PlanetElevatorsData&) = delete;

    // Reads the data file (a missing one keeps the values), takes the car animation and draws the car
    // paths from the stream.
    void Load(RandomStream& stream);
    void Release();

    // The car paths, four draws each: start, end, time offset, direction.
    void DrawCarPaths(RandomStream& stream);
    void SetValues(const Values& values) { m_Values = values; }
    const Values& GetValues() const { return m_Values; }
    const TextureAnimation& GetCarAnimation() const { return m_CarAnimation; }
    int GetCarPathCount() const { return m_CarPaths.Size(); }
    const CarPath& GetCarPath(int index) const { return m_CarPaths[index]; }
    void SetCarPath(int index, const CarPath& path) { m_CarPaths[index] = path; }

    // Where car carIndex of link linkIndex of a station is at the step count (hundredths of a second):
    // false while it is off its stretch of the link. The side axis is the link direction crossed with
    // the up direction at the linked station.
    bool GetCarPlacement(int elevatorID, int linkIndex, int carIndex, const Vector3& startPosition,
                         const Vector3& endPosition, const Vector3& linkDirection, const Vector3& sideAxis,
                         int32_t stepCount, Vector3& carPosition, Vector3& carDirection) const;

private:
    Values m_Values;
    TextureAnimation m_CarAnimation;
    FixedVector<CarPath, CAR_PATH_COUNT> m_CarPaths;
};

extern PlanetElevatorsData g_PlanetElevatorsData;

} // namespace Yarv
