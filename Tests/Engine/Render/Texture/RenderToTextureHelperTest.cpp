#include "Engine/Render/Texture/RenderToTextureHelper.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/Platform/GfxDevice.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Tests/Engine/Render/RenderTestFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Yarv
{

using Platform::GfxFormat;

namespace
{

class RenderToTextureHelperTest : public Testing::RenderTest
{
protected:
    void TearDown() override
    {
        for (RenderToTextureHelper* pHelper : m_Helpers)
        {
            g_TextureSystem.DestroyRenderToTextureHelper(pHelper);
        }
        RenderTest::TearDown();
    }

    static void SetWindowedSize(int width, int height)
    {
        D3D9DeviceRequest request;
        request.windowedWidth = width;
        request.windowedHeight = height;
        g_Core.GetD3D9()->ChangeDeviceSettings(request);
        ASSERT_EQ(g_Core.GetD3D9()->GetBackBufferDesc().width, static_cast<uint32_t>(width));
        ASSERT_EQ(g_Core.GetD3D9()->GetBackBufferDesc().height, static_cast<uint32_t>(height));
    }

    RenderToTextureHelper* MakeHelper(int widthDivisor, int heightDivisor, GfxFormat format = GfxFormat::A8R8G8B8,
                                      bool hasDepthStencil = false)
    {
        RenderToTextureHelper::Params params;
        params.widthDivisor = widthDivisor;
        params.heightDivisor = heightDivisor;
        params.m_Format = format;
        params.m_HasDepthStencil = hasDepthStencil;
        params.m_DepthStencilFormat = GfxFormat::D24S8;
        RenderToTextureHelper* pHelper = g_TextureSystem.CreateRenderToTextureHelper(params);
        if (pHelper != nullptr)
        {
            m_Helpers.push_back(pHelper);
        }
        return pHelper;
    }

    static const Platform::GfxRenderTarget* Target(const RenderToTextureHelper* pHelper)
    {
        return pHelper->GetRenderTarget();
    }

    std::vector<RenderToTextureHelper*> m_Helpers;
};

// Each surface is the back buffer divided by its divisors, whole numbers, and follows the back
// buffer when the screen's size changes.
TEST_F(RenderToTextureHelperTest, SurfacesAreTheBackBufferDividedAndFollowItsSize)
{
    SetWindowedSize(1024, 768);
    struct Case
    {
        int widthDivisor;
        int heightDivisor;
        GfxFormat format;
        bool hasDepthStencil;
        int width;
        int height;
        int widthAt800x600;
        int heightAt800x600;
    };
    const Case cases[] = {
        {4, 2, GfxFormat::A8R8G8B8, true, 256, 384, 200, 300},
        {1, 1, GfxFormat::A16B16G16R16, false, 1024, 768, 800, 600},
        {3, 7, GfxFormat::X8R8G8B8, false, 341, 109, 266, 85},
    };
    std::vector<RenderToTextureHelper*> helpers;
    for (const Case& c : cases)
    {
        helpers.push_back(MakeHelper(c.widthDivisor, c.heightDivisor, c.format, c.hasDepthStencil));
    }
    for (size_t i = 0; i < helpers.size(); ++i)
    {
        SCOPED_TRACE(i);
        const Platform::GfxRenderTarget* pTarget = Target(helpers[i]);
        ASSERT_NE(pTarget, nullptr);
        EXPECT_EQ(pTarget->GetWidth(), cases[i].width);
        EXPECT_EQ(pTarget->GetHeight(), cases[i].height);
        EXPECT_EQ(pTarget->GetFormat(), cases[i].format);
        EXPECT_EQ(pTarget->GetDepthStencilFormat(), cases[i].hasDepthStencil ? GfxFormat::D24S8 : GfxFormat::UNKNOWN);
        EXPECT_EQ(helpers[i]->GetTexture().GetD3DTexture(), pTarget->GetColorTexture());
    }

    SetWindowedSize(800, 600);
    for (size_t i = 0; i < helpers.size(); ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_NE(Target(helpers[i]), nullptr);
        EXPECT_EQ(Target(helpers[i])->GetWidth(), cases[i].widthAt800x600);
        EXPECT_EQ(Target(helpers[i])->GetHeight(), cases[i].heightAt800x600);
    }
    // One surface per helper: the old ones went with the old size.
    EXPECT_EQ(GetDevice().GetLiveRenderTargetCount(), 3);
}

// Eight helpers fit; a ninth is refused. A helper given back frees its surface and its place.
TEST_F(RenderToTextureHelperTest, TheRegistryHoldsEight)
{
    const int targetsBefore = GetDevice().GetLiveRenderTargetCount();
    for (int i = 0; i < TextureSystem::MAX_RENDER_TO_TEXTURE_HELPERS; ++i)
    {
        ASSERT_NE(MakeHelper(2, 2), nullptr);
    }
    EXPECT_EQ(GetDevice().GetLiveRenderTargetCount(), targetsBefore + 8);
    {
        Testing::ExpectedReports reports;
        EXPECT_EQ(MakeHelper(2, 2), nullptr);
        EXPECT_EQ(reports.GetCount(), 1);
    }
    EXPECT_EQ(g_TextureSystem.GetRenderToTextureHelperCount(), 8);

    g_TextureSystem.DestroyRenderToTextureHelper(m_Helpers.back());
    m_Helpers.pop_back();
    EXPECT_EQ(GetDevice().GetLiveRenderTargetCount(), targetsBefore + 7);
    EXPECT_NE(MakeHelper(8, 8), nullptr);
}

// Records, at each of its own notifications, whether the helper's surface and the turbulence
// texture were there: render-target textures hear of a change before the helpers, the helpers before
// the turbulence texture, and after a reset the render-target textures go round once more.
class OrderProbe : public Texture
{
public:
    explicit OrderProbe(const RenderToTextureHelper& helper) : m_Helper(helper) {}
    void OnLostDevice() override { Record(L"lost"); }
    void OnResetDevice() override { Record(L"reset"); }

    std::vector<std::wstring> calls;

private:
    void Record(const wchar_t* what)
    {
        std::wstring call = what;
        call += m_Helper.GetTexture().GetD3DTexture() != nullptr ? L" helper" : L" -";
        const Noise3DTexture* pTurbulence = g_TextureSystem.GetTurbulenceTexture();
        call += pTurbulence != nullptr && pTurbulence->GetD3DTexture() != nullptr ? L" turbulence" : L" -";
        calls.push_back(call);
    }

    const RenderToTextureHelper& m_Helper;
};

TEST_F(RenderToTextureHelperTest, DeviceChangesReachTexturesThenHelpersThenTurbulence)
{
    SetWindowedSize(640, 480);
    RenderToTextureHelper* pHelper = MakeHelper(2, 2, GfxFormat::A8R8G8B8, true);
    g_TextureSystem.CreateTurbulenceTexture();
    OrderProbe probe(*pHelper);
    g_TextureSystem.AddRenderTargetTexture(&probe);

    // A lost device that comes back: the surface is made again at the same size.
    GetDevice().SimulateLost(true);
    g_Core.GetD3D9()->RenderFrame();
    g_Core.GetD3D9()->RenderFrame();
    EXPECT_EQ(probe.calls, (std::vector<std::wstring>{L"lost helper turbulence", L"reset - -",
                                                      L"lost helper turbulence", L"reset helper turbulence"}));
    ASSERT_NE(Target(pHelper), nullptr);
    EXPECT_EQ(Target(pHelper)->GetWidth(), 320);
    EXPECT_EQ(Target(pHelper)->GetDepthStencilFormat(), GfxFormat::D24S8);

    g_TextureSystem.RemoveRenderTargetTexture(&probe);
    g_TextureSystem.DestroyTurbulenceTexture();
}

// Between BeginScene and EndScene the device draws into the surface, with the viewport over it;
// after it, into the back buffer again under the viewport of before.
TEST_F(RenderToTextureHelperTest, ScenesDrawIntoTheSurface)
{
    SetWindowedSize(640, 480);
    RenderToTextureHelper* pHelper = MakeHelper(4, 4);
    Platform::GfxDevice& device = GetDevice();
    EXPECT_TRUE(pHelper->BeginScene());
    EXPECT_FALSE(pHelper->BeginScene());
    EXPECT_EQ(device.GetRenderTarget(), Target(pHelper));
    EXPECT_EQ(device.GetViewport().width, 160u);
    EXPECT_EQ(device.GetViewport().height, 120u);
    g_Prim2D.Start();
    g_Prim2D.RenderRectangle(Rectangle(0, 0, 10, 10), Color(NAMED_COLOR_WHITE));
    g_Prim2D.Stop();
    pHelper->EndScene();
    EXPECT_EQ(device.GetRenderTarget(), nullptr);
    EXPECT_EQ(device.GetViewport().width, 640u);

    g_Prim2D.Start();
    g_Prim2D.SetTexture(&pHelper->GetTexture());
    g_Prim2D.RenderRectangle(Rectangle(0, 0, 160, 120), Color(NAMED_COLOR_WHITE));
    g_Prim2D.Stop();
    const std::vector<Platform::GfxDrawRecord>& log = device.GetDrawLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].renderTargetName, "RenderToTextureHelper");
    EXPECT_EQ(log[1].renderTargetName, "");
    EXPECT_EQ(log[1].textureNames, (std::vector<std::string>{"RenderToTextureHelper"}));

    // A device that goes while a scene is open ends the scene rather than leave drawing on a freed
    // surface.
    EXPECT_TRUE(pHelper->BeginScene());
    GetDevice().SimulateLost(true);
    g_Core.GetD3D9()->RenderFrame();
    g_Core.GetD3D9()->RenderFrame();
    EXPECT_EQ(device.GetRenderTarget(), nullptr);
    EXPECT_EQ(device.GetViewport().width, 640u);
}

