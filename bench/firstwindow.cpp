// Launches a program on the X server of $DISPLAY and says when its first window was mapped and how
// much memory it held by then and some time later:
//   firstwindow HOLD-MS PROGRAM [ARGS...]
// prints "MS-TO-WINDOW CPU-MS-TO-WINDOW PEAK-KB", then ends the program. The time runs from just
// before exec to the server's MapNotify for a window of the program's process (_NET_WM_PID), so
// it waits on the event itself rather than polling for it; CPU-MS is the program's processor time
// by then (every thread), which a busy machine disturbs less than the wall clock. PEAK-KB is the
// program's peak resident memory (VmHWM) HOLD-MS after the window was mapped.
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <thread>

namespace {

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The processor time of every thread of `pid` so far, from the scheduler's nanosecond counts.
double cpuMs(pid_t pid)
{
    double ns = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* dir = opendir(tasks.c_str())) {
        while (const dirent* e = readdir(dir)) {
            if (e->d_name[0] == '.')
                continue;
            std::ifstream stat(tasks + "/" + e->d_name + "/schedstat");
            double running = 0;
            if (stat >> running)
                ns += running;
        }
        closedir(dir);
    }
    return ns / 1e6;
}

long peakKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long kb = -1;
    while (status >> key)
        if (key == "VmHWM:" && status >> kb)
            break;
    return kb;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

pid_t windowPid(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netWmPid)
{
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    pid_t pid = 0;
    if (r && xcb_get_property_value_length(r) == 4)
        pid = static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(r)));
    std::free(r);
    return pid;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: firstwindow HOLD-MS PROGRAM [ARGS...]\n");
        return 2;
    }
    const int holdMs = std::atoi(argv[1]);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "firstwindow: no X server at $DISPLAY\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Without a window manager every top-level window is a child of the root, so its map is seen
    // here; a window manager would reparent it first and then map it as well.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netWmPid = atom(c, "_NET_WM_PID");
    xcb_flush(c);

    const double start = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        // The program says nothing into the figures.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double mappedMs = -1, cpu = -1;
    pollfd server{xcb_get_file_descriptor(c), POLLIN, 0};
    // Waits on the server, looking now and then whether the program ended without a window.
    while (mappedMs < 0 && nowMs() - start < 60000 && waitpid(child, nullptr, WNOHANG) == 0) {
        poll(&server, 1, 50);
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const xcb_window_t w = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(e)->window : 0;
            std::free(e);
            if (!mapped)
                continue;
            const double at = nowMs();
            const double used = cpuMs(child);
            if (mappedMs < 0 && windowPid(c, w, netWmPid) == child) {
                mappedMs = at - start;
                cpu = used;
            }
        }
        if (xcb_connection_has_error(c))
            break;
    }
    long kb = -1;
    if (mappedMs >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        kb = peakKb(child);
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    xcb_disconnect(c);
    if (mappedMs < 0) {
        std::fprintf(stderr, "firstwindow: %s mapped no window\n", argv[2]);
        return 1;
    }
    std::printf("%.1f %.1f %ld\n", mappedMs, cpu, kb);
    return 0;
}
