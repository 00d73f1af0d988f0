#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/Window/TextList.h"

namespace Yarv
{

// A text list placed by its layout block ("area", "itemGap"); the chat lists use the chat font.
class ScreenTextList : public TextList, public Archivable
{
public:
    enum class Kind
    {
        LIST,
        CHAT,
    };

    explicit ScreenTextList(const wchar_t* name, Kind kind = Kind::LIST);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    void SetPosition(const Point& origin);
    void OnParentRectChanged() override;

private:
    Rectangle m_Area;
    bool m_FollowsParent = true;
};

} // namespace Yarv
