#pragma once
// Base of the dialog that tells the player a profile name is taken. Window contract as in
// GUILogosWindowBase.h.

#include <cstdint>

namespace VantoranEngine {
class Engine;
}

namespace GameFramework {

class GUIProfileNameConflictWindowBase {
public:
    // What the window reports in `result`; 0 is no result.
    enum Result : int32_t {
        None = 0,
        BackToNew = 1,    // back to the new-profile dialog
        BackToRename = 2, // back to the rename dialog
    };

    // What the player was doing when the name clashed.
    enum class Mode : int32_t {
        None = 0,
        NewName = 1,
        Rename = 2,
    };

    explicit GUIProfileNameConflictWindowBase(VantoranEngine::Engine* engine);
    virtual ~GUIProfileNameConflictWindowBase();

    GUIProfileNameConflictWindowBase(const GUIProfileNameConflictWindowBase&) = delete;
    GUIProfileNameConflictWindowBase& operator=(const GUIProfileNameConflictWindowBase&) = delete;

    virtual void Update();
    virtual void Show(Mode mode);
    virtual void Hide();

    VantoranEngine::Engine* engine;
    Mode mode = Mode::None;
    int32_t result = None; // a Result
    bool shown = false; // between the base's Show and Hide
};

} // namespace GameFramework
