#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Platform/GfxTypes.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/Effect/ExhaustTrailEffect.h"
#include "Kt/Render/EntityMeshRenderer.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Kt/Render/MainViewIconSystem.h"
#include "Kt/Render/MainViewOverlaySystem.h"
#include "Kt/Render/PlanetSceneryRenderer.h"
#include "Kt/Render/VisibilitySystem.h"

namespace Yarv
{

class Entity;
class Galaxy;
class WindowDefs;

enum class CameraID : int
{
    Invalid = -1,
    MainView = 0,
};

// The one door through which the frame, input, entities and HUD reach the game's cameras: it holds
// each camera with what moves it and what decides what it sees, and runs them in the frame's order.
// There is one camera, the main view; every operation still names the camera it acts on.
class CameraSystem : public Archivable
{
public:
    static constexpr int CAMERA_COUNT = 1;

    // What belongs to one camera, built and torn down in this order.
    class CameraInfo : public Archivable
    {
    public:
        CameraInfo(CameraID cameraID, const MainViewOverlaySystemDef* pOverlayDef);
        virtual ~CameraInfo() = default;

        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        GalaxyCamera camera;
        CameraController controller;
        VisibilitySystem visibility;
        EntityMeshRenderer meshRenderer;
        PlanetSceneryRenderer scenery;
        MainViewIconSystem icons;
        MainViewOverlaySystem overlays;
        ExhaustTrailEffectSystem exhaustTrails;
    };

    CameraSystem();
    virtual ~CameraSystem();
    CameraSystem(const CameraSystem&) = delete;
    CameraSystem& operator=(const CameraSystem&) = delete;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // Off while a snapshot that other machines compare is written: where this machine looks is then
    // left out, and defaults stand in its place.
    static void SetArchivingLocalState(bool isArchiving) { s_IsArchivingLocalState = isArchiving; }
    static bool IsArchivingLocalState() { return s_IsArchivingLocalState; }

    // Registers the overlays' layout with the registry, which reads it now and again on every
    // reload. Started without one (a test's cameras), the overlay def keeps what it holds: no icon
    // has a size until a layout is read.
    void StartUp(WindowDefs& windowDefs, const Galaxy& galaxy);
    void StartUp(const Galaxy& galaxy);
    void ShutDown();
    bool IsStartedUp() const { return m_ActiveCount > 0; }

    bool IsCameraEnabled(CameraID cameraID) const;
    bool IsCameraActive(CameraID cameraID) const;
    GalaxyCamera& GetGalaxyCamera(CameraID cameraID);
    CameraController& GetMainCameraController();
    VisibilitySystem& GetVisibilitySystem(CameraID cameraID);

    // Before anything is drawn; gameTick and secondsSinceTick place the frame between ticks.
    void Update(const Galaxy& galaxy, int gameTick, float secondsSinceTick);
    // Inside the scene pass: the camera's view-projection becomes the device's default, and its
    // viewport the device's.
    void SetDeviceViewport(CameraID cameraID);
    void RenderEntityMeshes(CameraID cameraID, bool isBloomSource);
    // The near planets' own extras (asteroids, dust); realTime turns the asteroids.
    void RenderPlanets(CameraID cameraID, const Galaxy& galaxy, double realTime);
    EntityMeshRenderer& GetEntityMeshRenderer(CameraID cameraID);
    // The icons drawn before the meshes, and those drawn after the planets.
    void RenderEarlyIcons(CameraID cameraID);
    void RenderLateIcons(CameraID cameraID);
    MainViewIconSystem& GetIconSystem(CameraID cameraID);
    // Reads the pip clouds' rings again for every camera that draws (the hot reload of the file).
    void ReloadPipCloudBrushes();
    // In the HUD pass: the bars, names and overlay icons of what the camera shows.
    void RenderOverlays(CameraID cameraID);
    const MainViewOverlaySystemDef& GetOverlayDef() const { return m_OverlayDef; }
    // Cameras started without a layout (a test's) are given their values here.
    MainViewOverlaySystemDef& GetOverlayDef() { return m_OverlayDef; }
    // The trails the camera draws this frame; null for a camera that is not there.
    ExhaustTrailEffectSystem* GetExhaustTrailSystem(CameraID cameraID);
    // Inside the scene pass, before the effects: the ribbons the entities added this frame.
    void RenderExhaustTrails(CameraID cameraID);
    void EndFrame();

    void SetViewport(CameraID cameraID, const Platform::GfxViewport& viewport);
    void ZoomToEntity(CameraID cameraID, Entity* pEntity, bool isFlight, bool useDistance, float distance);
    void RotateHorizontal(float amount);
    void RotateVertical(float amount);
    void Roll(float amount);
    void Zoom(bool isZoomIn, float scale);
    void ForgetEntity(const Entity* pEntity);
    // How far off, in a system's extents, the far-star drawing sees every system from: a far
    // system's planets are laid out about its star as seen from there.
    void SetPlanetPseudoCameraSpaceMultiplier(float multiplier) { m_PlanetPseudoCameraSpaceMultiplier = multiplier; }

private:
    CameraInfo& GetInfo(CameraID cameraID);
    void StartCameras(const Galaxy& galaxy);

    CameraID m_ActiveCameras[CAMERA_COUNT] = {CameraID::Invalid};
    int m_ActiveCount = 0;
    CameraInfo* m_pCameras[CAMERA_COUNT] = {};
    MainViewOverlaySystemDef m_OverlayDef;
    WindowDefs* m_pWindowDefs = nullptr;
    float m_PlanetPseudoCameraSpaceMultiplier = 0.0f;
    bool m_IsMeshRendererStarted = false;
    static bool s_IsArchivingLocalState;
};

extern CameraSystem g_CameraSystem;

} // namespace Yarv
