// The effects as components of the image-compression layer: one decompressor component
// ('imdc') per effect type, its subtype the type. An open component gives its parameter list
// and runs the standard parameter dialog: our own modeless dialog with a live preview. The
// dialog edits a parameter container; its owner hands it each event (IsStandardParameter-
// DialogEvent) to learn when the user confirmed or cancelled, then has the confirmed values
// written into the container (the confirm action) and dismisses it. One dialog at a time.
#pragma once

#include "effects/EffectKernels.h"
#include "effects/QTAtomContainer.h"
#include "events/Events.h"
#include "toolbox/MacErrors.h"

constexpr OSType decompressorComponentType = 'imdc';
constexpr OSType kParameterListEntryAtom = 'parm'; // one per parameter: its atom type

struct ComponentDescription {
    OSType componentType = 0;       // 0: any
    OSType componentSubType = 0;    // 0: any
    OSType componentManufacturer = 0;
    UInt32 componentFlags = 0;
    UInt32 componentFlagsMask = 0;
};

using Component = const EffectKernel*;
class ImageCodecComponent;
using ComponentInstance = ImageCodecComponent*;
class EffectParameterDialog;
using QTParameterDialog = EffectParameterDialog*;
using QTParameterDialogOptions = UInt32;

// What IsStandardParameterDialogEvent answers once the user confirmed (userCanceledErr once
// the user cancelled; noErr while the dialog is open).
constexpr OSErr codecParameterDialogConfirm = -8986;
// The confirm action: the dialog's values are written into its parameter container.
enum : SInt32 {
    pdActionConfirmDialog = 1,
};

// The next effect component after `previous` (nullptr: the first) that the description
// matches; nullptr when there is none.
Component FindNextComponent(Component previous, const ComponentDescription* looking);
ComponentInstance OpenComponent(Component component);
// paramErr when no component has that type and subtype.
OSErr OpenADefaultComponent(OSType componentType, OSType componentSubType, ComponentInstance* ci);
// Closes the component (and any dialog it still has open).
OSErr CloseComponent(ComponentInstance ci);

// A new container listing the effect's parameters: one 'parm' atom per parameter (IDs from
// 1, in order), holding the parameter's atom type. The caller disposes of it.
OSErr ImageCodecGetParameterList(ComponentInstance ci, QTAtomContainer* parameterDescription);

// Opens the dialog for the parameters the description lists, showing the values of the
// parameter container (missing ones at their defaults). The container must outlive the
// dialog. paramErr when another dialog is open or the description lists none of the
// effect's parameters. Options, an existing dialog and its item are not offered here.
OSErr ImageCodecCreateStandardParameterDialog(ComponentInstance ci, QTAtomContainer parameterDescription,
                                              QTAtomContainer parameters, QTParameterDialogOptions dialogOptions,
                                              void* existingDialog, SInt16 existingUserItem,
                                              QTParameterDialog* createdDialog);
OSErr ImageCodecIsStandardParameterDialogEvent(ComponentInstance ci, const EventRecord* event,
                                               QTParameterDialog createdDialog);
// pdActionConfirmDialog writes the dialog's values ('what' included) into its container.
OSErr ImageCodecStandardParameterDialogDoAction(ComponentInstance ci, QTParameterDialog createdDialog,
                                               SInt32 action, void* params);
// Closes and deletes the dialog.
OSErr ImageCodecDismissStandardParameterDialog(ComponentInstance ci, QTParameterDialog createdDialog);
// The open dialog, nullptr when none.
QTParameterDialog GetOpenStandardParameterDialog();
