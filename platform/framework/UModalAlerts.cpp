/*
 * Turns an alert resource into a modal message box and returns the number of the button chosen.
 * The four public alert calls differ only in the icon they hand to RunAlert, which reads the
 * resource, takes a scripted answer when the run is scripted, and otherwise builds and runs the
 * box. The strings given to ParamText sit in one process-wide store and are put in only when the
 * text is built, so ParamText has to come before the alert, and its strings stay in force until
 * the next ParamText.
 */
#include "framework/UModalAlerts.h"

#include "framework/LLayoutData.h"
#include "framework/UModalScript.h"
#include "framework/UQtBridge.h"
#include "resources/Resources.h"
#include "toolbox/LException.h"

#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <string>
#include <vector>

namespace {

std::array<std::string, 4>& Params()
{
    static std::array<std::string, 4> params;
    return params;
}

struct AlertSpec {
    std::string title;
    std::string text = "^0";
    std::vector<std::string> buttons{"OK"};
    std::size_t defaultIndex = 0;
    // The button that Escape answers (1-based); 0: the second, when there is one.
    SInt32 escape = 0;
};

// The spec is filled field by field, so an LException part way keeps what was already read and the
// defaults for the rest.
AlertSpec ReadAlert(ResIDT alertID)
{
    AlertSpec spec;
    Handle h = GetResource('ALRT', alertID);
    if (h == nullptr)
        return spec;
    try {
        const LLayoutData data = LLayoutData::Parse(
            std::string_view(reinterpret_cast<const char*>(h->bytes.data()), h->bytes.size()));
        spec.title = data.GetString("title");
        spec.text = data.GetString("text", spec.text);
        std::vector<std::string> buttons = data.GetStrings("buttons");
        // An empty list keeps the single OK button: RunAlert indexes the buttons and relies on
        // there being at least one.
        if (!buttons.empty())
            spec.buttons = std::move(buttons);
        // Must follow the buttons, whose count is the upper bound. The resource counts from 1, so
        // a "default" of 2 is stored as index 1.
        spec.defaultIndex = std::size_t(data.GetInt("default", 1, 1, SInt32(spec.buttons.size())) - 1);
        spec.escape = data.GetInt("escape", 0, 0, SInt32(spec.buttons.size()));
    } catch (const LException&) {
        // A damaged alert still shows its parameters with an OK button.
    }
    return spec;
}

// Makes one pass over the text, so a ^1 inside a parameter is not expanded again. With "Map" as
// the first parameter, "Save ^0?" gives "Save Map?"; "^4" and a ^ at the very end are copied as
// they stand.
std::string Substitute(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '^' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3') {
            out += Params()[std::size_t(text[i + 1] - '0')];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

SInt16 RunAlert(ResIDT alertID, QMessageBox::Icon icon)
{
    const AlertSpec spec = ReadAlert(alertID);
    // Decided before any box is built. With no screen and no answer queued, TakeAlertItem throws
    // instead of returning an item.
    if (UModalScript::HasAnswers() || UModalScript::MustNotWait()) {
        const SInt16 item = UModalScript::TakeAlertItem();
        return item == UModalScript::kDefaultAlertItem ? SInt16(spec.defaultIndex + 1) : item;
    }
    QMessageBox box(icon, UQt::ToQString(spec.title), UQt::ToQString(Substitute(spec.text)),
                    QMessageBox::NoButton, UQt::DialogParent());
    // Parameters carry names from outside (files, sets): never read as markup.
    box.setTextFormat(Qt::PlainText);
    std::vector<QPushButton*> buttons;
    // The pointers are kept in resource order so that the clicked button can be turned back into
    // its item number. The box owns the buttons.
    for (const std::string& title : spec.buttons)
        buttons.push_back(box.addButton(UQt::ToQString(title), QMessageBox::AcceptRole));
    box.setDefaultButton(buttons[spec.defaultIndex]);
    // Still counted from 1: without "escape", three buttons give 2 and a lone button gives 1. Qt
    // cannot work out an escape button itself among several that share AcceptRole.
    const std::size_t escape = spec.escape > 0 ? std::size_t(spec.escape) : (buttons.size() > 1 ? 2 : 1);
    box.setEscapeButton(buttons[escape - 1]);
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return SInt16(i + 1);
    return SInt16(escape);
}

} // namespace

void ParamText(const Str255& p0, const Str255& p1, const Str255& p2, const Str255& p3)
{
    // Each call replaces all four strings, so an empty argument clears the earlier text.
    Params() = {p0.ToString(), p1.ToString(), p2.ToString(), p3.ToString()};
}

// Shows nothing and uses up no scripted answer.
std::string UModalAlerts::AlertText(ResIDT alertID)
{
    return Substitute(ReadAlert(alertID).text);
}

SInt16 UModalAlerts::StopAlert(ResIDT alertID) { return RunAlert(alertID, QMessageBox::Critical); }

SInt16 UModalAlerts::CautionAlert(ResIDT alertID)
{
    return RunAlert(alertID, QMessageBox::Warning);
}

SInt16 UModalAlerts::NoteAlert(ResIDT alertID)
{
    return RunAlert(alertID, QMessageBox::Information);
}

SInt16 UModalAlerts::Alert(ResIDT alertID) { return RunAlert(alertID, QMessageBox::NoIcon); }
