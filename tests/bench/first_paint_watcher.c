/*
 * first_paint_watcher: starts a program on the X display named by DISPLAY and reports how many
 * milliseconds pass from just before its start to the first drawing into its first top-level
 * window, then ends the program.
 *
 *   first_paint_watcher [-t TIMEOUT_MS] PROGRAM [ARGUMENT...]
 *
 * How: before starting the program the watcher asks for SubstructureNotify on the root window, so
 * it hears of every top-level window that is mapped. For the first one that belongs to the program
 * (not override-redirect, and carrying the program's process id in _NET_WM_PID when the window
 * has that property) it creates DAMAGE objects on that window and the windows inside it, and the
 * first DamageNotify that reports drawing (not an object's own report of the area it starts
 * with) is the first content the program painted. The server's own background fill at map time
 * happens before the DAMAGE objects exist and does not count; nor does drawing into windows the
 * program creates inside its window after mapping it (a toolkit that draws only there would run
 * into the time-out rather than give a wrong figure).
 *
 * Output: one line on standard output, the milliseconds with one decimal. Exit status 0 on a
 * measurement, 2 when nothing was painted within the time-out (30 s unless -t says otherwise),
 * 3 when the program ended before painting, 1 on any other failure. The program runs in a process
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

/* Ends the program's whole process group: a program may start helper processes of its own. */
static void end_child(void)
{
    if (child <= 0 || child_reaped) {
        return;
    }
    kill(-child, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(child, NULL, WNOHANG) == child) {
            child_reaped = 1;
            break;
        }
        struct timespec pause = {0, 20 * 1000 * 1000};
        nanosleep(&pause, NULL);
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

/* Creates a DAMAGE object on the window and on each window inside it: a program may draw into
 * child windows only. The windows are listed first so that the creations go out together. A new
 * DAMAGE object at once reports the whole visible area it starts with; those reports carry the
 * sequence number of their creating request. Returns the sequence number of a request sent behind
 * all the creations: drawing reported with that number or a later one is real. */
static uint32_t watch_window_tree(xcb_connection_t* connection, xcb_window_t top)
{
    enum { most = 4096 };
    static xcb_window_t windows[most];
    size_t count = 0;
    windows[count++] = top;
    for (size_t next = 0; next < count; ++next) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, windows[next]), NULL);
        if (tree == NULL) {
            continue;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree);
        int length = xcb_query_tree_children_length(tree);
        for (int i = 0; i < length && count < most; ++i) {
            windows[count++] = children[i];
        }
        free(tree);
    }
    for (size_t i = 0; i < count; ++i) {
        xcb_damage_create(connection, xcb_generate_id(connection), windows[i], XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    }
    uint32_t end = xcb_get_input_focus(connection).sequence;
    xcb_discard_reply(connection, end);
    xcb_flush(connection);
    return end;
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

    double t0 = now_ms();
    child = fork();
    if (child < 0) {
        perror("first_paint_watcher: fork");
        return 1;
    }
    if (child == 0) {
        setpgid(0, 0);
        execvp(argv[first], argv + first);
        perror("first_paint_watcher: exec");
        _exit(127);
    }
    setpgid(child, child);

    xcb_window_t watched = XCB_WINDOW_NONE;
    uint32_t creation_end = 0;
    int status = 2;
    double painted_at = 0.0;
    struct pollfd ready = {xcb_get_file_descriptor(connection), POLLIN, 0};
    while (status == 2) {
        xcb_generic_event_t* event;
        while (status == 2 && (event = xcb_poll_for_event(connection)) != NULL) {
            uint8_t type = event->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY && watched == XCB_WINDOW_NONE) {
                xcb_map_notify_event_t* map = (xcb_map_notify_event_t*)event;
                if (map->event == root && !map->override_redirect
                    && belongs_to_child(connection, map->window, pid_atom)) {
                    watched = map->window;
                    creation_end = watch_window_tree(connection, watched);
                    xcb_flush(connection);
                }
            } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY && watched != XCB_WINDOW_NONE) {
                /* Every DAMAGE object of this connection watches a window of the program. */
                if (event->full_sequence >= creation_end) {
                    painted_at = now_ms();
                    status = 0;
                }
            }
            free(event);
        }
        if (status != 2) {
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
