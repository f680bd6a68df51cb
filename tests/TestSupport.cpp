/*
 * Shared helpers for the tests. They read sample screenplays, build styled paragraphs from a small
 * tag notation, capture frames, build SFML events, make folders unwritable and writable again, and
 * produce a one-page PDF. FakeDesktop supplies a Platform whose callbacks record what they are
 * asked and return preset answers, and its print callback rasterises each page to see which pages
 * hold ink. AppTest gives each test a scratch folder and an App built on that fake platform, plus
 * input helpers that feed events through send.
 */
#include "TestSupport.hpp"

#include "files/TextCodec.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <cairo.h>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

std::optional<std::string> sampleScreenplay(const std::string& fileName)
{
    const fs::path path = fs::path(QUILLMERE_SCREENPLAYS) / fileName;
    std::error_code error;
    // The error_code overload reports a missing or unreadable path as false instead of throwing,
    // so either case simply yields no sample.
    if (!fs::is_regular_file(path, error))
        return std::nullopt;
    return readBytes(path);
}

Script sampleLines(const std::string& fileName)
{
    Script script;
    // A missing sample reads as empty text, which gives an empty script.
    std::istringstream in(sampleScreenplay(fileName).value_or(std::string()));
    std::string line;
    // Non-empty lines alternate Directorial and Speech by their position among the kept
    // paragraphs, so the first is Directorial.
    while (std::getline(in, line))
        if (!line.empty())
            script.paragraphs.push_back({script.paragraphs.size() % 2 ? Speech : Directorial, singleLine(fromUtf8(line))});
    return script;
}

// Builds a paragraph from tagged text. A leading "↳" sets continues, a trailing " ^" sets dual,
// and <b> <i> <u> <n> <x> with their closing forms turn style bits on and off. Every other
// character is inserted with the current style. Example: U"a<b>b</b>c" gives a plain "a", a bold
// "b" and a plain "c". A "<" that starts no known tag is kept as text.
Paragraph marked(DivType kind, const char32_t* text)
{
    std::u32string marks(text);
    Paragraph paragraph{kind, sf::String()};
    if (!marks.empty() && marks[0] == U'\u21B3') { // "↳": it goes on the paragraph before
        paragraph.continues = true;
        marks.erase(0, 1);
    }
    if (marks.size() >= 2 && marks.compare(marks.size() - 2, 2, U" ^") == 0) {
        paragraph.dual = true;
        marks.resize(marks.size() - 2);
    }
    std::uint8_t style = Plain;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        static const std::pair<const char32_t*, std::uint8_t> tags[] = {{U"b>", Bold}, {U"i>", Italic}, {U"u>", Underline}, {U"n>", Noted}, {U"x>", Boned}};
        bool tag = false;
        for (const auto& [name, bit] : tags) {
            const bool closing = marks.compare(i, 2, U"</") == 0 && marks.compare(i + 2, 2, name) == 0;
            if (closing || (marks[i] == '<' && marks.compare(i + 1, 2, name) == 0)) {
                style = static_cast<std::uint8_t>(closing ? style & ~bit : style | bit);
                // The loop's own increment skips the last character, so an opening tag of 3
                // characters advances by 2 here and a closing tag of 4 advances by 3.
                i += closing ? 3 : 2;
                tag = true;
                break;
            }
        }
        if (!tag)
            insertText(paragraph, paragraph.text.getSize(), sf::String(static_cast<sf::Uint32>(marks[i])), style);
    }
    return paragraph;
}

sf::Image captureFrame(App& app)
{
    sf::Texture texture;
    texture.create(app.window().getSize().x, app.window().getSize().y);
    // Copies the window's current contents, so the caller renders first.
    texture.update(app.window());
    return texture.copyToImage();
}

namespace ev {
sf::Event keyPressed(sf::Keyboard::Key key)
{
    // Value-initialised so that every field the event does not set is zero.
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = key;
    return event;
}

sf::Event keyReleased(sf::Keyboard::Key key)
{
    sf::Event event = keyPressed(key);
    event.type = sf::Event::KeyReleased;
    return event;
}

sf::Event textEntered(sf::Uint32 code)
{
    sf::Event event{};
    event.type = sf::Event::TextEntered;
    event.text.unicode = code;
    return event;
}

static sf::Event button(sf::Event::EventType type, int x, int y, sf::Mouse::Button which)
{
    sf::Event event{};
    event.type = type;
    event.mouseButton = {which, x, y};
    return event;
}

sf::Event pressed(int x, int y, sf::Mouse::Button which) { return button(sf::Event::MouseButtonPressed, x, y, which); }
sf::Event released(int x, int y, sf::Mouse::Button which) { return button(sf::Event::MouseButtonReleased, x, y, which); }

sf::Event moved(int x, int y)
{
    sf::Event event{};
    event.type = sf::Event::MouseMoved;
    event.mouseMove = {x, y};
    return event;
}

sf::Event wheel(float delta, int x, int y)
{
    sf::Event event{};
    event.type = sf::Event::MouseWheelScrolled;
    event.mouseWheelScroll = {sf::Mouse::VerticalWheel, delta, x, y};
    return event;
}

sf::Event resized(unsigned width, unsigned height)
{
    sf::Event event{};
    event.type = sf::Event::Resized;
    event.size = {width, height};
    return event;
}

sf::Event closed()
{
    sf::Event event{};
    event.type = sf::Event::Closed;
    return event;
}
} // namespace ev

