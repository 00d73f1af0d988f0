// Finds and closes top-level X windows by title, the way a window manager would ask a program to
// close: by the WM_DELETE_WINDOW protocol. Used by the window tests under Xvfb.
//   XWindowTool find <title prefix>   prints the title, exit 0 when such a window exists
//   XWindowTool close <title prefix>  asks that window to close
//   XWindowTool size <title prefix>   prints the window's size as <width>x<height>
//   XWindowTool bright <title prefix> <x> <y> <width> <height>
//                                     prints how many pixels of that part of the window are bright
//                                     (their brightest channel above half)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

Window FindWindow(Display* pDisplay, Window window, const char* prefix, char* title, size_t titleSize)
{
    XTextProperty property;
    if (XGetWMName(pDisplay, window, &property) != 0 && property.value != nullptr)
    {
        const char* name = reinterpret_cast<const char*>(property.value);
        if (strncmp(name, prefix, strlen(prefix)) == 0)
        {
            snprintf(title, titleSize, "%s", name);
            XFree(property.value);
            return window;
        }
        XFree(property.value);
    }
    Window root;
    Window parent;
    Window* pChildren = nullptr;
    unsigned int childCount = 0;
    if (XQueryTree(pDisplay, window, &root, &parent, &pChildren, &childCount) == 0)
    {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < childCount && found == 0; ++i)
    {
        found = FindWindow(pDisplay, pChildren[i], prefix, title, titleSize);
    }
    if (pChildren != nullptr)
    {
        XFree(pChildren);
    }
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    const bool isBright = argc == 7 && strcmp(argv[1], "bright") == 0;
    if (argc != 3 && !isBright)
    {
        fprintf(stderr, "usage: %s find|close|size <title prefix>, or bright <title prefix> <x> <y> <w> <h>\n",
                argv[0]);
        return 2;
    }
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr)
    {
        fprintf(stderr, "no display\n");
        return 2;
    }
    char title[512] = {0};
    const Window window = FindWindow(pDisplay, DefaultRootWindow(pDisplay), argv[2], title, sizeof(title));
    if (window == 0)
    {
        XCloseDisplay(pDisplay);
        return 1;
    }
    if (strcmp(argv[1], "close") == 0)
    {
        XEvent event;
        memset(&event, 0, sizeof(event));
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(pDisplay, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(pDisplay, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(pDisplay, window, False, NoEventMask, &event);
        XFlush(pDisplay);
    }
    if (strcmp(argv[1], "size") == 0)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(pDisplay, window, &attributes) == 0)
        {
            XCloseDisplay(pDisplay);
            return 1;
        }
        printf("%dx%d\n", attributes.width, attributes.height);
        XCloseDisplay(pDisplay);
        return 0;
    }
    if (isBright)
    {
        const int x = atoi(argv[3]);
        const int y = atoi(argv[4]);
        const unsigned int width = static_cast<unsigned int>(atoi(argv[5]));
        const unsigned int height = static_cast<unsigned int>(atoi(argv[6]));
        XImage* pImage = XGetImage(pDisplay, window, x, y, width, height, AllPlanes, ZPixmap);
        if (pImage == nullptr)
        {
            XCloseDisplay(pDisplay);
            return 1;
        }
        int count = 0;
        for (unsigned int row = 0; row < height; ++row)
        {
            for (unsigned int column = 0; column < width; ++column)
            {
                const unsigned long pixel = XGetPixel(pImage, static_cast<int>(column), static_cast<int>(row));
                const unsigned long red = (pixel & pImage->red_mask) >> 16;
                const unsigned long green = (pixel & pImage->green_mask) >> 8;
                const unsigned long blue = pixel & pImage->blue_mask;
                if (red > 128 || green > 128 || blue > 128)
                {
                    ++count;
                }
            }
        }
        XDestroyImage(pImage);
        printf("%d\n", count);
        XCloseDisplay(pDisplay);
        return 0;
    }
    printf("%s\n", title);
    XCloseDisplay(pDisplay);
    return 0;
}
