/*
 * Runs a drop-down console over the GUI. Each Update copies the log's entries into wrapped,
 * coloured rows, slides the window by state, queues the visible rows as text and handles one
 * pending key. The constructor registers five settings with the Config and checks their values; it
 * then builds the window, the edit box, and the padded title and rule lines. The destructor
 * removes the widgets and unregisters the settings. The state moves Closed, Opening, Open, Closing
 * and back to Closed through Open, Close and Update. Entered text goes to Config::Execute and into
 * the history; Tab completes it against the Config's registered names.
 */
#include "engine/core/devices/Console.h"

#include "engine/core/Config.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "engine/core/devices/Controls.h"
#include "engine/core/devices/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/gui/GUIEditBox.h"
#include "engine/render/gui/GUIFont.h"
#include "engine/render/gui/GUIFontManager.h"
#include "engine/render/gui/GUIManager.h"
#include "engine/render/gui/WidgetDeleter.h"

namespace VantoranEngine {

namespace {

const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
const char16_t* const kSpeakerName = u"Console";
// This caps the number of characters the constructor adds to the title and rule lines.
constexpr int32_t kMaxPadding = 255;
// Row spacing when there is no font to measure with.
constexpr float kFallbackFontSize = 16.0f;

// The order matches the Register calls in the constructor. The destructor unregisters every name
// in this list.
const char* const kNames[] = {"ui_console_alpha", "ui_console_size", "ui_console_speed", "ui_console_key", "say"};

} // namespace

Console::Console(MessageManager* log, TimerManager* timers, Config* config, Controls* controls, GUIManager* gui,
                 const std::string& caption, const ShaderDescriptor& backgroundDescriptor, int32_t consoleFontId,
                 const std::string& key, float defaultAlpha, float defaultSize, float defaultSpeed)
    : log(log), timers(timers), config(config), controls(controls), gui(gui),
      screenWidth(gui->GetCamera()->orthoWidth), screenHeight(gui->GetCamera()->orthoHeight), keyName(key),
      alpha(defaultAlpha), size(defaultSize), speed(defaultSpeed), fontId(consoleFontId)
{
    // Each setting is registered with its default as text, using 4 decimal places for floats, and
    // the address of the member it is bound to. The checks below then run on whatever values those
    // members hold.
    config->Register(FloatToString(defaultAlpha, 4), kNames[0], ConfigType::Float, true, &alpha, false);
    config->Register(FloatToString(defaultSize, 4), kNames[1], ConfigType::Float, true, &size, false);
    config->Register(FloatToString(defaultSpeed, 4), kNames[2], ConfigType::Float, true, &speed, false);
    config->Register(key, kNames[3], ConfigType::String, true, &keyName, false);
    config->Register("", kNames[4], ConfigType::String, false, &sayValue, false);
    // Written so that a value that is not a number is replaced as well.
    if (!(alpha > 0.0f && alpha <= 1.0f))
        alpha = defaultAlpha;
    // The size may not exceed the screen height, because the opening slide stops once the window
    // has moved down by the size.
    if (!(size > 0.0f && size <= screenHeight))
        size = defaultSize;
    if (!(speed >= 0.0f))
        speed = defaultSpeed;

    font = gui->GetFontManager()->GetFont(fontId);
    if (font == nullptr)
        log->LogError("Console font " + IntToString(0, fontId) + " is missing");
    // Example: a font of size 20 gives a line gap of 4 and a row height of 24.
    const float fontSize = font != nullptr ? font->size : kFallbackFontSize;
    lineGap = 0.2f * fontSize;
    lineHeight = 1.2f * fontSize;
    prompt = u"]";

    // The window starts at y = screenHeight, the same position where the closing slide ends.
    window = gui->CreateWindow(GUIWindow::Colored | GUIWindow::Tier30, Vector2{0.0f, screenHeight},
                               Vector2{screenWidth, screenHeight}, backgroundDescriptor, nullptr, Vector2{1.0f, 1.0f});
    const float promptWidth = Width(prompt);
    // The edit box starts right after the prompt and takes the rest of the screen width, on the
    // prompt's row.
    input = gui->CreateUntexturedEditBox(Vector2{promptWidth, lineHeight + lineGap}, Vector2{0.0f, 0.0f}, fontId,
                                         kBlue, Vector2{0.0f, 0.0f}, screenWidth - promptWidth, window);
    input->maxLength = maxInputLength;
    input->UpdateVisibility();
    // Input stays inactive until Update finishes the opening slide.
    input->active = false;

    scrollBack = 0;
    historyIndex = 0;
    state = ConsoleClosed;

    titleLine = MultiByteToWide(caption);
    // The caption is padded with spaces until it is as wide as the screen. The space that
    // overflows is removed again. A 10-character caption gets at most 245 spaces, and a caption of
    // 255 characters or more gets none. With no font every width is 0, so the full padding is
    // added.
    for (int32_t i = 0; i < kMaxPadding - int32_t(caption.size()); ++i) {
        titleLine.push_back(u' ');
        if (Width(titleLine) > screenWidth) {
            titleLine.pop_back();
            break;
        }
    }
    // The rule line is drawn under the prompt while the view is scrolled back.
    for (int32_t i = 0; i < kMaxPadding; ++i) {
        ruleLine.push_back(u'^');
        if (Width(ruleLine) > screenWidth) {
            ruleLine.pop_back();
            break;
        }
    }
    speakerName = kSpeakerName;
}

Console::~Console()
{
    WidgetDeleter(gui).Delete(input);
    gui->DeleteWindow(window);
    for (const char* name : kNames)
        config->Unregister(name);
}

float Console::Width(const std::u16string& text) const
{
    return font != nullptr ? font->GetTextWidth(text, -1.0f) : 0.0f;
}

// Splits the text into segments. A segment ends at a '\n', at the end of the text, or where the
// next character would pass the screen width; in that last case a '\n' is added so it ends a row.
// Example: "ab\ncd" gives "ab\n", which ends a row, and "cd", which does not, so the next Print
// continues that row. Empty text adds nothing.
void Console::Print(const Color& colour, const std::u16string& text)
{
    std::u16string segment;
    float segmentWidth = 0.0f;
    auto finish = [&] {
        const bool endsRow = !segment.empty() && segment.back() == u'\n';
        lines.push_back({colour, segment, endsRow, Width(segment)});
        segment.clear();
        segmentWidth = 0.0f;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const float width = Width(std::u16string(1, c));
        // The first character of a segment is always taken, however wide.
        if (!segment.empty() && c != u'\n' && segmentWidth + width > screenWidth) {
            segment.push_back(u'\n');
            finish();
        }
        segment.push_back(c);
        segmentWidth += width;
        if (c == u'\n' || i + 1 == text.size())
            finish();
    }
    // Trimming works by segment, not by row, so the oldest remaining row may lose its first parts.
    while (lines.size() > maxLines)
        lines.pop_front();
}

void Console::Open()
{
    // Opening during a closing slide reverses it from the current position.
    if (state != ConsoleClosed && state != ConsoleClosing)
        return;
    window->flags |= GUIWindow::Shown;
    window->UpdateVisibility();
    state = ConsoleOpening;
}

void Console::Close()
{
    if (state != ConsoleOpen && state != ConsoleOpening)
        return;
    // Input stops at once, but the window stays shown until Update finishes the slide.
    input->active = false;
    state = ConsoleClosing;
}

void Console::Update()
{
    // GetEntries copies without emptying the list, so an entry is printed again on every Update
    // until the log's list is cleared.
    for (const LogEntry& entry : log->GetEntries()) {
        // These are the same colours the log uses in its HTML. Errors and fatal errors are both
        // red.
        const Color& colour = entry.kind == LogEntry::Message ? kWhite : entry.kind == LogEntry::Warning ? kGrey : kRed;
        Print(colour, MultiByteToWide(entry.text));
    }

    const float dt = timers->frameTime;
    Vector2& position = window->position;
    if (state == ConsoleOpening) {
        position.x = 0.0f;
        // The window moves speed × frame time per frame: a speed of 600 at 0.016 s moves 9.6.
        // Example: with screenHeight 600 and size 300, opening stops once y drops below 300 and
        // snaps it to 300.
        position.y -= dt * speed;
        if (screenHeight - position.y > size) {
            position.y = screenHeight - size;
            input->active = true;
            state = ConsoleOpen;
        }
    } else if (state == ConsoleClosing) {
        position.x = 0.0f;
        position.y += dt * speed;
        // When the slide ends, the window is hidden and the scroll position is reset for the next
        // opening.
        if (position.y > screenHeight) {
            position.y = screenHeight;
            window->flags &= ~GUIWindow::Shown;
            window->UpdateVisibility();
            scrollBack = 0;
            state = ConsoleClosed;
        }
    }
    if (state == ConsoleClosed)
        return;
    // The open position is set again every frame, so a changed size setting takes effect at once;
    // the same applies to alpha below.
    if (state == ConsoleOpen) {
        position.x = 0.0f;
        position.y = screenHeight - size;
    }
    window->SetColor({1.0f, 1.0f, 1.0f, alpha});
    LayOutRows();

    const Window& mainWindow = controls->window;
    // Keys are handled in every state except Closed, and only for key events that are not
    // character events.
    if (!controls->inputHold && mainWindow.keyEventPending && !mainWindow.keyEventIsChar)
        HandleKey(mainWindow.keyEventCode);
}

void Console::QueueText(float x, float y, const Color& colour, const std::u16string& text)
{
    // Without a font, nothing is queued.
    if (font != nullptr)
        window->AddText({x, y}, colour, 0, fontId, text, -1.0f);
}

// The title and prompt fill the bottom rows, along with the rule while scrolled back. The first
// loop walks row ends from newest to oldest: it skips scrollBack rows and counts space until y
// passes screenHeight - size. The second loop then queues from that point onwards, moving y down
// one row at each row end.
void Console::LayOutRows()
{
    float y = lineGap;
    QueueText(0.0f, y, kWhite, titleLine);
    y += lineHeight;
    QueueText(0.0f, y, kWhite, prompt);
    y += lineHeight;
    if (scrollBack > 0) {
        QueueText(0.0f, y, kWhite, ruleLine);
        y += lineHeight;
    }

    // From the newest row upwards until y passes H - size, the window's height less the console's.
    int32_t skip = scrollBack;
    size_t start = 0;
    for (size_t i = lines.size(); i-- > 0;) {
        if (!lines[i].endsRow)
            continue;
        if (skip > 0) {
            --skip;
        } else if (y > screenHeight - size) {
            start = i;
            break;
        } else {
            y += lineHeight;
        }
    }
    // Rows left unskipped reduce scrollBack, so paging up cannot go past the oldest row. Example:
    // 3 rows with scrollBack 5 leave skip at 2, so scrollBack becomes 3.
    scrollBack -= skip;

    float x = 0.0f;
    for (size_t i = start; i < lines.size(); ++i) {
        const ConsoleLine& line = lines[i];
        if (!line.text.empty())
            QueueText(x, y, line.colour, line.text);
        if (line.endsRow) {
            x = 0.0f;
            y -= lineHeight;
            // The newer, scrolled-past rows are still in this loop. This break hides them once a
            // row would come within half a row of the rule line at 2 × lineHeight + lineGap.
            // Example: with a row height of 24 and a gap of 4, the loop stops once y falls below
            // 64.
            if (scrollBack > 0 && y - 0.5f * lineHeight < 2.0f * lineHeight + lineGap)
                break;
        } else {
            // A segment that does not end its row moves x on, so pieces from separate Prints share
            // one row.
            x += line.width;
        }
    }
}

void Console::HandleKey(uint16_t key)
{
    switch (key) {
    case keyEnter:
        Execute();
        break;
    case keyEscape:
        SetInputText(u"");
        break;
    case keyTab:
        Complete();
        break;
    case keyUp:
        // historyIndex runs from 0 to history.size(); the top value means past the newest entry.
        // Example: with 3 entries at index 3, Up shows history[2] and Down then clears the input.
        if (historyIndex > 0) {
            --historyIndex;
            SetInputText(history[size_t(historyIndex)]);
        }
        break;
    case keyDown:
        if (historyIndex < int32_t(history.size())) {
            ++historyIndex;
            SetInputText(historyIndex == int32_t(history.size()) ? std::u16string() : history[size_t(historyIndex)]);
        }
        break;
    case keyPageUp:
        // This has no upper limit here; LayOutRows trims it to the rows that exist.
        ++scrollBack;
        break;
    case keyPageDown:
        if (scrollBack > 0)
            --scrollBack;
        break;
    default:
        break;
    }
}

void Console::SetInputText(const std::u16string& text)
{
    input->SetText(text.size() > size_t(maxInputLength) ? text.substr(0, maxInputLength) : text);
}

void Console::Execute()
{
    std::u16string text = input->text;
    // Empty input and a lone backslash are ignored without clearing the edit box.
    if (text.empty() || text == u"\\")
        return;
    input->text.clear();
    input->caret = 0;
    input->firstVisible = 0;

    std::string name;
    const int result = config->Execute(WideToMultiByte(text), &name);
    // An empty command leaves the edit box cleared but adds nothing to the history or the view.
    if (result == ExecuteEmpty)
        return;
    // Commands are stored with a leading backslash, the same form that completion produces.
    if (text.front() != u'\\')
        text.insert(text.begin(), u'\\');
    history.push_back(text);
    while (history.size() > maxHistory)
        history.pop_front();
    historyIndex = int32_t(history.size());
    Print(kBlue, prompt + text + u"\n");

    const std::u16string wideName = MultiByteToWide(name);
    // A completed "say" prints the speaker and the stored value in green. Asking for any other
    // setting without a value prints its current value and its default. Other results print only
    // the echo.
    if (result == ExecuteDone && name == "say") {
        Print(kWhite, speakerName + u": \"");
        Print(kGreen, MultiByteToWide(config->GetValueText("say")));
        Print(kWhite, u"\"\n");
    } else if (result == ExecuteNoValue && name != "say") {
        Print(kWhite, u"\"" + wideName + u"\" is \"" + MultiByteToWide(config->GetValueText(name)) +
                          u"\", default is \"" + MultiByteToWide(config->GetDefaultText(name)) + u"\"\n");
    } else if (result == ExecuteUnknown) {
        Print(kWhite, u"Unknown command \"" + wideName + u"\"\n");
    }
}

void Console::Complete()
{
    std::u16string text = input->text;
    if (text.empty())
        return;
    // The input is lowercased and given a backslash even when nothing matches, because it is
    // written back below.
    ToLowerWide(text);
    if (text.front() != u'\\')
        text.insert(text.begin(), u'\\');

    std::vector<std::string> names;
    config->GetNames(names);
    std::vector<std::u16string> candidates;
    for (const std::string& name : names) {
        const std::u16string candidate = u"\\" + MultiByteToWide(name);
        if (candidate.compare(0, text.size(), text) == 0)
            candidates.push_back(candidate);
    }
    if (candidates.empty()) {
        SetInputText(text);
        return;
    }
    if (candidates.size() == 1) {
        SetInputText(candidates.front() + u" ");
        return;
    }
    Print(kBlue, text + u"\n");
    std::u16string common = candidates.front();
    for (const std::u16string& candidate : candidates) {
        Print(kWhite, u"    " + candidate + u"\n");
        size_t n = 0;
        while (n < common.size() && n < candidate.size() && common[n] == candidate[n])
            ++n;
        common.resize(n);
    }
    SetInputText(common);
}

} // namespace VantoranEngine
