#pragma once
// Reading the include lines of a source folder, for the tests that keep one layer of the game from
// including another.

#include <filesystem>
#include <fstream>
#include <string>

namespace GameTests {

inline std::filesystem::path SourceFolder(const std::string& relative)
{
    return std::filesystem::path(BRINDLE_SOURCE_FOLDER) / relative;
}

inline bool IsInclude(const std::string& line)
{
    const auto start = line.find_first_not_of(" \t");
    return start != std::string::npos && line.compare(start, 1, "#") == 0 && line.find("include") != std::string::npos;
}

// Every line of the .h and .cpp files under `folder` for which `crossing` gives a reason, one line each
// ("file:line: text (reason)"); `files` counts the files read.
inline std::string Crossings(const std::filesystem::path& folder, std::string (*crossing)(const std::string&),
                             int& files)
{
    std::string found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const auto extension = entry.path().extension();
        if (extension != ".h" && extension != ".cpp")
            continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            const std::string why = crossing(line);
            if (!why.empty())
                found += entry.path().filename().string() + ":" + std::to_string(number) + ": " + line + " (" + why +
                         ")\n";
        }
    }
    return found;
}

} // namespace GameTests
