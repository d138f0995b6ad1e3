/*
 * Carries the options screen between the engine settings and the player's pending choices. Show
 * turns v_mode into selectedMode and colourDepth, then snapshots the fullscreen flag and volumes
 * with TakeSnapshot. The game window edits those fields, and Apply turns them back into v_mode
 * text and v_fullscreen. When either changes, Apply marks g_update_video_mode not ready, then
 * saves through SaveChoices. SetDefaults fills the choices from the configured default v_mode, and
 * Revert restores only the volumes. With an empty modes list, selectedMode falls to 0 and Apply
 * leaves v_mode alone.
 */
#include "framework/GUIOptionsWindowBase.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/StringUtils.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "framework/SoundPlayer.h"

#include <algorithm>

namespace GameFramework {

namespace {
// GameBase registers the command too. Marking it not ready asks the next Tick to run
// CheckVideoMode, and Tick then marks it ready again.
constexpr const char* videoModeName = "v_mode";
constexpr const char* updateVideoModeCommand = "g_update_video_mode";
}

GUIOptionsWindowBase::GUIOptionsWindowBase(VantoranEngine::Engine* engine, SoundPlayer* soundPlayer,
                                           ProfileManagerBase* profiles)
    : GUISettingsWindowBase(engine, soundPlayer, profiles)
{
}

void GUIOptionsWindowBase::Show()
{
    GUISettingsWindowBase::Show();
    uint32_t width = 0, height = 0, bits = 0;
    // Width, height and bits come from the stored text; for v_mode 1024x768x32 with 1024 by 768 at
    // index 3 of the list, selectedMode becomes 3 and colourDepth 32.
    VantoranEngine::Config::ParseVideoMode(settings->v_mode, &width, &height, &bits);
    // A stored size missing from the list falls back to the index of the default mode's size, or 0
    // when that is missing too.
    if (!FindVideoMode(static_cast<int32_t>(width), static_cast<int32_t>(height), selectedMode))
        selectedMode = FindDefaultVideoMode();
    colourDepth = static_cast<int32_t>(bits);
    // Taken last, so the snapshot holds the fullscreen flag and volumes exactly as they were when
    // the screen opened.
    TakeSnapshot();
}

void GUIOptionsWindowBase::Apply()
{
    bool modeChanged = false;
    // A negative or out-of-range selection, as with an empty list, leaves v_mode untouched and
    // modeChanged false.
    if (selectedMode >= 0 && static_cast<size_t>(selectedMode) < modes.size()) {
        // The entry's text, then "x", then the kept depth: an entry whose text is 800x600 with
        // depth 32 gives 800x600x32.
        const std::string text = modes[selectedMode]->text + "x" + VantoranEngine::IntToString(0, colourDepth);
        if (VantoranEngine::ToLowerCopy(settings->v_mode) != text) {
            settings->v_mode = text;
            modeChanged = true;
        }
    }
    // Either change marks the command not ready, and it is marked once at most per Apply; the
    // video mode itself changes only on the next Tick.
    if (fullscreenChoice != settings->v_fullscreen) {
        settings->v_fullscreen = fullscreenChoice;
        config->SetCommandReady(updateVideoModeCommand, false);
    } else if (modeChanged) {
        config->SetCommandReady(updateVideoModeCommand, false);
    }
    // Runs even when nothing changed, so the configuration and the current profile's volumes are
    // written on every Apply.
    SaveChoices();
}

// Volumes are set on the sound player at once and are heard immediately. The video choices wait
// for Apply, and nothing is saved here.
void GUIOptionsWindowBase::SetDefaults()
{
    selectedMode = FindDefaultVideoMode();
    uint32_t bits = 0;
    // Only the bit depth is wanted, so the width and height outputs are null.
    VantoranEngine::Config::ParseVideoMode(config->GetDefaultText(videoModeName), nullptr, nullptr, &bits);
    colourDepth = static_cast<int32_t>(bits);
    fullscreenChoice = true;
    soundPlayer->SetSoundVolume(soundPlayer->GetDefaultSoundVolume());
    soundPlayer->SetMusicVolume(soundPlayer->GetDefaultMusicVolume());
}

// The volumes are the only choices that took effect before Apply; selectedMode and
// fullscreenChoice are re-read on the next Show.
void GUIOptionsWindowBase::Revert()
{
    soundPlayer->SetSoundVolume(savedSoundVolume);
    soundPlayer->SetMusicVolume(savedMusicVolume);
}

void GUIOptionsWindowBase::BuildVideoModeList()
{
    // A default-constructed VideoMode is both the size looked for and the entry appended; index is
    // only scratch for the lookup.
    const VideoMode standard;
    int32_t index = 0;
    if (!FindVideoMode(standard.width, standard.height, index))
        modes.push_back(std::make_unique<VideoMode>());
    // Stable, so equal sizes keep their order and FindVideoMode, which takes the first match,
    // keeps finding the same one; (1024,768),(800,600),(800,480) becomes
    // (800,480),(800,600),(1024,768).
    std::stable_sort(modes.begin(), modes.end(), [](const auto& a, const auto& b) {
        return a->width != b->width ? a->width < b->width : a->height < b->height;
    });
}

bool GUIOptionsWindowBase::FindVideoMode(int32_t width, int32_t height, int32_t& index) const
{
    // A linear scan that writes index only on a match, so the caller's value survives a miss.
    for (size_t i = 0; i < modes.size(); ++i) {
        if (modes[i]->width == width && modes[i]->height == height) {
            index = static_cast<int32_t>(i);
            return true;
        }
    }
    return false;
}

int32_t GUIOptionsWindowBase::FindDefaultVideoMode() const
{
    uint32_t width = 0, height = 0;
    VantoranEngine::Config::ParseVideoMode(config->GetDefaultText(videoModeName), &width, &height, nullptr);
    // Preset to 0 because a miss leaves it unwritten.
    int32_t index = 0;
    FindVideoMode(static_cast<int32_t>(width), static_cast<int32_t>(height), index);
    return index;
}

} // namespace GameFramework
