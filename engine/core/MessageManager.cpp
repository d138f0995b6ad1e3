/*
 * Keeps the engine log both as an HTML file and as an in-memory list of entries. The constructor
 * builds the path, creates the folder and writes the page header, then either keeps the file open
 * or closes it when `logReopen` is set. Each log call goes through WriteEntry, which holds the
 * mutex while it reopens the file in append mode if needed, writes the text (warnings and errors
 * inside a colour tag), closes or flushes, and appends the entry to the list. WriteHtml turns
 * newlines into "<BR>". The destructor writes the footer and closes the outer tags.
 */
#include "engine/core/MessageManager.h"

#include "engine/core/Error.h"
#include "engine/core/StringUtils.h"
#include "platform/os/LocalTime.h"
#include "platform/os/Path.h"

#include <algorithm>
#include <cstdio>

namespace VantoranEngine {

namespace {

// Functions rather than constants, so a log built during static initialisation still has them.
std::string White() { return MessageManager::FormatColor(1.0f, 1.0f, 1.0f); }
std::string Grey() { return MessageManager::FormatColor(0.5f, 0.5f, 0.5f); }
std::string Red() { return MessageManager::FormatColor(1.0f, 0.0f, 0.0f); }
std::string Green() { return MessageManager::FormatColor(0.0f, 1.0f, 0.0f); }
std::string Black() { return MessageManager::FormatColor(0.0f, 0.0f, 0.0f); }

std::string FontTag(const std::string& color)
{
    return "<FONT color=\"" + color + "\">";
}

} // namespace

// Example: logDirectory "logs", logName "" and title "Game" give "<program
// folder>\logs\Game.html". With an empty directory the file sits directly in the program folder.
std::string MessageManager::BuildPath(const std::string& logDirectory, const std::string& logName,
                                      const std::string& title)
{
    const std::string stem = logName.empty() ? title : logName;
    if (logDirectory.empty())
        return GetApplicationDirectory() + "\\" + stem + ".html";
    if (Platform::IsAbsolutePath(logDirectory))
        return logDirectory + "\\" + stem + ".html";
    return GetApplicationDirectory() + "\\" + logDirectory + "\\" + stem + ".html";
}

std::string MessageManager::FormatColor(float red, float green, float blue)
{
    auto component = [](float value) {
        // Each component is scaled by 255, truncated and clamped: 0.5 gives 127 ("7F"), so Grey()
        // is "#7F7F7F". A value of 2.0 gives 510, which is clamped to 255, and a negative value
        // gives 0.
        return static_cast<unsigned>(std::clamp(static_cast<int>(value * 255.0f), 0, 255));
    };
    // Clamping keeps each component to two hex digits, so the text is always 7 characters plus the
    // terminator and fits in 16 bytes.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", component(red), component(green), component(blue));
    return buffer;
}

MessageManager::MessageManager(const std::string& logDirectory, const std::string& logName,
                               const std::string& title, bool logEnabled, bool logReopen)
    : title(title), logEnabled(logEnabled), logReopen(logReopen),
      path(BuildPath(logDirectory, logName, title))
{
    if (!logEnabled)
        return;
    // A separator at index 0 is skipped, so nothing is created for a path whose only separator is
    // its first character.
    const size_t separator = path.find_last_of("\\/");
    if (separator != std::string::npos && separator > 0)
        Platform::CreateDirectories(path.substr(0, separator));
    // If the file cannot be created, the header is skipped. While no file is open, entries go to
    // standard error. In reopen mode, every entry tries to open the file again in append mode.
    if (!Open("wb"))
        return;
    WriteHtml("<HTML>");
    WriteHtml("<HEAD>");
    WriteHtml("<TITLE>" + title + " Log</TITLE>");
    WriteHtml("</HEAD>");
    WriteHtml("<BODY bgcolor=\"" + Black() + "\">");
    WriteHtml(FontTag(White())); // stays open until the footer
    WriteHtml(FontTag(White()));
    WriteHtml("======== ");
    WriteHtml("</FONT>");
    WriteHtml(FontTag(Green()));
    WriteHtml(title + " Log: " + Platform::GetLocalTimeText());
    WriteHtml("</FONT>");
    WriteHtml(FontTag(White()));
    WriteHtml(" ========\n\n");
    WriteHtml("</FONT>");
    // In reopen mode the file is closed after the header, so each entry reopens it to append.
    // Otherwise a flush makes sure the header reaches the disk.
    if (logReopen)
        Close();
    else
        std::fflush(file);
}

MessageManager::~MessageManager()
{
    if (!logEnabled)
        return;
    // The lock keeps the footer from interleaving with an entry that another thread is writing.
    std::lock_guard lock(mutex);
    if (logReopen)
        Open("ab");
    if (!file)
        return;
    WriteHtml(FontTag(White()));
    WriteHtml("\n======== ");
    WriteHtml("</FONT>");
    WriteHtml(FontTag(Green()));
    WriteHtml(title + " Log end: " + Platform::GetLocalTimeText());
    WriteHtml("</FONT>");
    WriteHtml(FontTag(White()));
    WriteHtml(" ========\n");
    WriteHtml("</FONT>");
    // The second closing tag ends the FONT that the constructor left open around the whole body.
    WriteHtml("</FONT>");
    WriteHtml("</BODY>");
    WriteHtml("</HTML>");
    Close();
}

void MessageManager::LogMessage(const std::string& text)
{
    // When lineBreaks is cleared, no newline is added, so the next call continues the same line in
    // both the file and the console.
    WriteEntry(LogEntry::Message, lineBreaks ? text + "\n" : text);
}

void MessageManager::LogWarning(const std::string& text)
{
    // Example: with lineBreaks set, "x" becomes "\nWarning: x!\n\n"; with it cleared, "Warning:
    // x!\n".
    WriteEntry(LogEntry::Warning, lineBreaks ? "\nWarning: " + text + "!\n\n" : "Warning: " + text + "!\n");
}

void MessageManager::LogError(const std::string& text)
{
    WriteEntry(LogEntry::Error, lineBreaks ? "\nError: " + text + "!\n\n" : "Error: " + text + "!\n");
}

void MessageManager::LogFatalError(const std::string& text)
{
    // The fatal text ignores lineBreaks. It is written and stored before the throw, so the entry
    // survives the unwinding.
    WriteEntry(LogEntry::Fatal, "PROGRAM ABORTING: " + text + "\n");
    throw FatalError(text);
}

std::vector<LogEntry> MessageManager::GetEntries() const
{
    std::lock_guard lock(mutex);
    return entries;
}

std::vector<LogEntry> MessageManager::TakeEntries()
{
    std::vector<LogEntry> taken;
    std::lock_guard lock(mutex);
    // Swapping under one lock empties the list in the same step that takes it. An entry logged by
    // another thread therefore lands either in the result or in the fresh list, never in both.
    taken.swap(entries);
    return taken;
}

void MessageManager::ClearEntries()
{
    std::lock_guard lock(mutex);
    entries.clear();
}

void MessageManager::WriteEntry(int32_t kind, const std::string& text)
{
    std::lock_guard lock(mutex);
    if (logEnabled) {
        if (logReopen)
            Open("ab");
        if (file) {
            if (kind == LogEntry::Message) {
                WriteHtml(text);
            } else {
                // Warnings are grey. Errors and fatal errors are both red.
                WriteHtml(FontTag(kind == LogEntry::Warning ? Grey() : Red()));
                WriteHtml(text);
                WriteHtml("</FONT>");
            }
            if (logReopen)
                Close();
            else
                std::fflush(file);
        } else {
            // No file can be written (a read-only or unusable folder): the lines still reach someone.
            std::fwrite(text.data(), 1, text.size(), stderr);
        }
    }
    // The entry is appended even when logging is disabled or no file could be opened. The list
    // keeps growing until TakeEntries or ClearEntries empties it.
    entries.push_back({kind, text});
}

void MessageManager::WriteHtml(const std::string& text)
{
    if (!file)
        return;
    size_t start = 0;
    // Example: "a\nb" is written as "a<BR>b". Text after the last newline is written by the fwrite
    // below.
    for (size_t newline = text.find('\n'); newline != std::string::npos; newline = text.find('\n', start)) {
        std::fwrite(text.data() + start, 1, newline - start, file);
        std::fputs("<BR>", file);
        start = newline + 1;
    }
    std::fwrite(text.data() + start, 1, text.size() - start, file);
}

bool MessageManager::Open(const char* mode)
{
    // An already open file is kept rather than reopened. The result says whether a file is open
    // now.
    if (!file)
        file = Platform::OpenFile(path, mode);
    return file != nullptr;
}

void MessageManager::Close()
{
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
}

} // namespace VantoranEngine
