// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/window/sdl_picture.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "device/host.h"
#include "host/screen/frame_render.h"

namespace quendolin {

void ScaleMap::build(int length, int pictureLength) {
    source.resize(static_cast<std::size_t>(length));
    first.assign(static_cast<std::size_t>(pictureLength) + 1, length);
    for (int c = length - 1; c >= 0; --c) {
        const int p = static_cast<int>(static_cast<long long>(c) * pictureLength / length);
        source[static_cast<std::size_t>(c)] = p;
        first[static_cast<std::size_t>(p)] = c;
    }
    for (int p = pictureLength - 1; p >= 0; --p)
        first[static_cast<std::size_t>(p)] = std::min(first[static_cast<std::size_t>(p)],
                                                      first[static_cast<std::size_t>(p) + 1]);
    widest = 0;
    for (std::size_t p = 0; p < static_cast<std::size_t>(pictureLength); ++p)
        widest = std::max(widest, first[p + 1] - first[p]);
}

void ScaleMap::scaleRow(const std::uint32_t* from, std::uint32_t* to, int left, int right) const {
    const auto at = [this](int p) { return first[static_cast<std::size_t>(p)]; };
    if (widest == 2) {
        // Up to twice the picture's width (the window's usual size): each
        // pixel is written twice, and where it covers one column only
        // the next pixel's first write replaces the spare one.
        for (int p = left; p < right; ++p) {
            std::uint32_t* out = to + at(p);
            out[0] = out[1] = from[p];
        }
        std::fill(to + at(right), to + at(right + 1), from[right]);
        return;
    }
    for (int c = at(left); c < at(right + 1); ++c) to[c] = from[source[static_cast<std::size_t>(c)]];
}

WindowPicture::WindowPicture() {
    window_ = SDL_CreateWindow("Quendolin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) throw HostFailure(std::string("cannot open a window: ") + SDL_GetError());
    shown_ = std::make_unique_for_overwrite<std::uint32_t[]>(frameWidth * frameHeight);
    frame_ = std::make_unique_for_overwrite<std::uint32_t[]>(frameWidth * frameHeight);
    shownNumbers_ = std::make_unique_for_overwrite<std::uint8_t[]>(frameWidth * frameHeight);
    // The window surface needs no GPU: a scaled blit of the 640x350 frame.
    frameSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(shown_.get(), frameWidth, frameHeight, 32, frameWidth * 4,
                                                       SDL_PIXELFORMAT_RGB888);
    if (frameSurface_ == nullptr) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        throw HostFailure("cannot draw in the window: " + error);
    }
}

WindowPicture::~WindowPicture() {
    SDL_FreeSurface(frameSurface_);
    SDL_DestroyWindow(window_);
}

PicturePlace WindowPicture::place() const {
    return {static_cast<double>(place_.x), static_cast<double>(place_.y), static_cast<double>(place_.w),
            static_cast<double>(place_.h)};
}

void WindowPicture::toggleFullScreen() {
    fullScreen_ = !fullScreen_;
    SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void WindowPicture::present(const Display* display, const ChangedArea& changed) {
    takeChanges(display, changed);
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target != nullptr) presentOn(target);
}

void WindowPicture::takeChanges(const Display* display, const ChangedArea& changed) {
    blocks_.clear();
    const std::span<std::uint32_t> shown(shown_.get(), frameWidth * frameHeight);
    const std::span<std::uint8_t> numbers(shownNumbers_.get(), frameWidth * frameHeight);
    const bool graphics = display != nullptr && display->mode() == ScreenMode::graphics;
    std::array<std::uint32_t, 16> colours{};
    if (graphics) {
        for (int i = 0; i < 16; ++i) colours[static_cast<std::size_t>(i)] = egaRgb(display->paletteEntry(i));
    }
    if (graphics && shownCurrent_ && numbersCurrent_ && colours == shownColours_) {
        for (const PixelRect& area : changed.rects()) {
            const PixelRect block = renderChanges(*display, shown, numbers, area);
            if (!block.empty()) blocks_.push_back(block);
        }
        return;
    }
    numbersCurrent_ = graphics;
    if (graphics) {
        const auto pixels = display->pagePixels(display->shownPage());
        std::copy(pixels.begin(), pixels.end(), numbers.begin());
        shownColours_ = colours;
    }
    if (display == nullptr || !shownCurrent_) {
        if (display != nullptr) {
            renderFrame(*display, shown);
        } else {
            std::fill(shown.begin(), shown.end(), 0u);
        }
        shownCurrent_ = display != nullptr;
        blocks_.push_back(wholeScreen);
        return;
    }
    // Text pages and new colours: the picture rendered whole, then compared
    // with what was shown.
    renderFrame(*display, std::span<std::uint32_t>(frame_.get(), frameWidth * frameHeight));
    PixelRect block{frameWidth, frameHeight, -1, -1};
    for (int y = 0; y < frameHeight; ++y) {
        std::uint32_t* now = frame_.get() + y * frameWidth;
        std::uint32_t* before = shown_.get() + y * frameWidth;
        if (std::equal(now, now + frameWidth, before)) continue;
        int x1 = 0, x2 = frameWidth - 1;
        while (now[x1] == before[x1]) ++x1;
        while (now[x2] == before[x2]) --x2;
        std::copy(now + x1, now + x2 + 1, before + x1);
        block.left = std::min(block.left, x1);
        block.right = std::max(block.right, x2);
        block.top = std::min(block.top, y);
        block.bottom = y;
    }
    if (!block.empty()) blocks_.push_back(block);
}

void WindowPicture::layOut(SDL_Surface* target) {
    place_ = {0, 0, target->w, target->h};
    if (target->w * 3 > target->h * 4) {
        place_.w = target->h * 4 / 3;
        place_.x = (target->w - place_.w) / 2;
    } else {
        place_.h = target->w * 3 / 4;
        place_.y = (target->h - place_.h) / 2;
    }
    columns_.build(place_.w, frameWidth);
    rows_.build(place_.h, frameHeight);
    laidOut_ = target;
    laidOutWidth_ = target->w;
    laidOutHeight_ = target->h;
}

SDL_Rect WindowPicture::drawBlock(SDL_Surface* target, PixelRect block) const {
    const auto at = [](const std::vector<int>& first, int p) { return first[static_cast<std::size_t>(p)]; };
    const SDL_Rect drawn{place_.x + at(columns_.first, block.left), place_.y + at(rows_.first, block.top),
                         at(columns_.first, block.right + 1) - at(columns_.first, block.left),
                         at(rows_.first, block.bottom + 1) - at(rows_.first, block.top)};
    const int firstRow = drawn.y - place_.y, firstColumn = drawn.x - place_.x;
    auto windowRow = [&](int wy) {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                (place_.y + wy) * target->pitch) + place_.x;
    };
    for (int wy = firstRow; wy < firstRow + drawn.h; ++wy) {
        std::uint32_t* to = windowRow(wy);
        const int source = rows_.source[static_cast<std::size_t>(wy)];
        // A picture row shown on several window rows is scaled once.
        if (wy > firstRow && rows_.source[static_cast<std::size_t>(wy) - 1] == source) {
            std::memcpy(to + firstColumn, windowRow(wy - 1) + firstColumn,
                        static_cast<std::size_t>(drawn.w) * sizeof(std::uint32_t));
            continue;
        }
        columns_.scaleRow(shown_.get() + source * frameWidth, to, block.left, block.right);
    }
    return drawn;
}

