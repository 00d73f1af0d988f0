/*
 * Keeps a planet's stations in step with the wanted counts and works out where the cars between
 * them are. Counts come in through the update, which adds or removes stations one at a time and
 * then rebuilds the links, since these are indices into the station list. Car positions are not
 * stored: they follow from the step count and a shared table of random paths, picked by station
 * id, link and car. That table has to be drawn before any car can be placed, and the shared data
 * has to be released before it is destroyed.
 */
#include "Kt/Render/PlanetElevators.h"

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/Archive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Kt/Entity/Support/CombatGeometry.h"
#include "Kt/Render/EntityMeshRenderer.h"

namespace Yarv
{

PlanetElevatorsData g_PlanetElevatorsData;

namespace
{

// Every station ever made takes the next number; the number never goes back.
int32_t s_NextElevatorID = 0;

// Indexed by the enum value, so the order here must follow the enum.
const wchar_t* const ELEVATOR_TYPE_TEXTS[ElevatorType::Count] = {
    L"TaxCenter", L"CultureCenter", L"MetalExtractor",   L"CrystalExtractor",
    L"Bunker",    L"GoodsFactory",  L"ProductionCenter",
};

// Adapter that lets the archive system fill a plain values struct; it holds only a reference, so
// the struct must outlive it.
class PlanetElevatorsFile final : public Archivable
{
public:
    explicit PlanetElevatorsFile(PlanetElevatorsData::Values& values) : m_Values(values) {}

    void Load(Archive& archive) override
    {
        archive.ReadFloat(L"carWidth", m_Values.carWidth);
        archive.ReadFloat(L"carHeight", m_Values.carHeight);
        archive.ReadInt(L"numCars", m_Values.numCars);
        archive.ReadFloat(L"carPathMinTDelta", m_Values.carPathMinTDelta);
        archive.ReadFloat(L"carPathOffsetDist", m_Values.carPathOffsetDist);
        archive.ReadFloat(L"carPathMaxTravelTimeOffset", m_Values.carPathMaxTravelTimeOffset);
        archive.ReadString(L"explosionEffectName", m_Values.explosionEffectName.GetText(),
                           m_Values.explosionEffectName.BUFFER_SIZE);
        archive.ReadFloat(L"maxTravelTime", m_Values.maxTravelTime);
    }

