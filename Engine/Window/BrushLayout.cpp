/*
 * Places brushes supplied by a callback on a grid of pictures in one texture. The grid's numbers
 * come from an archive or straight from the public fields; Setup then walks the brushes in index
 * order, carrying position and column from one to the next. It leaves the layout unchanged.
 */
#include "Engine/Window/BrushLayout.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/Brush.h"

namespace Yarv
{

// Save writes the same labels in the same order, so change both together.
void BrushLayout::Load(Archive& archive)
{
    archive.ReadString(L"textureName", textureName.GetText(), TEXTURE_NAME_SIZE);
    archive.ReadIntPair(L"startTopLeft", startTopLeft);
    archive.ReadInt(L"width", width);
    archive.ReadInt(L"height", height);
    archive.ReadInt(L"rowItemCount", rowItemCount);
    archive.ReadInt(L"horizontalStride", horizontalStride);
    archive.ReadInt(L"verticalStride", verticalStride);
}

void BrushLayout::Save(Archive& archive) const
{
    archive.WriteString(L"textureName", textureName.GetText(), TEXTURE_NAME_SIZE);
    archive.WriteIntPair(L"startTopLeft", startTopLeft);
    archive.WriteInt(L"width", width);
    archive.WriteInt(L"height", height);
    archive.WriteInt(L"rowItemCount", rowItemCount);
    archive.WriteInt(L"horizontalStride", horizontalStride);
    archive.WriteInt(L"verticalStride", verticalStride);
}

// With rowItemCount 3, brush 4 lands in column 1 of row 1: start x + horizontalStride, start y +
// verticalStride.
void BrushLayout::Setup(SetupBrushCallback& callback) const
{
    int x = startTopLeft.x;
    int y = startTopLeft.y;
    int column = 0;
    const int count = callback.GetNumBrushesToSetup();
    for (int i = 0; i < count; ++i)
    {
        Brush* pBrush = callback.GetBrushToSetup(i);
        // A null brush still uses up its place, since the step below runs for it too.
        if (pBrush != nullptr)
        {
            const Rectangle pixelBox(x, y, x + width, y + height);
            for (int state = 0; state < BrushState::COUNT; ++state)
            {
                pBrush->SetStateTexture(state, textureName.GetText());
                pBrush->SetStatePixelBox(state, pixelBox);
            }
        }
        x += horizontalStride;
        // A layout of no columns keeps every picture on its first row.
        if (++column == rowItemCount)
        {
            column = 0;
            x = startTopLeft.x;
            y += verticalStride;
        }
    }
}

} // namespace Yarv
