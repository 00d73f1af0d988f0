#pragma once

#include "Engine/Math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Yarv
{

class Entity;
class GalaxyBasis;
class GalaxyPosition;
class IndexedEntityList;

// Where the members of a candidate list stand, copied out in the list's order, duplicates and all:
// a well's target search finds the ships that may be within its weapons' reach in these compact
// arrays, and counts the others without touching them.
//
// Only ships are copied with their place and size: the members with a noted basis and a noted
// mesh-radius member (Entity::GetNotedRadiusMeshMember). Any other member (a squad, whose radius
// follows its lead fighter's speed, a mine, a structure) is kept as a name only, and the search
// measures it as before.
//
// The copy is taken again when the list, a ship's place or size, or the tick has changed since:
// a ship's place only changes through its GetBasis or its Load, and its size through a mesh change
// or a mesh load, each of which moves ISpatial's place or size change count or Mesh's load count.
// When only places may have changed, only the places are read again; when members were added or
// removed since, the copy makes the same changes to its members. It is never saved: a loaded game
// takes it afresh.
class CandidatePlaces
{
public:
    CandidatePlaces() = default;
    // A copy of the owner takes its own places afresh at its first use.
    CandidatePlaces(const CandidatePlaces&) {}
    CandidatePlaces& operator=(const CandidatePlaces&)
    {
        m_IsTaken = false;
        return *this;
    }

    // Brings the copy up to date with the list.
    void Refresh(const IndexedEntityList& list);

    int GetCount() const { return static_cast<int>(m_Entities.size()); }
    Entity* GetEntity(int index) const { return m_Entities[static_cast<size_t>(index)]; }
    bool IsShip(int index) const { return m_IsShip[static_cast<size_t>(index)] != 0; }
    uint8_t GetKindBits(int index) const { return m_KindBits[static_cast<size_t>(index)]; }
    int GetShipCount() const { return m_ShipCount; }
    // The ships of a combat kind (Entity::HasAnyCombatKind).
    int GetCombatShipCount() const { return m_CombatShipCount; }

    // The indices, in order, of every member that is not a ship and, when ships are asked for, of
    // every ship whose edge may lie within the reach of the place: a ship left out lies farther
    // for certain, whatever float rounding the measure of its distance takes. A large list finds
    // its ships through a grid across the x-z plane, so that a search visits only the cells the
    // reach touches; each ship found there is measured as FindNearByScan measures it.
    void FindNear(const GalaxyPosition& from, float reach, bool isAskingForShips, std::vector<int>& outIndices) const;
    // The same answer, every member measured.
    void FindNearByScan(const GalaxyPosition& from, float reach, bool isAskingForShips,
                        std::vector<int>& outIndices) const;

    // What a search measures each ship against: the place as an offset from the reference
    // sector's corner, and the reach with the allowance for rounding.
    struct NearMeasure
    {
        Vector3 from;
        float reach = 0.0f;
        float scale = 1.0f;
        float margin = 0.0f;
    };

    // Below this many members a search measures them all: the scan of a few hundred costs a search
    // less than the grid's filling, done again whenever the places are taken, saves. From about a
    // thousand the scan costs a search twice what it does at five hundred, and the grid the same.
    static constexpr size_t GRID_LEAST_MEMBERS = 512;
    static constexpr float GRID_LEAST_CELL_SIZE = 1024.0f;
    static constexpr int GRID_CELLS_A_SIDE = 64;

private:
    struct Stamp
    {
        int32_t updateCount = 0;
        uint64_t placeChangeCount = 0;
        uint64_t sizeChangeCount = 0;
        uint32_t meshLoadCount = 0;
        uint32_t listVersion = 0;
        bool operator==(const Stamp& other) const
        {
            return updateCount == other.updateCount && placeChangeCount == other.placeChangeCount &&
                   listVersion == other.listVersion && HasSameSizes(other);
        }
        bool HasSameSizes(const Stamp& other) const
        {
            return sizeChangeCount == other.sizeChangeCount && meshLoadCount == other.meshLoadCount;
        }
    };
    static Stamp GetStamp(const IndexedEntityList& list);
    // Copies the members, their sizes and kinds, and then their places.
    void TakeMembers(const IndexedEntityList& list);
    // Makes the list's changes since the copy was taken to the copy's members, as the list made
    // them; false when the list no longer keeps them all (the members must then be taken afresh).
    bool FollowChanges(const IndexedEntityList& list);
    // A member added at the end, by name only: what it is waits for NoteMembersFrom.
    void AddMember(Entity* pEntity);
    // Copies what the members from the index on are (ship or not, size, kind); their places are
    // left for TakePlaces.
    void NoteMembersFrom(size_t first);
    // The entity's first appearance taken out; answers where it stood.
    size_t RemoveMember(const Entity* pEntity);
    // Calls the function with each array kept by member.
    template <typename Function>
    void ForEachColumn(const Function& function)
    {
        function(m_Entities);
        function(m_Bases);
        function(m_X);
        function(m_Y);
        function(m_Z);
        function(m_Radius);
        function(m_KindBits);
        function(m_IsShip);
    }
    // Copies the ships' places again: between two ticks most members stay, and only the places move.
    void TakePlaces();
    // A position's offset from the reference sector's corner, in world units.
    Vector3 GetOffset(const GalaxyPosition& position) const;
    NearMeasure GetNearMeasure(const GalaxyPosition& from, float reach) const;
    // Files the ships in the grid's cells, once for each taking of the places.
    void BuildGrid() const;

    // By member, in the list's order. The offsets and radii of members that are not ships are
    // never read; their radius is infinite, so that no reach leaves them out.
    std::vector<Entity*> m_Entities;
    // A ship's basis, null for any other member.
    std::vector<const GalaxyBasis*> m_Bases;
    std::vector<float> m_X;
    std::vector<float> m_Y;
    std::vector<float> m_Z;
    std::vector<float> m_Radius;
    std::vector<uint8_t> m_KindBits;
    std::vector<uint8_t> m_IsShip;
    int m_ShipCount = 0;
    int m_CombatShipCount = 0;
    // The largest magnitude of any coordinate of a ship's offset.
    float m_LargestCoordinate = 0.0f;
    int32_t m_ReferenceSector[3] = {0, 0, 0};
    bool m_HasReference = false;
    Stamp m_Stamp;
    bool m_IsTaken = false;
    // For FindNear: whether each member is near.
    mutable std::vector<uint8_t> m_IsNear;

    // The grid, built at the first search after the places were taken: square cells across the
    // x-z plane from the lowest corner of the ships' offsets, at most GRID_CELLS_A_SIDE a side.
    // The ships of a cell, in the members' order, are m_CellMembers[m_CellStarts[cell] ...
    // m_CellStarts[cell + 1]). The members the grid cannot place (those that are not ships, ships
    // with a coordinate or size that is not finite) are in m_Unplaced, and every search measures them.
    mutable bool m_IsGridBuilt = false;
    mutable float m_GridCornerX = 0.0f;
    mutable float m_GridCornerZ = 0.0f;
    mutable float m_CellSize = 1.0f;
    mutable int m_CellsX = 0;
    mutable int m_CellsZ = 0;
    // The largest radius of a ship in the grid.
    mutable float m_LargestGridRadius = 0.0f;
    mutable std::vector<int> m_CellStarts;
    mutable std::vector<int> m_CellMembers;
    mutable std::vector<int> m_Unplaced;
    mutable std::vector<int> m_CellOfMember;
};

} // namespace Yarv
