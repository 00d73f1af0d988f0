/*
 * Owns the cameras, each bundled with its controller, visibility, mesh renderer, icons, scenery,
 * overlays and exhaust trails, and passes the game's calls on to these parts. StartUp ties the
 * main camera to a galaxy and loads what drawing needs. In a frame, Update fills the visibility
 * first and derives icons and mesh lists from it, the render calls draw those, and EndFrame
 * empties them again. ShutDown releases the resources and lets go of the galaxy, after which
 * StartUp can run once more.
 */
#include "Kt/Render/CameraSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Profiler.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/DirectXAssert.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

CameraSystem g_CameraSystem;
bool CameraSystem::s_IsArchivingLocalState = true;

// The controller and the mesh renderer are given the address of the camera inside this same
// object, so a CameraInfo must not be copied or moved after it is built.
CameraSystem::CameraInfo::CameraInfo(CameraID cameraID, const MainViewOverlaySystemDef* pOverlayDef)
    : controller(static_cast<int>(cameraID), &camera), visibility(static_cast<int>(cameraID)),
      meshRenderer(static_cast<int>(cameraID), &camera), icons(static_cast<int>(cameraID), pOverlayDef),
      overlays(static_cast<int>(cameraID), pOverlayDef)
{
}

void CameraSystem::CameraInfo::Load(Archive& archive)
{
    archive.ReadBlock(L"camera", camera);
    archive.ReadBlock(L"cameraController", controller);
}

void CameraSystem::CameraInfo::Save(Archive& archive) const
{
    if (IsArchivingLocalState())
    {
        archive.WriteBlock(L"camera", camera);
    }
    else
    {
        // A default camera takes the place of the real one, so the archive keeps the same blocks
        // in the same order and Load needs no second path. The controller's state is written in
        // both cases.
        archive.WriteBlock(L"camera", GalaxyCamera());
    }
    archive.WriteBlock(L"cameraController", controller);
}

namespace
{

// What the icon layout needs of the frame: how far the camera is from the orbit body it looks at.
MainViewIconSystem::Frame GetIconFrame(const CameraController& controller, const GalaxyCamera& camera,
                                       float planetPseudoCameraSpaceMultiplier)
{
    MainViewIconSystem::Frame frame;
    frame.pCamera = &camera;
    frame.planetPseudoCameraSpaceMultiplier = planetPseudoCameraSpaceMultiplier;
    frame.distanceToTarget = controller.GetDistanceToTarget();
    frame.isFrontEndActive = controller.IsFlightEnabled();
    const Entity* pFocus = controller.GetZoomTarget();
    // If the camera follows something other than an orbit body, the body it belongs to is used.
    // Failing that, the zoom focus may still name one; with neither, the frame keeps its default
    // focus fields.
    if (pFocus != nullptr && !pFocus->IsOrbitBodyKind())
    {
        const IChild* const pChild = pFocus->GetIChildPtr();
        pFocus = pChild != nullptr ? pChild->GetOrbitBody() : nullptr;
    }
    if (pFocus == nullptr)
    {
        pFocus = controller.GetZoomFocus().orbitBody;
    }
    const IOrbitBody* const pOrbitBody = pFocus != nullptr ? pFocus->GetIOrbitBodyPtr() : nullptr;
    if (pOrbitBody != nullptr)
    {
        frame.pFocusOrbitBody = pFocus;
        frame.focusSize = pOrbitBody->GetMoveAreaRadius();
    }
    frame.pUnderCursor = g_UserInterface.GetEntityUnderCursor();
    // Until the gameplay constants are started up, the fade distances stay at the frame's
    // defaults.
    if (g_GameplayConstantsSystem.IsStartedUp())
    {
        const auto& distances = g_GameplayConstantsSystem.GetVisibilityDistanceData();
        frame.nearFadeDistance = distances.veryDistantIconFadeNearThresholdDistance;
        frame.farFadeDistance = distances.veryDistantIconFadeFarThresholdDistance;
    }
    return frame;
}

} // namespace

