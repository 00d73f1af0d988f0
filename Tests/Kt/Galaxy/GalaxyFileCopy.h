#pragma once

#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Kt/Entity/Support/EntityArchive.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace Yarv::Testing
{

// The source galaxy's block written as a text file at the path and read into the target galaxy,
// which starts up here, as a save and its load do. The edit, if any, damages the written text
// first; a damage the load must refuse is told by isRefused.
inline void CopyGalaxyThroughFile(Galaxy& source, Galaxy& target, const std::string& path,
                                  const std::function<void(std::string&)>& edit = {}, bool isRefused = false)
{
    const std::wstring widePath = ToWide(path);
    FileArchive* pOut =
        g_Core.GetFileArchiveSystem().OpenForWrite(widePath.c_str(), FileArchiveSystem::KIND_TEXT, true);
    ASSERT_NE(pOut, nullptr);
    source.WriteContents(*pOut);
    g_Core.GetFileArchiveSystem().CloseArchive(pOut);
    if (edit)
    {
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        edit(text);
        std::ofstream(path, std::ios::binary) << text;
    }

    target.StartUp();
    FileArchive* pIn = g_Core.GetFileArchiveSystem().OpenForRead(widePath.c_str(), true);
    ASSERT_NE(pIn, nullptr);
    EntityArchive::BeginLoad();
    EXPECT_EQ(target.ReadContents(*pIn), !isRefused);
    // As a save's load: the references of a galaxy read in part are never resolved.
    if (!isRefused)
    {
        EntityArchive::ResolveFixups(&target);
    }
    EntityArchive::EndLoad();
    if (isRefused)
    {
        target.ReleaseRefusedContents();
    }
    EXPECT_EQ(pIn->HasFailed(), isRefused);
    g_Core.GetFileArchiveSystem().CloseArchive(pIn);
}

} // namespace Yarv::Testing
