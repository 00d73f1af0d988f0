/*
 * Keeps one effect per PipelineEffectID loaded while the device exists. Setup registers for device
 * callbacks; OnCreateDevice makes the shared pool and then fills the slots through
 * LoadPipelineEffect, which finds, compiles and creates each effect and falls back to the error
 * effect when that fails. OnDestroyDevice works the other way round, effects first and pool last.
 * Renderers reach a slot through GetPipelineEffectPtr, and a slot can be left without a driver
 * effect, so code that draws has to cope with that.
 */
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/DirectXAssert.h"
#include "Engine/File/Directories.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Platform/GfxEffect.h"
#include "Engine/Platform/Os.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/PipelineEffect/EffectFileCompiler.h"
#include "Engine/Render/Texture/ImageFile.h"
#include "Engine/String/StringConvert.h"

#include <string>

namespace Yarv
{

PipelineEffectSystem g_PipelineEffectSystem;

namespace
{

const wchar_t* const ERROR_EFFECT_FILE = L"Error.fx";

// The effect of the file at the path, or null with the compiler's or the driver's messages.
Platform::GfxEffect* CreateEffectFromFile(const wchar_t* path, const wchar_t* fileName, Platform::GfxEffectPool* pPool,
                                          std::string& errors)
{
    std::vector<uint8_t> bytes;
    // An oversized file is turned away before compiling and gets the same message as an unreadable
    // one.
    if (!ImageFile::ReadFileBytes(path, bytes) || bytes.size() > EffectFileCompiler::MAX_FILE_SIZE)
    {
        errors = "The file could not be read.\n";
        return nullptr;
    }
    const std::string text(bytes.begin(), bytes.end());
    Platform::GfxEffectDesc desc;
    // Compiling comes before the device lookup, so mistakes in the source are reported even when
    // there is no device.
    if (!EffectFileCompiler::Compile(StringConvert::ToUtf8(fileName), text, desc, errors))
    {
        return nullptr;
    }
    Platform::GfxDevice* pDevice = g_Core.GetD3D9() != nullptr ? g_Core.GetD3D9()->GetDevice() : nullptr;
    if (pDevice == nullptr)
    {
        errors = "There is no device.\n";
        return nullptr;
    }
    return pDevice->CreateEffect(desc, pPool, errors);
}

} // namespace

PipelineEffectSystem::PipelineEffectSystem()
{
    // The slot index is the id itself, so slot 1 is PRIM_2D and gets "Prim2D.fx". The names are
    // needed before the first load.
    for (int i = 0; i < PipelineEffectID::COUNT; ++i)
    {
        m_PipelineEffectArray[i].SetFileName(PipelineEffectID::ToString(static_cast<PipelineEffectID::Enum>(i)));
    }
}

PipelineEffectSystem::~PipelineEffectSystem()
{
    ASSERT_TEXT(m_pD3DXEffectPool == NULL, L"m_pD3DXEffectPool == NULL");
}

bool PipelineEffectSystem::Setup()
{
    ASSERT_TEXT(m_pD3DXEffectPool == NULL, L"m_pD3DXEffectPool == NULL");
    // Set before registering, because OnCreateDevice reads the device through this pointer.
    m_pDeviceOwner = g_Core.GetD3D9();
    m_IsStartedUp = true;
    if (m_pDeviceOwner != nullptr)
    {
        // With a device, every effect loads here.
        m_pDeviceOwner->AddDeviceChangeCallback(this);
    }
    return true;
}

void PipelineEffectSystem::ShutDown()
{
    if (!BeginShutDown())
    {
        return;
    }
    if (m_pDeviceOwner != nullptr)
    {
        m_pDeviceOwner->RemoveDeviceChangeCallback(this);
        m_pDeviceOwner = nullptr;
    }
}

void PipelineEffectSystem::ReloadAll()
{
    LOG(L"Reloading All PipelineEffects...\n");
    // The release has to come first: LoadPipelineEffect expects empty slots. PipelineEffect
    // pointers stay valid across a reload, but the driver effects inside them are replaced.
    OnDestroyDevice();
    OnCreateDevice();
}

PipelineEffect* PipelineEffectSystem::GetPipelineEffectPtr(PipelineEffectID::Enum id)
{
    ASSERT(id >= 0 && id < PipelineEffectID::COUNT);
    // Repeats the assert as a real test, so INVALID (-1) and COUNT give null instead of an index
    // outside the array.
    if (id < 0 || id >= PipelineEffectID::COUNT)
    {
        return nullptr;
    }
    return &m_PipelineEffectArray[id];
}

void PipelineEffectSystem::OnCreateDevice()
{
    // The shared values belong to the device the effects are made on.
    Platform::GfxDevice* pDevice = m_pDeviceOwner != nullptr ? m_pDeviceOwner->GetDevice() : nullptr;
    // The pool must exist before the loop below, since each effect is created with it. One that
    // already exists is kept.
    if (pDevice != nullptr && m_pD3DXEffectPool == nullptr)
    {
        m_pD3DXEffectPool = pDevice->CreateEffectPool();
        DX_VERIFY(m_pD3DXEffectPool != nullptr, L"D3DXCreateEffectPool( & m_pD3DXEffectPool )");
    }
    for (int i = 0; i < PipelineEffectID::COUNT; ++i)
    {
        LoadPipelineEffect(static_cast<PipelineEffectID::Enum>(i));
    }
}

void PipelineEffectSystem::OnDestroyDevice()
{
    // The effects were created with the pool, so they go before it.
    for (int i = 0; i < PipelineEffectID::COUNT; ++i)
    {
        ReleasePipelineEffect(static_cast<PipelineEffectID::Enum>(i));
    }
    delete m_pD3DXEffectPool;
    // Null again, as the destructor and Setup assert and as OnCreateDevice needs to make a new
    // pool.
    m_pD3DXEffectPool = nullptr;
}

void PipelineEffectSystem::LoadPipelineEffect(PipelineEffectID::Enum id)
{
    PipelineEffect* pPipelineEffect = GetPipelineEffectPtr(id);
    ASSERT_TEXT(pPipelineEffect != NULL, L"pPipelineEffect != NULL");
    if (pPipelineEffect == nullptr)
    {
        return;
    }
    ASSERT_TEXT(pPipelineEffect->ForPipelineEffectSystem_GetD3DXEffectPtr() == NULL,
                L"pPipelineEffect->ForPipelineEffectSystem_GetD3DXEffectPtr() == NULL");
    const FilePath folder = Directories::GetDirectoryPath(Directories::PIPELINE_EFFECT);
    DataFileSystem::Path path;
    // A file that is not found leaves the slot without an effect; the fallback below is for files
    // that exist but fail.
    if (!g_Core.GetDataFileSystem().FindFile(path, folder, pPipelineEffect->GetFileName(), true))
    {
        return;
    }
    std::string errors;
    Platform::GfxEffect* pEffect =
        CreateEffectFromFile(path, pPipelineEffect->GetFileName(), m_pD3DXEffectPool, errors);
    if (pEffect == nullptr)
    {
        Report::ErrorBox(L"Failed to Create D3DX Effect '%s'...\n%S\n", path.GetText(), errors.c_str());
        DataFileSystem::Path errorPath;
        if (g_Core.GetDataFileSystem().FindFile(errorPath, folder, ERROR_EFFECT_FILE, false))
        {
            // The first file's messages were already shown in the box, so they are cleared and the
            // log below gets those of the fallback alone.
            errors.clear();
            pEffect = CreateEffectFromFile(errorPath, ERROR_EFFECT_FILE, m_pD3DXEffectPool, errors);
            if (pEffect == nullptr)
            {
                Report::ErrorBox(L"Failed to Create D3DX Effect '%s'...\n%S\n", errorPath.GetText(), errors.c_str());
            }
        }
    }
    // Runs after a success too, so messages that came with a working effect still reach the log.
    if (!errors.empty())
    {
        LOG(L"D3DXCreateEffect Error Buffer: %S\n", errors.c_str());
    }
    // The slot keeps the path of the requested file even when the error effect stands in. The
    // effect set next is null if both attempts failed.
    pPipelineEffect->SetFilePath(path);
    pPipelineEffect->ForPipelineEffectSystem_SetD3DXEffect(pEffect);
}

void PipelineEffectSystem::ReleasePipelineEffect(PipelineEffectID::Enum id)
{
    PipelineEffect* pPipelineEffect = GetPipelineEffectPtr(id);
    if (pPipelineEffect == nullptr || pPipelineEffect->ForPipelineEffectSystem_GetD3DXEffectPtr() == nullptr)
    {
        return;
    }
    // The system owns the driver effect and deletes it here; the slot must then be cleared so that
    // it holds no dangling pointer and can be loaded again.
    delete pPipelineEffect->ForPipelineEffectSystem_GetD3DXEffectPtr();
    pPipelineEffect->ForPipelineEffectSystem_SetD3DXEffect(nullptr);
}

void PipelineEffectSystem::SetupDefaultStates(const Matrix44& viewProjection)
{
    PipelineEffect* pPipelineEffect = GetPipelineEffectPtr(PipelineEffectID::SETUP_DEFAULT_STATES);
    Platform::GfxEffect* pEffect = pPipelineEffect->ForPipelineEffectSystem_GetD3DXEffectPtr();
    // The matrix is set before the pass begins, so that the pass starts with it.
    pPipelineEffect->SetMatrix(PipelineEffectParam::g_ViewProjection, viewProjection);
    if (pEffect == nullptr || !pPipelineEffect->HasValidTechnique())
    {
        return;
    }
    int numPasses = 0;
    DX_VERIFY(pEffect->Begin(numPasses, false),
              L"pEffect->Begin(&numPasses, D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE | "
              L"D3DXFX_DONOTSAVESAMPLERSTATE)");
    ASSERT_TEXT(numPasses == 1, L"numPasses == 1U");
    // Nothing is drawn between BeginPass and EndPass: beginning the pass is what applies its
    // states.
    DX_VERIFY(pEffect->BeginPass(0), L"pEffect->BeginPass(0U)");
    DX_VERIFY(pEffect->EndPass(), L"pEffect->EndPass()");
    DX_VERIFY(pEffect->End(), L"pEffect->End()");
}

void PipelineEffectSystem::RenderDebugText()
{
    DebugTextRender::StringInfoVector list;
    for (int i = 0; i < PipelineEffectID::COUNT; ++i)
    {
        const PipelineEffect& effect = m_PipelineEffectArray[i];
        // Both branches write " : " after the file name, which gives the list a common colon to
        // align at.
        if (effect.HasValidTechnique())
        {
            DebugTextRender::AddString(list, Color(NAMED_COLOR_WHITE), Color(NAMED_COLOR_BLACK), L"%s : Technique=%s",
                                       effect.GetFileName(), effect.GetCurrentTechniqueName());
        }
        else
        {
            DebugTextRender::AddString(list, Color(NAMED_COLOR_RED), Color(NAMED_COLOR_BLACK),
                                       L"%s : No Valid Technique Available", effect.GetFileName());
        }
    }
    DebugTextRender::RenderAlignedList(10, 100, list, 0);
}

} // namespace Yarv
