/*
 * Puts a planet entity together from its many interface parts and adds what they share: the chosen
 * look, the mesh and the basis. The look is an index into the definition's meshInfo, picked at
 * random on construction or read from a save, and GetMeshInfo turns it into names, icons and radii
 * for the other methods. A new look or the ruined flag reaches the mesh through ChangeMesh. Load
 * and Save visit the parts in one order, which has to stay the same in both.
 */
#include "Kt/Entity/Types/Planet.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/DirectInput.h"
#include "Engine/File/File.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/Effect/EffectParticleSimulation.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"
#include "Kt/Research/ResearchModifierTypes.h"

#include <cwchar>

namespace Yarv
{

// Reads the five parts in the order in which Save writes them; a new part belongs at the same
// place in both.
void PlanetDef::Load(Archive& archive)
{
    m_PlanetDefinition.Load(archive);
    shieldDef.Load(archive);
    orbitBodyDef.Load(archive);
    renderDef.Load(archive);
    abilityContainerDef.Load(archive);
}

void PlanetDef::Save(Archive& archive) const
{
    m_PlanetDefinition.Save(archive);
    shieldDef.Save(archive);
    orbitBodyDef.Save(archive);
    renderDef.Save(archive);
    abilityContainerDef.Save(archive);
}

// IPipCloudContainer is handed the container inside IOrbitBody, so IOrbitBody has to be
// constructed first. That is settled by the order of the class's base list, not by the order
// written here.
Planet::Planet(const PlanetDef& def)
    : Entity(def), IAbilityContainer(this, &def.abilityContainerDef), IArchive(this), IBuffContainer(this),
      IChild(this), ICheckSum(this), ICollidable(this), IEmpireWindow(this), IGameEvent(this), IHUD(this),
      IMainViewIcon(this), IMesh(this), IMovingSound(this), IName(this), IOrbitBody(this, def.orbitBodyDef),
      IParent(this), IPing(this), IPipCloudContainer(this, &IOrbitBody::GetPipCloudContainer()),
      IPlanet(this, def.GetPlanetDefinition()), IPlayerOwned(this), IRelease(this),
      IRender(this, def.renderDef, PlanetDef::TICKS_PER_BASIS_SAMPLE), IScuttle(this), IShield(this, &def.shieldDef),
      IShipBuilder(this), ISpatial(this), ISpatialModification(this), IUserInterface(this),
      m_AmbienceSound(def.GetPlanetDefinition().ambienceSoundID.GetText())
{
    const int variantCount = def.GetPlanetDefinition().meshInfo.Size();
    // With 3 looks the draw gives 0 to 2. With none, the index is 0 without a draw and GetMeshInfo
    // returns nullptr. The stream is the deterministic one, so the order in which planets are made
    // affects the looks they get.
    m_MeshNameIndex = variantCount > 0 ? g_Core.GetDeterministicRandomStream().GetInt(0, variantCount - 1) : 0;
    ChangeMesh();
}

// Defined above the destructor because destroying the std::unique_ptr that holds it needs the
// complete type.
struct Planet::NullMeshEffect
{
    EffectParticleSimulation simulation;
    ParticleSimulationDefinitionRef definition;
};

// The module register's base site reads this planet's frame, well, children, resources and upgrade
// paths itself.
Planet::~Planet()
{
    IMesh::ReleaseMesh(m_pMesh);
}

void Planet::ChangeMesh()
{
    // The mesh held so far is given back before the new one is taken, so acquisitions and releases
    // stay paired; the destructor gives back the last one.
    IMesh::ReleaseMesh(m_pMesh);
    // A ruin without a mesh of its own in the data keeps the look's null-mesh size.
    m_pMesh = IMesh::AcquireMesh(GetMeshName(), m_IsRuinedMesh);
}

void Planet::Load(Archive& archive)
{
    archive.ReadBlock(L"Basis", m_Basis);
    archive.ReadInt(L"MeshNameIndex", m_MeshNameIndex);
    // A save names a look of the kind; one the definition no longer has falls back to the first.
    if (m_MeshNameIndex < 0 || m_MeshNameIndex >= IPlanet::GetDefinition().meshInfo.Size())
    {
        m_MeshNameIndex = 0;
    }
    // The constructor has already taken a mesh for its random look, so the mesh has to be changed
    // once the saved index is known and in range.
    ChangeMesh();
    IAbilityContainer::Load(archive);
    IBuffContainer::Load(archive);
    IChild::Load(archive);
    // Placeholder: the empire window part reads its block here, with its interface.
    IGameEvent::Read(archive);
    IName::Read(archive);
    IOrbitBody::Load(archive);
    IParent::Load(archive);
    IPlayerOwned::Read(archive);
    IPlanet::Read(archive);
    IShipBuilder::LoadShipBuilder(archive);
    IScuttle::LoadScuttle(archive);
}

void Planet::Save(Archive& archive) const
{
    archive.WriteBlock(L"Basis", m_Basis);
    archive.WriteInt(L"MeshNameIndex", m_MeshNameIndex);
    // The star, the wells' links and the children: without them a loaded planet forgets its
    // asteroids and modules.
    IAbilityContainer::Save(archive);
    IBuffContainer::Save(archive);
    IChild::Save(archive);
    IGameEvent::Write(archive);
    IName::Write(archive);
    IOrbitBody::Save(archive);
    IParent::Save(archive);
    IPlayerOwned::Write(archive);
    IPlanet::Write(archive);
    IShipBuilder::SaveShipBuilder(archive);
    IScuttle::SaveScuttle(archive);
}

uint32_t Planet::GetCheckSum() const
{
    // Parts that return plain numbers are wrapped in CheckSum so that they add like the others.
    // The mesh index and the game events are saved but have no term of their own here.
    const CheckSum sum = CheckSum::FromGalaxyBasis(m_Basis) + IAbilityContainer::GetCheckSum() +
                         IBuffContainer::GetCheckSum() + IChild::GetCheckSum() + IName::GetCheckSum() +
                         IOrbitBody::GetCheckSum() + IParent::GetCheckSum() + CheckSum(IPlanet::GetCheckSum()) +
                         CheckSum(IPlayerOwned::GetCheckSum()) + ISpatial::GetSpatialCheckSum(this) +
                         CheckSum(IShipBuilder::GetShipBuilderCheckSum()) + CheckSum(IScuttle::GetScuttleCheckSum());
    return sum.GetBits();
}

std::wstring Planet::FormatCheckSumLine() const
{
    // The arguments have to match the format's 13 fields in number and order. C is the whole sum;
    // the scuttle part is in it without a field of its own, so C can differ while the other fields
    // agree.
    return String::FormatStatic(
        L"Planet ID-%d, C-%d, B-%d, AC-%d, BC-%d, Ch-%d, Na-%d, Ob=%d, Pa-%d, Pl=%d, Po=%d, Sp=%d, Sb=%d\n",
        GetEntityID(), CheckSum(GetCheckSum()).GetValue(), CheckSum::FromGalaxyBasis(m_Basis).GetValue(),
        IAbilityContainer::GetCheckSum().GetValue(), IBuffContainer::GetCheckSum().GetValue(),
        IChild::GetCheckSum().GetValue(), IName::GetCheckSum().GetValue(), IOrbitBody::GetCheckSum().GetValue(),
        IParent::GetCheckSum().GetValue(), CheckSum(IPlanet::GetCheckSum()).GetValue(),
        CheckSum(IPlayerOwned::GetCheckSum()).GetValue(), ISpatial::GetSpatialCheckSum(this).GetValue(),
        CheckSum(IShipBuilder::GetShipBuilderCheckSum()).GetValue());
}

void Planet::PrintCheckSum(File& file) const
{
    file.Printf(L"%s", FormatCheckSumLine().c_str());
}

void Planet::OnRelease()
{
    modules.ReleaseAllModules();
    ReleaseIncomingEntryVehicles();
}

const IPlanetDefinition::MeshInfo* Planet::GetMeshInfo() const
{
    const auto& variants = IPlanet::GetDefinition().meshInfo;
    // The range test also covers a definition with no looks, where index 0 is already out of
    // range. Callers therefore have to test for nullptr.
    return m_MeshNameIndex >= 0 && m_MeshNameIndex < variants.Size() ? &variants[m_MeshNameIndex] : nullptr;
}

const wchar_t* Planet::GetInfoCardIconName() const
{
    const IPlanetDefinition::MeshInfo* const pLook = GetMeshInfo();
    return pLook != nullptr ? pLook->infoCardIcon.GetText() : nullptr;
}

float Planet::GetBuildTimeFactor() const
{
    // The multiplier applies to the build rate, and time is its inverse: a multiplier of 0.8 gives
    // 1 / 0.8 = 1.25 times the build time.
    return 1.0f / ModifierToMultiplier(GetCultureInfo().GetCachedEnemyCultureBuildRatePenalty());
}

void Planet::ChangeToRuinedMesh(int)
{
    // The flag has to be set before ChangeMesh, which reads it both for the name and when
    // acquiring the mesh.
    m_IsRuinedMesh = true;
    ChangeMesh();
}

const wchar_t* Planet::GetMeshName() const
{
    if (m_IsRuinedMesh)
    {
        return RUINED_MESH_NAME;
    }
    const IPlanetDefinition::MeshInfo* pInfo = GetMeshInfo();
    return pInfo != nullptr ? pInfo->meshName.GetText() : L"";
}

const wchar_t* Planet::GetTypeNameStringID() const
{
    const IPlanetDefinition::MeshInfo* pInfo = GetMeshInfo();
    return pInfo != nullptr ? pInfo->typeNameStringID.GetText() : L"";
}

const wchar_t* Planet::GetAsteroidTemplate() const
{
    const IPlanetDefinition::MeshInfo* pInfo = GetMeshInfo();
    return pInfo != nullptr ? pInfo->asteroidTemplate.GetText() : L"";
}

const wchar_t* Planet::GetDustCloudTemplate() const
{
    const IPlanetDefinition::MeshInfo* pInfo = GetMeshInfo();
    return pInfo != nullptr ? pInfo->dustCloudTemplate.GetText() : L"";
}

Color Planet::GetCloudColor() const
{
    const IPlanetDefinition::MeshInfo* pInfo = GetMeshInfo();
    return pInfo != nullptr ? pInfo->cloudColor : Color(0.0f, 0.0f, 0.0f, 0.0f);
}

float Planet::GetPlanetRadius() const
{
    // The mesh's own bounds come first. Without a mesh the look's nullMeshRadius is used, and
    // without a look the radius is 0, which also makes the icon and near camera distances computed
    // from it 0.
    if (m_pMesh != nullptr)
    {
        return IMesh::GetBoundingRadius(m_pMesh);
    }
    const IPlanetDefinition::MeshInfo* pInfo = GetMeshInfo();
    return pInfo != nullptr ? pInfo->nullMeshRadius : 0.0f;
}

void Planet::RenderWithoutMesh(int)
{
    const IPlanetDefinition::MeshInfo* const pInfo = GetMeshInfo();
    if (pInfo == nullptr || pInfo->nullMeshParticleEffect.IsEmpty())
    {
        return;
    }
    // Kept alive while drawn: once the look has a mesh again, or the planet is out of sight, the
    // effect runs out by itself.
    if (m_pNullMeshEffect == nullptr ||
        std::wcscmp(m_pNullMeshEffect->definition.GetName(), pInfo->nullMeshParticleEffect.GetText()) != 0)
    {
        // Setup runs once, when the simulation is made. When the look asks for a different effect,
        // the same simulation is stopped before its definition gets the new name, and KeepAlive
        // below then runs it with that.
        if (m_pNullMeshEffect == nullptr)
        {
            m_pNullMeshEffect = std::make_unique<NullMeshEffect>();
            m_pNullMeshEffect->simulation.Setup(GalaxyOrientation(), GalaxyPositionOffset(), this, 1, 0, 0, 0);
        }
        m_pNullMeshEffect->simulation.Stop();
        m_pNullMeshEffect->definition.SetName(pInfo->nullMeshParticleEffect.GetText());
    }
    m_pNullMeshEffect->simulation.KeepAlive(m_pNullMeshEffect->definition, 0.0f);
}

float Planet::GetChildrenIconDistance() const
{
    const auto& visibility = g_GameplayConstantsSystem.GetVisibilityDistanceData();
    const float multiplier = IPlanet::GetDefinition().isAsteroid
                                 ? visibility.mainViewIconChildrenAsteroidRadiusMultiplier
                                 : visibility.mainViewIconChildrenPlanetRadiusMultiplier;
    return multiplier * GetPlanetRadius();
}

float Planet::GetNearCameraDistance() const
{
    const auto& visibility = g_GameplayConstantsSystem.GetVisibilityDistanceData();
    const float multiplier =
        IPlanet::GetDefinition().isAsteroid ? visibility.asteroidRadiusMultiplier : visibility.planetRadiusMultiplier;
    return multiplier * GetPlanetRadius();
}

float Planet::GetClosestZoomDistance(bool isFrontEndShown) const
{
    // With a spatial radius of 1000 the front end's closest distance is 1400, whatever multiplier
    // the definition holds.
    const float multiplier = isFrontEndShown ? 1.4f : IPlanet::GetDefinition().minZoomDistanceMult;
    return multiplier * GetSpatialRadius();
}

// The started-up test comes first, so the main camera controller is not asked for before the
// camera system runs; until then the definition's multiplier applies.
float Planet::GetMinZoomDistance() const
{
    // The main camera flies only while the front end shows its planet behind the menus.
    const bool isFrontEndShown =
        g_CameraSystem.IsStartedUp() && g_CameraSystem.GetMainCameraController().IsFlightEnabled();
    return GetClosestZoomDistance(isFrontEndShown);
}

int Planet::GetPlayerIndex(int viewerPlayerIndex) const
{
    if (viewerPlayerIndex == -1)
    {
        return -1;
    }
    // This is the owner the viewer last detected, so it can differ from the present owner that
    // IPlayerOwned holds.
    return PlanetContext::GetPlayerView(*this, viewerPlayerIndex).lastDetectedOwnerIndex;
}

void Planet::OnPlayerIndexChanged(int oldPlayerIndex, bool isInitialOwner)
{
    // Giving a new planet the owner it already has (none) changes nothing.
    if (isInitialOwner && oldPlayerIndex == IPlayerOwned::GetPlayerIndex())
    {
        return;
    }
    // The planet part is told of the new owner before the ship builder rechecks its factories.
    IPlanet::OnPlanetOwnerChanged(oldPlayerIndex);
    IShipBuilder::RecheckFactories();
}

bool Planet::IsIconVisibleToCamera(const MainViewIconCamera& camera) const
{
    // The setting is read only once the settings are set up. With it off, Alt, the cursor on the
    // planet, a selection or a band box still asks for the icon.
    const bool isShownBySetting = Settings::IsSetup() && Settings::GetBool(SettingIndex::ShowMainViewIcons);
    const IUserInterface* const pUserInterface = GetIUserInterfacePtr();
    const bool isMarked =
        pUserInterface != nullptr && (pUserInterface->IsSelectedMark() || pUserInterface->IsBandBoxedMark());
    const bool isShown =
        isShownBySetting || g_DirectInput.IsAltDown() || g_UserInterface.GetEntityUnderCursor() == this || isMarked;
    return IsIconVisible(camera, isShown, true);
}

bool Planet::GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const
{
    info = MainViewIconLayerInfo();
    info.uniqueID = GetEntityID();
    if (layer == 1)
    {
        info.isHUDSkinMarker = true;
        return true;
    }
    if (layer != 0)
    {
        ASSERT(false);
        return false;
    }
    if (!IsExploredByActivePlayer())
    {
        info.hudSkinBrushKind = UNEXPLORED_ICON_HUD_SKIN_BRUSH;
        return true;
    }
    const IPlanetDefinition::MeshInfo* const pInfo = GetMeshInfo();
    if (pInfo == nullptr)
    {
        // The layer still counts as present, but it has no brush name.
        return true;
    }
    const PlayerOrbitBodyInfo* const pView = GetActivePlayerOrbitBodyInfo();
    // Without a view for the active player the planet counts as detected and gets its normal icon.
    const bool isDetected = pView == nullptr || pView->IsDetected();
    info.brushName = isDetected ? pInfo->mainViewIcon.GetText() : pInfo->undetectedMainViewIcon.GetText();
    return true;
}

EntitySound* Planet::GetCurrentLoopSound()
{
    const Galaxy* pGalaxy = GetGalaxy();
    if (pGalaxy == nullptr || !pGalaxy->GetSensorSystem().IsEntityVisibleToActivePlayer(*this))
    {
        return nullptr;
    }
    const bool isOwned = IPlayerOwned::GetPlayerIndex() >= 0;
    const int elevatorCount = IPlanet::GetElevatorCount(GetPlanetResources().GetPopulation(), isOwned);
    const bool isSettled = elevatorCount >= 2;
    // The elevator count decides whether the planet is settled: at 2 or more the ambience plays,
    // at 0 or 1 it plays only for a kind that cannot be colonized. A planet the active player
    // cannot see has already returned nullptr above.
    return isSettled || !IPlanet::GetDefinition().isColonizable ? &m_AmbienceSound : nullptr;
}

} // namespace Yarv
