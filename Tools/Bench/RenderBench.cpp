#include "Engine/Core/Core.h"
#include "Engine/Platform/Window.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Render/PipelineEffect/EffectFileCompiler.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Texture/ImageFile.h"
#include "Tools/Bench/BenchScratchFolder.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace Yarv
{

namespace
{

// The engine started on the headless backend for the length of one benchmark: every drawing
// system up on the null device, so that what is measured is the engine's own work.
class HeadlessEngine
{
public:
    HeadlessEngine() : m_Folder("calvorin-render-bench")
    {
        Platform::SelectBackend(true);
        m_Window = Platform::CreateMainWindow(L"Calvorin", 1024, 768, Core::WindowProc);
        Core::SetupParameters parameters(true);
        parameters.m_AreUnseenFramesDrawn = true;
        m_IsStarted = g_Core.Setup(parameters, m_Window);
        g_Core.Tick();
        m_IsStarted = m_IsStarted && g_Core.IsStarted();
    }

    ~HeadlessEngine()
    {
        g_Core.Shutdown();
        Platform::ShutdownBackend();
    }

    bool IsStarted() const { return m_IsStarted; }

private:
    Bench::ScratchFolder m_Folder;
    Platform::WindowHandle m_Window = nullptr;
    bool m_IsStarted = false;
};

// A shipped data file's bytes, found through the search path of a started engine.
std::string ReadDataFile(const wchar_t* dataFolder, const wchar_t* fileName)
{
    DataFileSystem::Path path;
    std::vector<uint8_t> bytes;
    if (!g_Core.GetDataFileSystem().FindFile(path, dataFolder, fileName, false) ||
        !ImageFile::ReadFileBytes(path, bytes))
    {
        return std::string();
    }
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

// A thousand rectangles of one texture: queued, written to the dynamic buffers and drawn in two
// batches.
static void BM_Prim2DThousandRectangles(benchmark::State& state)
{
    HeadlessEngine engine;
    if (!engine.IsStarted())
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    for (auto _ : state)
    {
        g_Prim2D.Start();
        for (int i = 0; i < 1000; ++i)
        {
            g_Prim2D.RenderRectangle(Rectangle(i % 500, i / 2, i % 500 + 20, i / 2 + 10), Color(NAMED_COLOR_WHITE));
        }
        g_Prim2D.Stop();
        g_Core.GetD3D9()->GetDevice()->ClearDrawLog();
    }
}
BENCHMARK(BM_Prim2DThousandRectangles)->Unit(benchmark::kMicrosecond);

// The height of a paragraph wrapped into a column: every line's prefixes measured.
static void BM_FontWrappedParagraphHeight(benchmark::State& state)
{
    HeadlessEngine engine;
    if (!engine.IsStarted())
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    const Font& font = *g_FontSystem.GetFont(FontID::InfoCardStandard);
    const TextFormat& format = TextFormat::Get(TextFormat::H_LEFT, TextFormat::V_TOP, 0, 1, 0);
    const wchar_t* const text = L"The capital ship leaves the gravity well and jumps to the next star along the "
                                L"phase lane, taking its squads and the frigates of its fleet with it.";
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(font.GetTextHeight(180, format, text));
    }
}
BENCHMARK(BM_FontWrappedParagraphHeight)->Unit(benchmark::kMicrosecond);

// Compiling the largest shipped effect file to its programs.
static void BM_EffectFileCompile(benchmark::State& state)
{
    HeadlessEngine engine;
    const std::string text = ReadDataFile(L"PipelineEffect", L"Kt_ShipBuilding.fx");
    for (auto _ : state)
    {
        Platform::GfxEffectDesc desc;
        std::string errors;
        benchmark::DoNotOptimize(EffectFileCompiler::Compile("Kt_ShipBuilding.fx", text, desc, errors));
    }
}
BENCHMARK(BM_EffectFileCompile)->Unit(benchmark::kMicrosecond);

// Reading a 64 x 64 texture with its chain and turning it into 32-bit colour.
static void BM_DdsReadAndConvert(benchmark::State& state)
{
    HeadlessEngine engine;
    const std::string bytes = ReadDataFile(L"Textures", L"Checker.dds");
    for (auto _ : state)
    {
        Platform::GfxImage image;
        ImageFile::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image);
        ImageFile::ConvertToA8R8G8B8(image);
        benchmark::DoNotOptimize(image.levels.data());
    }
}
BENCHMARK(BM_DdsReadAndConvert)->Unit(benchmark::kMicrosecond);

} // namespace Yarv
