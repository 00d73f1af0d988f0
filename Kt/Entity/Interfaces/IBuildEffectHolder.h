#pragma once

#include "Engine/DataStructures/FixedVector.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Galaxy/GalaxyBasis.h"

#include <cstdint>

namespace Yarv
{

class File;
class Mesh;

// What a ship factory (a factory module, a star base) shows while it builds a ship: looping
// particle effects at the "Build" points of its mesh, and the ship under construction drawn at its
// "ShipBuild" point. The ship builder says which of its requests the factory works on; the effects
// live while there is one and stop when there is none.
//
// Presentation only: the simulation never reads what the holder shows, so nothing here is saved or
// summed, and a headless game (no effect presenter) and a windowed one keep the same state. The
// request is held as a copy, refreshed on every production step, so that a request that leaves the
// queue by any way can never leave the holder pointing at nothing; the builder and the request's
// serial tell which request of which builder it is.
class IBuildEffectHolder : public EntityInterface
{
public:
    static constexpr int MAX_BUILD_EFFECTS = 10;
    // A point named "Build" shows the default build effect, "Build-<particle>" that particle effect.
    static constexpr const wchar_t* BUILD_POINT_NAME = L"Build";
    static constexpr const wchar_t* BUILD_POINT_PREFIX = L"Build-";
    static constexpr const wchar_t* SHIP_BUILD_POINT_NAME = L"ShipBuild";

    explicit IBuildEffectHolder(Entity* pOwner) : EntityInterface(pOwner) {}
    IBuildEffectHolder(const IBuildEffectHolder&) = delete;
    IBuildEffectHolder& operator=(const IBuildEffectHolder&) = delete;

    // After the owner's mesh changed: finds the build points and the "ShipBuild" point of the new
    // mesh (read on the processor in every backend). Effects running before go on at the new points.
    void InitBuildEffects();
    // Before the owner's mesh changes or goes: stops the effects and forgets the points.
    void ClearBuildEffects();

    // The request of the builder that this factory now builds (its percentage as of this step); null
    // stops every build effect at once.
    void SetBuildingRequest(const IShipBuilder* pBuilder, const IShipBuilder::ShipRequest* pRequest);
    void StopBuildEffects() { SetBuildingRequest(nullptr, nullptr); }
    // The copy of the request being built; null while idle.
    const IShipBuilder::ShipRequest* GetBuildingRequest() const { return m_IsBuilding ? &m_BuildingRequest : nullptr; }
    bool IsBuilding() const { return m_IsBuilding; }
    // Whether the holder shows that very request of that builder.
    bool IsShowingRequest(const IShipBuilder& builder, const IShipBuilder::ShipRequest& request) const;
    // The definition of the ship under construction: the capital ship's name when set, else the
    // frigate's; invalid while idle.
    const EntityDefName& GetBuildingShipType() const;

    // Each frame the owner is drawn: while a request is held, effects missing at build points are
    // started and the running ones kept alive.
    void UpdateBuildEffects();

    // Where the ship under construction stands: the owner's basis moved to its "ShipBuild" point
    // (the point's orientation turned by the owner's), or the owner's basis itself without one.
    GalaxyBasis GetShipBuildBasis() const;
    // The same from a basis of the owner's choosing (the renderer passes the interpolated one).
    GalaxyBasis GetShipBuildBasis(const GalaxyBasis& ownerBasis) const;

    // The build points of the mesh, in point order, at most MAX_BUILD_EFFECTS (each further one is
    // logged and left without an effect); the answer is the index of its first "ShipBuild" point, -1
    // without one.
    static int FindBuildPoints(const Mesh& mesh, FixedVector<int, MAX_BUILD_EFFECTS>& buildPoints);

    int GetNumBuildEffectPoints() const { return m_BuildPointIndices.Size(); }
    int GetBuildEffectPointIndex(int i) const { return m_BuildPointIndices[i]; }
    int GetNumRunningBuildEffects() const;
    int GetShipBuildPointIndex() const { return m_ShipBuildPointIndex; }

    uint32_t GetBuildEffectHolderCheckSum() const { return 0; }
    void PrintBuildEffectHolderCheckSum(File& file) const;

protected:
    // The owning type clears the effects before it goes; an effect left running is a fault.
    ~IBuildEffectHolder();

private:
    void StopRunningEffects();

    FixedVector<int, MAX_BUILD_EFFECTS> m_BuildPointIndices;
    // The presenter's handle of the effect at each build point; 0 while none runs there.
    FixedVector<int, MAX_BUILD_EFFECTS> m_BuildEffects;
    int m_ShipBuildPointIndex = -1;
    const IShipBuilder* m_pBuilder = nullptr;
    IShipBuilder::ShipRequest m_BuildingRequest;
    bool m_IsBuilding = false;
};

} // namespace Yarv
