/* Preloaded into the window suite by the window tests: appends the monotonic
   time (CLOCK_MONOTONIC seconds) of every picture sent to the window to the
   file that PRESENT_LOG names. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct SDL_Window SDL_Window;
typedef struct SDL_Rect SDL_Rect;

static void notePresent(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* name = getenv("PRESENT_LOG");
    FILE* file = name != NULL ? fopen(name, "a") : NULL;
    if (file == NULL) return;
    fprintf(file, "%.6f\n", (double)now.tv_sec + (double)now.tv_nsec / 1e9);
    fclose(file);
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    static int (*next)(SDL_Window*) = NULL;
    if (next == NULL) next = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    const int result = next(window);
    notePresent();
    return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static int (*next)(SDL_Window*, const SDL_Rect*, int) = NULL;
    if (next == NULL)
        next = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    const int result = next(window, rects, count);
    notePresent();
    return result;
}
