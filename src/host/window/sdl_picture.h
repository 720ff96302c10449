// SPDX-License-Identifier: GPL-3.0-or-later
// The window and the picture in it: the 640x350 frame at 4:3, as large as
// the window allows, black around it. Only what changed since the last
// present goes to the window.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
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

    // Shows the display's shown page (black before anything was drawn);
    // `changed` is where it may differ from the picture last presented.
    void present(const Display* display, const ChangedArea& changed);
    // The window was uncovered or resized: the next present draws it all.
    void invalidate() { wholeWindowStale_ = true; }
    void toggleFullScreen();
    // Where the picture stands in the window, as last laid out.
    PicturePlace place() const;
    SDL_Window* window() const { return window_; }

private:
    void layOut(SDL_Surface* target);
    // Brings shown_ up to the display's picture, noting in blocks_ the
    // rectangles of picture pixels that changed.
    void takeChanges(const Display* display, const ChangedArea& changed);
    void presentOn(SDL_Surface* target);
    // Scales the picture's pixels within `block` onto the window; returns
    // the window's rectangle they cover.
    SDL_Rect drawBlock(SDL_Surface* target, PixelRect block) const;
    void clearBorders(SDL_Surface* target) const;

    SDL_Window* window_ = nullptr;
    SDL_Surface* frameSurface_ = nullptr;
    // The picture on the window, and the whole picture rendered afresh
    // where a change of mode or colours calls for it (a graphics picture
    // is brought up to date within its changed area alone, in shown_
    // itself). Made once the window is open and not cleared: SDL's start-up
    // forks a helper, after which every page the process had written is
    // copied again at its next write.
    std::unique_ptr<std::uint32_t[]> shown_, frame_;
    // Whether shown_ holds the display's picture as last presented.
    bool shownCurrent_ = false;
    // The graphics page's colour numbers as last presented, and the palette
    // then: while it stays, a change shows in the numbers alone, a quarter
    // of the memory to look through.
    std::unique_ptr<std::uint8_t[]> shownNumbers_;
    std::array<std::uint32_t, 16> shownColours_{};
    bool numbersCurrent_ = false;
    std::vector<PixelRect> blocks_;
    bool fullScreen_ = false;
    // The window surface and the place of the picture on it as last laid out.
    SDL_Surface* laidOut_ = nullptr;
    int laidOutWidth_ = 0, laidOutHeight_ = 0;
    bool wholeWindowStale_ = true;
    SDL_Rect place_{};
    ScaleMap columns_, rows_;
};

}  // namespace quendolin
