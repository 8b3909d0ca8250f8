// The standard parameter dialog of an effect: a modeless window with a live preview of the
// effect on two sample pictures, one control for each parameter the effect's parameter list
// names, and OK and Cancel. It edits a copy of the parameters; the caller takes them when
// the dialog was confirmed. Closing the window or pressing Escape cancels.
#pragma once

#include "toolbox/PlatformInternal.h"

#include "effects/EffectAtoms.h"
#include "effects/EffectParameters.h"

#include <QDialog>

#include <span>
#include <vector>

class EffectPreviewView;
class QFormLayout;

class EffectParameterDialog : public QDialog {
public:
    enum class State { Open, Confirmed, Cancelled };

    // title: the effect's name; atoms: the parameters to offer, in this order.
    EffectParameterDialog(const QString& title, std::span<const EffectParameterInfo> atoms,
                          const EffectParameters& params, QWidget* parent);

    State GetState() const { return mState; }
    const EffectParameters& GetParameters() const { return mParams; }
    EffectPreviewView* GetPreview() const { return mPreview; }

    void done(int result) override;

private:
    void AddControl(QFormLayout* form, const EffectParameterInfo& info);
    void AddTweenControl(QFormLayout* form, const EffectParameterInfo& info);
    void AddNumberControl(QFormLayout* form, const EffectParameterInfo& info);
    void AddChoiceControl(QFormLayout* form, const EffectParameterInfo& info);
    void AddColorControl(QFormLayout* form, const EffectParameterInfo& info);
    void Changed();

    EffectParameters mParams;
    EffectPreviewView* mPreview = nullptr;
    State mState = State::Open;
};
