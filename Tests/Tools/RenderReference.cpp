// Draws one test frame with the engine on the SDL backend (2D rectangles, outlines and lines, 3D
// lines, shapes and a textured quad, a textured rectangle and text in two fonts) and compares the
// back buffer with a reference picture within a small tolerance, so that renderers that differ in
// the last bit of a few pixels still agree. Run under Xvfb with Mesa's software renderer:
//   RenderReference <reference.png>            exit 0 when the frame matches the picture
//   RenderReference <reference.png> --update   writes the frame as the new picture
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
#include "Engine/Render/Texture/TextureSystem.h"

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
// A pixel differs when a channel is off by more than this; the frame matches while few pixels do.
constexpr int CHANNEL_TOLERANCE = 24;
constexpr double MAX_DIFFERING_SHARE = 0.005;

// Reports go to the standard error stream, and any of them fails the run.
class FailingBoxes : public ShowErrorBoxCallback
{
public:
    int ShowErrorBox(const wchar_t* title, const wchar_t* text) override
    {
        fprintf(stderr, "%ls: %ls\n", title, text);
        ++count;
        return RESULT_SKIP;
    }
    int count = 0;
};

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
    bool Setup() override
    {
        m_pChecker = g_TextureSystem.GetFileTexture(L"Checker", true);
        return m_pChecker != nullptr && m_pChecker->HasD3DTexture();
    }

    void Shutdown() override
    {
        if (m_pChecker != nullptr)
        {
            g_TextureSystem.ReleaseFileTexture(m_pChecker);
            m_pChecker = nullptr;
        }
    }

    void Update(float) override {}

    void Render(bool) override
    {
        Platform::GfxDevice* pDevice = g_Core.GetD3D9()->GetDevice();
        pDevice->Clear(Platform::GfxClearFlag::TARGET | Platform::GfxClearFlag::ZBUFFER, 0xFF102040u, 1.0f, 0);
        const Matrix44 viewProjection = MakeViewProjection();
        g_PipelineEffectSystem.SetupDefaultStates(viewProjection);
        Draw3D(viewProjection);
        Draw2D();
        DrawText();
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

    FileTexture* m_pChecker = nullptr;
    int m_FrameCount = 0;
    bool m_IsCaptured = false;
    std::vector<uint32_t> m_Pixels;
    int m_Width = 0;
    int m_Height = 0;
};

bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height)
{
    Platform::GfxImage image;
    image.format = Platform::GfxFormat::X8R8G8B8;
    image.width = width;
    image.height = height;
    image.levelCount = 1;
    image.Allocate();
    memcpy(image.GetLevel(0, 0).data(), pixels.data(), pixels.size() * 4);
    std::vector<uint8_t> bytes;
    if (!Platform::EncodePngImage(image, bytes))
    {
        return false;
    }
    FILE* pFile = fopen(path.c_str(), "wb");
    if (pFile == nullptr)
    {
        return false;
    }
    const bool isWritten = fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
    return fclose(pFile) == 0 && isWritten;
}

int Compare(const std::string& referencePath, const TestFrame& frame)
{
    std::vector<uint8_t> bytes;
    wchar_t widePath[4096];
    Platform::Utf8ToWide(widePath, 4096, referencePath.c_str());
    Platform::GfxImage reference;
    if (!ImageFile::ReadFileBytes(widePath, bytes) || !ImageFile::Read(bytes.data(), bytes.size(), reference) ||
        !ImageFile::ConvertToA8R8G8B8(reference))
    {
        fprintf(stderr, "FAIL: the reference %s cannot be read\n", referencePath.c_str());
        return 1;
    }
    if (reference.width != frame.GetWidth() || reference.height != frame.GetHeight())
    {
        fprintf(stderr, "FAIL: the frame is %dx%d, the reference %dx%d\n", frame.GetWidth(), frame.GetHeight(),
                reference.width, reference.height);
        return 1;
    }
    const std::vector<uint8_t>& expected = reference.GetLevel(0, 0);
    int differing = 0;
    long long totalDifference = 0;
    for (size_t i = 0; i < frame.GetPixels().size(); ++i)
    {
        const uint32_t actual = frame.GetPixels()[i];
        int largest = 0;
        for (int channel = 0; channel < 3; ++channel)
        {
            const int a = static_cast<int>((actual >> (8 * channel)) & 255u);
            const int e = expected[i * 4 + static_cast<size_t>(channel)];
            const int difference = a > e ? a - e : e - a;
            largest = difference > largest ? difference : largest;
            totalDifference += difference;
        }
        differing += largest > CHANNEL_TOLERANCE ? 1 : 0;
    }
    const double share = static_cast<double>(differing) / static_cast<double>(frame.GetPixels().size());
    const double mean = static_cast<double>(totalDifference) / static_cast<double>(frame.GetPixels().size() * 3);
    printf("%d of %zu pixels differ by more than %d, mean difference %.3f\n", differing, frame.GetPixels().size(),
           CHANNEL_TOLERANCE, mean);
    if (share > MAX_DIFFERING_SHARE || mean > 2.0)
    {
        const std::string actualPath = referencePath.substr(0, referencePath.rfind('.')) + ".actual.png";
        WritePng(actualPath, frame.GetPixels(), frame.GetWidth(), frame.GetHeight());
        fprintf(stderr, "FAIL: the frame differs from %s (written to %s)\n", referencePath.c_str(), actualPath.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || (argc == 3 && strcmp(argv[2], "--update") != 0) || argc > 3)
    {
        fprintf(stderr, "usage: %s <reference.png> [--update]\n", argv[0]);
        return 2;
    }
    const std::string referencePath = argv[1];
    const bool isUpdate = argc == 3;

    Platform::MarkMainThread();
    FailingBoxes boxes;
    Report::SetShowErrorBoxCallback(&boxes);
    if (!Platform::SelectBackend(false) || Platform::GetBackend() != Platform::Backend::SDL)
    {
        fprintf(stderr, "FAIL: no display\n");
        return 1;
    }
    Platform::WindowHandle window = Platform::CreateMainWindow(L"Calvorin reference", WIDTH, HEIGHT, Core::WindowProc);
    TestFrame frame;
    g_Core.SetFunctor(&frame);
    Core::SetupParameters parameters(true);
    parameters.m_IsFixedWindowSize = true;
    parameters.m_FixedWidth = WIDTH;
    parameters.m_FixedHeight = HEIGHT;
    int result = 1;
    if (g_Core.Setup(parameters, window))
    {
        g_Core.RunMessagePump();
    }
    g_Core.Shutdown();
    g_Core.RemoveFunctor(&frame);
    Platform::ShutdownBackend();

    if (!frame.IsCaptured())
    {
        fprintf(stderr, "FAIL: no frame was drawn\n");
    }
    else if (isUpdate)
    {
        result = WritePng(referencePath, frame.GetPixels(), frame.GetWidth(), frame.GetHeight()) ? 0 : 1;
        printf("%s written\n", referencePath.c_str());
    }
    else
    {
        result = Compare(referencePath, frame);
    }
    if (boxes.count > 0)
    {
        fprintf(stderr, "FAIL: %d report boxes\n", boxes.count);
        result = 1;
    }
    return result;
}
