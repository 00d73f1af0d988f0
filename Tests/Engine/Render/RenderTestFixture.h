#pragma once

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Platform/GfxDevice.h"
#include "Tests/Engine/Core/CoreTestFixture.h"
#include "Tests/Support/ReportRecorder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Yarv::Testing
{

// The engine started on the headless backend: every drawing system up on the null device, which
// logs what it is asked to draw. Data files of a test's own can be put ahead of the shipped ones.
class RenderTest : public CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        StartCore();
        GetDevice().ClearDrawLog();
    }

    static Platform::GfxDevice& GetDevice() { return *g_Core.GetD3D9()->GetDevice(); }

    // From here on the search path looks in the test's own folder first ("PrimaryPath"), then in
    // the shipped data.
    void UseScratchData()
    {
        Settings::SetString(SettingIndex::PrimaryPath, (m_Data.GetWidePath() + L"/").c_str());
        g_Core.GetDataFileSystem().Clear();
        g_Core.GetDataFileSystem().Setup();
    }

    // Writes "<data folder>/<name>" into the test's own folder.
    void WriteDataFile(const std::string& relative, const std::vector<uint8_t>& bytes) const
    {
        const std::filesystem::path path = std::filesystem::path(m_Data.GetPath()) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream stream(path, std::ios::binary);
        stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    void WriteDataFile(const std::string& relative, const std::string& text) const
    {
        WriteDataFile(relative, std::vector<uint8_t>(text.begin(), text.end()));
    }

    TemporaryFolder m_Data;
};

} // namespace Yarv::Testing