// What the device can draw into: colour formats it can write, depth formats for the depth buffer.
TEST_F(RenderToTextureHelperTest, TheDeviceRefusesTargetsItCannotDrawInto)
{
    struct Case
    {
        int width;
        int height;
        GfxFormat format;
        GfxFormat depth;
        bool isMade;
    };
    const Case cases[] = {
        {64, 32, GfxFormat::A8R8G8B8, GfxFormat::UNKNOWN, true},
        {64, 32, GfxFormat::A32B32G32R32F, GfxFormat::D16, true},
        {0, 32, GfxFormat::A8R8G8B8, GfxFormat::UNKNOWN, false},
        {64, -1, GfxFormat::A8R8G8B8, GfxFormat::UNKNOWN, false},
        {64, 32, GfxFormat::DXT5, GfxFormat::UNKNOWN, false},
        {64, 32, GfxFormat::D24S8, GfxFormat::UNKNOWN, false},
        {64, 32, GfxFormat::A8R8G8B8, GfxFormat::X8R8G8B8, false},
        {64, 32, GfxFormat::UNKNOWN, GfxFormat::UNKNOWN, false},
    };
    for (const Case& c : cases)
    {
        Platform::GfxRenderTarget* pTarget = GetDevice().CreateRenderTarget(c.width, c.height, c.format, c.depth);
        EXPECT_EQ(pTarget != nullptr, c.isMade) << static_cast<int>(c.format) << " " << c.width << "x" << c.height;
        delete pTarget;
    }

    // Targets nest: each end brings back the one before. One that goes while begun leaves the
    // device on the back buffer.
    Platform::GfxRenderTarget* pOuter = GetDevice().CreateRenderTarget(64, 32, GfxFormat::A8R8G8B8, GfxFormat::D24S8);
    Platform::GfxRenderTarget* pInner = GetDevice().CreateRenderTarget(16, 8, GfxFormat::A8R8G8B8, GfxFormat::UNKNOWN);
    const uint32_t backBufferWidth = GetDevice().GetViewport().width;
    EXPECT_TRUE(GetDevice().BeginRenderTarget(pOuter));
    EXPECT_TRUE(GetDevice().BeginRenderTarget(pInner));
    EXPECT_EQ(GetDevice().GetViewport().width, 16u);
    GetDevice().EndRenderTarget();
    EXPECT_EQ(GetDevice().GetRenderTarget(), pOuter);
    EXPECT_EQ(GetDevice().GetViewport().width, 64u);
    EXPECT_TRUE(GetDevice().BeginRenderTarget(pInner));
    delete pOuter;
    delete pInner;
    EXPECT_EQ(GetDevice().GetRenderTarget(), nullptr);
    GetDevice().EndRenderTarget();
    GetDevice().EndRenderTarget();
    EXPECT_EQ(GetDevice().GetRenderTarget(), nullptr);
    EXPECT_EQ(GetDevice().GetViewport().width, backBufferWidth);
    EXPECT_FALSE(GetDevice().BeginRenderTarget(nullptr));
}

} // namespace

} // namespace Yarv
