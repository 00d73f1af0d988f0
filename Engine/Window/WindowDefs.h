#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"

#include <cstddef>
#include <vector>

namespace Yarv
{

class Window;

// The layout of one configurable window, read from its layout file "<name>.window". Layout files
// are written by hand: only the defs that say so can be saved; every other Save is a fault.
class WindowDef : public Archivable
{
public:
    void Save(Archive& archive) const override;
};

// Which def and which window belong to which layout file. A def is read when it is registered and
// again whenever its file is reloaded (file watching), after which its window lays itself out
// again. A file that cannot be found is reported by the data search path; one that cannot be read
// whole is reported once by name; either way the def keeps what it had and what could be read, so
// the window still comes up.
class WindowDefs
{
public:
    static constexpr const wchar_t* DATA_FOLDER = L"Window";
    static constexpr const wchar_t* EXTENSION = L".window";

    struct WindowDefRef
    {
        Archivable* def = nullptr;
        Window* window = nullptr;
    };

    struct WindowDefFile
    {
        FixedString<256> fileName;
        std::vector<WindowDefRef> refs;
    };

    WindowDefs() = default;
    ~WindowDefs();
    WindowDefs(const WindowDefs&) = delete;
    WindowDefs& operator=(const WindowDefs&) = delete;

    void Register(Archivable& def, Window* pWindow, const wchar_t* fileName);
    void Unregister(const Archivable& def);
    static void LoadWindowDef(const wchar_t* fileName, Archivable& def, Window* pWindow);

    int GetFileCount() const { return static_cast<int>(m_Files.size()); }
    // The full path of an entry's file, empty when no data folder holds it.
    FixedString<256> GetFilePath(int index) const;
    const wchar_t* GetFileName(int index) const { return m_Files[static_cast<size_t>(index)].fileName; }
    void ReloadFile(int index);

private:
    std::vector<WindowDefFile> m_Files;
};

} // namespace Yarv
