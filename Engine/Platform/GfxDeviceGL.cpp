#include "Engine/Platform/GfxDevice.h"

#include "Engine/Platform/WindowBackend_local.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

namespace Yarv::Platform
{

namespace
{

class GLGfxDevice : public GfxDevice
{
public:
    GLGfxDevice(SDL_Window* pWindow, SDL_GLContext context) : m_pWindow(pWindow), m_Context(context)
    {
        snprintf(m_Description, sizeof(m_Description), "OpenGL %s (%s)",
                 reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    }

    ~GLGfxDevice() override { SDL_GL_DeleteContext(m_Context); }

    GfxDeviceState GetState() override { return m_SimulatedState; }

    bool Reset(const GfxDeviceParameters& parameters) override
    {
        if (m_SimulatedState == GfxDeviceState::LOST)
        {
            return false;
        }
        m_SimulatedState = GfxDeviceState::OK;
        ApplySwapInterval(parameters);
        return SDL_GL_MakeCurrent(m_pWindow, m_Context) == 0;
    }

    bool BeginFrame() override
    {
        if (m_SimulatedState != GfxDeviceState::OK)
        {
            return false;
        }
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(m_pWindow, &width, &height);
        glViewport(0, 0, width, height);
        return true;
    }

    void EndFrame() override {}

    void Clear(uint32_t argbColor, float depth, int stencil) override
    {
        glClearColor(
            static_cast<float>((argbColor >> 16) & 0xFF) / 255.0f, static_cast<float>((argbColor >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argbColor & 0xFF) / 255.0f, static_cast<float>((argbColor >> 24) & 0xFF) / 255.0f);
        glClearDepth(depth);
        glClearStencil(stencil);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        ++m_ClearCount;
    }

    bool Present() override
    {
        if (m_SimulatedState != GfxDeviceState::OK)
        {
            return false;
        }
        SDL_GL_SwapWindow(m_pWindow);
        ++m_PresentCount;
        return true;
    }

    void SetViewport(int x, int y, int width, int height) override
    {
        int drawableHeight = 0;
        SDL_GL_GetDrawableSize(m_pWindow, nullptr, &drawableHeight);
        // Device viewports count from the top; OpenGL's from the bottom.
        glViewport(x, drawableHeight - (y + height), width, height);
    }

    void SetCursorPosition(int x, int y) override { (void)x, (void)y; }

    const char* GetDescription() override { return m_Description; }

    static void ApplySwapInterval(const GfxDeviceParameters& parameters)
    {
        if (!parameters.isVerticalSyncOn || SDL_GL_SetSwapInterval(1) != 0)
        {
            SDL_GL_SetSwapInterval(0);
        }
    }

private:
    SDL_Window* m_pWindow;
    SDL_GLContext m_Context;
    char m_Description[256];
};

} // namespace

GfxDevice* CreateGLGfxDevice(WindowHandle window, const GfxDeviceParameters& parameters)
{
    if (window == nullptr || window->pNative == nullptr)
    {
        return nullptr;
    }
    SDL_Window* pWindow = static_cast<SDL_Window*>(window->pNative);
    SDL_GLContext context = SDL_GL_CreateContext(pWindow);
    if (context == nullptr)
    {
        fprintf(stderr, "SDL_GL_CreateContext failed: %s\n", SDL_GetError());
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(pWindow, context) != 0)
    {
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    GLGfxDevice::ApplySwapInterval(parameters);
    return new GLGfxDevice(pWindow, context);
}

} // namespace Yarv::Platform
