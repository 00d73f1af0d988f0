#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/IntSize.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/Window.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Window/HUDWindows/BottomEntityInfoWindow.h"
#include "Kt/Window/HUDWindows/BottomUserInputGridWindow.h"
#include "Kt/Window/ScreenWindow.h"
#include "Kt/Window/Support/UserInputActionButton.h"

namespace Yarv
{

class Entity;
class GameEvent;
class WindowDefs;

// The picture of the sub-selected entity, or of the active player with nothing sub-selected; while a
// game event's message shows, the event's picture covers it and fades back with the message. The
// cursor over it shows the entity's card; a click looks at the entity.
class BottomPictureWindow : public ScreenWindow
{
public:
    BottomPictureWindow() : ScreenWindow(L"BottomPictureWindow") {}

    void Render(const CursorCoord& cursor) override;
    bool OnCursorQuery(const CursorCoord& cursor) override;
    bool OnCursorUp(const CursorCoord& cursor, int button) override;
};

// One of the bar's four buttons of a game event category: the newest event of the category (or the
// one the player stepped to) with its icon over the category's underlay. A left click steps to the
// next older event, any other button to the next newer one, and looks at it.
class BottomGameEventCategoryButton : public ScreenWindow
{
public:
    // What the four buttons share: an underlay per category.
    class Def : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        BrushRef categoryUnderlayBrushes[GameEventCategory::Count];
        // Read and kept; nothing in the bar draws with it.
        Rectangle achievementIconArea;
    };

    BottomGameEventCategoryButton(const Def& def, GameEventCategory::Enum category);

    GameEventCategory::Enum GetCategory() const { return m_Category; }
    void Render(const CursorCoord& cursor) override;
    bool OnCursorQuery(const CursorCoord& cursor) override;
    bool OnCursorUp(const CursorCoord& cursor, int button) override;

    // A game event's brushes: 1 its icon, 2 its picture. The focus entity's card icon, else the
    // picture of the player it is about; null for neither.
    static const Brush* GetEventBrush(const GameEvent& event, int index);

private:
    const Def& m_Def;
    GameEventCategory::Enum m_Category;
};

// The bar along the bottom edge of the screen during a game, centred, of the size its layout
// "BottomBar.window" gives: the race's bottom backdrop and overlay around the value lines of the
// sub-selected entity. It holds no game state; every frame it reads the selection.
class BottomWindow : public Window, public Archivable
{
public:
    static constexpr const wchar_t* DEF_NAME = L"BottomBar";

    BottomWindow();
    ~BottomWindow() override;
    BottomWindow(const BottomWindow&) = delete;
    BottomWindow& operator=(const BottomWindow&) = delete;

    void StartUp(WindowDefs& defs);
    void ShutDown(WindowDefs& defs);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    void OnParentRectChanged() override;
    void Render(const CursorCoord& cursor) override;
    void PostRender(const CursorCoord& cursor) override;

    void RebuildActionGrid();
    // The hot keys of the grid's slots: the slot's left or right action, as a key binding.
    void ClickActionGridButton(int column, int row, bool isLeft);

    BottomUserInputGridWindow& GetUserInputGridWindow() { return m_UserInputGridWindow; }
    // The button of the action; null when the bar has none.
    const UserInputActionButton* FindActionButton(UserInputID::Enum action) const;

    const IntSize& GetSize() const { return m_Size; }
    const BottomEntityInfoWindow& GetEntityInfoWindow() const { return m_EntityInfoWindow; }
    const BottomPictureWindow& GetPictureWindow() const { return m_PictureWindow; }
    // Ping, production, alliance and threat, in that order.
    static constexpr int GAME_EVENT_BUTTON_COUNT = 4;
    const BottomGameEventCategoryButton& GetGameEventButton(int index) const { return m_GameEventButtons[index]; }
    // From the top-left corner of the ping button to the bottom-right corner of the threat button.
    Rectangle GetGameEventButtonsArea() const;
    // The focus entity of the event whose category button lies under the cursor (the cursor of the
    // last frame the bar was drawn in), or its planet while that planet is not drawn; null otherwise.
    Entity* GetGameEventEntityUnderCursor() const;
    Entity* GetGameEventEntityAt(int x, int y) const;

private:
    IntSize m_Size;
    BottomUserInputGridWindow m_UserInputGridWindow;
    BottomPictureWindow m_PictureWindow;
    // Rename, scuttle, ping, faster, slower and automatic module placement, in layout order.
    static constexpr int ACTION_BUTTON_COUNT = 6;
    UserInputActionButton m_ActionButtons[ACTION_BUTTON_COUNT];
    BottomEntityInfoWindow m_EntityInfoWindow;
    BottomGameEventCategoryButton::Def m_GameEventButtonDef;
    BottomGameEventCategoryButton m_GameEventButtons[GAME_EVENT_BUTTON_COUNT];
    CursorCoord m_LastCursor;
    bool m_HasCursor = false;
};

} // namespace Yarv
