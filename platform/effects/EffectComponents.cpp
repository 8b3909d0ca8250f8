/*
 * Finds effect kernels by description, opens instances on them and runs one parameter dialog at a
 * time for all instances together. A Component is simply a pointer to a kernel, and an instance
 * adds the state of its dialog. The usual path is to open a component, get its parameter list,
 * create the dialog, poll it with events, let the confirm action write the values, and dismiss it.
 * Qt may delete the dialog along with its parent window, so QPointers tell whether it still exists
 * before it is used.
 */
#include "effects/EffectComponents.h"

#include "effects/EffectAtoms.h"
#include "effects/EffectParameterDialog.h"
#include "framework/UQtBridge.h"
#include "toolbox/ByteOrder.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <vector>

class ImageCodecComponent {
public:
    explicit ImageCodecComponent(const EffectKernel& kernel) : kernel(kernel) {}
    const EffectKernel& kernel;
    // Kept as the identity that callers' handles are compared with, even after the dialog is gone.
    // It may only be dereferenced while alive is set.
    QTParameterDialog dialog = nullptr;
    // The dialog while it lives: the window it was opened over may take it along when it goes.
    QPointer<EffectParameterDialog> alive;
    // Not owned; the confirm action writes into it, so it has to stay valid until the dialog is
    // dismissed.
    QTAtomContainer parameters = nullptr; // the container the dialog edits
};

namespace {

// Shared by all instances. It becomes null by itself when the dialog is deleted, which lets the
// next one open.
QPointer<EffectParameterDialog> sOpenDialog;

// Zero in either field matches anything; manufacturer and flags are not looked at.
bool Matches(const EffectKernel& k, const ComponentDescription& d)
{
    return (d.componentType == 0 || d.componentType == decompressorComponentType)
           && (d.componentSubType == 0 || d.componentSubType == k.type);
}

void CloseDialog(ImageCodecComponent& ci)
{
    // Deleting through the QPointer does nothing if the parent window already took the dialog
    // along, where the raw pointer would be deleted twice.
    delete ci.alive.data();
    ci.dialog = nullptr;
    ci.alive = nullptr;
    ci.parameters = nullptr;
}

} // namespace

// Walks the kernels in order and starts matching after `previous`. A `previous` that is not among
// them yields nullptr.
Component FindNextComponent(Component previous, const ComponentDescription* looking)
{
    if (looking == nullptr)
        return nullptr;
    bool past = previous == nullptr;
    for (const EffectKernel* k : EffectKernels()) {
        if (past && Matches(*k, *looking))
            return k;
        // Updated after the test above, so `previous` itself is not returned again and repeated
        // calls move forward.
        past = past || k == previous;
    }
    return nullptr;
}

ComponentInstance OpenComponent(Component component)
{
    return component ? new ImageCodecComponent(*component) : nullptr;
}

// On a failed search *ci is set to nullptr, not left as it was.
OSErr OpenADefaultComponent(OSType componentType, OSType componentSubType, ComponentInstance* ci)
{
    if (ci == nullptr)
        return paramErr;
    const ComponentDescription d{componentType, componentSubType, 0, 0, 0};
    *ci = OpenComponent(FindNextComponent(nullptr, &d));
    return *ci ? noErr : paramErr;
}

OSErr CloseComponent(ComponentInstance ci)
{
    if (ci == nullptr)
        return paramErr;
    // The instance holds only non-owning pointers to the dialog, so deleting it alone would leave
    // the dialog on screen.
    CloseDialog(*ci);
    delete ci;
    return noErr;
}

OSErr ImageCodecGetParameterList(ComponentInstance ci, QTAtomContainer* parameterDescription)
{
    if (ci == nullptr || parameterDescription == nullptr)
        return paramErr;
    QTAtomContainer list = nullptr;
    if (const OSErr err = QTNewAtomContainer(&list))
        return err;
    QTAtomID id = 0;
    for (const EffectParameterInfo& info : EffectParameterAtoms(ci->kernel.type)) {
        UInt8 type[4];
        StoreU32(type, info.atom);
        // IDs start at 1 through the pre-increment. On failure the partial list is disposed of
        // here, and the caller's pointer stays unchanged.
        if (const OSErr err = QTInsertChild(list, kParentAtomIsContainer, kParameterListEntryAtom, ++id, 0, 4, type, nullptr)) {
            QTDisposeAtomContainer(list);
            return err;
        }
    }
    *parameterDescription = list;
    return noErr;
}

