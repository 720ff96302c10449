/* The yardstick for the window's idle figures: an SDL2 program that shows a
   640x350 window and changes one 131x81 block of it four times a second,
   presenting only that block, and otherwise sleeps in SDL's event wait. */
#include <SDL.h>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_getenv("SDL_VIDEODRIVER") == NULL) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Quendolin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 350, 0);
    if (window == NULL) return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == NULL) return 1;
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
    const SDL_Rect block = {254, 134, 131, 81};
    Uint64 next = SDL_GetTicks64() + 250;
    int step = 0;
    for (;;) {
        const Uint64 now = SDL_GetTicks64();
        if (now >= next) {
            surface = SDL_GetWindowSurface(window);
            if (surface == NULL) return 1;
            ++step;
            SDL_FillRect(surface, &block, SDL_MapRGB(surface->format, step & 1 ? 0xAA : 0, 0x55, 0));
            SDL_UpdateWindowSurfaceRects(window, &block, 1);
            next += 250;
            continue;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, (int)(next - now)) == 1 && event.type == SDL_QUIT) break;
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
