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
}

void CandidatePlaces::FindNear(const GalaxyPosition& from, float reach, bool isAskingForShips,
                               std::vector<int>& outIndices) const
{
    outIndices.clear();
    const size_t count = m_Entities.size();
    m_IsNear.resize(count);
    uint8_t* const pIsNear = m_IsNear.data();
    if (isAskingForShips)
    {
        // The search measures a distance in float, across sectors from coordinates counted from the
        // galaxy's origin; the offsets here are rounded too. Each rounding moves a length by less
        // than a few units in the last place of the largest coordinate or length involved: the
        // margin allows about 170 of them, and a unit besides.
        const Vector3 fromOffset = GetOffset(from);
        const Vector3 fromAbsolute = from.GetAbsolute();
        const float largest =
            std::max({m_LargestCoordinate, std::fabs(fromOffset.x), std::fabs(fromOffset.y), std::fabs(fromOffset.z),
                      std::fabs(fromAbsolute.x), std::fabs(fromAbsolute.y), std::fabs(fromAbsolute.z)});
        constexpr float ROUNDING = 1e-5f;
        const float margin = 1.0f + ROUNDING * largest;
        const float scale = 1.0f + ROUNDING;
        const float* const pX = m_X.data();
        const float* const pY = m_Y.data();
        const float* const pZ = m_Z.data();
        const float* const pRadius = m_Radius.data();
        // One pass the compiler can run four members at a time; NaN counts as near.
        for (size_t i = 0; i < count; ++i)
        {
            const float dx = pX[i] - fromOffset.x;
            const float dy = pY[i] - fromOffset.y;
            const float dz = pZ[i] - fromOffset.z;
            const float within = (reach + pRadius[i]) * scale + margin;
            pIsNear[i] = !(dx * dx + dy * dy + dz * dz > within * within) ? 1 : 0;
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
