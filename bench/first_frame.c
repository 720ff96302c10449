/* Preloaded into a window program: writes the monotonic time of its first
   picture sent to the window (seconds, CLOCK_MONOTONIC) to the file that
   FIRST_FRAME_FILE names. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static void noteFirstFrame(void) {
    static int noted = 0;
    if (noted) return;
    noted = 1;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* name = getenv("FIRST_FRAME_FILE");
    FILE* file = name != NULL ? fopen(name, "w") : NULL;
    if (file == NULL) return;
    fprintf(file, "%.6f\n", (double)now.tv_sec + (double)now.tv_nsec / 1e9);
    fclose(file);
}

typedef struct SDL_Window SDL_Window;
typedef struct SDL_Rect SDL_Rect;

int SDL_UpdateWindowSurface(SDL_Window* window) {
    static int (*next)(SDL_Window*) = NULL;
    if (next == NULL) next = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    const int result = next(window);
    noteFirstFrame();
    return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static int (*next)(SDL_Window*, const SDL_Rect*, int) = NULL;
    if (next == NULL)
        next = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    const int result = next(window, rects, count);
    noteFirstFrame();
    return result;
}
