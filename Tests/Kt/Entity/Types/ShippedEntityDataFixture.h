#pragma once

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>

namespace Yarv::Testing
{

// The shipped entity data, loaded whole before the test's own folders take over; a definition can
// be written back as the game writes a text archive and compared with its file.
class ShippedEntityDataTest : public DataTreeTest
{
protected:
    void SetUp() override
    {
        DataFileSystem& data = g_Core.GetDataFileSystem();
        data.Clear();
        data.Setup();
        DataFileSystem::Path manifestPath;
        ASSERT_TRUE(data.FindFile(manifestPath, L"", L"entity.manifest", false));
        m_GameInfo = std::filesystem::path(ToNarrow(manifestPath)).parent_path() / "GameInfo";
        m_EntitySystem.Load();
        DataTreeTest::SetUp();
    }

    void TearDown() override
    {
        m_EntitySystem.Unload();
        DataTreeTest::TearDown();
    }

    static std::string ReadWholeFile(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // The definition written back under its entity type's name.
    std::string Written(const EntityDef& def, const wchar_t* entityType)
    {
        const std::string path = GetPath("user/written.entity");
        FileArchive* pArchive =
            g_Core.GetFileArchiveSystem().OpenForWrite(ToWide(path).c_str(), FileArchiveSystem::KIND_TEXT, false);
        pArchive->WriteString(L"entityType", entityType, 64);
        def.Save(*pArchive);
        g_Core.GetFileArchiveSystem().CloseArchive(pArchive);
        return ReadWholeFile(path);
    }

    std::string Shipped(const char* fileName) { return ReadWholeFile(m_GameInfo / fileName); }

    // Line for line the same labels and values; numbers only as near as the angles' conversion from
    // degrees in the file to radians in memory and back keeps them.
    static void ExpectSameLines(const std::string& written, const std::string& shipped, const std::string& fileName)
    {
        std::istringstream writtenLines(written);
        std::istringstream shippedLines(shipped);
        std::string writtenLine;
        std::string shippedLine;
        int lineNumber = 0;
        while (std::getline(shippedLines, shippedLine))
        {
            ++lineNumber;
            ASSERT_TRUE(std::getline(writtenLines, writtenLine)) << fileName << " ends before line " << lineNumber;
            const size_t space = shippedLine.find(' ');
            ASSERT_EQ(writtenLine.substr(0, space), shippedLine.substr(0, space)) << fileName << ":" << lineNumber;
            char* pEnd = nullptr;
            const std::string value = space == std::string::npos ? "" : shippedLine.substr(space + 1);
            const double number = std::strtod(value.c_str(), &pEnd);
            if (!value.empty() && pEnd != nullptr && *pEnd == '\r' && value[0] != '"')
            {
                EXPECT_NEAR(std::strtod(writtenLine.substr(space + 1).c_str(), nullptr), number,
                            1e-4 * (1.0 + std::abs(number)))
                    << fileName << ":" << lineNumber;
            }
            else
            {
                EXPECT_EQ(writtenLine, shippedLine) << fileName << ":" << lineNumber;
            }
        }
        EXPECT_FALSE(std::getline(writtenLines, writtenLine)) << fileName << " goes on after its last line";
    }

    EntitySystem m_EntitySystem;
    std::filesystem::path m_GameInfo;
};

} // namespace Yarv::Testing
