/*
 * first_paint_watcher: starts a program on the X display named by DISPLAY and reports how many
 * milliseconds pass from just before its start to the first drawing into its first top-level
 * window, then ends the program.
 *
 *   first_paint_watcher [-t TIMEOUT_MS] PROGRAM [ARGUMENT...]
 *
 * How: before starting the program the watcher creates a DAMAGE object on the root window, which
 * hears of drawing anywhere on the screen, and asks for SubstructureNotify on the root window, so
 * it hears of every top-level window that is mapped. The first such window that belongs to the
 * program (not override-redirect, and carrying the program's process id in _NET_WM_PID when the
 * window has that property) is the program's window; the first drawing reported after its map
 * that touches its area is its first painted content. Everything is in place before the program
 * starts, so no drawing can slip past. A window with a server-drawn background counts from that
 * fill, which the server makes while mapping it; a window without one (as toolkits that draw
 * everything themselves create them) counts from the program's own first frame.
 *
 * Output: one line on standard output, the milliseconds with one decimal. Exit status 0 on a
 * measurement, 2 when nothing was painted within the time-out (30 s unless -t says otherwise),
 * 3 when the program ended before painting, 1 on any other failure or when the watcher is
 * interrupted. The program's own standard output goes to standard error. It runs in a process
 * group of its own, which is ended (TERM, then KILL) before the watcher exits.
 */
#define _POSIX_C_SOURCE 200809L

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec * 1000.0 + (double)ts.tv_nsec / 1.0e6;
}

static pid_t child = -1;
static int child_reaped = 0;
static volatile sig_atomic_t stop_requested = 0;

static void request_stop(int signal_number)
{
    (void)signal_number;
    stop_requested = 1;
}

/* Ends the program's whole process group: a program may start helper processes of its own. */
static void end_child(void)
{
    if (child <= 0) {
        return;
    }
    if (!child_reaped) {
        kill(-child, SIGTERM);
        for (int i = 0; i < 50 && !child_reaped; ++i) {
            if (waitpid(child, NULL, WNOHANG) == child) {
                child_reaped = 1;
                break;
            }
            struct timespec pause = {0, 20 * 1000 * 1000};
            nanosleep(&pause, NULL);
        }
    }
    kill(-child, SIGKILL);
    if (!child_reaped) {
        waitpid(child, NULL, 0);
        child_reaped = 1;
    }
}

static xcb_atom_t intern_atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return atom;
}

/* Whether a freshly mapped top-level window is one the program shows as a window of its own. */
static int belongs_to_child(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pid_atom)
{
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), NULL);
    if (attributes == NULL) {
        return 0; /* already gone */
    }
    int override_redirect = attributes->override_redirect;
    free(attributes);
    if (override_redirect) {
        return 0; /* tool-tips and pop-up menus are not the window */
    }
    if (pid_atom == XCB_ATOM_NONE) {
        return 1;
    }
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, pid_atom, XCB_ATOM_CARDINAL, 0, 1), NULL);
    int mine = 1;
    if (property != NULL && property->format == 32 && xcb_get_property_value_length(property) >= 4) {
        uint32_t pid = *(const uint32_t*)xcb_get_property_value(property);
        mine = (pid_t)pid == child;
    }
    free(property);
    return mine;
}

/* The area of a top-level window on the screen, border included. */
static xcb_rectangle_t window_area(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_rectangle_t area = {0, 0, 0, 0};
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), NULL);
    if (geometry != NULL) {
        area.x = geometry->x;
        area.y = geometry->y;
        area.width = (uint16_t)(geometry->width + 2 * geometry->border_width);
        area.height = (uint16_t)(geometry->height + 2 * geometry->border_width);
        free(geometry);
    }
    return area;
}

