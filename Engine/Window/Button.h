#pragma once

#include "Engine/Window/ButtonPressType.h"
#include "Engine/Window/Window.h"

namespace Yarv
{

class Button;

class ButtonCallback
{
public:
    virtual ~ButtonCallback() = default;
    virtual void OnButtonPressed(Button& button, ButtonPressType::Enum pressType) = 0;
};

// The engine's push button: a release over it (wherever the press began), Enter while it has the
// focus, or the pad's accept button turns into one press told to its owner. It draws nothing
// itself; the window implementation or a game class draws it.
class Button : public Window
{
public:
    Button(const wchar_t* name, ButtonCallback* pCallback);

    bool OnCursorUp(const CursorCoord& position, int button) override;
    bool OnKeyboardEvent(const KeyboardEventInfo& event) override;
    bool OnGamePadButton(const GamePadEvent& input) override;
    void Render(const CursorCoord& position) override;
    void AddToFocusWindow() override;

    void Press(ButtonPressType::Enum pressType);
    void SetButtonCallback(ButtonCallback* pCallback) { m_pButtonCallback = pCallback; }

    // A button of three pictures (underlay, picture, overlay), each in its on or off variant.
    void PaintLayers(bool isEnabled, bool isOn, bool isFocused, const Rectangle& area, float alpha,
                     const CursorCoord& cursor, const Brush* pUnderlayWhenOn, const Brush* pUnderlayWhenOff,
                     const Brush* pOverlayWhenOn, const Brush* pOverlayWhenOff, const Brush* pPicture,
                     const Color& pictureColor, int pictureOffsetX, int pictureOffsetY, int pressedOffsetX,
                     int pressedOffsetY) const;

private:
    ButtonCallback* m_pButtonCallback;
};

} // namespace Yarv
