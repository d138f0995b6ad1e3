/*
 * Sends each control kind to the manager's list of that kind and deletes the control only when
 * Remove reports it was listed there; a control on no list, or on another kind's list, is left
 * untouched.
 */
#include "engine/render/gui/WidgetDeleter.h"

#include "engine/render/gui/GUIManager.h"

namespace VantoranEngine {

namespace {

template <typename T>
void DeleteListed(ObjectManager<T>& list, T* widget)
{
    if (list.Remove(widget))
        delete widget;
}

} // namespace

void WidgetDeleter::operator()(GUIButton* button) const
{
    DeleteListed(gui->buttons, button);
}

void WidgetDeleter::operator()(GUICheckBox* box) const
{
    DeleteListed(gui->checkBoxes, box);
}

void WidgetDeleter::operator()(GUIEditBox* box) const
{
    DeleteListed(gui->editBoxes, box);
}

void WidgetDeleter::operator()(GUISlider* slider) const
{
    DeleteListed(gui->sliders, slider);
}

void WidgetDeleter::operator()(GUIScroll* scroll) const
{
    DeleteListed(gui->scrolls, scroll);
}

} // namespace VantoranEngine
