/*
 * Ties an off-screen surface to the life of the device. Create records the device and the divided
 * size, and MakeSurface builds from those and the parameters, so after a loss the surface can be
 * made again without asking for the screen size. The texture handed out looks the surface up
 * through its owner at each call and so follows every rebuild.
 */
#include "Engine/Render/Texture/RenderToTextureHelper.h"

#include "Engine/Debug/Report.h"
#include "Engine/Platform/GfxDevice.h"

namespace Yarv
{

namespace
{

// A divided extent: a divisor below one counts as one, so that a bad value never divides by zero,
// and the surface keeps at least one pixel.
int GetHelperExtent(int screenExtent, int32_t divisor)
{
    ASSERT_TEXT(divisor >= 1, L"divisor >= 1");
    // The division drops the remainder: 1366 by 4 gives 341, while 2 by 4 gives 0 and is raised to
    // 1.
    const int extent = screenExtent / (divisor >= 1 ? divisor : 1);
    return extent >= 1 ? extent : 1;
}

} // namespace

Platform::GfxTexture* RenderToTextureHelper::TargetTexture::GetD3DTexture() const
{
    return m_Helper.m_pRenderTarget != nullptr ? m_Helper.m_pRenderTarget->GetColorTexture() : nullptr;
}

RenderToTextureHelper::RenderToTextureHelper(const Params& params) : m_Params(params) {}

RenderToTextureHelper::~RenderToTextureHelper()
{
    Destroy();
}

void RenderToTextureHelper::Create(Platform::GfxDevice& device, int screenWidth, int screenHeight)
{
    Destroy();
    m_pDevice = &device;
    m_Width = GetHelperExtent(screenWidth, m_Params.widthDivisor);
    m_Height = GetHelperExtent(screenHeight, m_Params.heightDivisor);
    MakeSurface();
}

void RenderToTextureHelper::Destroy()
{
    // Has to come before the device pointer is cleared, since closing an open scene calls through
    // it.
    OnLostDevice();
    m_pDevice = nullptr;
    m_Width = 0;
    m_Height = 0;
}

void RenderToTextureHelper::OnResetDevice()
{
    // An existing surface is kept, as a second one would overwrite the only pointer that frees it.
    if (m_pDevice != nullptr && m_pRenderTarget == nullptr)
    {
        MakeSurface();
    }
}

void RenderToTextureHelper::OnLostDevice()
{
    if (m_IsInScene)
    {
        EndScene();
    }
    delete m_pRenderTarget;
    m_pRenderTarget = nullptr;
}

void RenderToTextureHelper::MakeSurface()
{
    m_pRenderTarget = m_pDevice->CreateRenderTarget(m_Width, m_Height, m_Params.m_Format,
                                                    m_Params.m_HasDepthStencil ? m_Params.m_DepthStencilFormat
                                                                               : Platform::GfxFormat::UNKNOWN);
    ASSERT_TEXT(m_pRenderTarget != NULL, L"m_pRenderTarget != NULL");
    if (m_pRenderTarget != nullptr)
    {
        m_pRenderTarget->GetColorTexture()->SetDebugName("RenderToTextureHelper");
    }
}

bool RenderToTextureHelper::BeginScene()
{
    if (m_pRenderTarget == nullptr || m_IsInScene)
    {
        return false;
    }
    // Holds the device's answer, so EndScene does nothing after a failed begin.
    m_IsInScene = m_pDevice->BeginRenderTarget(m_pRenderTarget);
    return m_IsInScene;
}

void RenderToTextureHelper::EndScene()
{
    if (!m_IsInScene)
    {
        return;
    }
    m_IsInScene = false;
    m_pDevice->EndRenderTarget();
}

} // namespace Yarv
