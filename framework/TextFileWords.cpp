/*
 * Skips the empty words the engine's textual reader hands out and gives the next word with text,
 * or an empty result at the file's end.
 */
#include "framework/TextFileWords.h"

#include "engine/core/files/FileTextual.h"

namespace GameFramework {

bool ReadNextWord(VantoranEngine::FileTextual& file, std::string& word)
{
    while (file.ReadString(word, true))
        if (!word.empty())
            return true;
    word.clear();
    return false;
}

std::string ReadNextWord(VantoranEngine::FileTextual& file)
{
    std::string word;
    ReadNextWord(file, word);
    return word;
}

} // namespace GameFramework