OSErr ImageCodecCreateStandardParameterDialog(ComponentInstance ci, QTAtomContainer parameterDescription,
                                              QTAtomContainer parameters, QTParameterDialogOptions,
                                              void*, SInt16, QTParameterDialog* createdDialog)
{
    if (ci == nullptr || parameters == nullptr || createdDialog == nullptr || sOpenDialog != nullptr
        || QApplication::instance() == nullptr)
        return paramErr;
    // The parameters the list names, as the effect knows them.
    std::vector<EffectParameterInfo> shown;
    const auto known = EffectParameterAtoms(ci->kernel.type);
    // The dialog shows parameters in the order of the list, not of the effect's table. Entries
    // that cannot be read or that this effect does not know are skipped.
    for (SInt16 i = 1; QTAtom entry = QTFindChildByIndex(parameterDescription, kParentAtomIsContainer,
                                                         kParameterListEntryAtom, i, nullptr); ++i) {
        UInt8 type[4];
        if (QTCopyAtomDataToPtr(parameterDescription, entry, false, 4, type, nullptr) != noErr)
            continue;
        const auto it = std::find_if(known.begin(), known.end(), [&](const auto& info) { return info.atom == LoadU32(type); });
        if (it != known.end())
            shown.push_back(*it);
    }
    if (shown.empty())
        return paramErr;
    const QTAtomReader reader(parameters->bytes.data(), Size(parameters->bytes.size()));
    // The values are copied out here, so the container stays as it is until the confirm action.
    const EffectParameters values = ReadEffectParameters(reader, kParentAtomIsContainer, ci->kernel.type);
    // In front of the window the user worked in, as its dialog, centred over it.
    QWidget* parent = UQt::DialogParent();
    auto* dialog = new EffectParameterDialog(QString::fromUtf8(ci->kernel.name), shown, values, parent);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // The caller's handle, the instance and the shared pointer are set together only once the
    // dialog exists; the earlier returns leave them alone.
    ci->dialog = *createdDialog = dialog;
    ci->alive = sOpenDialog = dialog;
    ci->parameters = parameters;
    return noErr;
}

// The event itself is not examined: Qt handles the input, and this call only reports the state the
// dialog has reached.
OSErr ImageCodecIsStandardParameterDialogEvent(ComponentInstance ci, const EventRecord*, QTParameterDialog createdDialog)
{
    if (ci == nullptr || createdDialog == nullptr || createdDialog != ci->dialog)
        return paramErr;
    if (ci->alive == nullptr)
        return userCanceledErr; // gone with the window it was opened over
    switch (createdDialog->GetState()) {
    case EffectParameterDialog::State::Confirmed: return codecParameterDialogConfirm;
    case EffectParameterDialog::State::Cancelled: return userCanceledErr;
    default: return noErr;
    }
}

// Writes the values but leaves the dialog open; dismissing it is a separate call. It is refused
// once the dialog has been deleted, as there is nothing left to read from.
OSErr ImageCodecStandardParameterDialogDoAction(ComponentInstance ci, QTParameterDialog createdDialog, SInt32 action,
                                               void*)
{
    if (ci == nullptr || createdDialog == nullptr || createdDialog != ci->dialog || ci->alive == nullptr
        || action != pdActionConfirmDialog)
        return paramErr;
    return WriteEffectParameters(ci->parameters, createdDialog->GetParameters());
}

// Also works when the dialog went with its window: the handle still matches, and the instance's
// record is cleared.
OSErr ImageCodecDismissStandardParameterDialog(ComponentInstance ci, QTParameterDialog createdDialog)
{
    if (ci == nullptr || createdDialog == nullptr || createdDialog != ci->dialog)
        return paramErr;
    CloseDialog(*ci);
    return noErr;
}

QTParameterDialog GetOpenStandardParameterDialog()
{
    return sOpenDialog.data();
}
