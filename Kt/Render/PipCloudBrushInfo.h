#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/BrushLayout.h"
#include "Kt/Entity/Support/PipCloudType.h"

namespace Yarv
{

// The overlay ring of one kind of pip cloud: how many segments it has, where their pictures lie (one
// per cell of the layout's grid, in segment order) and where each segment stands inside the cloud's
// icon area.
class PipCloudBrushInfo final : public Archivable
{
public:
    static constexpr int MAX_SEGMENT_COUNT = 64;

    void Load(Archive& archive) override;
    // Brush layouts are read, never written.
    void Save(Archive& archive) const override;

    // The segment's picture in the layout's texture, in pixels.
    Rectangle GetSegmentPixelBox(int segment) const;
    // The segment's place on screen, for the icon area's top-left corner.
    Rectangle GetSegmentArea(int segment, const Point& areaTopLeft) const;

    int segmentCount = 0;
    BrushLayout segmentLayout;
    Point segmentOffsets[MAX_SEGMENT_COUNT];
};

// The rings of every kind shown in the main view, read from "PipCloudBrush.brushlayout" (one block
// "pipCloud(<kind>)" per kind; the planets' cloud shows only in the empire window and has none).
class PipCloudBrushSet
{
public:
    static constexpr const wchar_t* FILE_NAME = L"PipCloudBrush.brushlayout";

    // False, and every ring empty, when the file is missing (reported) or unreadable.
    bool Load();
    void Clear();
    const PipCloudBrushInfo& Get(PipCloudType::Enum type) const { return m_Infos[type]; }
    static bool IsMainViewVisible(PipCloudType::Enum type);

private:
    PipCloudBrushInfo m_Infos[PipCloudType::Count];
};

} // namespace Yarv
