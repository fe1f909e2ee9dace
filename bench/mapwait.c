// SPDX-License-Identifier: GPL-3.0-or-later
/* Starts a program and prints the milliseconds from exec to the first top-level window it maps,
   then, after a pause, its resident memory in KiB. Usage: mapwait SECONDS PROGRAM [ARGS...] */
#define _POSIX_C_SOURCE 200809L
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

// Times a program's start from outside, as an X client that listens on the root window. main
// selects the root's substructure events before it forks, then waits for a MapNotify and takes the
// time since the fork. The memory is read while the child still runs; only then is it ended and
// reaped.
static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// Gives -1 when the status file cannot be opened or has no VmRSS line, as for a child that has
// exited but is not yet reaped.
static long rss_kib(pid_t pid)
{
    char path[64], line[256];
    long kib = -1;
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    while (fgets(line, sizeof line, f))
        if (strncmp(line, "VmRSS:", 6) == 0)
            kib = strtol(line + 6, NULL, 10);
    fclose(f);
    return kib;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: mapwait SECONDS PROGRAM [ARGS...]\n");
        return 2;
    }
    const double pause = atof(argv[1]);
    xcb_connection_t *c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "no X display\n");
        return 2;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stderr);
        execvp(argv[2], argv + 2);
        // Reached only when execvp fails; _exit skips the stdio buffers copied from the parent.
        _exit(127);
    }
    double mapped = -1;
    xcb_generic_event_t *e;
    // A broken connection yields NULL and ends the loop with mapped still -1.
    while (mapped < 0 && (e = xcb_wait_for_event(c))) {
        // The top bit marks events sent by another client, so it is masked off.
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            xcb_map_notify_event_t *m = (xcb_map_notify_event_t *)e;
            if (!m->override_redirect)
                mapped = now_ms() - start;
        }
        free(e);
    }
    // A pause of 1.5 becomes 1 s and 500000000 ns.
    struct timespec ts = {(time_t)pause, (long)((pause - (long)pause) * 1e9)};
    nanosleep(&ts, NULL);
    printf("%.1f %ld\n", mapped, rss_kib(pid));
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    xcb_disconnect(c);
    return 0;
}
