/*
 * Implements the desktop helpers. Program forks and execs the built binary, waits for its named
 * window and kills it if it is still running at the end, while the free functions send input
 * through xdotool, grab the screen with the import command and read pixels. XConnection opens the
 * display and installs a handler that counts failed X requests in failedRequests instead of ending
 * the process, and viewable and focusWindow reset that count before their requests and read it
 * afterwards. Every wait goes through eventually against a deadline. screenshot takes the screen
 * as settled when two grabs 100 ms apart are identical, and screenWhen repeats that until a
 * predicate holds.
 */
#include "Desktop.hpp"

#include <X11/Xlib.h>

#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Returns std::system's raw status, so only 0 means the command succeeded.
int sh(const std::string& command)
{
    return std::system(command.c_str());
}

namespace {
int failedRequests = 0;
// Counted instead of going to Xlib's default handler, which ends the process; the return value is
// not used.
int countFailure(Display*, XErrorEvent*)
{
    ++failedRequests;
    return 0;
}

// A connection to the display on which a failed request is counted, not fatal.
struct XConnection {
    // The handler is set for the whole process, not only for this display.
    XConnection() : display(XOpenDisplay(nullptr)) { XSetErrorHandler(countFailure); }
    ~XConnection()
    {
        if (display)
            XCloseDisplay(display);
    }
    // Null when no display could be opened; the destructor checks for that.
    Display* display;
};

bool viewable(Display* display, Window window)
{
    XWindowAttributes attributes{};
    failedRequests = 0;
    // A window that has gone away fails the request through the handler, so both the return value
    // and the count are checked.
    const bool known = XGetWindowAttributes(display, window, &attributes) != 0;
    return known && failedRequests == 0 && attributes.map_state == IsViewable;
}

// Whether the keyboard goes to the window or to one inside it.
bool hasFocus(Display* display, Window window)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // Climbs from the focused window through its parents until it meets the target or reaches 0 or
    // 1, X's None and PointerRoot focus values.
    while (focus > 1 && focus != window) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, focus, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        focus = parent;
    }
    return focus == window;
}

bool sameImage(const sf::Image& a, const sf::Image& b)
{
    // Four bytes per pixel, counted from a's size; the size comparison runs first, so memcmp only
    // reads buffers of equal size.
    const std::size_t bytes = 4u * a.getSize().x * a.getSize().y;
    return a.getSize() == b.getSize() && std::memcmp(a.getPixelsPtr(), b.getPixelsPtr(), bytes) == 0;
}

sf::Image grab()
{
    sf::Image image;
    // Up to five tries, since a grab can fail; if all fail the image is left empty.
    for (int attempt = 0; attempt < 5; ++attempt)
        if (sh("import -window root shot.png 2>/dev/null") == 0 && image.loadFromFile("shot.png"))
            break;
    return image;
}
} // namespace

void Program::start()
{
    // Up to three launches one second apart; a launch that finds no window has already killed its
    // child.
    for (int attempt = 0; attempt < 3 && !launch(); ++attempt)
        std::this_thread::sleep_for(1s);
    ASSERT_TRUE(running()) << "the program did not show its window";
    const std::string id = windowNamed("^Quillmere$");
    XConnection x;
    // xdotool prints the window as a decimal number, which stoul turns into the X window id.
    ASSERT_TRUE(eventually([&] { return viewable(x.display, std::stoul(id)); })) << "the window is not viewable";
    screenWhen(dimmed); // drawn: the file list over the window
}

bool Program::launch()
{
    child = fork();
    if (child == 0) {
        execl(QUILLMERE_BINARY, QUILLMERE_BINARY, static_cast<char*>(nullptr));
        // _exit ends the child after a failed exec without running the exit handlers it copied
        // from the test process.
        _exit(127);
    }
    // Waits up to 20 seconds for a window with exactly this name.
    if (eventually([] { return sh("xdotool search --name '^Quillmere$' >/dev/null 2>&1") == 0; }, 20s))
        return true;
    kill();
    return false;
}

bool Program::running()
{
    int status = 0;
    // WNOHANG gives 0 while the child runs; once it has ended the call reaps it, and later calls
    // fail, so it counts as not running.
    return child > 0 && waitpid(child, &status, WNOHANG) == 0;
}

bool Program::ended()
{
    return eventually([this] { return !running(); });
}

void Program::kill()
{
    if (child <= 0)
        return;
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // Reaped above so no zombie stays; -1 tells later calls there is nothing left to kill.
    child = -1;
}

std::string Program::window()
{
    std::string id;
    eventually([&] {
        // Takes only the first window xdotool lists for the process.
        FILE* search = popen(("xdotool search --pid " + std::to_string(child) + " 2>/dev/null | head -1").c_str(), "r");
        char line[64] = {};
        id = fgets(line, sizeof line, search) ? std::string(line, strcspn(line, "\n")) : std::string();
        pclose(search);
        return !id.empty();
    });
    return id;
}

Program::~Program()
{
    if (running())
        kill();
}

// What the window manager does when the user closes the window.
void requestClose()
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    FILE* search = popen("xdotool search --name '^Quillmere$' | head -1", "r");
    unsigned long window = 0;
    ASSERT_EQ(fscanf(search, "%lu", &window), 1);
    pclose(search);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // data.l[0] names the protocol invoked, the delete-window atom, and format 32 makes the data
    // fields longs.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
}

