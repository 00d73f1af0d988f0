// Draws one test frame with the engine on the SDL backend (2D rectangles, outlines and lines, 3D
// lines, shapes and a textured quad, a textured rectangle and text in two fonts) and compares the
// back buffer with a reference picture within a small tolerance, so that renderers that differ in
// the last bit of a few pixels still agree. Run under Xvfb with Mesa's software renderer:
//   RenderReference <reference.png>            exit 0 when the frame matches the picture
//   RenderReference <reference.png> --update   writes the frame as the new picture
// With "--render-target" the frame is instead a scene drawn into a render-to-texture helper (a
// shape with depth and a rectangle in one corner, so that a picture turned over shows), then that
// picture drawn onto the screen at its own size and scaled down.
// On a mismatch the frame is written beside the reference path as "<name>.actual.png".
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Platform/ImagePng.h"
#include "Engine/Platform/Os.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/ImageFile.h"
#include "Engine/Render/Texture/RenderToTextureHelper.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Tests/Tools/CoreWindowRun.h"
#include "Tests/Tools/ReferencePicture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Yarv;

namespace
{

constexpr int WIDTH = 320;
constexpr int HEIGHT = 240;
// Frames drawn before the one that is compared (the first ones may still be settling in).
constexpr int FRAMES_BEFORE_CAPTURE = 3;
Matrix44 MakeViewProjection()
{
    // The camera stands back and above, looking at the origin; the view is its inverse.
    const Vector3 eye(0.0f, 3.0f, -7.0f);
    Matrix33 orientation;
    orientation.SetOrientation(Vector3(0.0f, -3.0f, 7.0f).GetNormalized(), Vector3(0.0f, 1.0f, 0.0f));
    Matrix44 view;
    Matrix44::FromMatrix33AndPosition(orientation, eye).GetInverse(view);
    Matrix44 projection;
    projection.SetPerspectiveFov(0.9f, static_cast<float>(WIDTH) / static_cast<float>(HEIGHT), 0.5f, 100.0f);
    return view * projection;
}

class TestFrame : public Core::Functor
{
public:
    explicit TestFrame(bool isRenderTargetFrame) : m_IsRenderTargetFrame(isRenderTargetFrame) {}

    bool Setup() override
    {
        m_pChecker = g_TextureSystem.GetFileTexture(L"Checker", true);
        if (m_IsRenderTargetFrame)
        {
            RenderToTextureHelper::Params params;
            params.widthDivisor = 2;
            params.heightDivisor = 2;
            params.m_HasDepthStencil = true;
            m_pHelper = g_TextureSystem.CreateRenderToTextureHelper(params);
            if (m_pHelper == nullptr || m_pHelper->GetRenderTarget() == nullptr)
            {
                return false;
            }
        }
        return m_pChecker != nullptr && m_pChecker->HasD3DTexture();
    }

    void Shutdown() override
    {
        if (m_pChecker != nullptr)
        {
            g_TextureSystem.ReleaseFileTexture(m_pChecker);
            m_pChecker = nullptr;
        }
        if (m_pHelper != nullptr)
        {
            g_TextureSystem.DestroyRenderToTextureHelper(m_pHelper);
            m_pHelper = nullptr;
        }
    }

    void Update(float) override {}

    void Render(bool) override
    {
        Platform::GfxDevice* pDevice = g_Core.GetD3D9()->GetDevice();
        const Matrix44 viewProjection = MakeViewProjection();
        if (m_IsRenderTargetFrame)
        {
            DrawThroughRenderTarget(*pDevice, viewProjection);
        }
        else
        {
            pDevice->Clear(Platform::GfxClearFlag::TARGET | Platform::GfxClearFlag::ZBUFFER, 0xFF102040u, 1.0f, 0);
            g_PipelineEffectSystem.SetupDefaultStates(viewProjection);
            Draw3D(viewProjection);
            Draw2D();
            DrawText();
        }
        if (++m_FrameCount == FRAMES_BEFORE_CAPTURE + 1)
        {
            m_IsCaptured = pDevice->ReadBackBuffer(m_Pixels, m_Width, m_Height);
            Platform::PostMessage(g_Core.GetWindowHandle(), Platform::WindowMessage::CLOSE, 0, 0);
        }
    }

