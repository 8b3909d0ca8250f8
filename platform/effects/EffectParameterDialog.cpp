/*
 * Builds the dialog from a list of parameter descriptions and keeps a private copy of the
 * parameters in step with its controls. Each control starts from mParams; an edit writes back
 * through SetEffectValue, or straight to borderColor for the colour, and then calls Changed, which
 * restarts the preview with the new set. Signals are connected only after a control has its first
 * value, so building the dialog sets off no edits.
 */
#include "effects/EffectParameterDialog.h"

#include "effects/EffectPreviewView.h"
#include "effects/SMPTEWipes.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Used for the controls' object names, so that a control can be looked up by its atom.
QString AtomName(QTAtomType atom)
{
    return QString::fromStdString(FourCCToString(atom));
}

// A spin box for one value of a parameter, in the units the dialog shows.
QDoubleSpinBox* NumberBox(const EffectParameterInfo& info, double value, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    // The decimals follow the step as shown: a step of 0.02 at scale 100 shows as 2 and needs
    // none, 0.5 at scale 1 gets one, 0.05 gets two.
    const bool whole = info.kind == EffectValueKind::Whole || info.step * info.scale >= 1;
    box->setDecimals(whole ? 0 : info.step * info.scale >= 0.1 ? 1 : 2);
    // Decimals and range come before the value, because the box rounds and clamps a value to the
    // settings in force when it arrives.
    box->setRange(info.minimum * info.scale, info.maximum * info.scale);
    box->setSingleStep(info.step * info.scale);
    box->setValue(value * info.scale);
    if (*info.suffix)
        box->setSuffix(QString::fromUtf8(info.suffix[0] == '%' ? " %" : info.suffix));
    // Without keyboard tracking the box reports a typed number when it is finished, not after each
    // digit, so the preview is not prepared anew for half-typed values.
    box->setKeyboardTracking(false);
    box->setMinimumWidth(84);
    return box;
}

QIcon Swatch(const QColor& color)
{
    QPixmap pixmap(28, 14);
    pixmap.fill(color);
    QPainter p(&pixmap);
    p.setPen(QColor(0, 0, 0, 120));
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height,
    // so the frame is shrunk to stay inside the pixmap.
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

} // namespace

EffectParameterDialog::EffectParameterDialog(const QString& title, std::span<const EffectParameterInfo> atoms,
                                             const EffectParameters& params, QWidget* parent)
    : QDialog(parent), mParams(params)
{
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    // The dialog object outlives its closing, so that the caller can still read GetState and
    // GetParameters.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* heading = new QLabel(title, this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    heading->setFont(headingFont);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    // Created before the controls, whose handlers reach it through Changed.
    mPreview = new EffectPreviewView(frame);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    frameLayout->addWidget(mPreview);
    auto* caption = new QLabel(tr("Preview"), this);
    caption->setAlignment(Qt::AlignHCenter);
    QPalette captionPalette = caption->palette();
    captionPalette.setColor(QPalette::WindowText, captionPalette.color(QPalette::Disabled, QPalette::WindowText));
    caption->setPalette(captionPalette);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(frame);
    previewColumn->addWidget(caption);
    previewColumn->addStretch();

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setVerticalSpacing(8);
    for (const EffectParameterInfo& info : atoms)
        AddControl(form, info);

    auto* body = new QHBoxLayout;
    body->setSpacing(18);
    body->addLayout(previewColumn);
    body->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(12);
    layout->addWidget(heading);
    layout->addLayout(body);
    layout->addWidget(buttons);
    // The window keeps to the layout's size hint, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Comes after the controls, since AddChoiceControl may have replaced the wipe ID or the zoom
    // variant in mParams.
    mPreview->SetParameters(mParams);
}

void EffectParameterDialog::done(int result)
{
    // OK, Cancel, Escape and the window's close button all arrive here by way of accept or reject.
    // The state is set first because QDialog::done emits finished, and a handler may ask GetState.
    mState = result == QDialog::Accepted ? State::Confirmed : State::Cancelled;
    QDialog::done(result);
}

void EffectParameterDialog::Changed()
{
    mPreview->SetParameters(mParams);
}

void EffectParameterDialog::AddControl(QFormLayout* form, const EffectParameterInfo& info)
{
    switch (info.kind) {
    case EffectValueKind::Color: AddColorControl(form, info); break;
    case EffectValueKind::Enumeration: AddChoiceControl(form, info); break;
    default:
        if (info.tween)
            AddTweenControl(form, info);
        else
            AddNumberControl(form, info);
        break;
    }
}

