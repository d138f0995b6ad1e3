#pragma once
// WidgetDeleter: the deleter of an owning control handle. A control a GUIManager made leaves the
// manager's list of its kind and is deleted. One that is not on that list is not the manager's (a
// slider's thumb, a control made by hand) and is left alone, as DeleteWindow leaves an unlisted window;
// a null control is ignored. There is one call per kind the manager makes, so a control is looked for
// on the list of its own kind; windows have DeleteWindow. Main thread only, like every removal from
// the lists.

#include <memory>
#include <utility>

namespace VantoranEngine {

class GUIButton;
class GUICheckBox;
class GUIEditBox;
class GUIManager;
class GUIScroll;
class GUISlider;

class WidgetDeleter {
public:
    explicit WidgetDeleter(GUIManager* gui) : gui(gui) {}

    void operator()(GUIButton* button) const;
    void operator()(GUICheckBox* box) const;
    void operator()(GUIEditBox* box) const;
    void operator()(GUISlider* slider) const;
    void operator()(GUIScroll* scroll) const;

    // Deletes the control a raw view holds and empties the view.
    template <typename T>
    void Delete(T*& view) const
    {
        (*this)(std::exchange(view, nullptr));
    }

private:
    GUIManager* gui; // never null
};

// An owning handle of one control; a raw pointer to it is a view.
template <typename T>
using OwnedWidget = std::unique_ptr<T, WidgetDeleter>;

} // namespace VantoranEngine