CameraSystem::CameraSystem()
{
    m_pCameras[static_cast<int>(CameraID::MainView)] = new CameraInfo(CameraID::MainView, &m_OverlayDef);
}

CameraSystem::~CameraSystem()
{
    // The cameras were given a pointer to m_OverlayDef. Deleting them in the destructor's body
    // ends them while that member still exists.
    for (CameraInfo*& pInfo : m_pCameras)
    {
        delete pInfo;
        pInfo = nullptr;
    }
}

void CameraSystem::Load(Archive& archive)
{
    archive.ReadBlock(L"cameraInfo", GetInfo(CameraID::MainView));
}

void CameraSystem::Save(Archive& archive) const
{
    archive.WriteBlock(L"cameraInfo", *m_pCameras[static_cast<int>(CameraID::MainView)]);
}

void CameraSystem::StartUp(WindowDefs& windowDefs, const Galaxy& galaxy)
{
    // Registration happens once, and a further start keeps the window definitions of the first
    // until ShutDown clears the pointer.
    if (m_pWindowDefs == nullptr)
    {
        m_pWindowDefs = &windowDefs;
        windowDefs.Register(m_OverlayDef, nullptr, MainViewOverlaySystemDef::DEF_NAME);
    }
    StartCameras(galaxy);
}

// Starts without window definitions, so the overlay definition is not registered; ShutDown sees
// that from the null pointer.
void CameraSystem::StartUp(const Galaxy& galaxy)
{
    StartCameras(galaxy);
}

void CameraSystem::StartCameras(const Galaxy& galaxy)
{
    MainViewOverlaySystemDef::SetCurrent(&m_OverlayDef);
    CameraController& controller = GetMainCameraController();
    controller.ClearGalaxy();
    controller.SetGalaxy(&galaxy);
    // A game whose frames reach no screen loads no texture.
    if (g_Core.IsDrawing() && !m_IsMeshRendererStarted)
    {
        GetInfo(CameraID::MainView).meshRenderer.StartUp();
        for (CameraInfo* pInfo : m_pCameras)
        {
            pInfo->icons.LoadPipCloudBrushes();
        }
        m_IsMeshRendererStarted = true;
    }
    // The list is rebuilt from zero, so starting again does not enter the main view twice.
    m_ActiveCount = 0;
    m_ActiveCameras[m_ActiveCount++] = CameraID::MainView;
}

// Loads the brushes again for existing cameras without touching their other resources or the
// started flag.
void CameraSystem::ReloadPipCloudBrushes()
{
    for (CameraInfo* pInfo : m_pCameras)
    {
        if (pInfo != nullptr)
        {
            pInfo->icons.LoadPipCloudBrushes();
        }
    }
}

void CameraSystem::ShutDown()
{
    GetMainCameraController().ClearGalaxy();
    // Also without a screen: the frames drawn for nobody may still have taken textures.
    GetInfo(CameraID::MainView).meshRenderer.ShutDown();
    m_IsMeshRendererStarted = false;
    for (CameraInfo* pInfo : m_pCameras)
    {
        pInfo->scenery.ShutDown();
        pInfo->icons.ShutDown();
    }
    if (m_pWindowDefs != nullptr)
    {
        m_pWindowDefs->Unregister(m_OverlayDef);
        m_pWindowDefs = nullptr;
    }
    // The current definition is cleared only if it is this system's own; one that was set by
    // someone else in the meantime stays.
    if (&MainViewOverlaySystemDef::Get() == &m_OverlayDef)
    {
        MainViewOverlaySystemDef::SetCurrent(nullptr);
    }
    EndFrame();
    m_ActiveCount = 0;
}

bool CameraSystem::IsCameraEnabled(CameraID cameraID) const
{
    const int index = static_cast<int>(cameraID);
    return index >= 0 && index < CAMERA_COUNT;
}

