#pragma once

namespace Yarv
{

// The chat ignore list, kept in "ignore.txt" in the settings folder.
class IgnoreSystem
{
public:
    void Load();
    void Clear();
};

} // namespace Yarv
