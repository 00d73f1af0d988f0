#pragma once

#include "Engine/Platform/Os.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace Yarv
{
namespace Bench
{

// A scratch folder under /tmp for one benchmark, the per-user folder pointed at its "user"
// subfolder while it lives; it goes with everything in it when the benchmark ends.
class ScratchFolder
{
public:
    // name: the folder's prefix, e.g. "calvorin-save-bench".
    explicit ScratchFolder(const std::string& name)
    {
        std::string folderTemplate = "/tmp/" + name + "-XXXXXX";
        m_Path = mkdtemp(folderTemplate.data());
        const std::string user = (m_Path / "user").string();
        Platform::SetLocalAppDataFolderOverride(std::wstring(user.begin(), user.end()).c_str());
    }

    ~ScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_Path, error);
    }

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& GetPath() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

} // namespace Bench
} // namespace Yarv
