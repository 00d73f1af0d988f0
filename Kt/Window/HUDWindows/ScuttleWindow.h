#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/Math/IntSize.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/Window.h"

namespace Yarv
{

class Entity;
class Selection;
class WindowDefs;

// The panel above the bottom centre of the screen while the entity the player works on is being
// scuttled: what it is and the seconds left. It has no controls and keeps no state: the entity is
// looked up whenever it is needed. Its layout "ScuttleWindow.window" holds
// "offsetFromBottomCenter", "size", "labelArea" and "timeArea".
class ScuttleWindow : public Window, public Archivable
{
public:
    static constexpr const wchar_t* DEF_NAME = L"ScuttleWindow";

    ScuttleWindow();

    void StartUp(WindowDefs& defs);
    void ShutDown(WindowDefs& defs);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // None while the rename window is open; else the selection's entity that can be scuttled, when
    // its scuttle runs.
    static Entity* GetShownEntity(const Selection& selection, bool isRenameWindowOpen);
    // The seconds left as the panel writes them: rounded to the nearest whole number, never below 0.
    static int GetShownSeconds(float secondsRemaining);

    void OnParentRectChanged() override;
    bool OnCursorDown(const CursorCoord& cursor, int button) override;
    bool OnCursorUp(const CursorCoord& cursor, int button) override;
    bool OnCursorQuery(const CursorCoord& cursor) override;
    void Render(const CursorCoord& cursor) override;

private:
    Entity* GetShownEntity() const;

    Point m_OffsetFromBottomCenter;
    IntSize m_Size;
    Rectangle m_LabelArea;
    Rectangle m_TimeArea;
};

} // namespace Yarv
