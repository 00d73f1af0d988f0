#pragma once

#include "Engine/Debug/WatchedFiles.h"

namespace Yarv
{

class BrushSystem;

// A brush file changed while the game runs: its set is read again. Windows hold their brushes by
// name, so every live window draws the new brushes from the next frame on.
class BrushesChangedCallback : public WatchedFileChangedCallback
{
public:
    BrushesChangedCallback(BrushSystem& brushSystem, int brushSetIndex)
        : m_pBrushSystem(&brushSystem), m_BrushSetIndex(brushSetIndex)
    {
    }

    void OnFileChanged(const wchar_t* fileName) override;

private:
    BrushSystem* m_pBrushSystem;
    int m_BrushSetIndex;
};

} // namespace Yarv
