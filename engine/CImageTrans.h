// The transition into one slide: its parameter record and, for a plug-in transition, the
// plug-in instance or, when that plug-in is not loaded, the option data kept from the file. It
// translates the record to and from effect parameter atoms, runs the effect's parameter
// dialog (one open at a time, for any transition; the transition repeats while it is open to
// learn when the user is done) and draws random effects.
#pragma once

#include "effects/EffectComponents.h"
#include "effects/QTAtomContainer.h"
#include "engine/CTransPlugIn.h"
#include "engine/SlideRecords.h"
#include "framework/LPeriodical.h"
#include "toolbox/Handles.h"

#include <memory>

class CEngineHost;
class LStream;

class CImageTrans : public LPeriodical {
public:
    static CEngineHost* sApp;

    CImageTrans() = default;
    // Closes its parameter dialog when it is open, leaving the record as it was.
    ~CImageTrans() override;
    CImageTrans(const CImageTrans&) = delete;
    CImageTrans& operator=(const CImageTrans&) = delete;

    // Hands events to the open parameter dialog.
    void SpendTime(const EventRecord& event) override;

    MyEffectParamsRec& GetParamsRec() { return mParams; }
    const MyEffectParamsRec& GetParamsRec() const { return mParams; }
    // The open parameter dialog (of whichever transition); nullptr when none is open.
    static QTParameterDialog GetEffectsDialog() { return sEffectsDialog; }

    // The plug-in instance of a 'cvtp' transition; nullptr when there is none.
    CTransPlugIn* GetPlugIn() const { return mParams.type == kEffectPlugIn ? mPlugIn.get() : nullptr; }
    // Replaces the instance (the old one is deleted) and forgets any kept option data; a
    // plug-in transition's p3 becomes the size of the new instance's option data.
    void SetPlugIn(std::unique_ptr<CTransPlugIn> plugIn);
    // The option data: the instance's, else the data kept from the file; nullptr when none.
    Handle GetOptionData() const;
    // The plug-in's own option dialog; true when the user accepted it. p3 follows the data.
    Boolean DoPlugInOption();

    // ---- The parameter dialog.
    // Opens the dialog for the record's effect: noErr, or the error that kept it closed
    // (another one open, no effect of that type, no dialog could be made).
    virtual OSErr QT_BeginParamsDialog();
    // True when the dialog ended (confirmed: its values are in the record; cancelled: the
    // record is unchanged), after which nothing of it remains.
    virtual Boolean QT_ProcessParamsDialog(const EventRecord& event);
    virtual OSErr QT_OpenComponent();
    virtual OSErr QT_CloseComponent();

    // ---- Atoms (CImageTransAtoms.cpp), all under the container's root. Getters find the first atom of the type
    // and copy its data; a getter whose atom is missing or of another size returns false
    // and leaves the output alone.
    virtual Boolean QT_GetAtomFixed(QTAtomContainer c, QTAtomType type, Fixed& value);
    virtual Boolean QT_GetAtomLong(QTAtomContainer c, QTAtomType type, SInt32& value);
    virtual Boolean QT_GetAtomBitField(QTAtomContainer c, QTAtomType type, UInt8& value);
    virtual Boolean QT_GetAtomRGBColor(QTAtomContainer c, QTAtomType type, RGBColor& value);
    virtual Boolean QT_GetAtomEnum(QTAtomContainer c, QTAtomType type, SInt32& value);
    // A tween's start and end, or a plain atom's value as both.
    virtual Boolean QT_GetTweenFixed(QTAtomContainer c, QTAtom atom, Fixed& start, Fixed& end);
    virtual Boolean QT_GetCrossFadeParams(QTAtomContainer c);
    virtual Boolean QT_GetSlideParams(QTAtomContainer c);
    virtual Boolean QT_GetExImplodeParams(QTAtomContainer c);
    virtual Boolean QT_GetSMPTEParams(QTAtomContainer c);
    virtual Boolean QT_GetZoomParams(QTAtomContainer c);
    virtual Boolean QT_GetHSLParams(QTAtomContainer c);
    virtual Boolean QT_GetBCParams(QTAtomContainer c);
    // Reads the record from the container's 'what' atom and that effect's atoms; false (and
    // nothing changed) when the 'what' atom or one of the effect's atoms is missing.
    virtual Boolean QT_AtomToParams(QTAtomContainer c);
    // True when every atom of the type's row is in the container.
    virtual Boolean QT_CheckAllAtoms(QTAtomContainer c, OSType type);