void EffectParameterDialog::AddTweenControl(QFormLayout* form, const EffectParameterInfo& info)
{
    EffectTween value = GetEffectValue(mParams, info.atom);
    if (info.atom == kEffectAngleAtom) { // shown as the same direction within a turn
        // The inner fmod keeps the sign, so a turn is added before the second one: -90 becomes
        // 270, and 450 becomes 90. Only the displayed value is folded; mParams keeps its own until
        // a box is edited.
        const auto turn = [](double a) { return std::fmod(std::fmod(a, 360.0) + 360.0, 360.0); };
        value = {turn(value.start), turn(value.end)};
    }
    const QString name = AtomName(info.atom);
    auto* row = new QWidget(this);
    row->setObjectName(name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    if (info.startEditable) {
        // From and to: where the effect starts and where it ends.
        QDoubleSpinBox* from = NumberBox(info, value.start, row);
        QDoubleSpinBox* to = NumberBox(info, value.end, row);
        from->setObjectName(name + "-start");
        to->setObjectName(name + "-end");
        layout->addWidget(from);
        layout->addWidget(new QLabel(tr("to"), row));
        layout->addWidget(to);
        // Copies info, since the connection outlives the reference passed in. A change in either
        // box rewrites both ends, divided by the scale that NumberBox applied.
        const auto update = [this, info, from, to] {
            SetEffectValue(mParams, info.atom, EffectTween{from->value() / info.scale, to->value() / info.scale});
            Changed();
        };
        connect(from, &QDoubleSpinBox::valueChanged, this, update);
        connect(to, &QDoubleSpinBox::valueChanged, this, update);
    } else {
        // The change the effect passes through; it always begins and ends unchanged.
        auto* slider = new QSlider(Qt::Horizontal, row);
        slider->setRange(int(info.minimum), int(info.maximum));
        slider->setValue(int(value.end));
        slider->setMinimumWidth(150);
        QDoubleSpinBox* box = NumberBox(info, value.end, row);
        box->setObjectName(name + "-end");
        layout->addWidget(slider);
        layout->addWidget(box);
        // The slider only drives the box. The box's handler alone stores the value, so both ways
        // of editing take one path.
        connect(slider, &QSlider::valueChanged, box, [box](int v) { box->setValue(v); });
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, info, slider](double v) {
            // Blocked because the slider holds whole numbers: for 12.5 in the box it moves to 12,
            // and its signal would then set the box to 12 as well.
            slider->blockSignals(true);
            slider->setValue(int(v));
            slider->blockSignals(false);
            // The tween is read back first, so that its start survives and only the end changes.
            EffectTween tween = GetEffectValue(mParams, info.atom);
            tween.end = v;
            SetEffectValue(mParams, info.atom, tween);
            Changed();
        });
    }
    form->addRow(tr(info.label) + ":", row);
}

void EffectParameterDialog::AddNumberControl(QFormLayout* form, const EffectParameterInfo& info)
{
    QDoubleSpinBox* box = NumberBox(info, GetEffectValue(mParams, info.atom).end, this);
    box->setObjectName(AtomName(info.atom));
    connect(box, &QDoubleSpinBox::valueChanged, this, [this, info](double v) {
        // Both ends get the same number, so the tween yields it at any time t.
        SetEffectValue(mParams, info.atom, EffectTween{v / info.scale, v / info.scale});
        Changed();
    });
    form->addRow(tr(info.label) + ":", box);
}

void EffectParameterDialog::AddChoiceControl(QFormLayout* form, const EffectParameterInfo& info)
{
    const double current = GetEffectValue(mParams, info.atom).end;
    if (info.atom == kWipeSoftEdgeAtom) {
        auto* box = new QCheckBox(tr(info.label), this);
        box->setObjectName(AtomName(info.atom));
        // Any value but zero counts as on; a toggle writes back exactly 1 or 0.
        box->setChecked(current != 0);
        connect(box, &QCheckBox::toggled, this, [this, info](bool on) {
            SetEffectValue(mParams, info.atom, EffectTween{on ? 1.0 : 0.0, on ? 1.0 : 0.0});
            Changed();
        });
        form->addRow(QString(), box);
        return;
    }
    auto* combo = new QComboBox(this);
    combo->setObjectName(AtomName(info.atom));
    if (info.atom == kWipeIDAtom) {
        for (const SMPTEWipe& wipe : SMPTEWipes::All()) {
            // Each entry carries its wipe ID as item data, so the position in the list need not
            // match the ID.
            if (wipe.family == mParams.type)
                combo->addItem(tr(wipe.name), wipe.wipeID);
        }
        combo->setMaxVisibleItems(20);
        const SInt32 shown = SMPTEWipes::Resolve(mParams.type, SInt32(current));
        // findData gives -1 when no entry has the ID; the first entry is selected then.
        combo->setCurrentIndex(std::max(0, combo->findData(shown)));
        // Stored at once, so that the preview and the confirmed parameters use the resolved ID
        // even if the user never touches the list.
        mParams.wipeID = shown;
    } else {
        combo->addItem(tr("Zoom in"), int(kZoomIn));
        combo->addItem(tr("Zoom out"), int(kZoomOut));
        // Any value other than kZoomOut is taken as zooming in, and is stored in that form
        // straight away.
        const bool out = SInt32(current) == kZoomOut;
        combo->setCurrentIndex(out ? 1 : 0);
        mParams.zoomVariant = out ? kZoomOut : kZoomIn;
    }
    connect(combo, &QComboBox::currentIndexChanged, this, [this, info, combo](int) {
        const double v = combo->currentData().toInt();
        SetEffectValue(mParams, info.atom, EffectTween{v, v});
        Changed();
    });
    form->addRow(tr(info.label) + ":", combo);
}

void EffectParameterDialog::AddColorControl(QFormLayout* form, const EffectParameterInfo& info)
{
    auto* button = new QPushButton(this);
    button->setObjectName(AtomName(info.atom));
    // RGBColor has 16 bits a channel, and the conversions in both directions keep that width.
    const auto toQColor = [](const RGBColor& c) { return QColor::fromRgba64(c.red, c.green, c.blue); };
    button->setIcon(Swatch(toQColor(mParams.borderColor)));
    button->setIconSize(QSize(28, 14));
    button->setText(tr("Choose…"));
    // The colour is read from mParams at each click, so the chooser opens on the latest choice.
    connect(button, &QPushButton::clicked, this, [this, button, toQColor, info] {
        const QColor chosen = QColorDialog::getColor(toQColor(mParams.borderColor), this, tr(info.label));
        // A cancelled colour dialog returns an invalid colour, and then nothing changes.
        if (!chosen.isValid())
            return;
        const QRgba64 c = chosen.rgba64();
        mParams.borderColor = RGBColor{c.red(), c.green(), c.blue()};
        button->setIcon(Swatch(chosen));
        Changed();
    });
    form->addRow(tr(info.label) + ":", button);
}