    void Save(Archive&) const override {}

private:
    PlanetElevatorsData::Values& m_Values;
};

} // namespace

const wchar_t* ElevatorType::GetText(int type)
{
    // Invalid is a legitimate value here and is answered before the range check, so only other
    // out-of-range numbers reach the assertion.
    if (type == Invalid)
    {
        return L"Invalid";
    }
    if (type >= 0 && type < Count)
    {
        return ELEVATOR_TYPE_TEXTS[type];
    }
    ASSERT_TEXT(false, L"false");
    return L"Invalid";
}

PlanetElevators::~PlanetElevators()
{
    ReleaseMeshes();
}

void PlanetElevators::Update(const int (&counts)[ElevatorType::Count], double now, float planetRadius,
                             RandomStream& stream, const RemovedInSight& onRemovedInSight)
{
    const double seconds = now - m_LastUpdateTime;
    m_LastUpdateTime = now;
    // A planet that comes back on screen after a while catches up without explosions.
    const bool isShowingEffect = seconds < EFFECT_WINDOW_SECONDS;
    bool isChanged = false;
    for (int type = 0; type < ElevatorType::Count; ++type)
    {
        const int difference = counts[type] - m_Counts[type];
        // At most one of the two loops runs: going from 3 to 1 gives a difference of -2, so this
        // one is skipped and the next removes two.
        for (int i = 0; i < difference; ++i)
        {
            Add(type, planetRadius, stream);
        }
        for (int i = 0; i < -difference; ++i)
        {
            Remove(type, isShowingEffect, onRemovedInSight);
        }
        isChanged = isChanged || difference != 0;
        // Set even when a station found no room: it is tried again only when the count changes.
        m_Counts[type] = counts[type];
    }
    if (isChanged)
    {
        // Done once after all types, because a removal shifts the indices that the links hold.
        RebuildLinks(planetRadius);
    }
}

void PlanetElevators::Add(int type, float planetRadius, RandomStream& stream)
{
    if (m_Elevators.Size() >= MAX_ELEVATORS)
    {
        LOG(L"*** Ran out of space to add planet elevators ***\n");
        return;
    }
    const float radius = planetRadius * SURFACE_SCALE;
    const float minSpacing = MIN_SPACING_SCALE * radius;
    // Random points are tried until one keeps its distance from every station of any type. For a
    // planet radius of 100 the sphere has radius 103 and the spacing is 30.9. The limit on
    // attempts keeps a crowded planet from looping forever.
    for (int attempt = 0; attempt < PLACEMENT_ATTEMPTS; ++attempt)
    {
        const Vector3 candidate = CombatGeometry::GetRandomDirection(stream) * radius;
        bool isFree = true;
        for (int i = 0; i < m_Elevators.Size(); ++i)
        {
            if ((m_Elevators[i].position - candidate).GetLength() < minSpacing)
            {
                isFree = false;
                break;
            }
        }
        if (isFree)
        {
            Elevator* const pElevator = m_Elevators.PushBackDefault();
            pElevator->id = s_NextElevatorID++;
            pElevator->type = type;
            pElevator->position = candidate;
            return;
        }
    }
    LOG(L"*** Failed to find valid position for planet elevator cluster ***\n");
}

void PlanetElevators::Remove(int type, bool isShowingEffect, const RemovedInSight& onRemovedInSight)
{
    for (int index = 0; index < m_Elevators.Size(); ++index)
    {
        if (m_Elevators[index].type != type)
        {
            continue;
        }
        // The callback gets a reference into the list, so it must run before the erase and must
        // not keep that reference.
        if (isShowingEffect && onRemovedInSight)
        {
            onRemovedInSight(m_Elevators[index]);
        }
        // The later stations move up by one; the links are rebuilt after the counts.
        m_Elevators.Erase(m_Elevators.Begin() + index);
        return;
    }
}

void PlanetElevators::RebuildLinks(float planetRadius)
{
    // The range is 10.815 planet radii, while two points on the sphere are at most 2.06 apart.
    // With an unchanged radius every other station is therefore in range, and it is the capacity
    // of the link list that limits the links, filled in index order. Links are one-way: with seven
    // stations, station 6 links to 0 through 4, but station 0 links to 1 through 5.
    const float linkRange = LINK_RANGE_SCALE * planetRadius * SURFACE_SCALE;
    for (int i = 0; i < m_Elevators.Size(); ++i)
    {
        m_Elevators[i].links.Clear();
    }
    for (int from = 0; from < m_Elevators.Size(); ++from)
    {
        Elevator& elevator = m_Elevators[from];
        for (int to = 0; to < m_Elevators.Size(); ++to)
        {
            if (to != from && (m_Elevators[to].position - elevator.position).GetLength() < linkRange)
            {
                elevator.links.TryPushBack(to);
            }
        }
    }
}

void PlanetElevators::LoadMeshes(int32_t ownerID, const FixedArray<std::wstring, ElevatorType::Count>* pMeshNames)
{
    // Must come first, since releasing also resets the owner and the loaded flag set below.
    ReleaseMeshes();
    m_MeshOwnerID = ownerID;
    // Set even when there are no names, so that HasMeshesOf answers true for an owner without
    // meshes.
    m_IsMeshesLoaded = true;
    if (pMeshNames == nullptr)
    {
        return;
    }
    for (int type = 0; type < ElevatorType::Count; ++type)
    {
        ASSERT_TEXT(m_Meshes[type] == NULL, L"meshes.At(type) == NULL");
        m_Meshes[type] = EntityMeshRenderer::GetModuleMesh((*pMeshNames)[type].c_str());
    }
}

void PlanetElevators::ReleaseMeshes()
{
    for (Mesh*& pMesh : m_Meshes)
    {
        if (pMesh != nullptr)
        {
            g_MeshSystem.ReleaseMesh(pMesh);
            // Cleared so that a second release, such as the one from the destructor, finds nothing
            // to give back.
            pMesh = nullptr;
        }
    }
    m_IsMeshesLoaded = false;
    m_MeshOwnerID = -1;
}

PlanetElevatorsData::~PlanetElevatorsData()
{
    ASSERT_TEXT(m_CarAnimation.GetTexture() == NULL, L"m_texture == NULL");
}

void PlanetElevatorsData::Load(RandomStream& stream)
{
    FilePath path;
    if (g_Core.GetDataFileSystem().FindFile(path, DATA_FOLDER, DATA_FILE_NAME, true))
    {
        // The file is read into a copy, so a read that fails halfway leaves the current values
        // untouched.
        Values values = m_Values;
        PlanetElevatorsFile file(values);
        if (g_Core.GetFileArchiveSystem().ReadArchivable(path.GetText(), file))
        {
            m_Values = values;
        }
    }
    m_CarAnimation.Load(CAR_ANIMATION_NAME);
    // Has to follow the reading of the values, because the path limits come from them.
    DrawCarPaths(stream);
}

void PlanetElevatorsData::Release()
{
    m_CarAnimation.Release();
    m_CarPaths.Clear();
}

void PlanetElevatorsData::DrawCarPaths(RandomStream& stream)
{
    m_CarPaths.Clear();
    const float minDelta = m_Values.carPathMinTDelta;
    for (int i = 0; i < CAR_PATH_COUNT; ++i)
    {
        CarPath path;
        ASSERT_TEXT(1.0f - minDelta >= 0.0f, L"maxV >= minV");
        // The start leaves room for the shortest stretch: with a minimum of 0.2 it lies between 0
        // and 0.8, and the end then lies between start + 0.2 and 1. The order of the draws
        // matters, as each one advances the stream.
        path.start = stream.GetFloat(0.0f, 1.0f - minDelta);
        ASSERT_TEXT(1.0f >= path.start + minDelta, L"maxV >= minV");
        path.end = stream.GetFloat(path.start + minDelta, 1.0f);
        ASSERT_TEXT(m_Values.carPathMaxTravelTimeOffset >= 0.0f, L"maxV >= minV");
        path.timeOffset = stream.GetFloat(0.0f, m_Values.carPathMaxTravelTimeOffset);
        path.forward = stream.GetUnitFloat() > 0.5f;
        m_CarPaths.PushBack(path);
    }
}

bool PlanetElevatorsData::GetCarPlacement(int elevatorID, int linkIndex, int carIndex, const Vector3& startPosition,
                                          const Vector3& endPosition, const Vector3& linkDirection,
                                          const Vector3& sideAxis, int32_t stepCount, Vector3& carPosition,
                                          Vector3& carDirection) const
{
    if (m_CarPaths.Size() == 0)
    {
        return false;
    }
    // Neighbouring cars and links take neighbouring paths, wrapping at the table's end: station
    // 120, link 3, car 2 gives 125, which is path 25 of 100. A negative sum leaves a negative
    // remainder, which the next line lifts back into range.
    const int pathIndex = (elevatorID + linkIndex + carIndex) % m_CarPaths.Size();
    const CarPath& path = m_CarPaths[pathIndex < 0 ? pathIndex + m_CarPaths.Size() : pathIndex];
    // The cycle and the path's head start in whole steps of a hundredth of a second; a cycle shorter
    // than one step shows no car.
    const int64_t period = static_cast<int64_t>(m_Values.maxTravelTime / 0.01f);
    // Also protects the remainder and the two divisions below from a zero divisor.
    if (period <= 0 || path.end <= path.start)
    {
        return false;
    }
    const int64_t offset = static_cast<int64_t>(path.timeOffset / 0.01f);
    // The sum is made in 64 bits so that a large step count cannot overflow it. With a period of
    // 2000, an offset of 100 and step count 2500, the step is 600 and the phase 0.3.
    int64_t step = (offset + static_cast<int64_t>(stepCount)) % period;
    if (step < 0)
    {
        step += period;
    }
    float phase = static_cast<float>(step) / static_cast<float>(period);
    carDirection = linkDirection;
    if (!path.forward)
    {
        // A backward car uses the same stretch with the phase running down from 1, so its heading
        // is turned round as well.
        phase = 1.0f - phase;
        carDirection = linkDirection * -1.0f;
    }
    // Rescales the phase to the car's stretch: a phase of 0.3 on a stretch from 0.2 to 0.6 gives
    // 0.25. Outside the stretch the result leaves the range 0 to 1 and the car is hidden; the
    // negated test below also rejects a value that is not a number.
    const float t = (phase - path.start) / (path.end - path.start);
    if (!(t > 0.0f && t < 1.0f))
    {
        return false;
    }
    // Cars 0 and 1 run in the middle lane, 2 and 3 one lane out to either side, and so on.
    const float side = (carIndex % 2 == 0) ? -1.0f : 1.0f;
    const float lane = static_cast<float>(carIndex / 2);
    const Vector3 onLink =
        startPosition + (endPosition - startPosition) * t + sideAxis * (lane * side * m_Values.carPathOffsetDist);
    // The straight line between two stations cuts through the planet, so the point is pushed out
    // to the start station's distance from the centre, which makes the car follow the curve.
    carPosition = onLink.GetNormalized() * startPosition.GetLength();
    return true;
}

} // namespace Yarv
