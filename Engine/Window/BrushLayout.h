#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/String/FixedString.h"

#include <cstdint>

namespace Yarv
{

class Brush;

// The brushes a brush layout fills: brushes made in code (player themes and pictures, pip clouds)
// rather than read from the brush files.
class SetupBrushCallback
{
public:
    virtual ~SetupBrushCallback() = default;
    virtual int GetNumBrushesToSetup() = 0;
    virtual Brush* GetBrushToSetup(int index) = 0;
};

// A grid of equally sized pictures in one texture. Brush i takes, in all five states, the texture
// and the picture at the grid's place i: the first at the start point, each next one
// horizontalStride to the right, and after rowItemCount pictures a new row verticalStride down.
class BrushLayout final : public Archivable
{
public:
    static constexpr int TEXTURE_NAME_SIZE = 256;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    void Setup(SetupBrushCallback& callback) const;

    FixedString<TEXTURE_NAME_SIZE> textureName;
    Point startTopLeft;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowItemCount = 0;
    int32_t horizontalStride = 0;
    int32_t verticalStride = 0;
};

} // namespace Yarv
