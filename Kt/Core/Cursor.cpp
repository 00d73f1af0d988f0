/*
 * Keeps the mouse position, the button states and the kind of cursor shown, and turns picture
 * files into window system cursors. MakePictures reads each kind's file through ReadPicture,
 * creates its cursor and then shows the default kind; ReleasePictures destroys them again, and the
 * device callbacks call the two. m_ArePicturesMade joins the two halves: while it is false,
 * SetKind stores the kind but does not touch the window system.
 */
#include "Kt/Core/Cursor.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/Platform/GfxTypes.h"
#include "Engine/Platform/Window.h"
#include "Engine/Render/Texture/ImageFile.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Yarv
{

Cursor g_Cursor;

void Cursor::SetPosition(int x, int y)
{
    m_X = x;
    m_Y = y;
}

void Cursor::SetInputState(int button, InputState state)
{
    ASSERT(button >= 0 && button < BUTTON_COUNT);
    // The range is tested again after the assert so that a bad index cannot write outside
    // m_Buttons where asserts do not stop the program.
    if (button >= 0 && button < BUTTON_COUNT)
    {
        m_Buttons[button] = state;
    }
}

Cursor::InputState Cursor::GetInputState(int button) const
{
    ASSERT(button >= 0 && button < BUTTON_COUNT);
    return button >= 0 && button < BUTTON_COUNT ? m_Buttons[button] : InputState::Up;
}

void Cursor::SetKind(int kind)
{
    if (kind == m_Kind)
    {
        return;
    }
    m_Kind = kind;
    if (m_ArePicturesMade)
    {
        // Kind 0, and a kind whose picture could not be made, hide the cursor.
        Platform::ShowCursorPicture(GetPicture(kind));
    }
}

void Cursor::GetHotSpot(int kind, int& x, int& y)
{
    x = kind == KIND_DEFAULT ? 10 : 8;
    y = kind == KIND_DEFAULT ? 5 : 1;
}

Platform::CursorPictureState* Cursor::GetPicture(int kind) const
{
    return kind >= 0 && kind < KIND_COUNT ? m_Pictures[kind] : nullptr;
}

bool Cursor::ReadPicture(const wchar_t* fileName, std::vector<uint32_t>& pixels, int& width, int& height)
{
    width = PICTURE_SIZE;
    height = PICTURE_SIZE;
    // The outputs start as a clear 32 by 32 picture, so each failure below still leaves something
    // a cursor can be made from. MakePictures relies on this and does not look at the result.
    pixels.assign(static_cast<size_t>(width * height), 0u);
    DataFileSystem::Path path;
    if (fileName == nullptr || !g_Core.GetDataFileSystem().FindFile(
                                   path, Directories::GetDirectoryPath(Directories::TEXTURES), fileName, false))
    {
        return false;
    }
    std::vector<uint8_t> bytes;
    Platform::GfxImage image;
    // The order matters: the format and size can be tested only once the image is decoded. Both
    // accepted formats use four bytes a pixel, which the copy below depends on.
    if (!ImageFile::ReadFileBytes(path, bytes) || !ImageFile::Read(bytes.data(), bytes.size(), image) ||
        (image.format != Platform::GfxFormat::A8R8G8B8 && image.format != Platform::GfxFormat::X8R8G8B8) ||
        image.width > Platform::MAX_CURSOR_PICTURE_EXTENT || image.height > Platform::MAX_CURSOR_PICTURE_EXTENT)
    {
        LOG(L"Cursor picture %s cannot be read.\n", fileName);
        return false;
    }
    width = image.width;
    height = image.height;
    const std::vector<uint8_t>& level = image.GetLevel(0, 0);
    pixels.assign(static_cast<size_t>(width * height), 0u);
    std::memcpy(pixels.data(), level.data(), pixels.size() * sizeof(uint32_t));
    // The top byte of X8R8G8B8 carries no alpha, so it is forced to opaque before the test for
    // black. A pixel 0x00000000 becomes 0xFF000000 and then clear, while 0x00FF0000 becomes opaque
    // red. For A8R8G8B8 the mask is 0 and the file's own alpha stays.
    const uint32_t opaque = image.format == Platform::GfxFormat::X8R8G8B8 ? 0xFF000000u : 0u;
    for (uint32_t& pixel : pixels)
    {
        pixel |= opaque;
        if (pixel == 0xFF000000u)
        {
            pixel = 0u;
        }
    }
    return true;
}

void Cursor::MakePictures()
{
    ReleasePictures();
    int refusedCount = 0;
    for (int kind = 0; kind < KIND_COUNT; ++kind)
    {
        const wchar_t* const fileName = GetPictureFileName(kind);
        if (fileName == nullptr)
        {
            continue;
        }
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
        ReadPicture(fileName, pixels, width, height);
        int hotSpotX = 0;
        int hotSpotY = 0;
        GetHotSpot(kind, hotSpotX, hotSpotY);
        m_Pictures[kind] = Platform::CreateCursorPicture(pixels.data(), width, height, hotSpotX, hotSpotY);
        refusedCount += m_Pictures[kind] == nullptr ? 1 : 0;
    }
    if (refusedCount > 0)
    {
        LOG(L"The window system refused %d cursor pictures: those kinds hide the cursor.\n", refusedCount);
    }
    // Set before SetKind is called, which would otherwise store the kind without showing its
    // picture.
    m_ArePicturesMade = true;
    // The plain arrow shows after every reset.
    m_Kind = -1;
    // The -1 above differs from KIND_DEFAULT, so SetKind does not return early when the arrow was
    // already the current kind.
    SetKind(KIND_DEFAULT);
}

void Cursor::ReleasePictures()
{
    for (Platform::CursorPictureState*& pPicture : m_Pictures)
    {
        if (pPicture != nullptr)
        {
            Platform::DestroyCursorPicture(pPicture);
            pPicture = nullptr;
        }
    }
    // Until the pictures are made again, SetKind must not show one, as they have just been
    // destroyed.
    m_ArePicturesMade = false;
}

const wchar_t* Cursor::GetPictureFileName(int kind)
{
    // Indexed by Kind, so the order must follow the enum: kind 7 gives Cursor_RightClickMove.tga.
    // A kind added before KIND_COUNT without a name here gets null and so no picture.
    static const wchar_t* const PICTURES[KIND_COUNT] = {
        nullptr,
        L"Cursor.tga",
        L"Cursor_Attack.tga",
        L"Cursor_CapitalShip_Move.tga",
        L"Cursor_CapitalShip_UseAbility.tga",
        L"Cursor_ModulePlacement.tga",
        L"Cursor_RightClickAttack.tga",
        L"Cursor_RightClickMove.tga",
        L"Cursor_Focus.tga",
        L"Cursor_SetRallyPoint.tga",
        L"Cursor_Ping.tga",
        L"Cursor_AllyPingAttack.tga",
        L"Cursor_AllyPingDefend.tga",
        L"Cursor_InvalidAction.tga",
    };
    return kind >= 0 && kind < KIND_COUNT ? PICTURES[kind] : nullptr;
}

void Cursor::Reset()
{
    ReleasePictures();
    m_X = 0;
    m_Y = 0;
    m_Kind = -1;
    for (InputState& state : m_Buttons)
    {
        state = InputState::Up;
    }
}

} // namespace Yarv
