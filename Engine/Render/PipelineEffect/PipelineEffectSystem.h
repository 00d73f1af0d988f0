#pragma once

#include "Engine/Core/StartableSystem.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/Render/PipelineEffect/PipelineEffect.h"

namespace Yarv
{

class Matrix44;

namespace Platform
{
class GfxEffectPool;
}

// The owner of the effects, one per id, and of the pool of shared parameters they all draw from.
// Every effect is loaded when the device is created (in the start chain right after the 3D
// primitives, before the fonts) and released when it is destroyed. An effect file that does not
// compile is reported in a box and "Error.fx" stands in for it, so that a broken file shows as the
// error effect instead of nothing.
class PipelineEffectSystem : public StartableSystem, public D3D9DeviceChangeCallback
{
public:
    PipelineEffectSystem();
    ~PipelineEffectSystem() override;

    bool Setup();
    void ShutDown();
    // Releases and loads every effect again (a changed effect file).
    void ReloadAll();

    PipelineEffect* GetPipelineEffectPtr(PipelineEffectID::Enum id);
    // Sets the view-projection of "SetupDefaultStates.fx" and runs its one pass without saving
    // state, so that the states it sets stay on the device as the defaults of what follows.
    void SetupDefaultStates(const Matrix44& viewProjection);
    // One line per effect with its technique, in id order, at (10, 100) aligned at the colon.
    void RenderDebugText();

    void OnCreateDevice() override;
    void OnDestroyDevice() override;
    void OnResetDevice() override {}
    void OnLostDevice() override {}

private:
    void LoadPipelineEffect(PipelineEffectID::Enum id);
    void ReleasePipelineEffect(PipelineEffectID::Enum id);

    FixedArray<PipelineEffect, PipelineEffectID::COUNT> m_PipelineEffectArray;
    Platform::GfxEffectPool* m_pD3DXEffectPool = nullptr;
    D3D9* m_pDeviceOwner = nullptr;
};

extern PipelineEffectSystem g_PipelineEffectSystem;

} // namespace Yarv
