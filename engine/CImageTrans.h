// The transition into one slide: its parameter record and, for a plug-in transition, the
// plug-in instance or, when that plug-in is not loaded, the option data kept from the file.
#pragma once

#include "engine/CTransPlugIn.h"
#include "engine/SlideRecords.h"
#include "toolbox/Handles.h"

#include <memory>

class CEngineHost;
class LStream;

class CImageTrans {
public:
    static CEngineHost* sApp;

    CImageTrans() = default;
    virtual ~CImageTrans() = default;
    CImageTrans(const CImageTrans&) = delete;
    CImageTrans& operator=(const CImageTrans&) = delete;

    MyEffectParamsRec& GetParamsRec() { return mParams; }
    const MyEffectParamsRec& GetParamsRec() const { return mParams; }

    // The plug-in instance of a 'cvtp' transition; nullptr when there is none.
    CTransPlugIn* GetPlugIn() const { return mPlugIn.get(); }
    // Replaces the instance (the old one is deleted) and forgets any kept option data; a
    // plug-in transition's p3 becomes the size of the new instance's option data.
    void SetPlugIn(std::unique_ptr<CTransPlugIn> plugIn);
    // The option data: the instance's, else the data kept from the file; nullptr when none.
    Handle GetOptionData() const;

    // Bytes that Save writes: 40, plus the option data of a plug-in transition.
    virtual SInt32 GetWriteSize() const;
    virtual void Save(LStream& stream);
    // Reads a transition record of byteCount bytes (at least 40, all of them present).
    virtual void Read(LStream& stream, SInt32 byteCount);

private:
    // p3 of a plug-in transition: the size of the option data it holds.
    void UpdateOptionDataSize();

    MyEffectParamsRec mParams;
    std::unique_ptr<CTransPlugIn> mPlugIn;
    UniqueHandle mKeptOptionData;   // a 'cvtp' transition's data while its plug-in is absent
};
