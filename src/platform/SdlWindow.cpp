/*
 * Brings up SDL video, then a window, then a GL context, and makes that context current. Each
 * failure logs, undoes the earlier steps in reverse and returns none, so an SdlWindow always holds
 * both handles; its destructor releases them in the same reverse order. Size and refresh queries
 * ask SDL each time rather than keep a copy.
 */
#include "platform/SdlWindow.h"

#include "engine/Log.h"

#include <SDL.h>

namespace Platform {

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowConfig& config)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Engine::Log::error(std::string("window: no video: ") + SDL_GetError());
        return nullptr;
    }
    // The GL attributes have to be set before SDL_CreateWindow, which chooses the window's pixel
    // format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // A sample count of 1 or less switches multisampling off: 1 gives 0 and 0, while 4 gives 1 and
    // 4.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, config.msaaSamples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, config.msaaSamples > 1 ? config.msaaSamples : 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (config.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         config.width > 0 ? config.width : 1, config.height > 0 ? config.height : 1, flags);
    if (!window) {
        Engine::Log::error(std::string("window: cannot be created: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        Engine::Log::error(std::string("window: no OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // The swap interval applies to the current context, so it comes after SDL_GL_MakeCurrent. A
    // driver that refuses it does not make the opening fail.
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, context));
}

SdlWindow::~SdlWindow()
{
    SDL_GL_DeleteContext(m_context);
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int SdlWindow::drawableWidth() const noexcept
{
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const noexcept
{
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return h;
}

int SdlWindow::refreshRate() const noexcept
{
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(m_window, &mode) != 0)
        return 0;
    // SDL uses 0 for an unspecified rate, so 0 covers both that and a failed query.
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void SdlWindow::swap() noexcept { SDL_GL_SwapWindow(m_window); }

} // namespace Platform
