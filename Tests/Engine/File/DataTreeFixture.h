#pragma once

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Platform/Os.h"
#include "Tests/Support/ReportRecorder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace Yarv::Testing
{

inline std::wstring ToWide(const std::string& text)
{
    std::wstring wide(text.size() * 2 + 1, L'\0');
    Platform::Utf8ToWide(wide.data(), static_cast<int>(wide.size()), text.c_str());
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

inline std::string ToNarrow(const wchar_t* text)
{
    std::string narrow(wcslen(text) * 4 + 1, '\0');
    Platform::WideToUtf8(narrow.data(), static_cast<int>(narrow.size()), text);
    narrow.resize(strlen(narrow.c_str()));
    return narrow;
}

// The file of the game's own data, found through the test program's data search path before a
// scratch tree takes its place; "" when it is not found, which fails the test.
inline std::string ReadShippedDataFile(const wchar_t* folder, const wchar_t* fileName)
{
    DataFileSystem& data = g_Core.GetDataFileSystem();
    data.Clear();
    data.Setup();
    DataFileSystem::Path path;
    EXPECT_TRUE(data.FindFile(path, folder, fileName, true)) << ToNarrow(fileName);
    data.Clear();
    std::ifstream file(ToNarrow(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A scratch world for the data search path: the per-user folder (settings, mods), an installation
// folder that "PrimaryPath" names and a development tree that "SecondaryPath" names, all below one
// temporary folder. The settings are set up for the test and put back to their defaults after it.
class DataTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wchar_t previous[1024];
        Platform::GetLocalAppDataFolder(previous, 1024);
        m_PreviousUserFolder = previous;
        Platform::SetLocalAppDataFolderOverride(ToWide(GetPath("user")).c_str());

        std::filesystem::create_directories(GetPath("install"));
        std::filesystem::create_directories(GetPath("dev/DataSource"));
        Settings::Setup();
        Settings::SetString(SettingIndex::PrimaryPath, ToWide(GetPath("install") + "/").c_str());
        Settings::SetString(SettingIndex::SecondaryPath, ToWide(GetPath("dev/DataSource") + "/").c_str());
    }

    void TearDown() override
    {
        GetDataFileSystem().Clear();
        Settings::SetDefaults(Settings::GROUP_ALL);
        Settings::Shutdown();
        Platform::SetLocalAppDataFolderOverride(m_PreviousUserFolder.c_str());
    }

    static DataFileSystem& GetDataFileSystem() { return g_Core.GetDataFileSystem(); }

    // Builds the search path anew from the settings and the mods folder as they are now.
    void SetupSearchPath()
    {
        GetDataFileSystem().Clear();
        GetDataFileSystem().Setup();
    }

    std::string GetPath(const std::string& relative) const { return m_Folder.GetPath() + "/" + relative; }

    std::string GetModsFolder() const { return GetPath("user/Tavrel Games/Calvorin/Mods-Ostrel v1.01"); }

    // Writes a file below the scratch folder, making its folders.
    void WriteFile(const std::string& relative, const std::string& content) const
    {
        const std::filesystem::path path(GetPath(relative));
        std::filesystem::create_directories(path.parent_path());
        std::ofstream stream(path, std::ios::binary);
        stream << content;
    }

    // The path FindFile gives, as a path below the scratch folder ("" when not found).
    std::string Find(const wchar_t* dataFolder, const wchar_t* fileName, bool isReported = false) const
    {
        DataFileSystem::Path path;
        if (!GetDataFileSystem().FindFile(path, dataFolder, fileName, isReported))
        {
            return "";
        }
        const std::string found = ToNarrow(path);
        const std::string prefix = m_Folder.GetPath() + "/";
        return found.compare(0, prefix.size(), prefix) == 0 ? found.substr(prefix.size()) : found;
    }

private:
    TemporaryFolder m_Folder;
    std::wstring m_PreviousUserFolder;
};

} // namespace Yarv::Testing
