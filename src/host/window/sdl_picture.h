// SPDX-License-Identifier: GPL-3.0-or-later
// The window and the picture in it: the 640x350 frame at 4:3, as large as
// the window allows, black around it. Only what changed since the last
// present goes to the window.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "device/display.h"
#include "host/screen/pointer_place.h"

namespace quendolin {

// Column (or row) c of the picture shows picture column (or row)
// source[c]; first[p] is the first window column showing picture column p.
struct ScaleMap {
    std::vector<int> source;
    std::vector<int> first;
    int widest = 0;  // the most window columns one picture column covers

    void build(int length, int pictureLength);
    // Window row `to` from picture row `from`, picture columns left to right.
    void scaleRow(const std::uint32_t* from, std::uint32_t* to, int left, int right) const;
};

class WindowPicture {
public:
    // Opens the window; throws HostFailure when it cannot. SDL's video is
    // initialised already.
    WindowPicture();
    ~WindowPicture();
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;

    // Shows the display's shown page (black before anything was drawn).
    void present(const Display* display);
    // The window was uncovered or resized: the next present draws it all.
    void invalidate() { wholeWindowStale_ = true; }
    void toggleFullScreen();
    // Where the picture stands in the window, as last laid out.
    PicturePlace place() const;
    SDL_Window* window() const { return window_; }

private:
    void layOut(SDL_Surface* target);
    void presentOn(SDL_Surface* target);
    void clearBorders(SDL_Surface* target) const;

    SDL_Window* window_ = nullptr;
    SDL_Surface* frameSurface_ = nullptr;
    // The picture being made and the one on the window, swapped at each
    // present (renderFrame writes every pixel). Made once the window is open
    // and not cleared: SDL's start-up forks a helper, after which every page
    // the process had written is copied again at its next write.
    std::unique_ptr<std::uint32_t[]> frame_, shown_;
    bool fullScreen_ = false;
    // The window surface and the place of the picture on it as last laid out.
    SDL_Surface* laidOut_ = nullptr;
    int laidOutWidth_ = 0, laidOutHeight_ = 0;
    bool wholeWindowStale_ = true;
    SDL_Rect place_{};
    ScaleMap columns_, rows_;
};

}  // namespace quendolin