    virtual OSErr QT_SetAtomFixed(QTAtomContainer c, QTAtomType type, QTAtomID id, Fixed value);
    virtual OSErr QT_SetAtomLong(QTAtomContainer c, QTAtomType type, QTAtomID id, SInt32 value);
    virtual OSErr QT_SetAtomBitField(QTAtomContainer c, QTAtomType type, QTAtomID id, UInt8 value);
    virtual OSErr QT_SetAtomRGBColor(QTAtomContainer c, QTAtomType type, QTAtomID id, const RGBColor& value);
    virtual OSErr QT_SetAtomEnum(QTAtomContainer c, QTAtomType type, QTAtomID id, SInt32 value);
    // A plain atom when start equals end, else a fixed tween (kind 3) of the two.
    virtual OSErr QT_SetTweenFixed(QTAtomContainer c, QTAtomType type, QTAtomID id, Fixed start, Fixed end);
    // One per effect: true when every atom was written.
    virtual Boolean QT_SetCrossFadeParams(QTAtomContainer c);
    virtual Boolean QT_SetSlideParams(QTAtomContainer c);
    virtual Boolean QT_SetExImplodeParams(QTAtomContainer c);
    virtual Boolean QT_SetSMPTEParams(QTAtomContainer c);
    virtual Boolean QT_SetZoomParams(QTAtomContainer c);
    virtual Boolean QT_SetHSLParams(QTAtomContainer c);
    virtual Boolean QT_SetBCParams(QTAtomContainer c);
    // Writes the effect atoms of the record (of the random pick for a random transition),
    // not 'what'; false when an insertion failed. Types without atoms write nothing.
    virtual Boolean QT_ParamsToAtom(QTAtomContainer c);

    // ---- The set file.
    // Bytes that Save writes: 40, plus the option data of a plug-in transition.
    virtual SInt32 GetWriteSize() const;
    virtual void Save(LStream& stream);
    // Reads a transition record of byteCount bytes (at least 40, all of them present).
    virtual void Read(LStream& stream, SInt32 byteCount);

    // ---- Random transitions (CImageTransRandom.cpp).
    // Draws the effect of the next run (from rows 2 to 8 of the transition list; a row that is
    // no built-in effect gives the cross fade) and its parameters, from 0 to 100 percent.
    virtual void BuildRandomEffect();
    // A Fixed lo <= v < hi: a drawn whole part and a drawn fraction.
    virtual Fixed FixRandVal(SInt16 lo, SInt16 hi);
    // lo <= v < hi for ranges below 32768 (an unsigned 16-bit range at most).
    virtual SInt16 SInt16RandVal(SInt16 lo, SInt16 hi);
    virtual UInt16 UInt16RandVal(UInt16 lo, UInt16 hi);

private:
    // p3 of a plug-in transition: the size of the option data it holds.
    void UpdateOptionDataSize();
    // The instance goes when the type is no plug-in any more.
    void DropPlugInUnlessPlugIn();
    void EndParamsDialog(Boolean readBack);
    // The 4-byte value of the first atom of that type.
    Boolean GetAtom4(QTAtomContainer c, QTAtomType type, SInt32& value);

    MyEffectParamsRec mParams;
    std::unique_ptr<CTransPlugIn> mPlugIn;
    UniqueHandle mKeptOptionData;   // a 'cvtp' transition's data while its plug-in is absent

    // The one parameter dialog, shared by all transitions.
    static ComponentInstance sCompInstance;
    static QTParameterDialog sEffectsDialog;
    static QTAtomContainer sParamsContainer;
    static CImageTrans* sDialogOwner;
};