void clickAt(int x, int y) { sh("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"); }
// The text goes between single quotes for the shell, so it must not contain one itself.
void typeText(const std::string& text) { sh("xdotool type --delay 40 '" + text + "'"); }
void keys(const std::string& names) { sh("xdotool key --delay 80 " + names); }

// The id of the first window whose name matches, or "" after the wait.
std::string windowNamed(const std::string& pattern, std::chrono::milliseconds limit)
{
    std::string id;
    eventually([&] {
        FILE* search = popen(("xdotool search --name '" + pattern + "' 2>/dev/null | head -1").c_str(), "r");
        char line[64] = {};
        id = fgets(line, sizeof line, search) ? std::string(line, strcspn(line, "\n")) : std::string();
        pclose(search);
        return !id.empty();
    }, limit);
    return id;
}

void focusWindow(const std::string& id)
{
    ASSERT_FALSE(id.empty()) << "no window to focus";
    XConnection x;
    const Window window = std::stoul(id);
    ASSERT_TRUE(eventually([&] { return viewable(x.display, window); })) << "window " << id << " never became viewable";
    // Each round sets the focus and syncs, so a failed request is counted before the check, and it
    // retries until the keyboard lands on the window or a window inside it.
    ASSERT_TRUE(eventually([&] {
        failedRequests = 0;
        XSetInputFocus(x.display, window, RevertToParent, CurrentTime);
        XSync(x.display, False);
        return failedRequests == 0 && hasFocus(x.display, window);
    })) << "window " << id << " did not take the keyboard";
}

// Control and a key, as fast as xdotool sends them.
void controlKey(const std::string& key, const std::string& window)
{
    focusWindow(window.empty() ? windowNamed("^Quillmere$") : window);
    sh("xdotool key ctrl+" + key);
}

// True when any pixel in a fixed rectangle has red above 200.
bool unsavedLabelShown(const sf::Image& image)
{
    for (unsigned x = 1650; x < 1740; ++x)
        for (unsigned y = 100; y < 125; ++y)
            if (image.getPixel(x, y).r > 200)
                return true;
    return false;
}

// Two shots a tenth of a second apart that agree: the program has drawn what it was sent.
sf::Image screenshot()
{
    sf::Image last = grab();
    const auto end = std::chrono::steady_clock::now() + 10s;
    // Each new grab is compared with the one before it, for up to ten seconds.
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(100ms);
        sf::Image next = grab();
        if (sameImage(last, next))
            return next;
        last = next;
    }
    ADD_FAILURE() << "the screen never stopped changing";
    return last;
}

sf::Image screenWhen(const std::function<bool(const sf::Image&)>& shows, std::chrono::milliseconds limit)
{
    sf::Image image;
    // image keeps the last settled shot, so the caller gets it even when the wait fails.
    if (eventually([&] { return shows(image = screenshot()); }, limit))
        return image;
    ADD_FAILURE() << "the screen never showed what was awaited";
    return image;
}

bool differ(const sf::Image& a, const sf::Image& b)
{
    return !sameImage(a, b);
}

// Behind a dialog the window's colour (20, 20, 40) is dimmed towards grey.
bool dimmed(const sf::Image& image)
{
    const sf::Color corner = image.getPixel(1900, 970);
    return image.getSize().x > 1900 && corner != sf::Color(20, 20, 40) && corner.r > 40;
}

bool inkIn(const sf::Image& image, unsigned left, unsigned top, unsigned width, unsigned height)
{
    // Ink is any pixel in the rectangle whose red is below 90.
    for (unsigned x = left; x < left + width; ++x)
        for (unsigned y = top; y < top + height; ++y)
            if (image.getPixel(x, y).r < 90)
                return true;
    return false;
}

void DesktopTest::TearDown()
{
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
}

// Fills in the desktop's save dialog: a filter other than the first, then the path.
void answerSaveDialog(const std::string& path, int filter)
{
    const std::string dialog = windowNamed("Export script");
    ASSERT_FALSE(dialog.empty()) << "the save dialog did not open";
    focusWindow(dialog);
    // The first filter is already chosen. For any other, the menu is opened and each click waits
    // for the screen to change before the next one.
    if (filter != ExportFilter::pdfLetter) {
        const sf::Image closed = screenshot();
        clickAt(962, 752); // the filter menu at the dialog's foot
        const sf::Image menu = screenWhen([&](const sf::Image& now) { return differ(now, closed); });
        // Entry n sits at y 755 + 29 × (n − 1), so filter 2 is clicked at y 784.
        clickAt(950, 755 + 29 * (filter - 1)); // its entries, 29 pixels apart
        screenWhen([&](const sf::Image& now) { return differ(now, menu); });
        focusWindow(dialog);
        clickAt(500, 26); // the name field
    }
    // Control+A selects the field's current name so that the typed path replaces it.
    keys("ctrl+a");
    typeText(path);
    keys("Return");
    // The dialog is gone once a 100 ms search for its name finds nothing.
    ASSERT_TRUE(eventually([] { return windowNamed("Export script", 100ms).empty(); }));
}
