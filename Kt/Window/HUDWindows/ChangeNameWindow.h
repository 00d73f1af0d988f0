#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/Math/IntSize.h"
#include "Engine/Window/FocusWindow.h"
#include "Engine/Window/TextEntry.h"
#include "Engine/Window/Window.h"

namespace Yarv
{

class Command;
class Entity;
class WindowDefs;

// The rename window: a one-line entry above the bottom centre of the screen for a new name of an
// entity that carries one. Enter sends the name to every machine as a rename command and closes;
// the name itself changes only when the command executes. Its layout "ChangeNameWindow.window"
// holds "size" and "offsetFromBottomCenter".
class ChangeNameWindow : public Window, public Archivable
{
public:
    static constexpr const wchar_t* DEF_NAME = L"ChangeNameWindow";
    static constexpr int MAX_NAME_LENGTH = 24;

    // What the window reaches: the command system of the running game, and the HUD that hears it
    // open and close. Tests put their own in its place.
    class Environment
    {
    public:
        virtual ~Environment() = default;
        virtual void SendCommand(Command& command);
        virtual void OnToggled();
    };

    ChangeNameWindow();
    ~ChangeNameWindow() override;
    ChangeNameWindow(const ChangeNameWindow&) = delete;
    ChangeNameWindow& operator=(const ChangeNameWindow&) = delete;

    void StartUp(WindowDefs& defs);
    void ShutDown(WindowDefs& defs);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // The entity must carry a name: the entry shows it, caret at its end, and takes the keys.
    void Open(Entity* pEntity);
    void Close();
    bool IsOpen() const { return m_pEntity != nullptr; }
    const Entity* GetEntity() const { return m_pEntity; }
    // The galaxy lets the entity go: the window closes on it.
    void OnEntityReleased(const Entity& entity);

    const TextEntry& GetTextEntry() const { return m_TextEntry; }
    TextEntry& GetTextEntry() { return m_TextEntry; }

    void OnParentRectChanged() override;
    bool OnKeyboardEvent(const KeyboardEventInfo& event) override;

    // Not owned; null restores the default.
    void SetEnvironment(Environment* pEnvironment);

private:
    IntSize m_Size;
    Point m_OffsetFromBottomCenter;
    FocusWindow m_FocusWindow;
    TextEntry m_TextEntry;
    Entity* m_pEntity = nullptr;
    Environment m_DefaultEnvironment;
    Environment* m_pEnvironment = &m_DefaultEnvironment;
};

} // namespace Yarv
