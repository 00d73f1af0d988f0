#include "Kt/Entity/Support/CandidatePlaces.h"

#include "Engine/Debug/Report.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/IndexedEntityList.h"
#include "Kt/Galaxy/GalaxyBasis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

namespace Yarv
{

namespace
{

// A coordinate counted from the reference sector's corner, in double, then rounded once.
float GetOffsetCoordinate(int32_t sector, int32_t referenceSector, float coordinate)
{
    const double sectors = static_cast<double>(sector) - static_cast<double>(referenceSector);
    return static_cast<float>(sectors * GalaxyPosition::SECTOR_SIZE + static_cast<double>(coordinate));
}

// Whether a ship at the offset, of the radius, may stand within the search's reach. NaN counts as
// near. The scan and the grid ask it alike.
inline bool IsNear(const CandidatePlaces::NearMeasure& measure, float x, float y, float z, float radius)
{
    const float dx = x - measure.from.x;
    const float dy = y - measure.from.y;
    const float dz = z - measure.from.z;
    const float within = (measure.reach + radius) * measure.scale + measure.margin;
    return !(dx * dx + dy * dy + dz * dz > within * within);
}

// The grid's cell along one side for a place counted in cells from the grid's corner, those before
// the first and after the last counted in them. It never falls as the place moves on, so a ship
// whose place lies between a search's two bounds lies in a cell between theirs, rounding and all.
inline int GetCell(float cells, int cellCount)
{
    return cells > 0.0f ? (cells < static_cast<float>(cellCount - 1) ? static_cast<int>(cells) : cellCount - 1) : 0;
}

} // namespace

CandidatePlaces::Stamp CandidatePlaces::GetStamp(const IndexedEntityList& list)
{
    Stamp stamp;
    stamp.updateCount = g_TimeSystem.GetUpdateCount();
    stamp.placeChangeCount = ISpatial::GetPlaceChangeCount();
    stamp.sizeChangeCount = ISpatial::GetSizeChangeCount();
    stamp.meshLoadCount = Mesh::GetDataLoadCount();
    stamp.listVersion = list.GetVersion();
    return stamp;
}

void CandidatePlaces::Refresh(const IndexedEntityList& list)
{
    const Stamp stamp = GetStamp(list);
    if (m_IsTaken && stamp == m_Stamp)
    {
        return;
    }
    // Between two ticks the members and their sizes nearly always stay, and only places move.
    const bool hasSameSizes = m_IsTaken && stamp.HasSameSizes(m_Stamp);
    if (hasSameSizes && (stamp.listVersion == m_Stamp.listVersion || FollowChanges(list)))
    {
        TakePlaces();
    }
    else
    {
        TakeMembers(list);
    }
    m_Stamp = stamp;
    m_IsTaken = true;
}

void CandidatePlaces::TakeMembers(const IndexedEntityList& list)
{
    const size_t count = static_cast<size_t>(list.Size());
    ForEachColumn(
        [count](auto& column)
        {
            column.clear();
            column.reserve(count);
        });
    m_ShipCount = 0;
    m_CombatShipCount = 0;
    m_HasReference = false;
    for (auto it = list.Begin(); it != list.End(); ++it)
    {
        AddMember(*it);
    }
    NoteMembersFrom(0);
    TakePlaces();
}

bool CandidatePlaces::FollowChanges(const IndexedEntityList& list)
{
    // Additions go to the end, so the members that were there before stay ahead of every added one.
    // An added member may have been removed and let go of since, so what it is is read only once
    // every change is made, of the added members still there.
    size_t formerCount = m_Entities.size();
    const bool isFollowed = list.ForEachChangeSince(m_Stamp.listVersion,
                                                    [this, &formerCount](const IndexedEntityList::Change& change)
                                                    {
                                                        if (change.isAdded)
                                                        {
                                                            AddMember(change.pEntity);
                                                        }
                                                        else if (RemoveMember(change.pEntity) < formerCount)
                                                        {
                                                            --formerCount;
                                                        }
                                                    });
    if (isFollowed)
    {
        NoteMembersFrom(formerCount);
    }
    return isFollowed;
}

void CandidatePlaces::AddMember(Entity* pEntity)
{
    m_Entities.push_back(pEntity);
    m_Bases.push_back(nullptr);
    m_X.push_back(0.0f);
    m_Y.push_back(0.0f);
    m_Z.push_back(0.0f);
    m_Radius.push_back(std::numeric_limits<float>::infinity());
    m_KindBits.push_back(0);
    m_IsShip.push_back(0);
}

void CandidatePlaces::NoteMembersFrom(size_t first)
{
    for (size_t index = first; index < m_Entities.size(); ++index)
    {
        Entity* const pEntity = m_Entities[index];
        const GalaxyBasis* const pBasis = pEntity != nullptr ? pEntity->GetNotedSpatialBasisPtr() : nullptr;
        const Mesh* const* const ppRadiusMesh = pEntity != nullptr ? pEntity->GetNotedRadiusMeshMember() : nullptr;
        if (pBasis == nullptr || ppRadiusMesh == nullptr)
        {
            continue;
        }
        if (!m_HasReference)
        {
            m_ReferenceSector[0] = pBasis->position.SectorIndexX;
            m_ReferenceSector[1] = pBasis->position.SectorIndexY;
            m_ReferenceSector[2] = pBasis->position.SectorIndexZ;
            m_HasReference = true;
        }
        m_Bases[index] = pBasis;
        const Mesh* const pMesh = *ppRadiusMesh;
        // An unloaded mesh answers -1: 0 is the larger, so the nearer to certain.
        m_Radius[index] = std::max(0.0f, pMesh != nullptr ? pMesh->GetData().BoundingRadius : 0.0f);
        const uint8_t kindBits = pEntity->GetKindBits();
        m_KindBits[index] = kindBits;
        m_IsShip[index] = 1;
        ++m_ShipCount;
        m_CombatShipCount += Entity::HasAnyCombatKind(kindBits) ? 1 : 0;
    }
}

size_t CandidatePlaces::RemoveMember(const Entity* pEntity)
{
    // The list removes an entity's first appearance.
    const auto found = std::find(m_Entities.begin(), m_Entities.end(), pEntity);
    ASSERT(found != m_Entities.end());
    if (found == m_Entities.end())
    {
        return m_Entities.size();
    }
    const size_t index = static_cast<size_t>(found - m_Entities.begin());
    if (m_IsShip[index] != 0)
    {
        --m_ShipCount;
        m_CombatShipCount -= Entity::HasAnyCombatKind(m_KindBits[index]) ? 1 : 0;
    }
    ForEachColumn([index](auto& column) { column.erase(column.begin() + static_cast<std::ptrdiff_t>(index)); });
    return index;
}

void CandidatePlaces::TakePlaces()
{
    float largest = 0.0f;
    const size_t count = m_Bases.size();
    for (size_t index = 0; index < count; ++index)
    {
        const GalaxyBasis* const pBasis = m_Bases[index];
        if (pBasis == nullptr)
        {
            continue;
        }
        const Vector3 offset = GetOffset(pBasis->position);
        m_X[index] = offset.x;
        m_Y[index] = offset.y;
        m_Z[index] = offset.z;
        largest = std::max({largest, std::fabs(offset.x), std::fabs(offset.y), std::fabs(offset.z)});
    }
    m_LargestCoordinate = largest;
    m_IsGridBuilt = false;
}

void CandidatePlaces::FindNear(const GalaxyPosition& from, float reach, bool isAskingForShips,
                               std::vector<int>& outIndices) const
{
    if (!isAskingForShips || m_Entities.size() < GRID_LEAST_MEMBERS)
    {
        FindNearByScan(from, reach, isAskingForShips, outIndices);
        return;
    }
    BuildGrid();
    const NearMeasure measure = GetNearMeasure(from, reach);
    // A ship in a cell the box about the place leaves out is farther along x or z alone than the
    // widest reach of any ship, with room to spare for every rounding of the cells' bounds: the
    // measure would leave it out too.
    const float halfWidth = ((reach + m_LargestGridRadius) * measure.scale + measure.margin) * 1.001f + 1.0f;
    const auto getCellRange = [this, halfWidth](float centre, float corner, int cells, int& first, int& last)
    {
        first = GetCell((centre - halfWidth - corner) / m_CellSize, cells);
        last = GetCell((centre + halfWidth - corner) / m_CellSize, cells);
    };
    int firstX = 0;
    int lastX = -1;
    int firstZ = 0;
    int lastZ = -1;
    const bool isPlaceFinite =
        std::isfinite(measure.from.x) && std::isfinite(measure.from.z) && std::isfinite(halfWidth);
    if (isPlaceFinite)
    {
        getCellRange(measure.from.x, m_GridCornerX, m_CellsX, firstX, lastX);
        getCellRange(measure.from.z, m_GridCornerZ, m_CellsZ, firstZ, lastZ);
    }
    // A reach over most of the grid (or a place the grid cannot place) is measured member by member.
    const int cellCount = (lastX - firstX + 1) * (lastZ - firstZ + 1);
    if (!isPlaceFinite || cellCount * 2 > m_CellsX * m_CellsZ)
    {
        FindNearByScan(from, reach, isAskingForShips, outIndices);
        return;
    }
    outIndices.clear();
    const float* const pX = m_X.data();
    const float* const pY = m_Y.data();
    const float* const pZ = m_Z.data();
    const float* const pRadius = m_Radius.data();
    const auto measureMember = [&](int index)
    {
        const size_t i = static_cast<size_t>(index);
        if (IsNear(measure, pX[i], pY[i], pZ[i], pRadius[i]))
        {
            outIndices.push_back(index);
        }
    };
    for (const int index : m_Unplaced)
    {
        measureMember(index);
    }
    for (int z = firstZ; z <= lastZ; ++z)
    {
        const size_t row = static_cast<size_t>(z) * static_cast<size_t>(m_CellsX);
        const int* const pFirst = m_CellMembers.data() + m_CellStarts[row + static_cast<size_t>(firstX)];
        const int* const pEnd = m_CellMembers.data() + m_CellStarts[row + static_cast<size_t>(lastX) + 1];
        for (const int* p = pFirst; p != pEnd; ++p)
        {
            measureMember(*p);
        }
    }
    // The members' order, as the scan hands them on.
    std::sort(outIndices.begin(), outIndices.end());
}

void CandidatePlaces::BuildGrid() const
{
    if (m_IsGridBuilt)
    {
        return;
    }
    m_IsGridBuilt = true;
    const size_t count = m_Entities.size();
    m_Unplaced.clear();
    m_CellOfMember.assign(count, -1);
    float lowX = std::numeric_limits<float>::infinity();
    float lowZ = lowX;
    float highX = -lowX;
    float highZ = -lowX;
    float largestRadius = 0.0f;
    for (size_t i = 0; i < count; ++i)
    {
        const bool isPlaced = m_IsShip[i] != 0 && std::isfinite(m_X[i]) && std::isfinite(m_Y[i]) &&
                              std::isfinite(m_Z[i]) && std::isfinite(m_Radius[i]);
        if (!isPlaced)
        {
            m_Unplaced.push_back(static_cast<int>(i));
            continue;
        }
        m_CellOfMember[i] = 0;
        lowX = std::min(lowX, m_X[i]);
        highX = std::max(highX, m_X[i]);
        lowZ = std::min(lowZ, m_Z[i]);
        highZ = std::max(highZ, m_Z[i]);
        largestRadius = std::max(largestRadius, m_Radius[i]);
    }
    m_LargestGridRadius = largestRadius;
    if (m_Unplaced.size() == count)
    {
        m_GridCornerX = 0.0f;
        m_GridCornerZ = 0.0f;
        m_CellSize = GRID_LEAST_CELL_SIZE;
        m_CellsX = 1;
        m_CellsZ = 1;
        m_CellStarts.assign(2, 0);
        m_CellMembers.clear();
        return;
    }
    // About one ship a cell over the square the ships span, and cells no smaller than the least
    // size: a grid of more cells would cost more to fill than its searches save. The ships of a
    // well stand in rings and crowds rather than evenly, and a search measures every ship of the
    // cells its reach touches: cells much wider than the least size would have it measure about
    // four ships for every one it hands on. Widths are taken in double: a spread across the galaxy
    // overflows no float.
    const double spread = std::max(static_cast<double>(highX) - static_cast<double>(lowX),
                                   static_cast<double>(highZ) - static_cast<double>(lowZ));
    const double placed = static_cast<double>(count - m_Unplaced.size());
    const double cellsASide =
        std::min(static_cast<double>(GRID_CELLS_A_SIDE - 1), std::max(1.0, std::floor(std::sqrt(placed))));
    m_CellSize = static_cast<float>(std::max(static_cast<double>(GRID_LEAST_CELL_SIZE), spread / cellsASide * 1.0001));
    m_GridCornerX = lowX;
    m_GridCornerZ = lowZ;
    const auto getCells = [this](float low, float high)
    {
        const double cells = std::floor((static_cast<double>(high) - static_cast<double>(low)) / m_CellSize) + 1.0;
        return static_cast<int>(std::min(cells, static_cast<double>(GRID_CELLS_A_SIDE)));
    };
    m_CellsX = getCells(lowX, highX);
    m_CellsZ = getCells(lowZ, highZ);
    // Counted, then filed: each cell's ships stay in the members' order.
    const size_t cellCount = static_cast<size_t>(m_CellsX) * static_cast<size_t>(m_CellsZ);
    m_CellStarts.assign(cellCount + 1, 0);
    for (size_t i = 0; i < count; ++i)
    {
        if (m_CellOfMember[i] < 0)
        {
            continue;
        }
        const int cell = GetCell((m_Z[i] - m_GridCornerZ) / m_CellSize, m_CellsZ) * m_CellsX +
                         GetCell((m_X[i] - m_GridCornerX) / m_CellSize, m_CellsX);
        m_CellOfMember[i] = cell;
        ++m_CellStarts[static_cast<size_t>(cell) + 1];
    }
    for (size_t cell = 0; cell < cellCount; ++cell)
    {
        m_CellStarts[cell + 1] += m_CellStarts[cell];
    }
    m_CellMembers.resize(static_cast<size_t>(m_CellStarts[cellCount]));
    // Filled from each cell's start, moving it on; the starts are then put back.
    for (size_t i = 0; i < count; ++i)
    {
        const int cell = m_CellOfMember[i];
        if (cell >= 0)
        {
            m_CellMembers[static_cast<size_t>(m_CellStarts[static_cast<size_t>(cell)]++)] = static_cast<int>(i);
        }
    }
    for (size_t cell = cellCount; cell > 0; --cell)
    {
        m_CellStarts[cell] = m_CellStarts[cell - 1];
    }
    m_CellStarts[0] = 0;
}

CandidatePlaces::NearMeasure CandidatePlaces::GetNearMeasure(const GalaxyPosition& from, float reach) const
{
    // The search measures a distance in float, across sectors from coordinates counted from the
    // galaxy's origin; the offsets here are rounded too. Each rounding moves a length by less
    // than a few units in the last place of the largest coordinate or length involved: the
    // margin allows about 170 of them, and a unit besides.
    NearMeasure measure;
    measure.from = GetOffset(from);
    const Vector3 fromAbsolute = from.GetAbsolute();
    const float largest =
        std::max({m_LargestCoordinate, std::fabs(measure.from.x), std::fabs(measure.from.y), std::fabs(measure.from.z),
                  std::fabs(fromAbsolute.x), std::fabs(fromAbsolute.y), std::fabs(fromAbsolute.z)});
    constexpr float ROUNDING = 1e-5f;
    measure.reach = reach;
    measure.margin = 1.0f + ROUNDING * largest;
    measure.scale = 1.0f + ROUNDING;
    return measure;
}

void CandidatePlaces::FindNearByScan(const GalaxyPosition& from, float reach, bool isAskingForShips,
                                     std::vector<int>& outIndices) const
{
    outIndices.clear();
    const size_t count = m_Entities.size();
    m_IsNear.resize(count);
    uint8_t* const pIsNear = m_IsNear.data();
    if (isAskingForShips)
    {
        const NearMeasure measure = GetNearMeasure(from, reach);
        const float* const pX = m_X.data();
        const float* const pY = m_Y.data();
        const float* const pZ = m_Z.data();
        const float* const pRadius = m_Radius.data();
        // One pass the compiler can run four members at a time; NaN counts as near.
        for (size_t i = 0; i < count; ++i)
        {
            pIsNear[i] = IsNear(measure, pX[i], pY[i], pZ[i], pRadius[i]) ? 1 : 0;
        }
    }
    else
    {
        for (size_t i = 0; i < count; ++i)
        {
            pIsNear[i] = m_IsShip[i] != 0 ? 0 : 1;
        }
    }
    // Most members are far: skip them eight at a time.
    size_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        uint64_t eight = 0;
        std::memcpy(&eight, pIsNear + i, sizeof(eight));
        if (eight == 0)
        {
            continue;
        }
        for (size_t j = i; j < i + 8; ++j)
        {
            if (pIsNear[j] != 0)
            {
                outIndices.push_back(static_cast<int>(j));
            }
        }
    }
    for (; i < count; ++i)
    {
        if (pIsNear[i] != 0)
        {
            outIndices.push_back(static_cast<int>(i));
        }
    }
}

Vector3 CandidatePlaces::GetOffset(const GalaxyPosition& position) const
{
    return Vector3(GetOffsetCoordinate(position.SectorIndexX, m_ReferenceSector[0], position.SectorPosition.x),
                   GetOffsetCoordinate(position.SectorIndexY, m_ReferenceSector[1], position.SectorPosition.y),
                   GetOffsetCoordinate(position.SectorIndexZ, m_ReferenceSector[2], position.SectorPosition.z));
}

} // namespace Yarv
