/*
 * Reads and writes star definitions and stars, sets up a star's mesh and flair, and answers icon
 * queries. The constructor takes the mesh before the flair that is placed on it, and the
 * destructor goes the opposite way. Load and Save pass through the interfaces in one shared order.
 * Whether the icon shows depends first on what was recorded for the camera's current frame and
 * then on nearness.
 */
#include "Kt/Entity/Types/Star.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/File.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Support/ChangingMesh.h"

namespace Yarv
{

void StarDef::Load(Archive& archive)
{
    // The ability list and the HUD and user-interface blocks are read between the star block and
    // the well block once those interfaces keep definitions.
    starDef.Load(archive);
    orbitBodyDef.Load(archive);
    // The 256 here and in Save repeats the capacity of the FixedString members; change them
    // together.
    archive.ReadString(L"mainViewIcon", mainViewIcon.GetText(), 256);
    archive.ReadString(L"picture", picture.GetText(), 256);
    archive.ReadString(L"MeshName", meshName.GetText(), 256);
    archive.ReadFloat(L"MaxMeshVisibilityDistanceToCamera", maxMeshVisibilityDistanceToCamera);
    renderDef.Load(archive);
}

void StarDef::Save(Archive& archive) const
{
    starDef.Save(archive);
    orbitBodyDef.Save(archive);
    archive.WriteString(L"mainViewIcon", mainViewIcon.GetText(), 256);
    archive.WriteString(L"picture", picture.GetText(), 256);
    archive.WriteString(L"MeshName", meshName.GetText(), 256);
    archive.WriteFloat(L"MaxMeshVisibilityDistanceToCamera", maxMeshVisibilityDistanceToCamera);
    renderDef.Save(archive);
}

// IPipCloudContainer is given a container that lives in IOrbitBody. Bases are built in the order
// of the class declaration, so IOrbitBody must stay ahead of it there.
Star::Star(const StarDef& def)
    : Entity(def), IAbilityContainer(this), IArchive(this), IBuffContainer(this), IChild(this), ICheckSum(this),
      ICollidable(this), IEmpireWindow(this), IGameEvent(this), IHUD(this), IMainViewIcon(this), IMesh(this),
      IName(this), IOrbitBody(this, def.orbitBodyDef), IParent(this), IPing(this),
      IPipCloudContainer(this, &IOrbitBody::GetPipCloudContainer()),
      IRender(this, def.renderDef, StarDef::TICKS_PER_BASIS_SAMPLE), IShipBuilder(this), ISpatial(this),
      ISpatialModification(this), IStar(this, def.starDef), IUserInterface(this)
{
    // GetMesh returns null until this line, and the flair setup below needs the mesh.
    m_pMesh = IMesh::AcquireMesh(def.meshName.GetText(), false);
    ChangingMesh::SetupFixedFlair(*this, m_pMesh, m_FlairEffects, def.flairEffectsDef);
    // Buff effects find their attach points ("Above", "Aura", ...) on the mesh when they are shown.
}

Star::~Star()
{
    // The flair was set up on this mesh, so it is cleaned up while the star still holds it.
    m_FlairEffects.Cleanup();
    IMesh::ReleaseMesh(m_pMesh);
}

// The empire-window entry and the ship builder take their places in this order once they keep
// state.
void Star::Load(Archive& archive)
{
    archive.ReadBlock(L"Basis", m_Basis);
    IAbilityContainer::Load(archive);
    IBuffContainer::Load(archive);
    IChild::Load(archive);
    IGameEvent::Read(archive);
    IName::Read(archive);
    IOrbitBody::Load(archive);
    IParent::Load(archive);
    IStar::Read(archive);
}

void Star::Save(Archive& archive) const
{
    archive.WriteBlock(L"Basis", m_Basis);
    IAbilityContainer::Save(archive);
    IBuffContainer::Save(archive);
    IChild::Save(archive);
    IGameEvent::Write(archive);
    IName::Write(archive);
    IOrbitBody::Save(archive);
    IParent::Save(archive);
    IStar::Write(archive);
}

uint32_t Star::GetCheckSum() const
{
    // Child, game-event and star state are saved but take no part in this sum.
    const CheckSum sum = CheckSum::FromGalaxyBasis(m_Basis) + IAbilityContainer::GetCheckSum() +
                         IBuffContainer::GetCheckSum() + IName::GetCheckSum() + IOrbitBody::GetCheckSum() +
                         IParent::GetCheckSum();
    return sum.GetBits();
}

void Star::PrintCheckSum(File& file) const
{
    file.Printf(L"Star:%d\n", static_cast<int>(GetCheckSum()));
}

bool Star::IsIconVisibleToCamera(const MainViewIconCamera& camera) const
{
    if (IsVisibleToCamera(camera.cameraID, camera.frame))
    {
        return true;
    }
    // For a camera at frame 120, a meshFrame of 120 rules the icon out, while 119 leaves the
    // decision to the nearness test below.
    if (GetCameraRecord(camera.cameraID).meshFrame == camera.frame)
    {
        return false;
    }
    return !GetMeshVisibility().IsNear(camera.cameraID);
}

bool Star::GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const
{
    // Clears what a reused info held. The ID is set before the layer check, so a refused layer
    // still carries it.
    info = MainViewIconLayerInfo();
    info.uniqueID = GetEntityID();
    if (layer != 0)
    {
        ASSERT(false);
        return false;
    }
    // The cast holds because a Star can be constructed only from a StarDef.
    info.brushName = static_cast<const StarDef*>(GetEntityDef())->mainViewIcon.GetText();
    return true;
}

float Star::GetChildrenIconDistance() const
{
    if (!g_GameplayConstantsSystem.IsStartedUp())
    {
        return 0.0f;
    }
    // Uses the bare mesh radius and not the larger spatial one: radius 100 and multiplier 3 give
    // 300, not 450.
    return IMesh::GetMeshRadius() *
           g_GameplayConstantsSystem.GetVisibilityDistanceData().mainViewIconChildrenStarRadiusMultiplier;
}

} // namespace Yarv
