/*
 * Finds the build points of the owner's mesh, keeps one looping effect running at each of them
 * while a ship request is held, and computes where the ship under construction stands.
 * InitBuildEffects fills two parallel lists, mesh point indices and effect handles, which share
 * their index. SetBuildingRequest only switches the building state on; the effects start in the
 * next UpdateBuildEffects, while dropping the request stops them at once. Point indices hold only
 * for the mesh they were found on, so a mesh change has to go between ClearBuildEffects and
 * InitBuildEffects.
 */
#include "Kt/Entity/Interfaces/IBuildEffectHolder.h"

#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/String/String.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/CombatMesh.h"
#include "Kt/Render/Effect/FlairEffects.h"

namespace Yarv
{

namespace
{

// The particle effect a build point names: the text after "Build-", empty (the default build
// effect) for a plain "Build"; null for any other point.
const wchar_t* GetBuildPointParticleName(const wchar_t* pointName)
{
    if (String::IsEqual(pointName, IBuildEffectHolder::BUILD_POINT_NAME))
    {
        return L"";
    }
    // The prefix has to be found at the very start: "Build-Sparks" gives "Sparks", while
    // "ShipBuild-Sparks" has it at offset 4 and counts as no build point.
    if (String::Find(pointName, IBuildEffectHolder::BUILD_POINT_PREFIX) == pointName)
    {
        return pointName + String::GetLength(IBuildEffectHolder::BUILD_POINT_PREFIX);
    }
    return nullptr;
}

} // namespace

IBuildEffectHolder::~IBuildEffectHolder()
{
    ASSERT_TEXT(GetNumRunningBuildEffects() == 0, L"effect == NULL");
}

void IBuildEffectHolder::InitBuildEffects()
{
    ASSERT_TEXT(m_BuildEffects.Size() == 0, L"buildEffectRefs.Size() == 0");
    StopRunningEffects();
    m_BuildPointIndices.Clear();
    m_BuildEffects.Clear();
    m_ShipBuildPointIndex = -1;
    const Mesh* const pMesh = IMesh::GetEntityMesh(GetOwner());
    CombatMesh::EnsureLoaded(pMesh);
    if (pMesh == nullptr || !pMesh->GetData().isLoaded)
    {
        // Both lists stay empty here, so later updates have nothing to start and the ship's basis
        // falls back to the owner's.
        return;
    }
    m_ShipBuildPointIndex = FindBuildPoints(*pMesh, m_BuildPointIndices);
    for (int i = 0; i < m_BuildPointIndices.Size(); ++i)
    {
        // Handle 0 marks a point without an effect; one entry per build point keeps both lists the
        // same length.
        m_BuildEffects.PushBack(0);
    }
}

int IBuildEffectHolder::FindBuildPoints(const Mesh& mesh, FixedVector<int, MAX_BUILD_EFFECTS>& buildPoints)
{
    buildPoints.Clear();
    int shipBuildPointIndex = -1;
    for (int i = 0; i < mesh.GetNumMeshPoints(); ++i)
    {
        const wchar_t* const name = mesh.GetMeshPoint(i).m_DataString.GetText();
        if (shipBuildPointIndex == -1 && String::IsEqual(name, SHIP_BUILD_POINT_NAME))
        {
            shipBuildPointIndex = i;
            continue;
        }
        if (GetBuildPointParticleName(name) == nullptr)
        {
            continue;
        }
        if (buildPoints.Size() >= MAX_BUILD_EFFECTS)
        {
            LOG(L"*** No more room for a build effect on mesh %s at point %s (at most %d).\n",
                mesh.GetData().fileName.GetText(), name, MAX_BUILD_EFFECTS);
            // The scan goes on when the list is full, since the "ShipBuild" point may still
            // follow. With 12 build points the first 10 are kept and the last two logged.
            continue;
        }
        buildPoints.PushBack(i);
    }
    return shipBuildPointIndex;
}

void IBuildEffectHolder::ClearBuildEffects()
{
    StopRunningEffects();
    m_BuildPointIndices.Clear();
    m_BuildEffects.Clear();
    m_ShipBuildPointIndex = -1;
}

void IBuildEffectHolder::SetBuildingRequest(const IShipBuilder* pBuilder, const IShipBuilder::ShipRequest* pRequest)
{
    if (pRequest == nullptr)
    {
        m_pBuilder = nullptr;
        m_BuildingRequest = IShipBuilder::ShipRequest();
        m_IsBuilding = false;
        // Without a presenter the handles are still zeroed, so the check below holds in a headless
        // game too.
        StopRunningEffects();
        ASSERT_TEXT(GetNumRunningBuildEffects() == 0, L"buildEffectRefs.At(i).effect == NULL");
        return;
    }
    m_pBuilder = pBuilder;
    // Replacing one request directly with another leaves the running effects untouched; they carry
    // on for the new ship.
    m_BuildingRequest = *pRequest;
    m_IsBuilding = true;
}

bool IBuildEffectHolder::IsShowingRequest(const IShipBuilder& builder, const IShipBuilder::ShipRequest& request) const
{
    return m_IsBuilding && m_pBuilder == &builder && m_BuildingRequest.serial == request.serial;
}

const EntityDefName& IBuildEffectHolder::GetBuildingShipType() const
{
    return m_BuildingRequest.GetType();
}

void IBuildEffectHolder::UpdateBuildEffects()
{
    MeshEffectPresenter* const pPresenter = MeshEffectPresentation::GetPresenter();
    const Mesh* const pMesh = IMesh::GetEntityMesh(GetOwner());
    if (!m_IsBuilding || pPresenter == nullptr || pMesh == nullptr)
    {
        return;
    }
    for (int i = 0; i < m_BuildEffects.Size(); ++i)
    {
        if (m_BuildEffects[i] != 0)
        {
            pPresenter->KeepBuildEffectAlive(m_BuildEffects[i]);
            continue;
        }
        const int pointIndex = m_BuildPointIndices[i];
        const wchar_t* const particleName =
            GetBuildPointParticleName(pMesh->GetMeshPoint(pointIndex).m_DataString.GetText());
        // A returned 0 leaves the point marked as empty, so the start is tried again on the next
        // update.
        m_BuildEffects[i] =
            pPresenter->StartBuildEffect(*GetOwner(), particleName != nullptr ? particleName : L"", pointIndex);
    }
}

GalaxyBasis IBuildEffectHolder::GetShipBuildBasis() const
{
    const ISpatial* const pSpatial = GetOwner()->GetISpatialPtr();
    return GetShipBuildBasis(pSpatial != nullptr ? pSpatial->GetSpatialBasis() : GalaxyBasis());
}

GalaxyBasis IBuildEffectHolder::GetShipBuildBasis(const GalaxyBasis& ownerBasis) const
{
    const Mesh* const pMesh = IMesh::GetEntityMesh(GetOwner());
    if (m_ShipBuildPointIndex == -1 || pMesh == nullptr || !pMesh->GetData().isLoaded ||
        m_ShipBuildPointIndex >= pMesh->GetNumMeshPoints())
    {
        return ownerBasis;
    }
    const Mesh::Point& point = pMesh->GetMeshPoint(m_ShipBuildPointIndex);
    GalaxyBasis basis;
    // Vectors multiply from the left, so the point's offset is turned by the owner's rotation
    // before the owner's position is added. With an unrotated owner at (100, 0, 0), a point at (0,
    // 0, 10) gives (100, 0, 10).
    basis.position = ownerBasis.position + point.m_Position * ownerBasis.rotation;
    basis.rotation = Matrix33::GetProduct(point.m_Orientation, ownerBasis.rotation);
    GalaxyBasis orthonormal;
    // Gives the caller perpendicular unit axes even if the product of the two rotations is not
    // exact.
    orthonormal.SetOrthonormalized(basis);
    return orthonormal;
}

int IBuildEffectHolder::GetNumRunningBuildEffects() const
{
    int count = 0;
    for (int i = 0; i < m_BuildEffects.Size(); ++i)
    {
        count += m_BuildEffects[i] != 0 ? 1 : 0;
    }
    return count;
}

void IBuildEffectHolder::PrintBuildEffectHolderCheckSum(File& file) const
{
    file.Printf(L"IBuildEffectHolder:%d\n", static_cast<int>(GetBuildEffectHolderCheckSum()));
}

void IBuildEffectHolder::StopRunningEffects()
{
    MeshEffectPresenter* const pPresenter = MeshEffectPresentation::GetPresenter();
    for (int i = 0; i < m_BuildEffects.Size(); ++i)
    {
        if (m_BuildEffects[i] != 0 && pPresenter != nullptr)
        {
            pPresenter->StopBuildEffect(m_BuildEffects[i]);
        }
        m_BuildEffects[i] = 0;
    }
}

} // namespace Yarv
