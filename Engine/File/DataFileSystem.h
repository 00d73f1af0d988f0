#pragma once

namespace Yarv
{

// The data search path: enabled mods, then the fixed data folders, then the development tree.
class DataFileSystem
{
public:
    void Setup();
    // Restarts the engine systems when the enabled mods were changed.
    void Update();
    void Shutdown();
    bool IsSetup() const { return m_IsSetup; }

private:
    bool m_IsSetup = false;
};

} // namespace Yarv