// Being enabled means that the id is in range, being active that StartCameras has entered it in
// the list. Before a start and after ShutDown no camera is active.
bool CameraSystem::IsCameraActive(CameraID cameraID) const
{
    ASSERT(IsCameraEnabled(cameraID));
    bool isActive = false;
    for (int i = 0; i < m_ActiveCount; ++i)
    {
        isActive = isActive || m_ActiveCameras[i] == cameraID;
    }
    ASSERT(!isActive || IsCameraEnabled(cameraID));
    return isActive;
}

CameraSystem::CameraInfo& CameraSystem::GetInfo(CameraID cameraID)
{
    ASSERT(IsCameraEnabled(cameraID));
    // An id out of range is reported and served by the main view, so that the call goes on.
    return *m_pCameras[IsCameraEnabled(cameraID) ? static_cast<int>(cameraID) : 0];
}

GalaxyCamera& CameraSystem::GetGalaxyCamera(CameraID cameraID)
{
    return GetInfo(cameraID).camera;
}

CameraController& CameraSystem::GetMainCameraController()
{
    return GetInfo(CameraID::MainView).controller;
}

VisibilitySystem& CameraSystem::GetVisibilitySystem(CameraID cameraID)
{
    return GetInfo(cameraID).visibility;
}

void CameraSystem::Update(const Galaxy& galaxy, int gameTick, float secondsSinceTick)
{
    for (int index = 0; index < CAMERA_COUNT; ++index)
    {
        const CameraID cameraID = static_cast<CameraID>(index);
        CameraInfo& info = GetInfo(cameraID);
        // The frame number also advances for inactive cameras, so it has to come before the test
        // below.
        info.visibility.IncrementFrameNumber();
        if (!IsCameraActive(cameraID))
        {
            continue;
        }
        {
            const ProfilerScope scope(L"Visibility");
            // Visibility must be updated before the icons and mesh lists, which are both built
            // from its result; otherwise they would show the previous frame. The inner braces end
            // each profiler scope, so that one step's time is not counted in the next.
            info.visibility.Update(galaxy, info.controller, info.camera, gameTick, secondsSinceTick);
        }
        {
            const ProfilerScope scope(L"Icons");
            MainViewIconSystem::Frame frame =
                GetIconFrame(info.controller, info.camera, m_PlanetPseudoCameraSpaceMultiplier);
            // Filled in here because GetIconFrame is not given the galaxy.
            frame.localPlayerIndex = galaxy.GetPlayerSystem().GetActivePlayerIndex();
            info.icons.Update(info.visibility, frame);
        }
        const ProfilerScope scope(L"MeshLists");
        info.meshRenderer.Update(info.visibility);
    }
}

void CameraSystem::SetDeviceViewport(CameraID cameraID)
{
    ASSERT(IsCameraEnabled(cameraID));
    const GalaxyCamera& camera = GetInfo(cameraID).camera;
    // The effect states are set up even without a device; just the viewport needs one, hence the
    // null test after it.
    g_PipelineEffectSystem.SetupDefaultStates(camera.GetViewProjection());
    D3D9* const pD3D9 = g_Core.GetD3D9();
    Platform::GfxDevice* const pDevice = pD3D9 != nullptr ? pD3D9->GetDevice() : nullptr;
    if (pDevice == nullptr)
    {
        return;
    }
    pDevice->SetViewport(camera.GetViewport());
}

void CameraSystem::RenderEntityMeshes(CameraID cameraID, bool isBloomSource)
{
    ASSERT(IsCameraActive(cameraID));
    GetInfo(cameraID).meshRenderer.Render(isBloomSource);
}

void CameraSystem::RenderPlanets(CameraID cameraID, const Galaxy& galaxy, double realTime)
{
    ASSERT(IsCameraActive(cameraID));
    // A game whose frames reach no screen loads no scenery.
    if (!m_IsMeshRendererStarted)
    {
        return;
    }
    CameraInfo& info = GetInfo(cameraID);
    info.scenery.RenderPlanets(galaxy, info.visibility.GetNearPlanets(), info.meshRenderer, info.camera, realTime);
}

