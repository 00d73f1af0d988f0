// The spatial services of a gravity well: free spots for structures and the collision bubbles.
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/ICollidable.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IRigidBody.h"
#include "Kt/Entity/Interfaces/IShipPhysics.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/GalaxyPosition.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Yarv
{

// What the entity takes up and where: its spatial sphere. It and the bubble grid below stand outside
// the anonymous namespace, since the bubble list that keeps the grid's room names them.
struct PlacementSphere
{
    GalaxyPosition center;
    float radius = 0.0f;
};

namespace
{

PlacementSphere GetPlacementSphere(const Entity& entity)
{
    PlacementSphere sphere;
    // A ship's place and radius are read through the members it noted: what its spatial part answers,
    // without the two virtual calls that the bubbles made of every ship at every step.
    const GalaxyBasis* const pBasis = entity.GetNotedSpatialBasisPtr();
    const Mesh* const* const ppRadiusMesh = entity.GetNotedRadiusMeshMember();
    if (pBasis != nullptr && ppRadiusMesh != nullptr)
    {
        sphere.center = pBasis->position;
        sphere.radius = *ppRadiusMesh != nullptr ? (*ppRadiusMesh)->GetData().BoundingRadius : 0.0f;
        return sphere;
    }
    if (const ISpatial* const pSpatial = entity.GetNotedISpatialPtr())
    {
        sphere.center = pSpatial->GetSpatialPosition();
        sphere.radius = pSpatial->GetSpatialRadius();
    }
    return sphere;
}

// Touching counts as meeting.
bool DoSpheresMeet(const GalaxyPosition& centerA, float radiusA, const GalaxyPosition& centerB, float radiusB)
{
    const float reach = radiusA + radiusB;
    return GalaxyPosition::Difference(centerA, centerB).GetLengthSquared() <= reach * reach;
}

const GalaxyBasis& GetPlacementBasis(const Entity& entity)
{
    static const GalaxyBasis origin;
    const ISpatial* const pSpatial = entity.GetISpatialPtr();
    return pSpatial != nullptr ? pSpatial->GetSpatialBasis() : origin;
}

// The radius a planet module keeps free around it is its definition's placement radius; every other
// entity keeps its spatial radius.
float GetPlacementRadius(const Entity& entity)
{
    const IPlanetModule* const pModule = entity.GetIPlanetModulePtr();
    return pModule != nullptr ? pModule->GetPlacementRadius() : GetPlacementSphere(entity).radius;
}

// Rodrigues' rotation of v about the unit axis by the angle in radians.
Vector3 RotateAboutAxis(const Vector3& v, const Vector3& axis, float angle)
{
    const float cosine = Math::Cos(angle);
    const float sine = Math::Sin(angle);
    return v * cosine + Vector3::GetCross(axis, v) * sine + axis * (Vector3::GetDot(axis, v) * (1.0f - cosine));
}

bool IsSpotFreeOf(const EntityList& entities, const GalaxyPosition& position, float minSeparation,
                  const Entity* pIgnored, bool isIgnoringShips)
{
    for (auto it = entities.Begin(); it != entities.End(); ++it)
    {
        const Entity* const pEntity = *it;
        if (pEntity == pIgnored)
        {
            continue;
        }
        if (isIgnoringShips && (pEntity->GetICapitalShipPtr() != nullptr || pEntity->GetIFrigatePtr() != nullptr))
        {
            continue;
        }
        const float distance = GalaxyPosition::Difference(position, GetPlacementSphere(*pEntity).center).GetLength();
        if (distance - GetPlacementRadius(*pEntity) < minSeparation)
        {
            return false;
        }
    }
    return true;
}

} // namespace

namespace
{

// What the bubbles of one well reach, as a box about the well's origin in float coordinates: an
// entity clear of it meets no bubble, and the grid need not be asked. The box and the entity's
// reach are widened by many times what the float differences here and in DoSpheresMeet can round
// away (both grow with the distance from the galaxy's origin), so that nothing DoSpheresMeet lets
// meet a bubble is ever found clear; an entity whose numbers are not finite is never clear.
class BubbleReach
{
public:
    explicit BubbleReach(const GalaxyPosition& origin) : m_Origin(origin)
    {
        const double sectors[3] = {static_cast<double>(origin.SectorIndexX), static_cast<double>(origin.SectorIndexY),
                                   static_cast<double>(origin.SectorIndexZ)};
        double largest = 0.0;
        for (int axis = 0; axis < 3; ++axis)
        {
            largest = std::max(largest, std::abs(sectors[axis] * GalaxyPosition::SECTOR_SIZE) +
                                            std::abs(static_cast<double>(origin.SectorPosition[axis])));
        }
        m_OriginMagnitude = static_cast<float>(largest);
    }

    void Add(const GalaxyPosition& center, float radius)
    {
        const Vector3 local = GalaxyPosition::Difference(m_Origin, center);
        const float extent = Math::Abs(radius) + GetMargin(local, radius);
        for (int axis = 0; axis < 3; ++axis)
        {
            const float low = local[axis] - extent;
            const float high = local[axis] + extent;
            if (std::isnan(low) || std::isnan(high))
            {
                m_IsUnbounded = true;
                return;
            }
            m_Low[axis] = m_HasAny ? Math::Min(m_Low[axis], low) : low;
            m_High[axis] = m_HasAny ? Math::Max(m_High[axis], high) : high;
        }
        m_HasAny = true;
    }

    bool IsClearOf(const PlacementSphere& sphere) const
    {
        if (m_IsUnbounded || !m_HasAny)
        {
            return !m_IsUnbounded;
        }
        const Vector3 local = GalaxyPosition::Difference(m_Origin, sphere.center);
        const float extent = Math::Abs(sphere.radius) + GetMargin(local, sphere.radius);
        for (int axis = 0; axis < 3; ++axis)
        {
            // Comparisons with a NaN are false: such an entity is not clear.
            if (local[axis] + extent < m_Low[axis] || local[axis] - extent > m_High[axis])
            {
                return true;
            }
        }
        return false;
    }

private:
    float GetMargin(const Vector3& local, float radius) const
    {
        const float largest = Math::Max(Math::Abs(local.x), Math::Max(Math::Abs(local.y), Math::Abs(local.z)));
        return 1.0f + (Math::Abs(radius) + 2.0f * largest + m_OriginMagnitude) * 0x1p-14f;
    }

    GalaxyPosition m_Origin;
    float m_OriginMagnitude = 0.0f;
    bool m_HasAny = false;
    bool m_IsUnbounded = false;
    float m_Low[3] = {0.0f, 0.0f, 0.0f};
    float m_High[3] = {0.0f, 0.0f, 0.0f};
};

} // namespace

// A grid of columns over the collision bubbles of one well, in well-local coordinates, so that an
// entity is tested only against the bubbles near it rather than against every bubble of the well.
// The ships of a well keep near its plane, so the columns stand across it (along x and z) and a
// bubble is filed in the few columns its box covers whatever its height; the columns are a flat
// table spanning the well's ships, laid out afresh at each build. The grid only turns away bubbles
// whose boxes cannot overlap the entity's; whether a sphere meets a bubble is still DoSpheresMeet's
// answer. The bubbles met are visited in no particular order: an entity joins each of them, and
// each bubble's members still come out in the order the entities were asked, exactly as a scan of
// the whole list gives them.
class CollisionBubbleGrid
{
public:
    // A sphere's box in well-local coordinates. It is widened by more than the rounding that
    // DoSpheresMeet's float difference and lengths can carry at the sphere's distance from the
    // galaxy's origin, so that the boxes of two spheres that test as meeting always overlap.
    struct LocalBox
    {
        bool isBounded = false;
        double low[3] = {0.0, 0.0, 0.0};
        double high[3] = {0.0, 0.0, 0.0};
    };

    // The columns a box covers, along x and z.
    struct ColumnBox
    {
        bool isBounded = false;
        int low[2] = {0, 0};
        int high[2] = {0, 0};
    };

    // What an entity asks of the grid: its sphere with its box, worked out once.
    struct Query
    {
        PlacementSphere sphere;
        LocalBox bounds;
    };

    // Empties the grid for the bubbles of a well about the origin, keeping its room. The columns are
    // laid out over the boxes spanned (Span) before the first bubble is added.
    void Reset(const GalaxyPosition& origin)
    {
        m_Entries.clear();
        m_Bubbles.clear();
        m_Wide.clear();
        m_Stamps.clear();
        m_Stamp = 0;
        m_OriginSectors[0] = origin.SectorIndexX;
        m_OriginSectors[1] = origin.SectorIndexY;
        m_OriginSectors[2] = origin.SectorIndexZ;
        m_OriginPositions[0] = origin.SectorPosition.x;
        m_OriginPositions[1] = origin.SectorPosition.y;
        m_OriginPositions[2] = origin.SectorPosition.z;
        m_HasSpan = false;
        m_IsLaidOut = false;
    }

    // Widens the columns' span to take in the box. Any box may be filed or asked about later, inside
    // the span or not: the span only decides where the columns best serve.
    void Span(const LocalBox& box)
    {
        if (!box.isBounded)
        {
            return;
        }
        for (int axis = 0; axis < 2; ++axis)
        {
            const int coordinate = GetCoordinateOfAxis(axis);
            if (!m_HasSpan || box.low[coordinate] < m_SpanLow[axis])
            {
                m_SpanLow[axis] = box.low[coordinate];
            }
            if (!m_HasSpan || box.high[coordinate] > m_SpanHigh[axis])
            {
                m_SpanHigh[axis] = box.high[coordinate];
            }
        }
        m_HasSpan = true;
    }

    // Bubbles are numbered as they are added, as the list they are added to numbers them.
    void Add(const IOrbitBody::CollisionBubble& bubble)
    {
        // Every well is asked every step, and most have no mover: the columns are only laid out once one does.
        if (!m_IsLaidOut)
        {
            LayOut();
        }
        const int index = static_cast<int>(m_Bubbles.size());
        const LocalBox bounds = GetLocalBox(bubble.center, bubble.radius);
        m_Bubbles.push_back(GridBubble{bubble.center, bubble.radius, bounds});
        m_Stamps.push_back(0);
        const ColumnBox box = GetColumnBox(bounds);
        if (!box.isBounded)
        {
            m_Wide.push_back(index);
            return;
        }
        for (int z = box.low[1]; z <= box.high[1]; ++z)
        {
            for (int x = box.low[0]; x <= box.high[0]; ++x)
            {
                int& head = m_Heads[GetColumn(x, z)];
                m_Entries.push_back(ColumnEntry{index, head});
                head = static_cast<int>(m_Entries.size()) - 1;
            }
        }
    }

    Query MakeQuery(const PlacementSphere& sphere) const
    {
        Query query;
        MakeQuery(sphere, query);
        return query;
    }

    // The same, made in place: a ship's query is kept in its slot rather than copied there.
    void MakeQuery(const PlacementSphere& sphere, Query& query) const
    {
        query.sphere = sphere;
        query.bounds = GetLocalBox(sphere.center, sphere.radius);
    }

    // Whether the sphere meets any bubble.
    bool MeetsAny(const Query& query)
    {
        return VisitMet(query, [](int) { return true; });
    }

    // Calls visit with the number of every bubble that the sphere meets, once each.
    template <typename Visit>
    void ForEachMet(const Query& query, const Visit& visit)
    {
        VisitMet(query,
                 [&visit](int index)
                 {
                     visit(index);
                     return false;
                 });
    }

private:
    // Hands every bubble met to visit until it answers true; true when it did.
    template <typename Visit>
    bool VisitMet(const Query& query, const Visit& visit)
    {
        const PlacementSphere& sphere = query.sphere;
        const LocalBox& bounds = query.bounds;
        // Both boxes are bounded when the bubble comes from a column the sphere's box covers: only a
        // bounded box has columns.
        const auto isMetAndDone = [&](int index, bool areBoxesBounded)
        {
            const GridBubble& candidate = m_Bubbles[static_cast<size_t>(index)];
            // A column holds many bubbles that the sphere does not reach: their boxes, widened as
            // the sphere's is, turn them away before the dearer sphere test.
            if (areBoxesBounded ? !DoBoundedBoxesOverlap(bounds, candidate.bounds)
                                : !DoBoxesOverlap(bounds, candidate.bounds))
            {
                return false;
            }
            return DoSpheresMeet(sphere.center, sphere.radius, candidate.center, candidate.radius) && visit(index);
        };
        if (m_Bubbles.empty())
        {
            return false;
        }
        const ColumnBox box = GetColumnBox(bounds);
        if (!box.isBounded)
        {
            for (int i = 0; i < static_cast<int>(m_Bubbles.size()); ++i)
            {
                if (isMetAndDone(i, false))
                {
                    return true;
                }
            }
            return false;
        }
        for (const int index : m_Wide)
        {
            if (isMetAndDone(index, false))
            {
                return true;
            }
        }
        // A bubble lies in each column its box covers: a sphere whose box covers more than one column
        // stamps the bubbles it has seen so as to see each once.
        const bool isOneColumn = box.low[0] == box.high[0] && box.low[1] == box.high[1];
        if (!isOneColumn)
        {
            ++m_Stamp;
        }
        for (int z = box.low[1]; z <= box.high[1]; ++z)
        {
            for (int x = box.low[0]; x <= box.high[0]; ++x)
            {
                for (int entry = m_Heads[GetColumn(x, z)]; entry != -1;
                     entry = m_Entries[static_cast<size_t>(entry)].next)
                {
                    const int bubble = m_Entries[static_cast<size_t>(entry)].bubble;
                    if (!isOneColumn)
                    {
                        uint32_t& stamp = m_Stamps[static_cast<size_t>(bubble)];
                        if (stamp == m_Stamp)
                        {
                            continue;
                        }
                        stamp = m_Stamp;
                    }
                    if (isMetAndDone(bubble, true))
                    {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // 2048 holds a bubble (at most 2,000 beyond its ship's radius) in at most three columns an axis,
    // and most, far smaller, in one or two.
    static constexpr double COLUMN_SIZE = 2048.0;
    // A box wider than this many columns an axis is tested against everything instead.
    static constexpr int MAX_COLUMNS_PER_AXIS = 4;
    // Columns an axis at most: a wider span makes its columns wider instead, so that laying the table
    // out stays cheap however far apart a well's ships stand.
    static constexpr int MAX_SPAN_COLUMNS = 64;
    static constexpr double MAX_LOCAL_COORDINATE = 1.0e9;

    // The columns' bubbles, chained from the table of column heads: one entry a bubble and column.
    struct ColumnEntry
    {
        int bubble = 0;
        int next = -1;
    };

    struct GridBubble
    {
        GalaxyPosition center;
        float radius = 0.0f;
        LocalBox bounds;
    };

    // The local coordinate the columns' axis runs along: x, then z.
    static int GetCoordinateOfAxis(int axis) { return axis == 0 ? 0 : 2; }

    size_t GetColumn(int x, int z) const
    {
        return static_cast<size_t>(z) * static_cast<size_t>(m_ColumnCounts[0]) + static_cast<size_t>(x);
    }

    // The table of columns over the span, every column empty.
    void LayOut()
    {
        for (int axis = 0; axis < 2; ++axis)
        {
            const double span = m_HasSpan ? m_SpanHigh[axis] - m_SpanLow[axis] : 0.0;
            const double size = std::max(COLUMN_SIZE, span / static_cast<double>(MAX_SPAN_COLUMNS));
            m_ColumnCounts[axis] = std::min(MAX_SPAN_COLUMNS, static_cast<int>(span / size) + 1);
            m_ColumnStarts[axis] = m_HasSpan ? m_SpanLow[axis] : 0.0;
            m_InverseColumnSizes[axis] = 1.0 / size;
        }
        m_Heads.assign(static_cast<size_t>(m_ColumnCounts[0]) * static_cast<size_t>(m_ColumnCounts[1]), -1);
        m_IsLaidOut = true;
    }

    // The column of a local coordinate along the axis: the numbering rises with the coordinate
    // (rounding included) and holds at the edge columns beyond the span, so boxes that overlap
    // always share a column.
    int GetColumnOf(int axis, double coordinate) const
    {
        const double column = (coordinate - m_ColumnStarts[axis]) * m_InverseColumnSizes[axis];
        if (!(column > 0.0))
        {
            return 0;
        }
        const int last = m_ColumnCounts[axis] - 1;
        return column >= static_cast<double>(last) ? last : static_cast<int>(column);
    }

    // The columns a local box covers.
    ColumnBox GetColumnBox(const LocalBox& local) const
    {
        ColumnBox box;
        if (!local.isBounded)
        {
            return box;
        }
        for (int axis = 0; axis < 2; ++axis)
        {
            const int coordinate = GetCoordinateOfAxis(axis);
            box.low[axis] = GetColumnOf(axis, local.low[coordinate]);
            box.high[axis] = GetColumnOf(axis, local.high[coordinate]);
            if (box.high[axis] - box.low[axis] >= MAX_COLUMNS_PER_AXIS)
            {
                return box;
            }
        }
        box.isBounded = true;
        return box;
    }

    // Boxes too large or too far to place are taken to overlap everything.
    static bool DoBoxesOverlap(const LocalBox& a, const LocalBox& b)
    {
        return !a.isBounded || !b.isBounded || DoBoundedBoxesOverlap(a, b);
    }

    static bool DoBoundedBoxesOverlap(const LocalBox& a, const LocalBox& b)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            if (a.high[axis] < b.low[axis] || b.high[axis] < a.low[axis])
            {
                return false;
            }
        }
        return true;
    }

    LocalBox GetLocalBox(const GalaxyPosition& center, float radius) const
    {
        LocalBox box;
        const double r = static_cast<double>(radius);
        if (!(r >= 0.0 && r < MAX_LOCAL_COORDINATE))
        {
            return box;
        }
        const int32_t sectors[3] = {center.SectorIndexX, center.SectorIndexY, center.SectorIndexZ};
        const double positions[3] = {center.SectorPosition.x, center.SectorPosition.y, center.SectorPosition.z};
        double local[3];
        double magnitude = 0.0;
        for (int axis = 0; axis < 3; ++axis)
        {
            local[axis] = static_cast<double>(sectors[axis] - m_OriginSectors[axis]) * GalaxyPosition::SECTOR_SIZE +
                          (positions[axis] - m_OriginPositions[axis]);
            if (!(local[axis] > -MAX_LOCAL_COORDINATE && local[axis] < MAX_LOCAL_COORDINATE))
            {
                return box;
            }
            magnitude = std::max(magnitude, std::abs(static_cast<double>(sectors[axis]) * GalaxyPosition::SECTOR_SIZE) +
                                                std::abs(positions[axis]));
        }
        const double extent = r + 1.0 + (r + magnitude) / 65536.0;
        for (int axis = 0; axis < 3; ++axis)
        {
            box.low[axis] = local[axis] - extent;
            box.high[axis] = local[axis] + extent;
        }
        box.isBounded = true;
        return box;
    }

    int64_t m_OriginSectors[3] = {0, 0, 0};
    double m_OriginPositions[3] = {0.0, 0.0, 0.0};
    bool m_HasSpan = false;
    double m_SpanLow[2] = {0.0, 0.0};
    double m_SpanHigh[2] = {0.0, 0.0};
    bool m_IsLaidOut = false;
    int m_ColumnCounts[2] = {1, 1};
    double m_ColumnStarts[2] = {0.0, 0.0};
    double m_InverseColumnSizes[2] = {1.0 / COLUMN_SIZE, 1.0 / COLUMN_SIZE};
    std::vector<GridBubble> m_Bubbles;
    std::vector<int> m_Heads;
    std::vector<ColumnEntry> m_Entries;
    std::vector<int> m_Wide;
    std::vector<uint32_t> m_Stamps;
    uint32_t m_Stamp = 0;
};

class CollisionBubbleRoom
{
public:
    // A ship of the well with its query, and whether it waits for the bubbles to be started before
    // it joins those it meets.
    struct Ship
    {
        Entity* pEntity = nullptr;
        CollisionBubbleGrid::Query query;
        // Needs collision tests: it may start a bubble. Its query is made at once; a resting ship's
        // only when it may join a bubble.
        bool isMover = false;
        bool hasQuery = false;
        bool isWaiting = false;
    };

    CollisionBubbleGrid grid;
    // Slots kept from build to build: a build uses one from the front for each ship of the well,
    // each slot overwritten whole before it is read.
    std::vector<Ship> ships;
};

namespace
{

void AddToMetBubbles(CollisionBubbleGrid& grid, IOrbitBody::CollisionBubbleList& bubbles, Entity* pEntity,
                     const CollisionBubbleGrid::Query& query)
{
    grid.ForEachMet(query, [&bubbles, pEntity](int index) { bubbles[index].members.push_back(pEntity); });
}

void AddToMetBubbles(CollisionBubbleGrid& grid, const BubbleReach& reach, IOrbitBody::CollisionBubbleList& bubbles,
                     Entity* pEntity)
{
    const PlacementSphere sphere = GetPlacementSphere(*pEntity);
    if (!reach.IsClearOf(sphere))
    {
        AddToMetBubbles(grid, bubbles, pEntity, grid.MakeQuery(sphere));
    }
}

} // namespace

float IOrbitBody::GetOwnerRadiusPlus(float offset) const
{
    const ISpatial* const pSpatial = GetOwner()->GetISpatialPtr();
    return (pSpatial != nullptr ? pSpatial->GetSpatialRadius() : 0.0f) + offset;
}

float IOrbitBody::GetPlacementDistance(float nearOffset, float farOffset) const
{
    return Math::Max(GetOwnerRadiusPlus(nearOffset), GetHyperspaceExitRadius() - farOffset);
}

bool IOrbitBody::IsSpotFree(const GalaxyPosition& position, const Entity* pWell, float minSeparation)
{
    return IsSpotFreeExcept(pWell, position, minSeparation, nullptr, false);
}

bool IOrbitBody::IsSpotFreeExcept(const Entity* pWell, const GalaxyPosition& position, float minSeparation,
                                  const Entity* pIgnored, bool isIgnoringShips)
{
    const IParent* const pParent = pWell != nullptr ? pWell->GetIParentPtr() : nullptr;
    if (pParent == nullptr)
    {
        return true;
    }
    if (!IsSpotFreeOf(pParent->GetCapitalShipsAndFrigatesAndStarBases(), position, minSeparation, pIgnored,
                      isIgnoringShips) ||
        !IsSpotFreeOf(pParent->GetPlanetModules(), position, minSeparation, pIgnored, isIgnoringShips))
    {
        return false;
    }
    // A planet's resource asteroids are its children.
    return pWell->GetIPlanetPtr() == nullptr ||
           IsSpotFreeOf(pParent->GetResourceAsteroids(), position, minSeparation, pIgnored, isIgnoringShips);
}

bool IOrbitBody::IsValidPlacement(const GalaxyPosition& position, const Entity* pWell, float minSeparation,
                                  float minRadius, float maxRadius)
{
    if (pWell == nullptr)
    {
        return false;
    }
    const float distance = GalaxyPosition::Difference(GetPlacementSphere(*pWell).center, position).GetLength();
    if (distance < minRadius || distance > maxRadius)
    {
        return false;
    }
    return IsSpotFree(position, pWell, minSeparation);
}

GalaxyPosition IOrbitBody::GetRandomRingPoint(const Entity* pWell, RandomStream& stream, float radiusOffset,
                                              float minRadius, float maxRadius)
{
    const IOrbitBody* const pOrbitBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    if (pOrbitBody == nullptr)
    {
        return GalaxyPosition();
    }
    const float radius = minRadius + Math::Min(radiusOffset, maxRadius);
    const float angle = stream.GetFloat(0.0f, 360.0f) * (MathConst::Pi() / 180.0f);
    const GalaxyBasis& basis = GetPlacementBasis(*pWell);
    const Vector3 direction = RotateAboutAxis(pOrbitBody->GetInitialRot().GetRow(2), basis.rotation.GetRow(1), angle);
    return basis.position + direction * radius;
}

GalaxyPosition IOrbitBody::GetRandomPointInRing(const Entity* pWell, RandomStream& stream, float minRadius,
                                                float maxRadius)
{
    const float t = stream.GetUnitFloat();
    return GetRandomRingPoint(pWell, stream, t * (maxRadius - minRadius), minRadius, maxRadius);
}

bool IOrbitBody::FindFreePlacement(const GalaxyPosition& start, const Entity* pWell, RandomStream& stream,
                                   GalaxyPosition& out, float minSeparation, float minRadius, float maxRadius,
                                   float minStep, float maxStep)
{
    const IOrbitBody* const pOrbitBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    if (pOrbitBody != nullptr)
    {
        const GalaxyPosition center = GetPlacementSphere(*pWell).center;
        GalaxyPosition position = start;
        for (int i = 0; i < 25; ++i)
        {
            if (IsValidPlacement(position, pWell, minSeparation, minRadius, maxRadius))
            {
                out = position;
                return true;
            }
            const Vector3 toCenter = GalaxyPosition::Difference(position, center);
            const float length = toCenter.GetLength();
            Vector3 direction;
            if (length > maxRadius)
            {
                direction = toCenter.GetNormalized();
            }
            else if (length < minRadius)
            {
                direction = -toCenter.GetNormalized();
            }
            else
            {
                const float u1 = 2.0f * stream.GetUnitFloat() - 1.0f;
                const float u2 = 2.0f * stream.GetUnitFloat() - 1.0f;
                direction = pOrbitBody->GetInitialRot().GetRow(0) * u1 + pOrbitBody->GetInitialRot().GetRow(2) * u2;
            }
            ASSERT_TEXT(maxStep >= minStep, L"maxV >= minV");
            position = position + direction * stream.GetFloat(minStep, maxStep);
        }
        for (int i = 0; i < 25; ++i)
        {
            const GalaxyPosition candidate = GetRandomPointInRing(pWell, stream, minRadius, maxRadius);
            if (IsValidPlacement(candidate, pWell, minSeparation, minRadius, maxRadius))
            {
                out = candidate;
                return true;
            }
        }
    }
    LOG(L"AI player couldn't find place for object!!!\n");
    return false;
}

Vector3 IOrbitBody::GetRandomUpOffset(const Entity* pPlanet, int moduleRoleType)
{
    // Mine fields keep closer to the plane than other structures.
    const float scale = moduleRoleType == 18 ? 0.5f : 1.0f;
    const float lift = g_Core.GetDeterministicRandomStream().GetFloat(-666.6666f * scale, 1333.3334f * scale);
    if (pPlanet == nullptr)
    {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    return GetPlacementBasis(*pPlanet).rotation.GetRow(1) * lift;
}

float IOrbitBody::GetNewBubbleRadius(float radius, float speed, float t30, float segmentDistance)
{
    const float upper = radius > 2000.0f ? radius + 2000.0f : 2000.0f;
    float lower = 200.0f;
    if (segmentDistance >= 0.0f)
    {
        lower = Math::Max(200.0f, segmentDistance);
    }
    lower = Math::Min(lower, upper);
    return Math::Clamp(radius + t30 * speed, lower, upper);
}

float IOrbitBody::GetTurnTime30(float angularAcceleration)
{
    constexpr float THIRTY_DEGREES = 0.52359878f;
    return angularAcceleration > 0.0f ? Math::Sqrt(2.0f * THIRTY_DEGREES / angularAcceleration) : 0.0f;
}

void IOrbitBody::SetUpNewBubble(CollisionBubble& bubble, Entity* pEntity, const GalaxyPosition& center, float radius,
                                const BubbleMotion& motion)
{
    ASSERT_TEXT(bubble.members.empty(), L"bubble.members.empty()");
    const float speed = motion.velocity.GetLength();
    const Vector3 direction = speed > 0.0f ? motion.velocity * (1.0f / speed) : Vector3(0.0f, 0.0f, 0.0f);
    bubble.radius =
        GetNewBubbleRadius(radius, speed, GetTurnTime30(motion.angularAcceleration), motion.segmentDistance);
    bubble.center = center + direction * (bubble.radius - radius);
    bubble.members.push_back(pEntity);
}

IOrbitBody::CollisionBubbleList::CollisionBubbleList() = default;

IOrbitBody::CollisionBubbleList::~CollisionBubbleList() = default;

CollisionBubbleRoom& IOrbitBody::CollisionBubbleList::GetBuildRoom()
{
    if (m_pBuildRoom == nullptr)
    {
        m_pBuildRoom = std::make_unique<CollisionBubbleRoom>();
    }
    return *m_pBuildRoom;
}

IOrbitBody::CollisionBubble& IOrbitBody::CollisionBubbleList::Add()
{
    if (m_Count == static_cast<int>(m_Bubbles.size()))
    {
        m_Bubbles.emplace_back();
    }
    CollisionBubble& bubble = m_Bubbles[static_cast<size_t>(m_Count)];
    ++m_Count;
    bubble.members.clear();
    bubble.center = GalaxyPosition();
    bubble.radius = 0.0f;
    return bubble;
}

void IOrbitBody::BuildCollisionBubbles(CollisionBubbleList& bubbles, const Entity* pWell)
{
    bubbles.Clear();
    const IParent* const pParent = pWell != nullptr ? pWell->GetIParentPtr() : nullptr;
    if (pParent == nullptr)
    {
        return;
    }
    const EntityList& ships = pParent->GetCapitalShipsAndFrigatesAndStarBases();
    // Only a mover starts a bubble, and everything else only joins bubbles: a well without a mover
    // has none, and most wells of a galaxy have none at any step. The movers' queries are made
    // first, each in its slot: they span the grid's columns (the span only places the columns, any
    // box may be asked about). A query stays good till the end, since nothing here moves a ship.
    // Most ships of a well wait for the bubbles: an array rather than a list of pooled nodes.
    CollisionBubbleRoom& room = bubbles.GetBuildRoom();
    std::vector<CollisionBubbleRoom::Ship>& slots = room.ships;
    CollisionBubbleGrid& grid = room.grid;
    const GalaxyPosition origin = GetPlacementSphere(*pWell).center;
    grid.Reset(origin);
    size_t shipCount = 0;
    bool hasMover = false;
    for (auto it = ships.Begin(); it != ships.End(); ++it, ++shipCount)
    {
        if (shipCount == slots.size())
        {
            slots.emplace_back();
        }
        CollisionBubbleRoom::Ship& slot = slots[shipCount];
        slot.pEntity = *it;
        const ICollidable* const pCollidable = slot.pEntity->GetICollidablePtr();
        slot.isMover = pCollidable != nullptr && pCollidable->NeedsCollisionCheck();
        slot.hasQuery = slot.isMover;
        if (slot.isMover)
        {
            hasMover = true;
            grid.MakeQuery(GetPlacementSphere(**it), slot.query);
            grid.Span(slot.query.bounds);
        }
    }
    if (!hasMover)
    {
        return;
    }
    BubbleReach reach(origin);
    for (size_t i = 0; i < shipCount; ++i)
    {
        CollisionBubbleRoom::Ship& slot = slots[i];
        Entity* const pEntity = slot.pEntity;
        const CollisionBubbleGrid::Query& query = slot.query;
        // Only a mover starts a bubble, unless it meets one already started.
        slot.isWaiting = !slot.isMover || grid.MeetsAny(query);
        if (slot.isWaiting)
        {
            continue;
        }
        const PlacementSphere& sphere = query.sphere;
        BubbleMotion motion;
        motion.velocity = IRigidBody::GetEntityLinearVelocity(pEntity);
        if (const IShipPhysics* const pPhysics = pEntity->GetIShipPhysicsPtr())
        {
            motion.angularAcceleration = pPhysics->GetMaxAccelerationAngular();
        }
        const IMove* const pMove = pEntity->GetIMovePtr();
        if (pMove != nullptr && pMove->IsOnCollisionSegment())
        {
            motion.segmentDistance = ISpatial::GetDistanceToPosition(
                pEntity, IMove::MoveSegment::GetDestinationPosition(*pMove->GetCurrentMoveSegment(), false), false);
        }
        CollisionBubble& bubble = bubbles.Add();
        SetUpNewBubble(bubble, pEntity, sphere.center, sphere.radius, motion);
        grid.Add(bubble);
        reach.Add(bubble.center, bubble.radius);
    }
    // The rest join the bubbles they meet, in the order a scan of every bubble takes them; one clear
    // of all the bubbles' reach is not asked of the grid.
    for (size_t i = 0; i < shipCount; ++i)
    {
        CollisionBubbleRoom::Ship& slot = slots[i];
        if (!slot.isWaiting)
        {
            continue;
        }
        if (!slot.hasQuery)
        {
            const PlacementSphere sphere = GetPlacementSphere(*slot.pEntity);
            if (reach.IsClearOf(sphere))
            {
                continue;
            }
            grid.MakeQuery(sphere, slot.query);
        }
        AddToMetBubbles(grid, bubbles, slot.pEntity, slot.query);
    }
    const EntityList& modules = pParent->GetPlanetModules();
    for (auto it = modules.Begin(); it != modules.End(); ++it)
    {
        AddToMetBubbles(grid, reach, bubbles, *it);
    }
    const EntityList& asteroids = pParent->GetResourceAsteroids();
    for (auto it = asteroids.Begin(); it != asteroids.End(); ++it)
    {
        AddToMetBubbles(grid, reach, bubbles, *it);
    }
    const IOrbitBody* const pOrbitBody = pWell->GetIOrbitBodyPtr();
    if (pOrbitBody != nullptr && (pOrbitBody->HasMesh() || pOrbitBody->IsWormhole()))
    {
        AddToMetBubbles(grid, reach, bubbles, const_cast<Entity*>(pWell));
    }
}

} // namespace Yarv