void WindowPicture::presentOn(SDL_Surface* target) {
    const bool direct = target->format->BytesPerPixel == 4 && target->format->Rmask == 0xFF0000 &&
                        target->format->Gmask == 0x00FF00 && target->format->Bmask == 0x0000FF;
    const bool whole = wholeWindowStale_ || target != laidOut_ || target->w != laidOutWidth_ ||
                       target->h != laidOutHeight_ || !direct;
    if (whole) {
        layOut(target);
        clearBorders(target);
    }
    if (!direct) {
        SDL_BlitScaled(frameSurface_, nullptr, target, &place_);
        SDL_UpdateWindowSurface(window_);
        wholeWindowStale_ = true;
        return;
    }
    if (!whole && blocks_.empty()) return;
    // Only the blocks of picture pixels that changed go to the window.
    std::vector<SDL_Rect> drawn;
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    if (whole) {
        drawBlock(target, wholeScreen);
    } else {
        for (const PixelRect& block : blocks_) drawn.push_back(drawBlock(target, block));
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (whole) {
        SDL_UpdateWindowSurface(window_);
    } else {
        SDL_UpdateWindowSurfaceRects(window_, drawn.data(), static_cast<int>(drawn.size()));
    }
    wholeWindowStale_ = false;
}

// Black around the picture; the picture's own pixels are all written over,
// so they are not cleared first.
void WindowPicture::clearBorders(SDL_Surface* target) const {
    const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
    const SDL_Rect borders[] = {
        {0, 0, target->w, place_.y},                                                  // above
        {0, place_.y + place_.h, target->w, target->h - place_.y - place_.h},         // below
        {0, place_.y, place_.x, place_.h},                                            // left
        {place_.x + place_.w, place_.y, target->w - place_.x - place_.w, place_.h},   // right
    };
    for (const SDL_Rect& border : borders) {
        if (border.w > 0 && border.h > 0) SDL_FillRect(target, &border, black);
    }
}

}  // namespace quendolin
