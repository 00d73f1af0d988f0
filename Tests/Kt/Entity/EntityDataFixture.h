#pragma once

#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <string>
#include <vector>

namespace Yarv::Testing
{

// A development tree holding a small entity data set, and an entity system to load it. The
// definitions that every data set must hold (the empire-window node, one pip cloud per kind) are
// listed after the test's own files, so that the test's entries keep the first manifest indices.
class EntityDataTest : public DataTreeTest
{
protected:
    void TearDown() override
    {
        m_EntitySystem.Unload();
        DataTreeTest::TearDown();
    }

    // A text definition file in "GameInfo": its type, then the lines of its keys.
    void WriteDefinition(const std::string& fileName, const std::string& entityType, const std::string& keys = "") const
    {
        WriteFile("dev/DataSource/GameInfo/" + fileName, "TXT\r\nentityType \"" + entityType + "\"\r\n" + keys);
    }

    // The manifest listing the files, then the files every data set needs, written here as well.
    void WriteManifest(const std::vector<std::string>& fileNames) const
    {
        std::vector<std::string> all = fileNames;
        WriteDefinition("EmpireWindowNode.entity", "EmpireWindowNode", "hyperspaceNodeIcon \"\"\r\n");
        all.push_back("EmpireWindowNode.entity");
        const char* const pipCloudTypes[] = {"Planets", "Modules", "FriendlyShips", "EnemyShips"};
        for (const char* pipCloudType : pipCloudTypes)
        {
            const std::string fileName = std::string("PipCloud") + pipCloudType + ".entity";
            WriteDefinition(fileName, "PipCloud",
                            std::string("pipCloudType \"") + pipCloudType +
                                "\"\r\nempireWindowPipIcon \"\"\r\nmainViewIconAreaOffsetFromCenter [ 0 , 0 , 0 , 0 "
                                "]\r\nmainViewOverlay \"\"\r\nmainViewOverlayUnderCursor \"\"\r\n"
                                "mainViewIconMaxEntityCount 0\r\n");
            all.push_back(fileName);
        }
        std::string manifest = "TXT\r\nentityNameCount " + std::to_string(all.size()) + "\r\n";
        for (const std::string& fileName : all)
        {
            manifest += "entityName \"" + fileName + "\"\r\n";
        }
        WriteFile("dev/DataSource/entity.manifest", manifest);
    }

    void Load()
    {
        SetupSearchPath();
        m_EntitySystem.Load();
    }

    std::wstring GetEntryName(int index) const { return m_EntitySystem.GetEntryDef(index)->GetName().GetText(); }

    EntitySystem m_EntitySystem;
};

} // namespace Yarv::Testing