// Removes write permission and then checks by writing a probe file. If permissions do not stop the
// write, it tries the immutable attribute, with errors discarded, and checks again. Returns true
// only when a write into the folder then fails.
bool makeReadOnly(const fs::path& folder)
{
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    auto writable = [&] {
        const fs::path probe = folder / "probe";
        writeBytes(probe, "x");
        const bool wrote = fs::exists(probe);
        fs::remove(probe);
        return wrote;
    };
    if (!writable())
        return true;
    return std::system(("chattr +i '" + folder.string() + "' 2>/dev/null").c_str()) == 0 && !writable();
}

void makeWritable(const fs::path& folder)
{
    // The immutable flag is cleared first, because an immutable folder's permissions cannot be
    // changed.
    std::system(("chattr -i '" + folder.string() + "' 2>/dev/null").c_str());
    fs::permissions(folder, fs::perms::owner_all);
}

// Builds a single empty 612 by 792 point page. The xref table's byte offset is taken before the
// table is appended, and startxref points to it.
std::string minimalPdf()
{
    std::string pdf = "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                      "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                      "3 0 obj<</Type /Page/Parent 2 0 R/MediaBox[0 0 612 792]>>endobj\n";
    const std::size_t table = pdf.size();
    pdf += "xref\n0 4\n0000000000 65535 f \n0000000009 00000 n \n0000000053 00000 n \n0000000102 00000 n \n"
           "trailer<</Size 4/Root 1 0 R>>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
    return pdf;
}

// Every callback captures this, so the FakeDesktop must outlive the App that holds the Platform.
// AppTest::TearDown resets the app first for this reason.
Platform FakeDesktop::platform()
{
    Platform fake;
    fake.askSaveTarget = [this](const std::string& name, const WhileOpen&) {
        askedNames.push_back(name);
        return choice;
    };
    fake.askOverwrite = [this](const std::string& existing, const WhileOpen&) {
        ++overwriteQuestions;
        asked.push_back(existing);
        return overwrite;
    };
    fake.startProgram = [this](const std::vector<std::string>& argv) -> std::unique_ptr<RunningProgram> {
        runs.push_back(argv);
        // When output is set, it is written to the command's last argument, standing as the file
        // the program produces.
        if (!output.empty())
            writeBytes(argv.back(), output);
        return std::make_unique<FinishedProgram>(exitStatus);
    };
    fake.print = [this](const PrintJob& job, const WhileOpen&, std::string& why) {
        printJobs.push_back(job.name);
        inkedPages.clear();
        for (int page = 0; page < job.pages; ++page) { // each page drawn on white, as a printer would be given it
            // A fresh A8 image surface starts fully transparent, so any non-zero alpha byte after
            // drawing means the page got ink.
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(job.width), static_cast<int>(job.height));
            cairo_t* context = cairo_create(surface);
            job.draw(context, page);
            cairo_destroy(context);
            cairo_surface_flush(surface);
            const unsigned char* alpha = cairo_image_surface_get_data(surface);
            // Stride times height covers every row, including row padding.
            const int bytes = cairo_image_surface_get_stride(surface) * static_cast<int>(job.height);
            if (std::any_of(alpha, alpha + bytes, [](unsigned char a) { return a != 0; }))
                inkedPages.push_back(page);
            cairo_surface_destroy(surface);
        }
        // The printer message is set only for a failed outcome, and is otherwise cleared.
        why = printOutcome == PrintOutcome::Failed ? "no printer answered" : "";
        return printOutcome;
    };
    return fake;
}

void AppTest::SetUp()
{
    // The scratch folder is entered before the App is built, so every file it touches lands there.
    folder = enterScratchFolder();
    app = std::make_unique<App>(desktop.platform());
    app->files().fileList.setOpen(false);
}

void AppTest::TearDown()
{
    // The App is destroyed before its folder is left and removed. The error_code overloads keep
    // teardown from throwing.
    app.reset();
    std::error_code error;
    fs::current_path(fs::temp_directory_path(), error);
    fs::remove_all(folder, error);
}

void AppTest::type(const std::string& utf8)
{
    const sf::String text = fromUtf8(utf8);
    for (const sf::Uint32 c : text) {
        // Each character is preceded by a key press, so it arrives the way typed text does.
        send(ev::keyPressed(sf::Keyboard::Unknown));
        send(ev::textEntered(c));
    }
}

void AppTest::load(std::vector<Paragraph> paragraphs)
{
    // Starts from a copy of the current script so that everything but its paragraphs is kept.
    Script script = app->script();
    script.paragraphs = std::move(paragraphs);
    app->load(std::move(script));
}

void AppTest::setText(const sf::String& text)
{
    // Replaces the current paragraph's text by reloading the whole script, then puts the caret at
    // the text's end. A page that was unfocused before is unfocused again.
    const std::uint32_t at = page().current();
    const bool focused = page().focused();
    Script script = app->script();
    script.paragraphs[at].text = text;
    app->load(std::move(script));
    page().placeCaret({at, static_cast<std::uint32_t>(text.getSize())});
    if (!focused)
        page().unfocus();
}

void AppTest::holdControl(bool held)
{
    // The left Control key stands in for either Control key.
    send(held ? ev::keyPressed(sf::Keyboard::LControl) : ev::keyReleased(sf::Keyboard::LControl));
}

void AppTest::control(sf::Keyboard::Key code)
{
    holdControl(true);
    key(code);
    holdControl(false);
}

void AppTest::click(int x, int y)
{
    send(ev::pressed(x, y));
    send(ev::released(x, y));
}

std::string oneLine(const sf::String& text)
{
    std::string line = toUtf8(text);
    // Replaces each newline with a space after converting to UTF-8, so the text fits on one line
    // of a failure message.
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}
