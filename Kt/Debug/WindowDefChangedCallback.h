#pragma once

#include "Engine/Debug/WatchedFiles.h"

namespace Yarv
{

class WindowDefs;

// A layout file changed while the game runs: every def read from it is read again, and the
// windows they lay out place themselves anew.
class WindowDefChangedCallback : public WatchedFileChangedCallback
{
public:
    WindowDefChangedCallback(WindowDefs& defs, int fileIndex) : m_pDefs(&defs), m_FileIndex(fileIndex) {}

    void OnFileChanged(const wchar_t* fileName) override;

private:
    WindowDefs* m_pDefs;
    int m_FileIndex;
};

} // namespace Yarv
