#pragma once

namespace Yarv
{

// Where the cursor is, in screen pixels.
struct CursorCoord
{
    int x = 0;
    int y = 0;
};

} // namespace Yarv
