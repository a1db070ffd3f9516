/* LD_PRELOAD shim: writes the time of every buffer swap (CLOCK_MONOTONIC,
   nanoseconds, one per line) to the file named by SWAP_TIMES. The first line
   is the time the process was loaded, so first-frame time is line 2 - line 1.
   The file is opened at the first swap, so wrappers that never swap (timeout,
   env, shell scripts) leave it alone.
   Wraps glXSwapBuffers, eglSwapBuffers and SDL_GL_SwapWindow; the real call
   is found with dlsym(RTLD_NEXT). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* out;
static __thread int inside; /* SDL's swap calls glX/egl's: count it once */

static long long now_ns(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static long long loaded;

__attribute__((constructor)) static void note_load(void)
{
    loaded = now_ns();
}

static void stamp(void)
{
    if (!out) {
        const char* path = getenv("SWAP_TIMES");
        if (!path || !*path || !(out = fopen(path, "w")))
            return;
        fprintf(out, "%lld\n", loaded);
    }
    if (!inside) {
        fprintf(out, "%lld\n", now_ns());
        fflush(out);
    }
}

typedef void* Ptr;

/* Runs the real swap, then stamps once for the outermost wrapped call. */
#define BEGIN_SWAP() int outer = !inside; inside = 1
#define END_SWAP()  if (outer) { inside = 0; stamp(); }

void glXSwapBuffers(Ptr dpy, unsigned long drawable)
{
    static void (*real)(Ptr, unsigned long);
    if (!real)
        real = (void (*)(Ptr, unsigned long))dlsym(RTLD_NEXT, "glXSwapBuffers");
    BEGIN_SWAP();
    real(dpy, drawable);
    END_SWAP();
}

unsigned eglSwapBuffers(Ptr dpy, Ptr surface)
{
    static unsigned (*real)(Ptr, Ptr);
    if (!real)
        real = (unsigned (*)(Ptr, Ptr))dlsym(RTLD_NEXT, "eglSwapBuffers");
    BEGIN_SWAP();
    unsigned r = real(dpy, surface);
    END_SWAP();
    return r;
}

void SDL_GL_SwapWindow(Ptr window)
{
    static void (*real)(Ptr);
    if (!real)
        real = (void (*)(Ptr))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    BEGIN_SWAP();
    real(window);
    END_SWAP();
}
