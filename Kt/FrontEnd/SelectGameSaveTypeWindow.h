#pragma once

#include "Engine/String/FixedString.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Window/ScreenButton.h"
#include "Kt/Window/ScreenWindow.h"

namespace Yarv
{

class Archive;
class SelectGameSaveTypeWindow;

class SelectGameSaveTypeWindowCallback
{
public:
    virtual ~SelectGameSaveTypeWindowCallback() = default;
    virtual void OnSaveTypeChanged(SelectGameSaveTypeWindow& window) = 0;
};

// The button that steps through the kinds of saved files a screen offers (saved by hand or
// automatically, single player or multiplayer, games or records) and the label of the kind shown;
// the owner lists the files of the kind it is told of. Which kinds a screen offers is its mode.
class SelectGameSaveTypeWindow : public ScreenWindow, public ScreenButtonCallback
{
public:
    static constexpr const wchar_t* LAYOUT_NAME = L"SelectGameSaveType";

    enum Mode
    {
        MODE_ALL = 0,
        MODE_SAVED = 1,
        MODE_RECORDED = 2,
        MODE_MULTIPLAYER_SAVED = 3,
        MODE_MULTIPLAYER_RECORDED = 4,
        MODE_COUNT
    };

    // The button and the eight kinds' labels, from the file of its own.
    class Def : public WindowDef
    {
    public:
        explicit Def(ScreenButtonCallback* pCallback);
        void Load(Archive& archive) override;

        FixedIconAndTextScreenButton changeTypeButton;
        FixedString<256> labelTexts[8];
    };

    SelectGameSaveTypeWindow(SelectGameSaveTypeWindowCallback& callback, int mode);
    ~SelectGameSaveTypeWindow() override;

    void RegisterDefs(WindowDefs& windowDefs);
    void UnregisterDefs(WindowDefs& windowDefs);

    // The kinds of a mode in stepping order; none for a mode outside 0 ... 4.
    static int GetModeTypeCount(int mode);
    static int GetModeType(int mode, int position);

    int GetGameSaveType() const { return m_SaveType; }
    // The shown kind's label, in the player's language.
    const wchar_t* GetLabelText() const;
    ScreenButton& GetChangeTypeButton() { return m_Def.changeTypeButton; }

    void OnScreenButtonPressed(ScreenButton& button, ButtonPressType::Enum pressType) override;

private:
    SelectGameSaveTypeWindowCallback& m_Callback;
    int m_Mode;
    int m_SaveType;
    Def m_Def;
};

} // namespace Yarv
