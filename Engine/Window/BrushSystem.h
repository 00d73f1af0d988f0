#pragma once

namespace Yarv
{

// The interface brushes, read from "brush.manifest" and the files it lists.
class BrushSystem
{
public:
    void Load();
    void Unload();
    bool IsLoaded() const { return m_IsLoaded; }

private:
    bool m_IsLoaded = false;
};

} // namespace Yarv