    bool IsCaptured() const { return m_IsCaptured; }
    const std::vector<uint32_t>& GetPixels() const { return m_Pixels; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

private:
    void DrawThroughRenderTarget(Platform::GfxDevice& device, const Matrix44& viewProjection)
    {
        if (m_pHelper->BeginScene())
        {
            device.Clear(Platform::GfxClearFlag::TARGET | Platform::GfxClearFlag::ZBUFFER, 0xFF204010u, 1.0f, 0);
            g_PipelineEffectSystem.SetupDefaultStates(viewProjection);
            // The box stands in front of the sphere's right half and is drawn first: only the
            // target's depth buffer keeps the sphere behind it.
            g_Prim3D.RenderBox(Vector3(1.0f, 0.8f, -1.5f), Matrix33::GetIdentity(), 1.0f, 1.0f, 1.0f,
                               Color(NAMED_COLOR_LIME_GREEN), viewProjection);
            g_Prim3D.RenderSphere(Vector3(0.0f, 0.8f, 0.0f), 1.2f, Color(NAMED_COLOR_CRIMSON), viewProjection);
            g_Prim2D.Start();
            g_Prim2D.RenderRectangle(Rectangle(4, 4, 44, 24), Color(NAMED_COLOR_ORANGE));
            g_Prim2D.Stop();
            m_pHelper->EndScene();
        }
        device.Clear(Platform::GfxClearFlag::TARGET | Platform::GfxClearFlag::ZBUFFER, 0xFF102040u, 1.0f, 0);
        const int width = m_pHelper->GetWidth();
        const int height = m_pHelper->GetHeight();
        g_Prim2D.Start();
        g_Prim2D.SetTexture(&m_pHelper->GetTexture());
        g_Prim2D.RenderRectangle(Rectangle(8, 8, 8 + width, 8 + height), Color(NAMED_COLOR_WHITE));
        g_Prim2D.RenderRectangle(Rectangle(200, 140, 200 + width / 2, 140 + height / 2), Color(NAMED_COLOR_WHITE));
        g_Prim2D.Stop();
    }

    void Draw3D(const Matrix44& viewProjection)
    {
        g_Prim3D.RenderSphere(Vector3(-1.6f, 0.6f, 0.0f), 0.8f, Color(NAMED_COLOR_CRIMSON), viewProjection);
        g_Prim3D.RenderBox(Vector3(1.6f, 0.5f, 0.0f),
                           Matrix33::CreateRotationAboutAxis(Vector3(0.0f, 1.0f, 0.0f), 0.6f), 1.0f, 1.0f, 1.0f,
                           Color(NAMED_COLOR_LIME_GREEN), viewProjection);
        g_Prim3D.RenderCylinder(Vector3(0.0f, 0.5f, 1.5f),
                                Matrix33::CreateRotationAboutAxis(Vector3(1.0f, 0.0f, 0.0f), 1.5707963f), 0.4f, 1.0f,
                                Color(NAMED_COLOR_GOLD), viewProjection);

        g_Prim3D.Start(Primative::TRIANGLE, viewProjection, PipelineEffectID::PRIM_3D_PRIMATIVE, m_pChecker);
        const Vector3 floor[4] = {Vector3(-3.0f, 0.0f, 3.0f), Vector3(3.0f, 0.0f, 3.0f), Vector3(3.0f, 0.0f, -3.0f),
                                  Vector3(-3.0f, 0.0f, -3.0f)};
        g_Prim3D.RenderQuad(floor, Color(NAMED_COLOR_WHITE));
        g_Prim3D.Stop();

        g_Prim3D.Start(Primative::LINE, viewProjection, PipelineEffectID::PRIM_3D_PRIMATIVE, nullptr);
        g_Prim3D.RenderAxes(Vector3(0.0f, 0.01f, 0.0f), Matrix33::GetIdentity(), 2.5f, Color(NAMED_COLOR_RED),
                            Color(NAMED_COLOR_YELLOW), Color(NAMED_COLOR_DODGER_BLUE));
        g_Prim3D.Stop();
    }

    void Draw2D()
    {
        g_Prim2D.Start();
        g_Prim2D.RenderRectangle(Rectangle(10, 10, 70, 40), Color(NAMED_COLOR_ORANGE));
        g_Prim2D.RenderRectangle(Rectangle(40, 25, 100, 55), Color(NAMED_COLOR_DEEP_SKY_BLUE, 0.6f));
        g_Prim2D.RenderRectangleOutline(Rectangle(250, 10, 310, 60), 3, Color(NAMED_COLOR_WHITE));
        g_Prim2D.RenderRotatedRectangle(Rectangle(260, 180, 300, 220), 0.0f, Color(NAMED_COLOR_VIOLET),
                                        Prim2D::GetDefaultTextureCoords(), 0.5f);
        g_Prim2D.SetTexture(m_pChecker);
        g_Prim2D.RenderRectangle(Rectangle(200, 180, 248, 228), Color(NAMED_COLOR_WHITE));
        g_Prim2D.Stop();

        g_Prim2D.BeginLines();
        Prim2D::LineCoords points;
        points.PushBack(Point{120, 20});
        points.PushBack(Point{160, 50});
        points.PushBack(Point{200, 20});
        points.PushBack(Point{240, 50});
        g_Prim2D.RenderLines(points, Color(NAMED_COLOR_AQUA));
        g_Prim2D.EndLines();
    }

    void DrawText()
    {
        g_FontSystem.StartRendering();
        const TextFormat& shadowed = TextFormat::Get(TextFormat::H_LEFT, TextFormat::V_TOP, 1, 0, 0);
        const TextFormat& centred = TextFormat::Get(TextFormat::H_CENTER, TextFormat::V_BOTTOM, 0, 0, 1);
        g_FontSystem.GetFont(FontID::WindowTitle)
            ->RenderText(shadowed, Rectangle(10, 200, 200, 230), Color(NAMED_COLOR_WHITE), L"Calvorin");
        g_FontSystem.GetFont(FontID::Debugger)
            ->RenderText(centred, Rectangle(0, 60, WIDTH, 80), Color(NAMED_COLOR_KHAKI), L"0123456789 ABC xyz");
        g_FontSystem.StopRendering();
    }

    bool m_IsRenderTargetFrame;
    FileTexture* m_pChecker = nullptr;
    RenderToTextureHelper* m_pHelper = nullptr;
    int m_FrameCount = 0;
    bool m_IsCaptured = false;
    std::vector<uint32_t> m_Pixels;
    int m_Width = 0;
    int m_Height = 0;
};

} // namespace

int main(int argc, char** argv)
{
    std::string referencePath;
    bool isUpdate = false;
    bool isRenderTargetFrame = false;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--update") == 0)
        {
            isUpdate = true;
        }
        else if (strcmp(argv[i], "--render-target") == 0)
        {
            isRenderTargetFrame = true;
        }
        else if (referencePath.empty() && argv[i][0] != '-')
        {
            referencePath = argv[i];
        }
        else
        {
            referencePath.clear();
            break;
        }
    }
    if (referencePath.empty())
    {
        fprintf(stderr, "usage: %s <reference.png> [--update] [--render-target]\n", argv[0]);
        return 2;
    }

    Platform::MarkMainThread();
    ReferencePicture::FailingBoxes boxes;
    Report::SetShowErrorBoxCallback(&boxes);
    if (!Platform::SelectBackend(false) || Platform::GetBackend() != Platform::Backend::SDL)
    {
        fprintf(stderr, "FAIL: no display\n");
        return 1;
    }
    TestFrame frame(isRenderTargetFrame);
    CoreWindowRun::Run(frame, L"Calvorin reference", WIDTH, HEIGHT);
    int result = 1;
    Platform::ShutdownBackend();

    if (!frame.IsCaptured())
    {
        fprintf(stderr, "FAIL: no frame was drawn\n");
    }
    else if (isUpdate)
    {
        result =
            ReferencePicture::WritePng(referencePath, frame.GetPixels(), frame.GetWidth(), frame.GetHeight()) ? 0 : 1;
        printf("%s written\n", referencePath.c_str());
    }
    else
    {
        result = ReferencePicture::Compare(referencePath, frame.GetPixels(), frame.GetWidth(), frame.GetHeight());
    }
    if (boxes.count > 0)
    {
        fprintf(stderr, "FAIL: %d report boxes\n", boxes.count);
        result = 1;
    }
    return result;
}