EntityMeshRenderer& CameraSystem::GetEntityMeshRenderer(CameraID cameraID)
{
    return GetInfo(cameraID).meshRenderer;
}

void CameraSystem::RenderEarlyIcons(CameraID cameraID)
{
    ASSERT(IsCameraActive(cameraID));
    GetInfo(cameraID).icons.RenderEarlyIcons();
}

void CameraSystem::RenderLateIcons(CameraID cameraID)
{
    ASSERT(IsCameraActive(cameraID));
    GetInfo(cameraID).icons.RenderLateIcons();
}

MainViewIconSystem& CameraSystem::GetIconSystem(CameraID cameraID)
{
    return GetInfo(cameraID).icons;
}

void CameraSystem::RenderOverlays(CameraID cameraID)
{
    ASSERT(IsCameraActive(cameraID));
    // The assertion reports a wrong call, and this test also keeps an inactive camera from drawing
    // where assertions are compiled out.
    if (!IsCameraActive(cameraID))
    {
        return;
    }
    CameraInfo& info = GetInfo(cameraID);
    info.overlays.Render(info.visibility);
}

// Unlike GetInfo, this answers an id out of range with null and not with the main view, so callers
// have to test the result.
ExhaustTrailEffectSystem* CameraSystem::GetExhaustTrailSystem(CameraID cameraID)
{
    const int index = static_cast<int>(cameraID);
    return index >= 0 && index < CAMERA_COUNT && m_pCameras[index] != nullptr ? &m_pCameras[index]->exhaustTrails
                                                                              : nullptr;
}

void CameraSystem::RenderExhaustTrails(CameraID cameraID)
{
    GetInfo(cameraID).exhaustTrails.Render(static_cast<int>(cameraID));
}

// Empties what the frame gathered, so it belongs after the last render call; drawing from these
// lists needs another Update. ShutDown calls it too, so that no list outlives the galaxy it was
// made from.
void CameraSystem::EndFrame()
{
    for (CameraInfo* pInfo : m_pCameras)
    {
        pInfo->visibility.ClearLists();
        pInfo->meshRenderer.ClearCachedLists();
        pInfo->icons.EndFrame();
        pInfo->exhaustTrails.Clear();
    }
}

void CameraSystem::SetViewport(CameraID cameraID, const Platform::GfxViewport& viewport)
{
    GetInfo(cameraID).camera.SetViewport(viewport);
}

// The controller is updated at once, so the camera already stands at its new place, or has begun
// its flight, before the next regular update. With the camera locked by the debug menu, that
// update moves nothing. The icons are told afterwards that their zoom target has changed.
void CameraSystem::ZoomToEntity(CameraID cameraID, Entity* pEntity, bool isFlight, bool useDistance, float distance)
{
    CameraController& controller = GetInfo(cameraID).controller;
    controller.ZoomToEntity(pEntity, isFlight, useDistance, distance);
    controller.Update();
    GetInfo(cameraID).icons.SetZoomTargetChanged();
}

void CameraSystem::RotateHorizontal(float amount)
{
    GetMainCameraController().AddHorizontalRotation(amount);
}

void CameraSystem::RotateVertical(float amount)
{
    GetMainCameraController().AddVerticalRotation(amount);
}

void CameraSystem::Roll(float amount)
{
    GetMainCameraController().AddRollRotation(amount);
}

void CameraSystem::Zoom(bool isZoomIn, float scale)
{
    GetMainCameraController().Zoom(isZoomIn, scale);
}

// The controller's zoom focus holds plain entity pointers, so this has to be called before an
// entity is destroyed. The pointer must not be null, since it is dereferenced for the scenery.
void CameraSystem::ForgetEntity(const Entity* pEntity)
{
    GetMainCameraController().ForgetEntity(pEntity);
    for (CameraInfo* pInfo : m_pCameras)
    {
        pInfo->scenery.ForgetEntity(*pEntity);
    }
}

} // namespace Yarv