static int overlaps(xcb_rectangle_t a, xcb_rectangle_t b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

int main(int argc, char** argv)
{
    long timeout_ms = 30000;
    int first = 1;
    if (argc > 2 && strcmp(argv[1], "-t") == 0) {
        timeout_ms = strtol(argv[2], NULL, 10);
        first = 3;
    }
    if (first >= argc || timeout_ms <= 0) {
        fprintf(stderr, "usage: %s [-t TIMEOUT_MS] PROGRAM [ARGUMENT...]\n", argv[0]);
        return 1;
    }

    int screen_number = 0;
    xcb_connection_t* connection = xcb_connect(NULL, &screen_number);
    if (xcb_connection_has_error(connection)) {
        fprintf(stderr, "first_paint_watcher: cannot open the display\n");
        return 1;
    }
    fcntl(xcb_get_file_descriptor(connection), F_SETFD, FD_CLOEXEC);

    xcb_damage_query_version_reply_t* version = xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), NULL);
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (version == NULL || damage == NULL || !damage->present) {
        fprintf(stderr, "first_paint_watcher: the display has no DAMAGE extension\n");
        return 1;
    }
    free(version);

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen_number; ++i) {
        xcb_screen_next(&screens);
    }
    xcb_window_t root = screens.data->root;
    xcb_atom_t pid_atom = intern_atom(connection, "_NET_WM_PID");

    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t selected = xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_generic_error_t* error = xcb_request_check(connection, selected); /* also a round trip */
    if (error != NULL) {
        fprintf(stderr, "first_paint_watcher: cannot watch the root window\n");
        free(error);
        return 1;
    }
    /* Reports every change of the screen as it happens; its first report, of the whole screen,
     * comes before any window of the program is mapped and is ignored with everything else
     * that happens before. */
    xcb_damage_create(connection, xcb_generate_id(connection), root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_discard_reply(connection, xcb_get_input_focus(connection).sequence);
    xcb_flush(connection);

    /* The program has a process group of its own and does not hear an interrupt meant for the
     * watcher; the watcher ends it instead. */
    struct sigaction stop;
    memset(&stop, 0, sizeof stop);
    stop.sa_handler = request_stop;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, NULL);
    sigaction(SIGTERM, &stop, NULL);
    sigaction(SIGHUP, &stop, NULL);

    double t0 = now_ms();
    child = fork();
    if (child < 0) {
        perror("first_paint_watcher: fork");
        return 1;
    }
    if (child == 0) {
        setpgid(0, 0);
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        /* Standard output carries the measurement only. */
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[first], argv + first);
        perror("first_paint_watcher: exec");
        _exit(127);
    }
    setpgid(child, child);

    xcb_window_t watched = XCB_WINDOW_NONE;
    xcb_rectangle_t watched_area = {0, 0, 0, 0};
    int status = 2;
    double painted_at = 0.0;
    struct pollfd ready = {xcb_get_file_descriptor(connection), POLLIN, 0};
    while (status == 2) {
        xcb_generic_event_t* event;
        /* Events stay in the order the server made them: the map of a window comes before the
         * drawing into it, also while the round trips below wait for their replies. */
        while (status == 2 && (event = xcb_poll_for_event(connection)) != NULL) {
            uint8_t type = event->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY && watched == XCB_WINDOW_NONE) {
                xcb_map_notify_event_t* map = (xcb_map_notify_event_t*)event;
                if (map->event == root && !map->override_redirect
                    && belongs_to_child(connection, map->window, pid_atom)) {
                    watched = map->window;
                    watched_area = window_area(connection, watched);
                }
            } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY && watched != XCB_WINDOW_NONE) {
                xcb_damage_notify_event_t* notify = (xcb_damage_notify_event_t*)event;
                if (overlaps(notify->area, watched_area)) {
                    painted_at = now_ms();
                    status = 0;
                }
            }
            free(event);
        }
        if (status != 2) {
            break;
        }
        if (stop_requested) {
            fprintf(stderr, "first_paint_watcher: stopped\n");
            status = 1;
            break;
        }
        if (xcb_connection_has_error(connection)) {
            fprintf(stderr, "first_paint_watcher: lost the display\n");
            status = 1;
            break;
        }
        if (waitpid(child, NULL, WNOHANG) == child) {
            child_reaped = 1;
            fprintf(stderr, "first_paint_watcher: the program ended before painting a window\n");
            status = 3;
            break;
        }
        double left = (t0 + (double)timeout_ms) - now_ms();
        if (left <= 0) {
            fprintf(stderr, "first_paint_watcher: no window painted within %ld ms\n", timeout_ms);
            break;
        }
        /* Wake for X events at once; look at the child now and then. */
        int wait_ms = left < 20.0 ? (int)left + 1 : 20;
        if (poll(&ready, 1, wait_ms) < 0 && errno != EINTR) {
            perror("first_paint_watcher: poll");
            status = 1;
        }
    }

    end_child();
    xcb_disconnect(connection);
    if (status == 0) {
        printf("%.1f\n", painted_at - t0);
    }
    return status;
}
